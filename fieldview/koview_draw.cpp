// The field view's painting and printing members, over the painting of fieldview/field_draw.h.
#include "fieldview/koview.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"

namespace ko {

FieldPaintState CKoView::PaintState() {
    return FieldPaintState{m_rcField,     m_rcTitle,    m_yardOffsets,   m_b3DMode,
                           m_bPrinting,   m_nPrintPage, &m_titleFont,    &m_yardFont,
                           m_savedMapping, this};
}

void CKoView::OnDraw(DrawContext* dc) {
    if (!dc || !m_pDocument) return;
    FieldPaintState state = PaintState();
    ko::OnDraw(*dc, *m_pDocument, state);
    // The lasso being drawn, over the show it is no part of: on the screen only.
    if (CFormation* lasso = LassoBeingDrawn(m_pDocument); lasso && !dc->IsPrinting() && !m_b3DMode)
        lasso->Draw(dc, 0, this);
    DrawRubberBand(dc);
}

void CKoView::RecalcFieldRect() {
    if (m_pDocument) ko::RecalcFieldRect(*m_pDocument, m_rcField, m_rcTitle);
}

CPoint CKoView::GetGridOrigin() const {
    return m_pDocument ? ko::GetGridOrigin(*m_pDocument, m_rcField) : CPoint();
}

void CKoView::DrawGrid(DrawContext* dc, const CRect& clip) {
    if (dc && m_pDocument) ko::DrawGrid(*dc, *m_pDocument, m_rcField, clip);
}

void CKoView::DrawField(DrawContext* dc, const CRect& clip) {
    if (dc && m_pDocument) ko::DrawField(*dc, *m_pDocument, PaintState(), clip);
}

int CKoView::OnPreparePrinting() const {
    return m_pDocument ? ko::PrintPageCount(*m_pDocument) : 1;
}

int CKoView::GetPictureStep(int n) const {
    return m_pDocument ? ko::GetPictureStep(*m_pDocument, n) : 0;
}

}  // namespace ko
