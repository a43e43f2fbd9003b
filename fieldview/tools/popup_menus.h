// The field view's popup menus as tables: what a right click offers on a vertex, on a formation,
// on a person and elsewhere. Their commands run through the view's command route, so an item
// whose command nobody answers yet is shown disabled.
#pragma once

#include <vector>

#include "fieldview/view_ports.h"

namespace ko {

// Add and Delete of a polygon's or curve's vertex.
const std::vector<PopupItem>& VertexPopupMenu();
// Properties, Delete, Maneuver, Shift People and Reverse Assign Direction of a formation.
const std::vector<PopupItem>& FormationPopupMenu();
// The tools and View Options.
const std::vector<PopupItem>& ToolPopupMenu();
// A person's: Properties, March Mode (with `withMarchMode`), Delete, Step View, Show Steps.
std::vector<PopupItem> PersonPopupMenu(bool withMarchMode);

}  // namespace ko
