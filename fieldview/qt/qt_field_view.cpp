/*
 * Adapts the view core to a Qt scroll area. Qt's paint, mouse, key, focus, size and scroll events
 * become calls on the owned CKoView, and the core's window requests (repaint, scroll, timer,
 * capture, cursor, menu, command) are carried out on the viewport. Scrolling and invalidation go
 * through the shared scroll-area helpers, with m_total kept so the extent can be set again on
 * resize and show. m_bScrolling separates scrolls the core starts from those the user makes, so
 * only the user's reach OnScrolled. Maximizing and animation ticks are posted and run later from
 * the event loop.
 */
#include "fieldview/qt/qt_field_view.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "fieldview/qt/qt_cursors.h"
#include "fieldview/tools/edit_tool.h"
#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/scroll_area.h"

namespace ko {

QtFieldView::QtFieldView(CKoDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pView(std::make_unique<CKoView>(doc, this)) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // painting covers the window
    viewport()->setMouseTracking(true);  // moves without a button: the readout, the rubber vertex
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A precise timer holds to millisecond accuracy, so animation steps keep the interval the core
    // asked for.
    m_animationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_animationTimer, &QTimer::timeout, this,
            [this] { m_pView->OnTimer(kAnimationTimer); });
}

// OnDestroy runs while the widget and its viewport still exist, so the core can still reach its
// window; the reset then ends the core before the scroll area's own teardown.
QtFieldView::~QtFieldView() {
    m_pView->OnDestroy();
    m_pView.reset();
}

void QtFieldView::Invalidate(const CRect* rect, bool) { InvalidateViewport(*this, rect); }

void QtFieldView::UpdateWindow() { viewport()->repaint(); }

// Falls back to 1920 by 1080 when no screen is known, and keeps each side at least 1.
CSize QtFieldView::ScreenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return {1920, 1080};
    const QSize size = s->geometry().size();
    return {std::max(1, size.width()), std::max(1, size.height())};
}

CPoint QtFieldView::GetScrollPosition() const { return ScrollPosition(*this); }

void QtFieldView::SetScrollSizes(CSize total) {
    m_total = total;
    UpdateScrollBars();
}

void QtFieldView::UpdateScrollBars() { SetScrollExtent(*this, m_total); }

// Any scrollContentsBy caused by ScrollAreaBy while the flag is set skips OnScrolled; the flag is
// cleared afterwards so later scroll-bar moves by the user reach the core.
bool QtFieldView::ScrollBy(CSize amount) {
    m_bScrolling = true;
    const bool moved = ScrollAreaBy(*this, amount);
    m_bScrolling = false;
    return moved;
}

// The whole viewport is redrawn rather than shifted, since the core paints from the scroll
// position.
void QtFieldView::scrollContentsBy(int, int) {
    viewport()->update();
    // A scroll bar moved by the user: the rest of the view's scroll handling.
    if (!m_bScrolling) m_pView->OnScrolled();
}

void QtFieldView::SetRedraw(bool on) { viewport()->setUpdatesEnabled(on); }

// A zero-delay single shot runs the maximize after the current event has been handled.
void QtFieldView::PostMaximizeChildFrame() {
    QTimer::singleShot(0, this, [this] { m_pView->OnMaximizeChildFrame(); });
}

// Stops at the nearest MDI subwindow; false when there is none or it has no MDI area.
bool QtFieldView::MaximizeParentFrame() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            if (!frame->mdiArea()) return false;
            frame->showMaximized();
            return true;
        }
    }
    return false;
}

// Only the animation timer id is handled; a 0 ms request becomes 1 ms.
void QtFieldView::SetTimer(int id, int ms) {
    if (id == kAnimationTimer) m_animationTimer.start(std::max(ms, 1));
}

void QtFieldView::KillTimer(int id) {
    if (id == kAnimationTimer) m_animationTimer.stop();
}

// Queued, so the tick runs from the event loop after the caller returns, never inside it.
void QtFieldView::PostAnimationTick() {
    QMetaObject::invokeMethod(this, [this] { m_pView->OnPostedAnimationTick(); },
                              Qt::QueuedConnection);
}

// Capture is only a flag; while a button is held, Qt already sends the moves to the viewport.
void QtFieldView::SetCapture() { m_bCapture = true; }

void QtFieldView::ReleaseCapture() {
    m_bCapture = false;
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
}

CSize QtFieldView::GetClientSize() const {
    const QSize size = viewport()->size();
    return {size.width(), size.height()};
}

void QtFieldView::SetCursor(CursorId cursor) { viewport()->setCursor(CursorFor(cursor)); }

void QtFieldView::PostCommand(int id) {
    if (onPostCommand) onPostCommand(id);
}

// Without a handler no menu opens and 0 is returned; the point is moved from viewport to global
// coordinates.
int QtFieldView::TrackPopupMenu(const std::vector<PopupItem>& items, CPoint point) {
    if (!onTrackPopupMenu) return 0;
    return onTrackPopupMenu(items, viewport()->mapToGlobal(QPoint(point.x, point.y)));
}

void QtFieldView::MessageBeep() { QApplication::beep(); }

// Only the left and right buttons, Shift and Control are passed on; the middle button and Alt are
// dropped.
unsigned QtFieldView::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

namespace {
CPoint At(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}
}  // namespace

void QtFieldView::mousePressEvent(QMouseEvent* event) {
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    // Only a left press takes the keyboard focus.
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        m_pView->OnLButtonDown(flags, At(event));
    } else if (event->button() == Qt::RightButton) {
        m_pView->OnRButtonDown(flags, At(event));
    }
    event->accept();
}

void QtFieldView::mouseReleaseEvent(QMouseEvent* event) {
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        m_pView->OnLButtonUp(flags, At(event));
    else if (event->button() == Qt::RightButton)
        m_pView->OnRButtonUp(flags, At(event));
    event->accept();
}

void QtFieldView::mouseDoubleClickEvent(QMouseEvent* event) {
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        m_pView->OnLButtonDblClk(flags, At(event));
    else if (event->button() == Qt::RightButton)
        m_pView->OnRButtonDown(flags, At(event));
    event->accept();
}

void QtFieldView::mouseMoveEvent(QMouseEvent* event) {
    m_pView->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), At(event));
    event->accept();
}

void QtFieldView::SetFocus() { setFocus(Qt::OtherFocusReason); }

// QRect's right and bottom are inclusive, so one is added for the core's exclusive rectangle: a 10
// by 10 clip at (0, 0) has right() 9 and becomes (0, 0, 10, 10).
void QtFieldView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QPainterDC dc(&painter, ScreenSize());
    const QRect clip = event->rect();
    dc.SetDeviceClip(CRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1));
    // The device context is prepared before drawing.
    m_pView->OnPrepareDC(&dc);
    m_pView->OnDraw(&dc);
}

void QtFieldView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size has changed, so the scroll bars are set again from the stored extent.
    UpdateScrollBars();
}

void QtFieldView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_pView->OnSetFocus();
}

void QtFieldView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The Shift release is sent only when the core still counts Shift as down.
    if (m_pView->m_bShiftDown) m_pView->OnKeyUp(kKeyShift);
}

namespace {
bool IsCoreMoveKey(int key) {
    return key == kKeyLeft || key == kKeyRight || key == kKeyUp || key == kKeyDown ||
           key == kKeyPageUp || key == kKeyPageDown;
}
}  // namespace

void QtFieldView::keyPressEvent(QKeyEvent* event) {
    const int key = FromQtKey(event->key());
    // Every press goes to the core, auto-repeats included; the move keys are then accepted so the
    // scroll area does not scroll on them as well.
    m_pView->OnKeyDown(key);
    if (IsCoreMoveKey(key)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void QtFieldView::keyReleaseEvent(QKeyEvent* event) {
    const int key = FromQtKey(event->key());
    // A held key repeats its press and release; the view hears the real release only.
    if (!event->isAutoRepeat()) m_pView->OnKeyUp(key);
    if (IsCoreMoveKey(key)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void QtFieldView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The scroll bars are set before the core is told the window is shown.
    UpdateScrollBars();
    m_pView->OnShowWindow();
}

}  // namespace ko
