// Recording and scripted fakes of the service ports, for headless tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/base/ports.h"

namespace ko::testing {

// Records every message box and answers from a script (then with a default answer).
class ScriptedMessages : public IMessagePort {
public:
    struct Shown {
        std::string text;
        std::string caption;
        int icon;
        int buttons;
    };

    ScriptedMessages() { SetMessagePort(this); }
    ~ScriptedMessages() override { SetMessagePort(nullptr); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void Answer(int answer) { answers_.push_back(answer); }
    void SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }

    int MessageBox(const std::string& text, const std::string& caption, int icon,
                   int buttons) override {
        shown.push_back({text, caption, icon, buttons});
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        if (defaultAnswer_ != 0) return defaultAnswer_;
        return (buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel) ? IDYES : IDOK;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;

private:
    std::deque<int> answers_;
    int defaultAnswer_ = 0;
};

// Records every status-bar text while installed.
class RecordingStatus : public IStatusPort {
public:
    struct Text {
        int pane;
        std::string text;
    };

    RecordingStatus() { SetStatusPort(this); }
    ~RecordingStatus() override { SetStatusPort(nullptr); }
    RecordingStatus(const RecordingStatus&) = delete;
    RecordingStatus& operator=(const RecordingStatus&) = delete;

    void SetPaneText(int pane, const std::string& text) override { texts.push_back({pane, text}); }

    // The last text of a pane, empty when none was set.
    std::string Pane(int pane) const {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if (it->pane == pane) return it->text;
        return {};
    }

    std::vector<Text> texts;
};

// Records every help request while installed: "" for the contents, else the keyword.
class RecordingHelp : public IHelpPort {
public:
    RecordingHelp() { SetHelpPort(this); }
    ~RecordingHelp() override { SetHelpPort(nullptr); }
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;

    void ShowContents() override { requests.push_back(""); }
    void ShowKeyword(const std::string& keyword) override { requests.push_back(keyword); }

    std::vector<std::string> requests;
};

// Counts the wait cursor's Begin and End calls while installed; `depth` never goes below 0.
class RecordingWaitCursor : public IWaitCursorPort {
public:
    RecordingWaitCursor() { SetWaitCursorPort(this); }
    ~RecordingWaitCursor() override { SetWaitCursorPort(nullptr); }
    RecordingWaitCursor(const RecordingWaitCursor&) = delete;
    RecordingWaitCursor& operator=(const RecordingWaitCursor&) = delete;

    void BeginWaitCursor() override {
        ++begins;
        ++depth;
    }
    void EndWaitCursor() override {
        ++ends;
        if (depth > 0) --depth;
    }

    int begins = 0;
    int ends = 0;
    int depth = 0;
};

}  // namespace ko::testing
