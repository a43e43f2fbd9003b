// Commands and their routing. A command is a number (the menu, accelerator and toolbar ids);
// windows and the application are command targets with a command map of handlers and update
// handlers. A command travels a route of targets (active view, its child frame, the main frame,
// the application) and runs the first handler on it; its enabled and checked state comes from
// the first update handler on the route, else it is enabled when some target handles it and
// disabled when none does.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ko {

// The state an update handler sets for one command.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}

    void Enable(bool on = true) {
        m_bEnabled = on;
        m_bEnableChanged = true;
    }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const std::string& text) { m_strText = text; }

    int m_nID;
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
    int m_nCheck = 0;         // 0 clear, 1 checked
    std::string m_strText;    // a new item text, empty to keep it
};

// What a command that ran out of memory shows.
inline constexpr const char* kNoMemoryForCommandText =
    "There is not enough memory to finish this command.";

class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    // Command map entries; a later entry for the same id replaces the earlier one.
    void OnCommand(int id, Handler handler);
    void OnCommandRange(int first, int last, RangeHandler handler);
    void OnUpdateCommand(int id, UpdateHandler handler);
    void OnUpdateCommandRange(int first, int last, UpdateHandler handler);

    // This target's own map, without routing.
    bool HasCommandHandler(int id) const;
    bool HasUpdateHandler(int id) const;
    // Runs the handler; false when this target has none. A handler that runs out of memory is
    // ended with a message (kNoMemoryForCommandText).
    bool RunCommand(int id);
    // Runs the update handler; false when this target has none.
    bool RunUpdate(CCmdUI& ui);

private:
    struct Range {
        int first;
        int last;
        RangeHandler handler;
    };
    struct UpdateRange {
        int first;
        int last;
        UpdateHandler handler;
    };
    const Range* FindRange(int id) const;
    const UpdateRange* FindUpdateRange(int id) const;

    std::map<int, Handler> m_commands;
    std::vector<Range> m_ranges;
    std::map<int, UpdateHandler> m_updates;
    std::vector<UpdateRange> m_updateRanges;
};

// One command's way along a route of targets (nulls are skipped), in order.
class CommandRoute {
public:
    explicit CommandRoute(std::vector<CCmdTarget*> targets);

    // The command's state: the first update handler decides; with none, enabled exactly when a
    // target on the route handles the command.
    CCmdUI Update(int id) const;
    // Runs the command on the first target that handles it, unless its state is disabled (a
    // disabled command is dropped, whether it came from a menu, a key or a button). True when
    // a handler ran.
    bool Execute(int id) const;

    const std::vector<CCmdTarget*>& Targets() const { return m_targets; }

private:
    std::vector<CCmdTarget*> m_targets;
};

}  // namespace ko
