/*
 * Supplies the formation list's cards to the card grid base: the count and each card come from the
 * document's formation vector. MeasureColumns measures every card's text into column edges and a
 * cell width, then calls LayoutCells. DrawCardContents draws each row at those edges, so it relies
 * on MeasureColumns having run first. Printing builds one CRLF-ended line per formation. The card
 * menu keeps its card in m_pPopupFormation, which OnShowReplaced clears.
 */
#include "listviews/format_view.h"

#include <algorithm>

#include "model/document.h"
#include "model/drill_sheet.h"
#include "model/formation.h"
#include "platform/base/numbers.h"

namespace ko {

CFormatView::CFormatView(CKoDoc* doc, IListWindow* window) : CCardGridView(doc, window) {
    RegisterCommands();
}

CFormatView::~CFormatView() = default;

int CFormatView::CardCount() const {
    return m_pDocument ? static_cast<int>(m_pDocument->m_formations.size()) : 0;
}

CFormation* CFormatView::Card(int index) const {
    // No null or range check: callers keep index within [0, CardCount()) with a document present,
    // since CardCount is 0 without one.
    return m_pDocument->m_formations[static_cast<size_t>(index)].get();
}

std::string CFormatView::CaptionText() const {
    return std::string("Formation view") + " " + (m_pDocument ? m_pDocument->GetTitle() : "");
}

void CFormatView::MeasureColumns(DrawContext* dc) {
    // Slot 0 stays zero so the first column starts at the cell's left; slot k holds the widest
    // padded text of column k, and a hidden column keeps width zero.
    std::array<int, 5> width{};
    for (CFormation* f : Cards()) {
        // Every cell is marked unplaced on all four sides before LayoutCells assigns new
        // rectangles.
        f->m_rcListCell = CRect(kCardUnplaced, kCardUnplaced, kCardUnplaced, kCardUnplaced);
        if (m_bShowNames)
            width[1] = std::max(width[1], dc->GetTextExtent(" " + f->m_strName + " ").cx);
        width[2] = std::max(width[2], dc->GetTextExtent(" " + IntToStr(f->m_nIdNumber) + " ").cx);
        if (m_bShowShapes)
            width[3] = std::max(width[3], dc->GetTextExtent(" " + GetKindName(f->m_nKind) + " ").cx);
        width[4] = std::max(width[4], dc->GetTextExtent(" Step " + IntToStr(f->m_nStep) + " ").cx);
    }
    // Running sums give each column's left edge: widths 0, 60, 30, 50, 40 give edges 0, 60, 90,
    // 140, 180 and a cell 180 wide.
    int edge = 0;
    for (int i = 0; i < 5; ++i) {
        edge += width[i];
        m_nColEdge[i] = edge;
    }
    m_nCellWidth = edge;
    LayoutCells();
}

void CFormatView::DrawCardContents(DrawContext* dc, CFormation* f) {
    const CRect& r = f->m_rcListCell;
    const int y = TextTop(r);
    // Each text sits 2 pixels inside its column; with names hidden the ID column's edge is 0, so
    // it moves to the cell's left.
    if (m_bShowNames) dc->TextOut(r.left + m_nColEdge[0] + 2, y, f->m_strName);
    dc->TextOut(r.left + m_nColEdge[1] + 2, y, IntToStr(f->m_nIdNumber));
    if (m_bShowShapes) dc->TextOut(r.left + m_nColEdge[2] + 2, y, GetKindName(f->m_nKind));
    dc->TextOut(r.left + m_nColEdge[3] + 2, y, "Step " + IntToStr(f->m_nStep));
}

// Name and kind are always included here, whatever the view's show options; the CRLF ending lets
// the page printer cut one line per formation.
std::string CFormatView::BuildPrintText(int& lines) const {
    std::string text;
    lines = 0;
    for (const CFormation* f : Cards()) {
        text += f->m_strName + "  ID " + IntToStr(f->m_nIdNumber) + "  " + GetKindName(f->m_nKind) +
                "  Step " + IntToStr(f->m_nStep) + "\r\n";
        ++lines;
    }
    return text;
}

std::string CFormatView::PrintTitle() const {
    return (m_pDocument ? m_pDocument->GetTitle() : std::string()) + " List Of Formations";
}

void CFormatView::OnShowReplaced() {
    // The card under the last menu belongs to the show being replaced, so the pointer is dropped
    // before the base handler runs.
    m_pPopupFormation = nullptr;
    CCardGridView::OnShowReplaced();
}

void CFormatView::OnCardDoubleClick(CFormation* card) {
    MakeOnlySelected(card);
    OnFormationProperties();
}

void CFormatView::OnCardMenu(CFormation* card, CPoint client) {
    // Stored before the menu opens because TrackPopupMenu runs the chosen command at once, and
    // that command reads this card.
    m_pPopupFormation = card;
    if (!m_pWnd) return;
    m_pWnd->TrackPopupMenu({{"Properties...", ID_FORMATION_CARD_PROPERTIES},
                            {"Delete", ID_FORMATION_CARD_DELETE},
                            {"March Mode...", ID_FORMATION_CARD_MARCH_MODE}},
                           client);
}

}  // namespace ko
