// The dialogs of the maneuver commands, as a port: the dialog layer installs the real ones,
// tests install scripted ones. The command presets the dialog's members, the dialog edits them,
// and the command reads them back; a dialog never changes the show.
#pragma once

#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_people_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"

namespace ko {

class IManeuverDialogs {
public:
    virtual ~IManeuverDialogs() = default;
    // IDOK, IDCANCEL or kManeuverMoreOptions.
    virtual int RunQuick(CManeuverQuickDlg& dlg) = 0;
    // IDOK or IDCANCEL.
    virtual int RunFull(CManeuverDlg& dlg) = 0;
    virtual int RunPeople(CManeuverPeopleDlg& dlg) = 0;
};

// The program-wide maneuver dialogs; until the dialog layer installs its own, every one is
// cancelled.
IManeuverDialogs& ManeuverDialogs();
void SetManeuverDialogs(IManeuverDialogs* dialogs);  // nullptr restores the default

}  // namespace ko
