// The dialogs the model itself opens (Formation Properties, Go To Step, View Options), as one
// port: installing the program's dialog host (dialogs/engine/dialog_host.h) answers it with the
// real dialogs; model tests install scripted ones. The model fills the values in, the dialog
// edits them, and the model applies them after OK; a dialog never changes the show.
#pragma once

#include <string>

#include "platform/base/color.h"

namespace ko {

class CKoDoc;
struct FormationPropsValues;
struct PeoplePropsValues;

// The View Options dialog's bound values, named as the dialog names them.
struct ViewOptionsValues {
    // People
    int m_b3DOutlineFill = 0;
    int m_bShowPaths = 0;
    int m_b3DFill = 0;
    int m_bStepBeep = 0;
    int m_b3DHeight = 0;
    int m_bLetterFill = 0;
    int m_bSticky = 0;
    int m_bBitmap = 0;
    int m_bFlags = 0;
    COLORREF m_crIdNumbers = 0;
    COLORREF m_crPersonDefault = 0;
    COLORREF m_crFlag = 0;
    COLORREF m_crPersonFill = 0;
    int m_nShapeSize = 0;
    // Snap
    int m_bSnapOnMove = 0;
    int m_bShowSnapPoints = 0;
    int m_bSnapOnSizeDraw = 0;
    std::string m_strSnapInches;
    // Print
    int m_nPrintMode = -1;
    int m_bPrintColor = 0;
    // ID Numbers
    int m_bShowIds = 0;
    int m_nLabelSide = -1;
    int m_nIdSize = 0;
    int m_bIdAsIndex = 0;
    // Show People As
    int m_bShowMarchMode = 0;
    int m_bShowStepSize = 0;
    int m_nLetterSize = 0;
    // Formations
    int m_bOutlineFuture = 0;
    int m_bOutlinePast = 0;
    int m_bDrawOnAnimate = 0;
    int m_bDirectionalIndicators = 0;
    int m_nShapeHandleSize = 0;
    int m_nControlHandleSize = 0;
    std::string m_strDefaultInterval;
    COLORREF m_crPast = 0;
    COLORREF m_crFormationDefault = 0;
    COLORREF m_crFuture = 0;
    COLORREF m_crSelected = 0;
};

// Every dialog is cancelled unless an implementation answers it.
class IModelDialogs {
public:
    virtual ~IModelDialogs() = default;
    // The Formation Properties dialog preset with `values`; true on OK (its checks passed) with
    // the edited values.
    virtual bool RunFormationProps(FormationPropsValues& values) { return false; }
    // The People Properties dialog preset with `values`; true on OK with the edited values.
    virtual bool RunPeopleProps(PeoplePropsValues& values) { return false; }
    // The Go To Step dialog preset with `step`; true on OK, with the step chosen in `step`.
    virtual bool RunGoToStep(int& step) { return false; }
    // The View Options dialog preset with `values` for `doc` (its "Bitmaps" button stores
    // picture paths in the document at once); true on OK, with the edited values.
    virtual bool RunViewOptions(CKoDoc& doc, ViewOptionsValues& values) { return false; }
};

// The program-wide dialogs; until the dialog layer installs its own, every dialog is cancelled.
IModelDialogs& ModelDialogs();
void SetModelDialogs(IModelDialogs* dialogs);  // nullptr restores the default

}  // namespace ko
