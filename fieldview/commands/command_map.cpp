// The field view's command map: every command family registers its handlers here, once, when the
// view is made. A family's handlers live in its own file, named by its menu.
#include "fieldview/koview.h"

namespace ko {

void CKoView::RegisterCommands() {
    RegisterFileCommands();
    RegisterViewCommands();
    RegisterAnimateCommands();
    RegisterToolCommands();
    RegisterManeuverCommands();
    RegisterCheckCommands();
    RegisterShowCommands();
    RegisterShowClipboardCommands();
    RegisterEditCommands();
    RegisterPeopleCommands();
    RegisterLayoutCommands();
    RegisterFormationDialogCommands();
    RegisterPeopleDialogCommands();
    RegisterHelpCommands();
}

}  // namespace ko
