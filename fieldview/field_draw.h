// Painting a field view and printing it: the grey surround, the field with its step lines, yard
// numbers and hash marks, the snap dots, the title and information blocks, the borders, and then
// the show itself. Also the field and title rectangles, the snap grid's origin, the page count of
// a printout and the step each page shows.
//
// The view keeps the state these read and change; it hands it over as a FieldPaintState of
// references to its own members, so each operation here is what the view's member of the same
// name does.
#pragma once

#include <array>

#include "model/document.h"
#include "platform/base/dc.h"

namespace ko {

// What a printout holds: one page for the current step, one per step, or one per step that
// holds a formation.
enum PrintMode { printCurrentStep = 0, printSteps = 1, printPictures = 2 };

// The mapping of the last screen paint, which printing scales to the page.
struct SavedScreenMapping {
    CSize viewportExt{0, 0};  // 0: nothing painted yet, printing keeps its own origin
    CPoint viewportOrg;
    CSize windowExt{1, 1};
    CPoint windowOrg;
};

// The view state painting uses, as references to the view's members.
struct FieldPaintState {
    CRect& m_rcField;
    CRect& m_rcTitle;
    const std::array<int, 40>& m_yardOffsets;
    bool m_b3DMode;
    bool& m_bPrinting;
    int m_nPrintPage;
    const FontSpec* m_pTitleFont;
    const FontSpec* m_pYardFont;
    SavedScreenMapping& m_savedMapping;
    IFieldView* m_pView;  // the projection in 3-D, the show's drawing and parking
};

// The field from the show's field size, centred on the span 720..7920, and the title block
// 360 below it: (720, 360, 7920, 4140) and (720, 4500, 7920, 5220) for the default field.
void RecalcFieldRect(const CKoDoc& doc, CRect& field, CRect& title);

// The snap grid's offset inside the field, so that a grid line runs through the field's centre
// (and with Center Horizontal through its middle row); (0, 0) for a snap distance below 1.
CPoint GetGridOrigin(const CKoDoc& doc, const CRect& field);

// The snap dots in the 8-step colour, within the clip box; none for a snap distance of 12 or
// less.
void DrawGrid(DrawContext& dc, const CKoDoc& doc, const CRect& field, const CRect& clip);

// The field's lines, yard numbers and hash marks (projected in 3-D).
void DrawField(DrawContext& dc, const CKoDoc& doc, const FieldPaintState& state,
               const CRect& clip);

// The whole paint, in order: field and title rectangles, the printed page's step, the surround,
// the field, the snap dots, the title and information blocks, the borders, and the show.
void OnDraw(DrawContext& dc, CKoDoc& doc, FieldPaintState& state);

// The pages of a printout: the last step (printSteps), the steps that hold a formation
// (printPictures), else 1; never fewer than 1.
int PrintPageCount(const CKoDoc& doc);

// The step of the n-th picture (n from 1): the n-th step, in step order, that holds a formation;
// 0 when there are fewer.
int GetPictureStep(const CKoDoc& doc, int n);

// The step a printed page shows, by the print mode: page - 1, the page-th picture, or the
// current step.
int PrintStepForPage(const CKoDoc& doc, int page);

}  // namespace ko
