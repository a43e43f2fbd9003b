#include "dialogs/engine/dialog_template.h"

namespace ko::dlg {

const ControlDef* DialogTemplate::Find(int id) const {
    if (id == 0) return nullptr;
    for (const ControlDef& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

std::vector<int> DialogTemplate::RadioGroup(int id) const {
    // A group starts at a radio with kGroupStart and holds every radio up to the next start.
    std::vector<int> group;
    bool found = false;
    for (const ControlDef& c : controls) {
        if (c.kind != Ctl::Radio) continue;
        if (c.flags & kGroupStart) {
            if (found) break;
            group.clear();
        }
        group.push_back(c.id);
        if (c.id == id) found = true;
    }
    if (!found) group.clear();
    return group;
}

}  // namespace ko::dlg
