// The card framework the three list views share: one rectangular card per object, in columns
// filled from top to bottom, in a scrolling window. It measures the card columns from the
// texts, lays the cards out, paints them with the sunken card frame, tests hits strictly inside
// a card, selects by click, Shift-click and band (scrolling while the band is dragged out of
// the window), scrolls on key release, follows the show's update hints, tells every view of the
// show when it gets the focus, and keeps the frame caption and the "Step: n" status text.
//
// The card rectangles and selection flags live in the model objects (CFormation::m_rcListCell,
// CFormation::m_bSelected), so every list view of a show shows the same selection. A view
// derives from CCardView and says which objects its cards are, how wide their columns are and
// what a card shows.
#pragma once

#include <functional>
#include <string>

#include <array>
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

    // ---- IDocView
    void OnUpdate(IDocView* sender, int hint, const HintObject& object) override;
    void OnShowReplaced() override;

    // ---- What a view says about its cards

    // The objects with cards, in the order the hit test walks back from (the show's list).
    virtual std::vector<CFormation*> Cards() const = 0;
    // The frame caption: the view's name, a blank and the show's title.
    virtual std::string CaptionText() const = 0;
    // Resets every card, measures the column widths on the context (m_nColEdge, m_nCellWidth)
    // and lays the cards out.
    virtual void MeasureColumns(DrawContext* dc) = 0;
    // Places every card not placed yet.
    virtual void LayoutCells() { PlaceCards(Cards(), static_cast<int>(Cards().size())); }
    // The texts (and anything else) of one card, after its fill, frame and separators.
    virtual void DrawCardContents(DrawContext* dc, CFormation* card) = 0;
    // Remeasures the columns, then draws every card that can be seen.
    virtual void DrawCells(DrawContext* dc);

    // ---- The framework's steps

    // Every card rectangle := not placed.
    void ResetCells();
    // The grid for `count` cards in the client width, and the cards of `order` that have no
    // rectangle yet placed column by column in that order.
    void PlaceCards(const std::vector<CFormation*>& order, int count);
    // The scrolled area for the grid; the whole view is repainted.
    void UpdateScrollSizes();
    // The size of the grid of cards with its gaps.
    CSize GridSize() const;
    // Every card afresh: reset, layout, scroll sizes, repaint.
    void Relayout();
    // The card's fill, frame and the separators of its columns.
    void DrawCardFrame(DrawContext* dc, CFormation* card);
    // The top of a line of card text, centred in the card.
    int TextTop(const CRect& card) const;

    // ---- Painting and printing

    // The scroll origin on a screen context; printing contexts map one unit to one pixel.
    virtual void OnPrepareDC(DrawContext* dc);
    // Paints on a context prepared by OnPrepareDC: the background of the clip box, the cards,
    // the band while one is dragged; then the status text (while active) and the caption.
    virtual void OnDraw(DrawContext* dc);

    // ---- Coordinates

    CPoint ClientToDoc(CPoint point) const;
    CRect DocToClient(const CRect& rect) const;

    // ---- Hits and selection

    // The last card, from the end of the list back, that holds the client point strictly
    // inside its frame; null when none.
    virtual CFormation* HitTest(CPoint client) const;
    // Every selected card deselected; the changed cards repainted.
    void DeselectAll();
    // The card becomes the only one selected (a double click or a card's menu acts on it).
    void MakeOnlySelected(CFormation* card);
    // The card's rectangle in client pixels, grown by 5, repainted without erasing.
    void InvalidateCell(CFormation* card);
    // The band (client pixels): without `add` everything is deselected first; every card the
    // band meets is selected.
    void SelectInRect(const CRect& rect, bool add);
    // Every card selected, the view repainted.
    void SelectAll();
    // The selected cards in list order.
    std::vector<CFormation*> SelectedCards() const;

    // ---- Window events

    void OnInitialUpdate();
    void OnActivateView(bool active);
    // The window is shown: the font measured on the context, the cards laid out.
    void OnShowWindow(DrawContext* dc);
    void OnSize();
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

    // What a view does with a double click on a card, a right click on a card (its card menu)
    // and a right click beside the cards (its options).
    virtual void OnCardDoubleClick(CFormation* card) {}
    virtual void OnCardMenu(CFormation* card, CPoint client) {}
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
    std::array<int, 5> m_nColEdge{};
    int m_nColumnCount = 5;
    int m_nTextHeight = 16;
    int m_nCardColumns = 1;
    int m_nCardRows = 0;
    CPoint m_ptLast;
    CPoint m_ptDownDoc;
    CPoint m_ptAnchor;
    bool m_bButtonDown = false;
    int m_nCellWidth = 300;
    int m_nCellHeight = 40;
    bool m_bActive = false;
    int m_nCurPage = 0;
    int m_nGap = kCardGap;

protected:
    // File > Print and Print Preview of the view's listing: `title` and `text` are asked for
    // again on every job, so a print reflects the show as it is then.
    void RegisterListingPrint(std::function<std::string()> title,
                              std::function<std::string()> text);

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

}  // namespace ko
