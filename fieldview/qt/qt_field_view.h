// The field view's Qt widget: a scroll area that owns the view core, forwards paint, focus,
// scroll and size events to it and carries out what the core asks of its window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QTimer>

#include "fieldview/koview.h"
#include "fieldview/view_ports.h"

namespace ko {

class QtFieldView : public QAbstractScrollArea, public IViewWindow {
public:
    explicit QtFieldView(CKoDoc* doc, QWidget* parent = nullptr);
    ~QtFieldView() override;

    CKoView& Core() { return *m_pView; }

    // ---- IViewWindow
    void Invalidate(const CRect* rect, bool erase) override;
    void UpdateWindow() override;
    CSize ScreenSize() const override;
    CPoint GetScrollPosition() const override;
    void SetScrollSizes(CSize total) override;
    bool ScrollBy(CSize amount) override;
    void SetRedraw(bool on) override;
    void PostMaximizeChildFrame() override;
    bool MaximizeParentFrame() override;
    void SetTimer(int id, int ms) override;
    void KillTimer(int id) override;
    void PostAnimationTick() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return m_bCapture; }
    CSize GetClientSize() const override;
    void SetCursor(CursorId cursor) override;
    void PostCommand(int id) override;
    int TrackPopupMenu(const std::vector<PopupItem>& items, CPoint point) override;
    void MessageBeep() override;
    void SetFocus() override;

    // Where posted commands and popup menus go: the command route of the frame the view lives
    // in. Without them commands are dropped and popups do not open.
    std::function<void(int id)> onPostCommand;
    std::function<int(const std::vector<PopupItem>& items, QPoint globalPos)> onTrackPopupMenu;

    // The mouse event's buttons and keys as the core's flags (MK_*).
    static unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    // A Shift held when the focus leaves comes up for the view then: its release goes elsewhere.
    void focusOutEvent(QFocusEvent* event) override;
    // Keys go to the core as they go down and come up; the arrows and Page Up / Page Down are
    // the core's (it nudges and scrolls on their release), not the scroll area's.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Replaces the second press of a double click, as the platform's double-click message did.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateScrollBars();

    QTimer m_animationTimer;  // window timer 1
    std::unique_ptr<CKoView> m_pView;
    CSize m_total{0, 0};
    bool m_bScrolling = false;  // the core is scrolling: it does the rest itself
    bool m_bCapture = false;    // the core holds the mouse
};

}  // namespace ko
