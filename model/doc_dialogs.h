// The dialogs that document operations open (Go To Step, View Options), as a port: the dialog
// layer installs the real ones, tests install scripted ones. The document fills the values in,
// the dialog edits them, and the document applies them after OK; a dialog never changes the show.
#pragma once

#include <string>

#include "platform/base/color.h"

namespace ko {

class CKoDoc;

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

class IDocumentDialogs {
public:
    virtual ~IDocumentDialogs() = default;
    // The Go To Step dialog preset with `step`; true on OK, with the step chosen in `step`.
    virtual bool RunGoToStep(int& step) = 0;
    // The View Options dialog preset with `values` for `doc` (its "Bitmaps" button stores
    // picture paths in the document at once); true on OK, with the edited values.
    virtual bool RunViewOptions(CKoDoc& doc, ViewOptionsValues& values) = 0;
};

// The program-wide dialogs; until the dialog layer installs its own, every dialog is cancelled.
IDocumentDialogs& DocumentDialogs();
void SetDocumentDialogs(IDocumentDialogs* dialogs);  // nullptr restores the default

}  // namespace ko
