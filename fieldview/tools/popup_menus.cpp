/*
 * Builds the field view's right-click menus as tables of label and command id, listed in display
 * order. The fixed menus are function-local statics that are built on first call and returned by
 * reference, so every caller shares one vector. The person menu is built fresh on each call
 * because its items depend on the march-mode flag.
 */
#include "fieldview/tools/popup_menus.h"

#include "platform/base/command_ids.h"

namespace ko {

const std::vector<PopupItem>& VertexPopupMenu() {
    static const std::vector<PopupItem> menu = {{"Add", ID_POPUP_ADD_POINT},
                                                {"Delete", ID_POPUP_DELETE_POINT}};
    return menu;
}

const std::vector<PopupItem>& FormationPopupMenu() {
    static const std::vector<PopupItem> menu = {
        {"Properties...", ID_POPUP_FORMATION_PROPERTIES},
        {"Delete", ID_POPUP_FORMATION_DELETE},
        {"Maneuver...", ID_POPUP_MANEUVER},
        {"Shift People", ID_POPUP_SHIFT_PEOPLE},
        {"Reverse Assign Direction", ID_POPUP_REVERSE_ASSIGN}};
    return menu;
}

const std::vector<PopupItem>& ToolPopupMenu() {
    static const std::vector<PopupItem> menu = {
        {"Formation Select Tool", ID_POPUP_FORMATION_SELECT},
        {"People Select Tool", ID_POPUP_PEOPLE_SELECT},
        {"Lasso Select Tool", ID_POPUP_LASSO},
        {"Polygon", ID_POPUP_POLYGON},
        {"Curve", ID_POPUP_CURVE},
        {"Line", ID_POPUP_LINE},
        {"Point", ID_POPUP_POINT},
        {"Ellipse", ID_POPUP_ELLIPSE},
        {"Rectangle", ID_POPUP_RECTANGLE},
        {"View Options", ID_POPUP_VIEW_OPTIONS}};
    return menu;
}

// Returned by value. With withMarchMode false it has four items; true inserts March Mode as the
// second of five.
std::vector<PopupItem> PersonPopupMenu(bool withMarchMode) {
    std::vector<PopupItem> menu = {{"Properties...", ID_POPUP_PERSON_PROPERTIES}};
    if (withMarchMode) menu.push_back({"March Mode...", ID_POPUP_PERSON_MARCH_MODE});
    menu.push_back({"Delete", ID_POPUP_PERSON_DELETE});
    menu.push_back({"Step View...", ID_POPUP_PERSON_STEP_VIEW});
    menu.push_back({"Show Steps...", ID_POPUP_PERSON_SHOW_STEPS});
    return menu;
}

}  // namespace ko
