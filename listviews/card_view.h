// The card framework the three list views share: one rectangular cell (card) per object of the
// show, in a scrolling window. It paints the cells with the sunken card frame, tests hits
// strictly inside a cell, selects by click, Shift-click and band (scrolling while the band is
// dragged out of the window), scrolls on key release, follows the show's update hints, tells
// every view of the show when it gets the focus, keeps the frame caption and the "Step: n"
// status text, and prints through the printing port.
//
// A view derives from CCardView and says how many cells it has, where each lies, whether it is
// selected and what it shows. The formation list and the people list derive from CCardGridView:
// their cards are formations and members, whose rectangles and selection flags live in the
// model objects (CFormation::m_rcListCell, CFormation::m_bSelected), so every list view of a
// show shows the same selection; they are measured in five columns and laid out in a grid
// filled column by column. The step view computes its cells from their rows.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "listviews/list_ports.h"
#include "model/docview.h"
#include "platform/base/command_target.h"
#include "platform/base/dc.h"
#include "platform/base/geometry.h"
#include "platform/base/ports.h"

namespace ko {

class CFormation;
class CKoDoc;

// The background of the list views, and the space between two cards.
constexpr COLORREF kListBackground = RGB(192, 192, 192);
constexpr int kCardGap = 8;
// A card rectangle not placed yet has all four sides at this value.
constexpr int kCardUnplaced = -999;

class CCardView : public IDocView, public CCmdTarget {
public:
    // A view of the show, among the show's views until it is destroyed; the window may come
    // later (SetWindow).
    CCardView(CKoDoc* doc, IListWindow* window);
    ~CCardView() override;
    CCardView(const CCardView&) = delete;
    CCardView& operator=(const CCardView&) = delete;

    void SetWindow(IListWindow* window) { m_pWnd = window; }
    IListWindow* GetWindow() const { return m_pWnd; }
    CKoDoc* GetDocument() const { return m_pDocument; }

    // ---- IDocView: hints 0, 1, 4 and 5 lay the view out afresh, 7 repaints it.
    void OnUpdate(IDocView* sender, int hint, const HintObject& object) override;
    void OnShowReplaced() override;

    // ---- What a view says about its cells (indices from 0; the hit test walks from the last)

    virtual int CellCount() const = 0;
    // In logical units; left == kCardUnplaced for a cell with no place.
    virtual CRect CellRect(int cell) const = 0;
    virtual bool IsCellSelected(int cell) const = 0;
    virtual void SetCellSelected(int cell, bool selected) = 0;
    // Draws the cell: its fill and frame, then what it shows.
    virtual void DrawCell(DrawContext* dc, int cell) = 0;
    // The frame caption.
    virtual std::string CaptionText() const = 0;
    // The kind of printout File > Print makes of the view.
    virtual PrintoutKind PrintKind() const = 0;
    // Measures what the cells need on the context being painted and lays them out.
    virtual void MeasureColumns(DrawContext* dc) = 0;
    // The size of the scrolled area.
    virtual CSize ScrollSize() const = 0;
    // Measures, then draws every cell that can be seen.
    virtual void DrawCells(DrawContext* dc);

    // ---- The framework's steps

    // The scrolled area := ScrollSize(); the whole view is repainted.
    void UpdateScrollSizes();
    // The sequence after every change and on the hints: here the scroll sizes and a repaint.
    virtual void Relayout();
    // A cell's fill (light grey when selected, else white) and its sunken frame.
    static void DrawCellBox(DrawContext* dc, const CRect& cell, bool selected);
    // The top of a line of text, centred in the cell.
    int TextTop(const CRect& cell) const;
    // The cell can be seen: not wholly above or left of the window, not below it, and within
    // the area being painted.
    bool IsCellVisible(DrawContext* dc, const CRect& cell) const;

    // ---- Painting and printing

    // The scroll origin on a screen context; printing contexts map one unit to one pixel.
    virtual void OnPrepareDC(DrawContext* dc);
    // Paints on a context prepared by OnPrepareDC: the background of the clip box, the cells,
    // the band while one is dragged. Painting sets neither the status text nor the caption.
    virtual void OnDraw(DrawContext* dc);

    // ---- Coordinates

    CPoint ClientToDoc(CPoint point) const;
    CRect DocToClient(const CRect& rect) const;

    // ---- Hits and selection

    // The last cell, from the end back, that holds the client point strictly inside its frame;
    // -1 when none.
    int HitCell(CPoint client) const;
    // Every selected cell deselected; the changed cells repainted.
    void DeselectAll();
    // The cell becomes the only one selected (a double click or a cell's menu acts on it).
    void MakeOnlyCellSelected(int cell);
    // The cell's rectangle in client pixels, grown by 5, repainted without erasing.
    void InvalidateCell(int cell) { InvalidateCellRect(CellRect(cell)); }
    void InvalidateCellRect(const CRect& cell);
    // The band (client pixels): without `add` everything is deselected first; every cell the
    // band meets is selected.
    void SelectInRect(const CRect& rect, bool add);
    // Every cell selected, the view repainted.
    void SelectAll();

    // ---- Window events

    void OnInitialUpdate();
    // The frame caption := CaptionText(); also when the show's title changes (Save As).
    void UpdateCaption();
    void OnActivateView(bool active);
    // The window is shown: the font measured on the context, the cells laid out.
    virtual void OnShowWindow(DrawContext* dc) = 0;
    // The window's size changed.
    virtual void OnSize() {}
    void OnSetFocus();
    void OnLButtonDown(CPoint point, bool shift);
    void OnLButtonUp(CPoint point, bool shift);
    void OnLButtonDblClk(CPoint point);
    void OnMouseMove(CPoint point);
    void OnRButtonUp(CPoint point);
    // Arrows scroll by 10, Page Up and Page Down by the client height.
    void OnKeyUp(int key);
    // True when the view scrolled; when asked, the window is repainted at once.
    bool OnScrollBy(CSize amount, bool doScroll = true);
    // The mouse went to another window.
    void OnCaptureLost();

    // What a view does with a double click on a cell and beside the cells, with a right click
    // on a cell (its menu) and beside the cells (its options).
    virtual void OnCellDoubleClick(int cell) {}
    virtual void OnBlankDoubleClick() {}
    virtual void OnCellMenu(int cell, CPoint client) {}
    virtual void OnViewOptions() {}

    // ---- Commands every list view shares

    // Add People: the number asked for (at most 500), each a new member with the lowest free
    // number, standing in the parking column.
    void OnAddPeople();

    // ---- Status text

    // Pane 0 := the text with the wait cursor and pending messages dispatched; an empty text
    // restores "Step: n".
    void SetStatusText(const std::string& text);
    void ShowStepStatus() const;

    // ---- State

    std::string m_strCaption;
    int m_nTextHeight = 16;
    CPoint m_ptLast;
    CPoint m_ptDownDoc;
    CPoint m_ptAnchor;
    bool m_bButtonDown = false;
    bool m_bActive = false;
    int m_nCurPage = 0;
    int m_nGap = kCardGap;

protected:
    // The view font's height on the context (prepared for the window).
    static int FontHeight(DrawContext* dc);
    // File > Print and Print Preview: `run` prints or previews (with true) the view's printout.
    void RegisterPrint(std::function<void(bool preview)> run);
    // File > Print and Print Preview of a text listing: `title` and `text` are asked for again
    // on every job, so a print reflects the show as it is then.
    void RegisterListingPrint(PrintoutKind kind, std::function<std::string()> title,
                              std::function<std::string()> text);
    // Prints or previews the printout as a job named after the show.
    void RunPrint(IPrintable& printout, bool preview);

    // The band between the anchor and the last point, normalised (client pixels).
    CRect BandRect() const;
    void InvalidateBand();
    void InvalidateAll(bool erase);

    CKoDoc* m_pDocument;
    IListWindow* m_pWnd;

private:
    bool m_bStatusShown = false;
    CSize m_scrollSize{-1, -1};  // what the window was last given
};

// The formation list and the people list: one card per formation or member, the card's
// rectangle and selection kept in the object, five columns of texts measured from the longest,
// the cards in a grid that fills each column from the top before the next column starts.
class CCardGridView : public CCardView {
public:
    using CCardView::CCardView;
    using CCardView::InvalidateCell;

    // ---- What a view says about its cards

    // The objects with cards, in the show's order.
    virtual int CardCount() const = 0;
    virtual CFormation* Card(int index) const = 0;
    std::vector<CFormation*> Cards() const;
    // Resets every card, measures the column widths on the context (m_nColEdge, m_nCellWidth)
    // and lays the cards out.
    void MeasureColumns(DrawContext* dc) override = 0;
    // Places every card not placed yet.
    virtual void LayoutCells() { PlaceCards(Cards(), CardCount()); }
    // The texts (and anything else) of one card, after its fill, frame and separators.
    virtual void DrawCardContents(DrawContext* dc, CFormation* card) = 0;
    // What a double click and a right click on a card do.
    virtual void OnCardDoubleClick(CFormation* card) {}
    virtual void OnCardMenu(CFormation* card, CPoint client) {}

    // ---- Cells
    int CellCount() const override { return CardCount(); }
    CRect CellRect(int cell) const override;
    bool IsCellSelected(int cell) const override;
    void SetCellSelected(int cell, bool selected) override;
    void DrawCell(DrawContext* dc, int cell) override;
    CSize ScrollSize() const override { return GridSize(); }
    void OnCellDoubleClick(int cell) override { OnCardDoubleClick(Card(cell)); }
    void OnCellMenu(int cell, CPoint client) override { OnCardMenu(Card(cell), client); }

    // ---- The grid's steps

    // Every card rectangle := not placed.
    void ResetCells();
    // The grid for `count` cards in the client width, and the cards of `order` that have no
    // rectangle yet placed column by column in that order.
    void PlaceCards(const std::vector<CFormation*>& order, int count);
    // The size of the grid of cards with its gaps.
    CSize GridSize() const;
    // Every card afresh: reset, layout, scroll sizes, repaint.
    void Relayout() override;
    // The card's fill, frame and the separators of its columns.
    void DrawCardFrame(DrawContext* dc, CFormation* card);

    // ---- Cards by object

    // The card under the client point (see HitCell); null when none.
    CFormation* HitTest(CPoint client) const;
    void MakeOnlySelected(CFormation* card);
    void InvalidateCell(CFormation* card);
    // The selected cards in the show's order.
    std::vector<CFormation*> SelectedCards() const;

    // ---- Window events
    // The card height from the font: one and a half lines.
    void OnShowWindow(DrawContext* dc) override;
    void OnSize() override;

    std::array<int, 5> m_nColEdge{};
    int m_nColumnCount = 5;
    int m_nCardColumns = 1;
    int m_nCardRows = 0;
    int m_nCellWidth = 300;
    int m_nCellHeight = 40;
};

}  // namespace ko
