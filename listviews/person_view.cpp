/*
 * Supplies the people list's cards to the card grid: the count, the card at an index, the
 * selection, the caption, the column layout, what each card draws, the printed listing and the
 * card menu. MeasureColumns sets the cumulative column edges in m_nColEdge and the cell width,
 * then lays out; DrawCardContents reads those edges. LayoutCells sorts the document's people by
 * number and, when grouping by section, orders the cards section by section. m_pPopupPerson is set
 * by OnCardMenu and cleared by OnShowReplaced and by OnCardCommand.
 */
#include "listviews/person_view.h"

#include <algorithm>

#include "model/document.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko {

std::string GetGroupName(int group) {
    static const char* const names[kPersonGroupCount] = {
        "Baton", "Brass", "Drums", "Flag", "Honor Guard", "Horns", "Rifles", "Woodwinds"};
    // For example, 3 gives "Flag"; a negative value or one past the table gives the empty string.
    return group >= 0 && group < kPersonGroupCount ? names[group] : "";
}

CPersonView::CPersonView(CKoDoc* doc, IListWindow* window) : CCardGridView(doc, window) {
    RegisterCommands();
}

CPersonView::~CPersonView() = default;

int CPersonView::CardCount() const {
    return m_pDocument ? static_cast<int>(m_pDocument->m_people.size()) : 0;
}

CFormation* CPersonView::Card(int index) const {
    // This does no checks, so callers must have a document and keep the index below CardCount.
    return m_pDocument->m_people[static_cast<size_t>(index)].get();
}

std::vector<CPerson*> CPersonView::SelectedPeople() const {
    std::vector<CPerson*> out;
    if (!m_pDocument) return out;
    // Selected people come back in document order, which LayoutCells keeps sorted by number.
    for (const auto& p : m_pDocument->m_people)
        if (p->m_bSelected) out.push_back(p.get());
    return out;
}

std::string CPersonView::CaptionText() const {
    return std::string("People view") + " " + (m_pDocument ? m_pDocument->GetTitle() : "");
}

void CPersonView::MeasureColumns(DrawContext* dc) {
    // Five columns: the symbol's square, name, number, section and height; a hidden column stays 0
    // wide.
    std::array<int, 5> width{};
    width[0] = m_nCellHeight;  // the symbol's square
    if (m_pDocument) {
        for (const auto& p : m_pDocument->m_people) {
            // Every card is marked unplaced before layout, so a member the layout leaves out keeps
            // that mark.
            p->m_rcListCell = CRect(kCardUnplaced, kCardUnplaced, kCardUnplaced, kCardUnplaced);
            if (m_bShowNames)
                width[1] = std::max(width[1], dc->GetTextExtent(" " + p->m_strName + " ").cx);
            width[2] =
                std::max(width[2], dc->GetTextExtent(" " + IntToStr(p->m_nIdNumber) + " ").cx);
            if (m_bShowGroup)
                width[3] =
                    std::max(width[3], dc->GetTextExtent(" " + GetGroupName(p->m_nGroup) + " ").cx);
            if (m_bShowHeight)
                width[4] = std::max(width[4], dc->GetTextExtent(" " + p->m_strHeight + " ").cx);
        }
    }
    // Right edges add up. Example: widths 20, 60, 30, 0, 40 give edges 20, 80, 110, 110, 150 and a
    // cell 150 wide.
    int edge = 0;
    for (int i = 0; i < 5; ++i) {
        edge += width[i];
        m_nColEdge[i] = edge;
    }
    m_nCellWidth = edge;
    // The new widths change the cell size, so the cards are placed again.
    LayoutCells();
}

void CPersonView::LayoutCells() {
    if (!m_pDocument) return;
    // This sorts the document's own list, so selection, printing and pasting all see number order.
    m_pDocument->SortPeopleByNumber();
    const std::vector<CFormation*> people = Cards();
    std::vector<CFormation*> order;
    order.reserve(people.size());
    if (m_bGroupBySection) {
        // Sections form the outer loop, so number order holds within each section; a member whose
        // group lies outside 0 to kPersonGroupCount - 1 is left out of the order.
        for (int group = 0; group < kPersonGroupCount; ++group)
            for (CFormation* p : people)
                if (static_cast<CPerson*>(p)->m_nGroup == group) order.push_back(p);
    } else {
        order = people;
    }
    PlaceCards(order, static_cast<int>(people.size()));
}

void CPersonView::DrawCardContents(DrawContext* dc, CFormation* card) {
    auto* p = static_cast<CPerson*>(card);
    const CRect& r = p->m_rcListCell;
    const int y = TextTop(r);
    // Each text starts 2 units right of the previous column's right edge.
    if (m_bShowNames) dc->TextOut(r.left + m_nColEdge[0] + 2, y, p->m_strName);
    dc->TextOut(r.left + m_nColEdge[1] + 2, y, IntToStr(p->m_nIdNumber));
    if (m_bShowGroup) dc->TextOut(r.left + m_nColEdge[2] + 2, y, GetGroupName(p->m_nGroup));
    if (m_bShowHeight) dc->TextOut(r.left + m_nColEdge[3] + 2, y, p->m_strHeight);
    // The symbol in the square at the card's left; the member itself stays where it is.
    CRect square(r.left, r.top, r.left + (r.bottom - r.top), r.bottom);
    // Deflating by 5 on each side keeps the symbol clear of the card's border.
    square.DeflateRect(5, 5);
    p->DrawOnField(dc, nullptr, nullptr, &square);
}

std::string CPersonView::BuildPrintText(int& lines) const {
    std::string text;
    lines = 0;
    if (!m_pDocument) return text;
    for (const auto& p : m_pDocument->m_people) {
        text += "Name: " + p->m_strName + "  Group: " + GetGroupName(p->m_nGroup) +
                "  ID: " + IntToStr(p->m_nIdNumber) + "  Height: " + p->m_strHeight +
                " inches\r\n\r\n";
        // Each member gives one line of text plus a blank line.
        lines += 2;
    }
    return text;
}

std::string CPersonView::PrintTitle() const {
    return (m_pDocument ? m_pDocument->GetTitle() : std::string()) + " List Of Band Members";
}

void CPersonView::OnShowReplaced() {
    // Cleared so a card command after the show is replaced finds no member.
    m_pPopupPerson = nullptr;
    CCardGridView::OnShowReplaced();
}

void CPersonView::OnCardMenu(CFormation* card, CPoint client) {
    auto* person = static_cast<CPerson*>(card);
    // Recorded before the window and document checks.
    m_pPopupPerson = person;
    if (!m_pWnd || !m_pDocument) return;
    std::vector<ListMenuItem> items{{"Properties...", ID_PERSON_CARD_PROPERTIES}};
    const int step = m_pDocument->m_nCurrentStep;
    // March Mode is offered only on a nonzero step where the member has a place.
    if (step != 0 && person->GetPlace(step)) items.push_back({"March Mode...", ID_PERSON_CARD_MARCH_MODE});
    items.push_back({"Delete", ID_PERSON_CARD_DELETE});
    items.push_back({"Step View", ID_PERSON_CARD_STEP_VIEW});
    items.push_back({"Instructions...", ID_PERSON_CARD_INSTRUCTIONS});
    m_pWnd->TrackPopupMenu(items, client);
}

}  // namespace ko
