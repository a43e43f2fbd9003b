/*
 * Keeps a command target's handlers for single ids and for inclusive id ranges, and routes a
 * command along an ordered list of targets. Within one target an exact id is looked up before any
 * range. CommandRoute::Update lets the first target with an update handler decide the state; with
 * none, the command is enabled only when some target can run it. Execute runs a command only if
 * Update enables it, and then on the first target that handles it.
 */
#include "platform/base/command_target.h"

#include <new>
#include <utility>

#include "platform/base/ports.h"

namespace ko {

// Registering an id again replaces its earlier handler.
void CCmdTarget::OnCommand(int id, Handler handler) { m_commands[id] = std::move(handler); }

// Ranges may overlap and none replaces another; a later one covering the same id takes precedence.
void CCmdTarget::OnCommandRange(int first, int last, RangeHandler handler) {
    m_ranges.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(int id, UpdateHandler handler) {
    m_updates[id] = std::move(handler);
}

void CCmdTarget::OnUpdateCommandRange(int first, int last, UpdateHandler handler) {
    m_updateRanges.push_back({first, last, std::move(handler)});
}

// Searched from the back, so where ranges overlap the one registered last wins.
const CCmdTarget::Range* CCmdTarget::FindRange(int id) const {
    for (auto it = m_ranges.rbegin(); it != m_ranges.rend(); ++it)
        if (id >= it->first && id <= it->last) return &*it;
    return nullptr;
}

const CCmdTarget::UpdateRange* CCmdTarget::FindUpdateRange(int id) const {
    for (auto it = m_updateRanges.rbegin(); it != m_updateRanges.rend(); ++it)
        if (id >= it->first && id <= it->last) return &*it;
    return nullptr;
}

bool CCmdTarget::HasCommandHandler(int id) const {
    return m_commands.count(id) != 0 || FindRange(id) != nullptr;
}

bool CCmdTarget::HasUpdateHandler(int id) const {
    return m_updates.count(id) != 0 || FindUpdateRange(id) != nullptr;
}

bool CCmdTarget::RunCommand(int id) {
    // A command that runs out of memory ends with a message instead of ending the program (and
    // the unsaved show with it); the commands that can take much memory refuse before they
    // change anything.
    try {
        if (auto it = m_commands.find(id); it != m_commands.end()) {
            Handler handler = it->second;  // the handler may change the map
            handler();
            return true;
        }
        if (const Range* range = FindRange(id)) {
            // Copied as the exact handler is, so a handler that registers more ranges cannot move
            // its own callable while it runs.
            RangeHandler handler = range->handler;
            handler(id);
            return true;
        }
    } catch (const std::bad_alloc&) {
        ShowMessage(kNoMemoryForCommandText, kIconStop);
        // The command counts as handled, so no later target on the route runs it after the
        // failure.
        return true;
    }
    return false;
}

bool CCmdTarget::RunUpdate(CCmdUI& ui) {
    if (auto it = m_updates.find(ui.m_nID); it != m_updates.end()) {
        // Copied before the call for the same reason as in RunCommand.
        UpdateHandler handler = it->second;
        handler(ui);
        return true;
    }
    if (const UpdateRange* range = FindUpdateRange(ui.m_nID)) {
        UpdateHandler handler = range->handler;
        handler(ui);
        return true;
    }
    return false;
}

// Null targets are dropped here, so the loops below call through every pointer without a check.
CommandRoute::CommandRoute(std::vector<CCmdTarget*> targets) {
    for (CCmdTarget* t : targets)
        if (t) m_targets.push_back(t);
}

CCmdUI CommandRoute::Update(int id) const {
    CCmdUI ui(id);
    for (CCmdTarget* t : m_targets)
        if (t->RunUpdate(ui)) return ui;
    // Reached only when no target has an update handler for the id.
    bool handled = false;
    for (CCmdTarget* t : m_targets)
        if (t->HasCommandHandler(id)) handled = true;
    ui.m_bEnabled = handled;
    return ui;
}

bool CommandRoute::Execute(int id) const {
    // A disabled command never runs and reports false, as when no target has it.
    if (!Update(id).m_bEnabled) return false;
    for (CCmdTarget* t : m_targets)
        if (t->RunCommand(id)) return true;
    return false;
}

}  // namespace ko
