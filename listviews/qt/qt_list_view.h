// The list views' Qt widget: a scroll area that owns a list view core (formation list, people
// list, step view), forwards paint, focus, size, mouse and key events to it and carries out what
// the core asks of its window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>

#include "listviews/card_view.h"
#include "listviews/list_ports.h"

namespace ko {

class QtListView : public QAbstractScrollArea, public IListWindow {
public:
    using CoreFactory = std::function<std::unique_ptr<CCardView>(IListWindow* window)>;
    explicit QtListView(const CoreFactory& makeCore, QWidget* parent = nullptr);
    ~QtListView() override;

    CCardView& Core() { return *m_pCore; }

    // ---- IListWindow
    void Invalidate(const CRect* rect, bool erase) override;
    void UpdateWindow() override;
    CPoint GetScrollPosition() const override;
    void SetScrollSizes(CSize total) override;
    bool ScrollBy(CSize amount) override;
    CSize GetClientSize() const override;
    void SetCapture() override {}
    void ReleaseCapture() override;
    void SetArrowCursor() override;
    int TrackPopupMenu(const std::vector<ListMenuItem>& items, CPoint point) override;
    void SetCaption(const std::string& caption) override;
    void PumpMessages() override;
    void OpenStepView(CPerson* person) override;
    void CloseFrame() override;

    // What the program around the widget does: open a card menu of commands at a screen point
    // (running the one chosen; returns it), set the frame caption, open a step view, close the
    // frame (later, not during the call).
    std::function<int(const std::vector<ListMenuItem>& items, QPoint globalPos)> onTrackPopupMenu;
    std::function<void(const QString& caption)> onSetCaption;
    std::function<void(CPerson* person)> onOpenStepView;
    std::function<void()> onCloseFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Replaces the second press of a double click, as the platform's double-click message did.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Keys scroll on their release only.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdateScrollBars();

    std::unique_ptr<CCardView> m_pCore;
    CSize m_total{0, 0};
};

}  // namespace ko
