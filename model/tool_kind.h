// The field view's mouse tools, one current tool for the whole program.
#pragma once

namespace ko {

enum ToolKind {
    toolFormationSelect = 0,
    toolPeopleSelect = 1,
    toolOrder = 2,
    toolLine = 3,  // a point formation while the show's point mode is set
    toolRectangle = 4,
    toolUnused5 = 5,  // has a tool object, no command chooses it
    toolEllipse = 6,
    toolPolygon = 7,  // the lasso while the show's lasso mode is set
    toolCurve = 8,
    toolClosedPolygon = 9,
    toolRotate = 10,
    toolArc = 11,
    toolSkew = 12,
};

// The current tool (a ToolKind); the formation select tool at start.
extern int g_currentTool;

}  // namespace ko
