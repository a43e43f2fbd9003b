/*
 * Base view for list windows made of rectangular cells, plus a grid of formation cards built on
 * it. CCardView paints the visible cells, scrolls, hit-tests, tracks a rubber band for selection,
 * and keeps the status text, caption and print commands. It reaches the cells only through
 * CellCount, CellRect, IsCellSelected, SetCellSelected and DrawCell, which CCardGridView supplies
 * from formations, laying them out column by column to fit the window width. The band lives in
 * m_bButtonDown, m_ptAnchor and m_ptLast, in client coordinates. m_scrollSize mirrors what was
 * last given to the window. A cell whose left edge is kCardUnplaced is outside the layout, so it
 * is never drawn, hit or selected.
 */
#include "listviews/card_view.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/enter_number_dlg.h"
#include "listviews/list_command.h"
#include "listviews/printouts.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/show_limits.h"
#include "platform/base/accelerators.h"
#include "platform/base/command_ids.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// The clipboards until the application installs its own: nothing is kept.
class NoClipboards : public IListClipboards {
public:
    // Every query reports empty. An added object is dropped, and destroyed when its unique_ptr
    // leaves the call.
    bool FormationsEmpty() const override { return true; }
    void EmptyFormations() override {}
    void AddFormation(std::unique_ptr<CFormation>) override {}
    std::vector<CFormation*> Formations() const override { return {}; }
    bool PeopleEmpty() const override { return true; }
    void EmptyPeople() override {}
    void AddPerson(std::unique_ptr<CPerson>) override {}
    std::vector<CPerson*> People() const override { return {}; }
};

// The fallback, used while no clipboards have been installed.
NoClipboards g_noClipboards;
IListClipboards* g_clipboards = nullptr;

// Only the left edge is compared against kCardUnplaced anywhere in this view.
const CRect kUnplacedCell{kCardUnplaced, kCardUnplaced, kCardUnplaced, kCardUnplaced};

}  // namespace

// Always gives a usable object: the installed clipboards, or the fallback that keeps nothing.
IListClipboards& ListClipboards() { return g_clipboards ? *g_clipboards : g_noClipboards; }
// The pointer is stored as given, so it must outlive its use. Passing null restores the fallback.
void SetListClipboards(IListClipboards* clipboards) { g_clipboards = clipboards; }

// Without a document, the view is registered nowhere, and the stop command only stays enabled.
CCardView::CCardView(CKoDoc* doc, IListWindow* window) : m_pDocument(doc), m_pWnd(window) {
    if (m_pDocument) m_pDocument->AddView(this);
    OnCommand(ID_ANIMATE_STOP, [this] {
        if (m_pDocument) m_pDocument->SetAnimate(FALSE);
    });
    OnUpdateCommand(ID_ANIMATE_STOP, [](CCmdUI& ui) { ui.Enable(true); });
}

CCardView::~CCardView() {
    // Ends a wait cursor that SetStatusText began and never ended, so the begin and end calls stay
    // paired.
    if (m_bStatusShown) WaitCursor().EndWaitCursor();
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// ---- Hints

void CCardView::OnUpdate(IDocView*, int hint, const HintObject&) {
    // The step, the show's title and the member shown may have changed: the status text and the
    // caption follow here, never in a paint.
    if (m_bActive) ShowStepStatus();
    UpdateCaption();
    // Hints that can change which cells exist or where they go rebuild the layout. A repaint hint
    // only invalidates. Other hints change nothing here.
    switch (hint) {
    case hintAll:
    case hintFormation:
    case hintPeopleSelection:
    case hintPeopleDeselected:
        Relayout();
        break;
    case hintRepaint:
        InvalidateAll(false);
        break;
    default:
        break;
    }
}

// A replaced show repaints everything, erasing the background.
void CCardView::OnShowReplaced() { InvalidateAll(true); }

// ---- Layout

void CCardView::UpdateScrollSizes() {
    // Without a window, neither the scroll size nor the cached copy changes.
    if (!m_pWnd) return;
    // Cached so OnDraw can tell when measuring has changed the size.
    m_scrollSize = ScrollSize();
    m_pWnd->SetScrollSizes(m_scrollSize);
    InvalidateAll(true);
}

void CCardView::Relayout() {
    UpdateScrollSizes();
    InvalidateAll(false);
}

// Two letters that together reach above and below the baseline give the line height.
int CCardView::FontHeight(DrawContext* dc) { return dc->GetTextExtent("Xg").cy; }

// ---- Painting

void CCardView::OnPrepareDC(DrawContext* dc) {
    // When printing, equal window and viewport extents keep one logical unit to one device pixel.
    // On screen, the origin is shifted by the scroll position so that document coordinates land in
    // place.
    if (dc->IsPrinting()) {
        // One logical unit is one device pixel.
        const CSize device = dc->GetDeviceSize();
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(device.cx, device.cy);
        dc->SetViewportExt(device.cx, device.cy);
        return;
    }
    dc->SetMapMode(MM_TEXT);
    const CPoint scroll = m_pWnd ? m_pWnd->GetScrollPosition() : CPoint();
    dc->SetViewportOrg(-scroll.x, -scroll.y);
}

int CCardView::TextTop(const CRect& cell) const {
    // Centres the text line. For example, a cell from 100 to 130 with 16-pixel text gives 100 + 14
    // / 2 = 107.
    return cell.top + (cell.bottom - cell.top - m_nTextHeight) / 2;
}

void CCardView::DrawCellBox(DrawContext* dc, const CRect& cell, bool selected) {
    // Selected cells are filled grey, others white. The frame is drawn over the fill.
    dc->FillRect(cell, BrushSpec{BS_SOLID, selected ? RGB(192, 192, 192) : RGB(255, 255, 255)});
    DrawCellFrame(dc, cell);
}

bool CCardView::IsCellVisible(DrawContext* dc, const CRect& cell) const {
    if (cell.left == kCardUnplaced) return false;  // outside the layout (a member of no section)
    // Falls back to the device size when there is no window, as when printing.
    const CSize client = m_pWnd ? m_pWnd->GetClientSize() : dc->GetDeviceSize();
    CRect device = cell;
    dc->LPtoDP(device);
    // Cells wholly below, to the left of, or above the client area are skipped before the clip
    // test.
    if (device.bottom < 0 || device.right < 0 || device.top > client.cy) return false;
    // The frame reaches one pixel beyond the cell.
    CRect outer = cell;
    outer.InflateRect(1, 1);
    CRect seen;
    // True only when the framed cell overlaps the clip box.
    return seen.IntersectRect(outer, dc->GetClipBox());
}

void CCardView::DrawCells(DrawContext* dc) {
    // Columns are measured before any cell draws, since the cells use the measured widths.
    MeasureColumns(dc);
    for (int i = 0, n = CellCount(); i < n; ++i)
        if (IsCellVisible(dc, CellRect(i))) DrawCell(dc, i);
}

CRect CCardView::BandRect() const {
    // The anchor may lie in any corner relative to the last point, so the rectangle is normalized.
    return CRect(m_ptAnchor.x, m_ptAnchor.y, m_ptLast.x, m_ptLast.y).Normalized();
}

void CCardView::OnDraw(DrawContext* dc) {
    const CRect clip = dc->GetClipBox();
    // The whole clip is filled with the background before any cell draws.
    dc->FillRect(clip, BrushSpec{BS_SOLID, kListBackground});
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_pDocument ? m_pDocument->m_crIdNumbers : 0);
    DrawCells(dc);
    // What was measured here may have changed the scrolled area (the first paint, longer
    // texts): the window follows, without another paint.
    if (!dc->IsPrinting() && m_pWnd && ScrollSize() != m_scrollSize) {
        m_scrollSize = ScrollSize();
        m_pWnd->SetScrollSizes(m_scrollSize);
    }
    if (m_bButtonDown && m_bActive && !dc->IsPrinting()) {
        // The band as a dotted frame over the cells.
        const CRect band = BandRect();
        if (!band.IsRectEmpty()) {
            // The band is in client coordinates, but the DC origin is shifted by the scroll
            // position, so the scroll is added back. With a scroll of (0, 200), a band top of 50
            // is drawn at 250 and shown at 50.
            const CPoint origin = m_pWnd ? m_pWnd->GetScrollPosition() : CPoint();
            CRect r = band;
            r.OffsetRect(origin);
            PenScope pen(*dc, PenSpec{PS_DOT, 1, RGB(0, 0, 0)});
            BrushScope brush(*dc, BrushSpec{BS_HOLLOW, 0, 0});
            dc->Rectangle(r);
        }
    }
}

// ---- Coordinates

CPoint CCardView::ClientToDoc(CPoint point) const {
    // Client to document adds the scroll position. DocToClient subtracts it.
    const CPoint scroll = m_pWnd ? m_pWnd->GetScrollPosition() : CPoint();
    return {point.x + scroll.x, point.y + scroll.y};
}

CRect CCardView::DocToClient(const CRect& rect) const {
    const CPoint scroll = m_pWnd ? m_pWnd->GetScrollPosition() : CPoint();
    CRect r = rect.Normalized();
    r.OffsetRect(-scroll.x, -scroll.y);
    return r;
}

// ---- Hits and selection

int CCardView::HitCell(CPoint client) const {
    const CPoint p = ClientToDoc(client);
    // Searched from the last cell back, so where cells overlap, the later one wins.
    for (int i = CellCount() - 1; i >= 0; --i) {
        const CRect r = CellRect(i);
        if (r.left == kCardUnplaced) continue;
        // Strict comparisons: a point exactly on a cell's edge hits nothing.
        if (r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom) return i;
    }
    return -1;
}

void CCardView::InvalidateCellRect(const CRect& cell) {
    if (!m_pWnd || cell.left == kCardUnplaced) return;
    CRect r = DocToClient(cell);
    // Widened by 5 so the frame drawn beyond the cell is repainted too.
    r.InflateRect(5, 5);
    m_pWnd->Invalidate(&r, false);
}

void CCardView::MakeOnlyCellSelected(int cell) {
    DeselectAll();
    SetCellSelected(cell, true);
    InvalidateCell(cell);
}

void CCardView::DeselectAll() {
    for (int i = 0, n = CellCount(); i < n; ++i) {
        if (!IsCellSelected(i)) continue;
        SetCellSelected(i, false);
        InvalidateCell(i);
    }
}

// An empty band changes nothing, not even the selection when add is false.
void CCardView::SelectInRect(const CRect& rect, bool add) {
    const CRect band = rect.Normalized();
    if (band.IsRectEmpty()) return;
    if (!add) DeselectAll();
    CRect logical = band;
    // ClientToDoc of the origin is the scroll position, which moves the band into document
    // coordinates.
    logical.OffsetRect(ClientToDoc(CPoint()));
    for (int i = 0, n = CellCount(); i < n; ++i) {
        const CRect r = CellRect(i);
        if (r.left == kCardUnplaced) continue;
        CRect meet;
        // Any overlap with a cell selects it, not only full containment.
        if (meet.IntersectRect(r.Normalized(), logical)) SetCellSelected(i, true);
    }
    InvalidateAll(true);
}

void CCardView::SelectAll() {
    for (int i = 0, n = CellCount(); i < n; ++i) SetCellSelected(i, true);
    InvalidateAll(true);
}

// ---- Window events

void CCardView::OnInitialUpdate() {
    UpdateCaption();
    Relayout();
}

void CCardView::UpdateCaption() {
    m_strCaption = CaptionText();
    if (m_pWnd) m_pWnd->SetCaption(m_strCaption);
}

void CCardView::OnActivateView(bool active) {
    m_bActive = active;
    if (active) ShowStepStatus();
    // Losing activation mid-drag ends the band as a lost capture would.
    if (!active && m_bButtonDown) OnCaptureLost();
}

void CCardView::OnSetFocus() {
    // Every view gets hintAll, so this view relays out through OnUpdate.
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

void CCardView::OnLButtonDown(CPoint point, bool shift) {
    // Capture and the button flag are set even when inactive, so the button-up always releases the
    // capture.
    if (m_pWnd) m_pWnd->SetCapture();
    m_bButtonDown = true;
    if (!m_bActive) return;
    const int hit = HitCell(point);
    if (hit >= 0) {
        // Shift adds the hit cell to the selection. A click on blank space always clears it.
        if (!shift) DeselectAll();
        SetCellSelected(hit, true);
        InvalidateCell(hit);
    } else {
        DeselectAll();
    }
    m_ptDownDoc = ClientToDoc(point);
    // The band starts as an empty rectangle at the click, in client coordinates.
    m_ptAnchor = m_ptLast = point;
}

void CCardView::InvalidateBand() {
    if (!m_pWnd) return;
    CRect band = BandRect();
    if (band.IsRectEmpty()) return;
    band.InflateRect(1, 1);
    m_pWnd->Invalidate(&band, false);
}

void CCardView::OnMouseMove(CPoint point) {
    if (m_pWnd) m_pWnd->SetArrowCursor();
    if (!m_bActive) return;
    if (m_bButtonDown) {
        // The old band is invalidated before the points move and the new one after, so both areas
        // repaint.
        InvalidateBand();
        const CSize client = m_pWnd ? m_pWnd->GetClientSize() : CSize();
        // Scrolls the window while dragging outside it. The band's points then move back by the
        // scrolled amount so they stay on the same document points. For example, scrolling down 30
        // moves an anchor at y 100 to 70.
        auto scroll = [&](CSize by) {
            const CPoint before = m_pWnd ? m_pWnd->GetScrollPosition() : CPoint();
            if (!OnScrollBy(by, true)) return;
            const CPoint after = m_pWnd->GetScrollPosition();
            const CSize moved{after.x - before.x, after.y - before.y};
            m_ptAnchor.x -= moved.cx;
            m_ptAnchor.y -= moved.cy;
            m_ptLast.x -= moved.cx;
            m_ptLast.y -= moved.cy;
        };
        // Past the left or top edge, the view scrolls by the overshoot plus 10. For example, x =
        // -5 scrolls by -15.
        if (point.x < 0) scroll({point.x - 10, 0});
        if (point.y < 0) scroll({0, point.y - 10});
        // Past the right or bottom edge, it scrolls by the overshoot plus 10, at least 10. For
        // example, x = client width + 3 scrolls by 13.
        if (point.x > client.cx) scroll({std::max(10, point.x - client.cx + 10), 0});
        if (point.y > client.cy) scroll({0, std::max(10, point.y - client.cy + 10)});
    }
    m_ptLast = point;
    m_ptDownDoc = ClientToDoc(point);
    if (m_bButtonDown) InvalidateBand();
}

void CCardView::OnLButtonUp(CPoint point, bool shift) {
    // Read before the flag is cleared. A double click clears it earlier, so no band follows.
    const bool banding = m_bButtonDown;
    if (m_pWnd) m_pWnd->ReleaseCapture();
    m_bButtonDown = false;
    if (!m_bActive) return;
    // A band is applied only when one was started here (not after a double click).
    if (banding) {
        InvalidateBand();
        SelectInRect(BandRect(), shift);
    }
    m_ptLast = point;
}

void CCardView::OnCaptureLost() {
    // Does nothing unless a band was in progress.
    if (!m_bButtonDown) return;
    InvalidateBand();
    m_bButtonDown = false;
    if (m_pWnd) m_pWnd->ReleaseCapture();
}

void CCardView::OnLButtonDblClk(CPoint point) {
    if (!m_bActive) return;
    // Clearing the flag here keeps the following button-up from applying a band.
    m_bButtonDown = false;
    const int hit = HitCell(point);
    if (hit >= 0)
        OnCellDoubleClick(hit);
    else
        OnBlankDoubleClick();
}

void CCardView::OnRButtonUp(CPoint point) {
    if (!m_bActive) return;
    const int hit = HitCell(point);
    if (hit >= 0)
        OnCellMenu(hit, point);
    else
        OnViewOptions();
}

void CCardView::OnKeyUp(int key) {
    // A page is the client height, or 0 without a window.
    const int page = m_pWnd ? m_pWnd->GetClientSize().cy : 0;
    switch (key) {
    case kKeyLeft: OnScrollBy({-10, 0}); break;
    case kKeyRight: OnScrollBy({10, 0}); break;
    case kKeyUp: OnScrollBy({0, -10}); break;
    case kKeyDown: OnScrollBy({0, 10}); break;
    case kKeyPageUp: OnScrollBy({0, -page}); break;
    case kKeyPageDown: OnScrollBy({0, page}); break;
    default: break;
    }
}

bool CCardView::OnScrollBy(CSize amount, bool doScroll) {
    // Returns whether the window actually scrolled. When it did, the window is painted at once so
    // the band is drawn over current content.
    if (!m_pWnd || !doScroll) return false;
    if (!m_pWnd->ScrollBy(amount)) return false;
    m_pWnd->UpdateWindow();
    return true;
}

void CCardView::InvalidateAll(bool erase) {
    if (m_pWnd) m_pWnd->Invalidate(nullptr, erase);
}

// ---- Add People

void CCardView::OnAddPeople() {
    if (!m_pDocument) return;
    // The command object exists before the dialog, so refusals below go through it.
    CListCommand cmd(*this, "Add People");
    dlg::CEnterNumberDlg dlg(10, "Add People", "Number:");
    if (dlg.DoModal() != IDOK) return;
    const int n = dlg.m_nNumber;
    // Zero or a negative number ends the command silently.
    if (n <= 0) return;
    if (n > dlg::CAddPeopleDlg::kMaxPeople) {
        cmd.Refuse("Number of people must be between 1 and " +
                   IntToStr(dlg::CAddPeopleDlg::kMaxPeople) + ".");
        return;
    }
    // The members are made before the show changes: without the memory for them it stays as
    // it was.
    CKoDoc& doc = *m_pDocument;
    std::vector<std::unique_ptr<CPerson>> made;
    try {
        const std::vector<int> numbers = doc.NextFreePersonNumbers(n);
        // Only the last number given is compared with the ID limit.
        if (numbers.back() > kLastPersonId) {
            cmd.Refuse(kNewIdLimitText);
            return;
        }
        made.reserve(static_cast<size_t>(n));
        for (const int number : numbers) {
            auto person = std::make_unique<CPerson>(CRect(), nullptr);
            person->m_nIdNumber = number;
            person->m_pDocument = &doc;
            made.push_back(std::move(person));
        }
        // Reserving here makes the push_back calls below unable to reallocate, so nothing can fail
        // once the change has begun.
        doc.m_people.reserve(doc.m_people.size() + made.size());
    } catch (const std::bad_alloc&) {
        cmd.Refuse(NoMemoryForPeopleText(n));
        return;
    }
    // The change begins only after every allocation has succeeded.
    cmd.BeginChange();
    for (auto& person : made) doc.m_people.push_back(std::move(person));
    cmd.Finish();
}

// ---- Status text

void CCardView::ShowStepStatus() const {
    if (m_pDocument) StatusBar().SetPaneText(0, StepStatusText(m_pDocument->m_nCurrentStep));
}

void CCardView::SetStatusText(const std::string& text) {
    // Messages are pumped before and after the change so the new status paints during long work.
    if (m_pWnd) m_pWnd->PumpMessages();
    // Empty text restores the step status and ends the wait cursor. m_bStatusShown keeps the
    // cursor begun once across repeated texts.
    if (text.empty()) {
        ShowStepStatus();
        if (m_bStatusShown) WaitCursor().EndWaitCursor();
        m_bStatusShown = false;
    } else {
        StatusBar().SetPaneText(0, text);
        if (!m_bStatusShown) WaitCursor().BeginWaitCursor();
        m_bStatusShown = true;
    }
    if (m_pWnd) m_pWnd->PumpMessages();
}

// ---- Printing

void CCardView::RunPrint(IPrintable& printout, bool preview) {
    if (!m_pDocument) return;
    // Both paths title the job with the document's title.
    if (preview)
        Printing().PrintPreview(printout, m_pDocument->GetTitle());
    else
        Printing().Print(printout, m_pDocument->GetTitle());
}

void CCardView::RegisterPrint(std::function<void(bool preview)> run) {
    // Each command lambda holds its own copy of run.
    OnCommand(ID_FILE_PRINT, [run] { run(false); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [run] { run(true); });
    // Both print commands are enabled only while a document is attached.
    auto enabled = [this](CCmdUI& ui) { ui.Enable(m_pDocument != nullptr); };
    OnUpdateCommand(ID_FILE_PRINT, enabled);
    OnUpdateCommand(ID_FILE_PRINT_PREVIEW, enabled);
}

void CCardView::RegisterListingPrint(PrintoutKind kind, std::function<std::string()> title,
                                     std::function<std::string()> text) {
    RegisterPrint([this, kind, title, text](bool preview) {
        // A fresh printout is built on each run, so the title and text functions are called at
        // print time.
        CListingPrintout listing(kind, title, text);
        RunPrint(listing, preview);
    });
}

// ---------------------------------------------------------------------------------------------
// The grid of formation and member cards

std::vector<CFormation*> CCardGridView::Cards() const {
    std::vector<CFormation*> out;
    const int n = CardCount();
    // A negative count reserves nothing and adds no cards.
    out.reserve(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) out.push_back(Card(i));
    return out;
}

CRect CCardGridView::CellRect(int cell) const { return Card(cell)->m_rcListCell; }

bool CCardGridView::IsCellSelected(int cell) const { return Card(cell)->m_bSelected != 0; }

void CCardGridView::SetCellSelected(int cell, bool selected) {
    Card(cell)->m_bSelected = selected ? 1 : 0;
}

void CCardGridView::DrawCell(DrawContext* dc, int cell) {
    CFormation* card = Card(cell);
    DrawCardFrame(dc, card);
    DrawCardContents(dc, card);
}

void CCardGridView::ResetCells() {
    // Every card becomes unplaced, so the next layout places all of them again.
    for (int i = 0, n = CardCount(); i < n; ++i) Card(i)->m_rcListCell = kUnplacedCell;
}

void CCardGridView::PlaceCards(const std::vector<CFormation*>& order, int count) {
    const int clientWidth = m_pWnd ? m_pWnd->GetClientSize().cx : 0;
    // Fits as many columns as the width allows, at least 1. For example, width 500 with cell 100
    // and gap 10 gives 4.
    int columns = clientWidth / std::max(1, m_nCellWidth + m_nGap);
    if (columns < 2) columns = 1;
    m_nCardColumns = columns;
    // The rows are the count divided by the columns, rounded up. For example, 10 cards in 4
    // columns need 3 rows.
    m_nCardRows = count / columns + (count % columns ? 1 : 0);
    int row = 0;
    int column = 0;
    // Cards fill a column top to bottom before the next column starts: card i lands at row i %
    // rows, column i / rows. A card already placed keeps its rectangle but still takes its slot.
    for (CFormation* card : order) {
        if (card->m_rcListCell.left == kCardUnplaced) {
            // For example, column 2 with cell 100 and gap 10 starts at 110 * 2 + 10 = 230.
            const int x = (m_nCellWidth + m_nGap) * column + m_nGap;
            const int y = (m_nCellHeight + m_nGap) * row + m_nGap;
            card->m_rcListCell = CRect(x, y, x + m_nCellWidth, y + m_nCellHeight);
        }
        if (++row >= m_nCardRows) {
            row = 0;
            ++column;
        }
    }
}

// A gap before the first and after the last column and row.
CSize CCardGridView::GridSize() const {
    return {(m_nCellWidth + m_nGap) * m_nCardColumns + m_nGap,
            (m_nCellHeight + m_nGap) * m_nCardRows + m_nGap};
}

void CCardGridView::Relayout() {
    ResetCells();
    LayoutCells();
    UpdateScrollSizes();
    InvalidateAll(true);
    UpdateScrollSizes();
    InvalidateAll(false);
}

void CCardGridView::DrawCardFrame(DrawContext* dc, CFormation* card) {
    const CRect& r = card->m_rcListCell;
    DrawCellBox(dc, r, card->m_bSelected != 0);
    // Only the inner column edges get a line, drawn bottom to top: m_nColumnCount - 1 lines.
    for (int i = 0; i < m_nColumnCount - 1; ++i) {
        dc->MoveTo(r.left + m_nColEdge[i], r.bottom);
        dc->LineTo(r.left + m_nColEdge[i], r.top);
    }
}

CFormation* CCardGridView::HitTest(CPoint client) const {
    const int hit = HitCell(client);
    return hit >= 0 ? Card(hit) : nullptr;
}

void CCardGridView::InvalidateCell(CFormation* card) { InvalidateCellRect(card->m_rcListCell); }

void CCardGridView::MakeOnlySelected(CFormation* card) {
    DeselectAll();
    card->m_bSelected = 1;
    InvalidateCell(card);
}

std::vector<CFormation*> CCardGridView::SelectedCards() const {
    std::vector<CFormation*> out;
    for (int i = 0, n = CardCount(); i < n; ++i)
        if (Card(i)->m_bSelected) out.push_back(Card(i));
    return out;
}

void CCardGridView::OnShowWindow(DrawContext* dc) {
    OnPrepareDC(dc);
    const int tmHeight = FontHeight(dc);
    // The cell is one and a half text lines tall, truncated: a 13-pixel font gives 19.
    m_nCellHeight = TruncToInt(tmHeight * 1.5);
    m_nTextHeight = tmHeight;
    ResetCells();
    LayoutCells();
    UpdateScrollSizes();
}

void CCardGridView::OnSize() {
    // The column count depends on the client width, so a resize lays the grid out again.
    ResetCells();
    LayoutCells();
    UpdateScrollSizes();
    InvalidateAll(true);
}

}  // namespace ko
