/*
 * Implements the Qt widget: it creates the core from the factory, forwards Qt events to it and
 * answers the core's window requests using the scroll area, its viewport and the on* callbacks. An
 * unset callback makes its request a no-op, and TrackPopupMenu then returns 0. Mouse points are in
 * viewport coordinates; keys and right clicks reach the core on release.
 */
#include "listviews/qt/qt_list_view.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>

#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/scroll_area.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_ports.h"

namespace ko {

namespace {

// The event's position is rounded to whole viewport pixels.
CPoint At(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

CSize ScreenOf(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no screen at all it falls back to 1920 by 1080; each side is at least 1.
    if (!s) return {1920, 1080};
    return {std::max(1, s->geometry().width()), std::max(1, s->geometry().height())};
}

}  // namespace

QtListView::QtListView(const CoreFactory& makeCore, QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // painting covers the window
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::PreventContextMenu);  // the card menu opens on the button's release
    // The core is made last, once the widget is set up, and gets this widget as its window.
    m_pCore = makeCore(this);
}

// The core is destroyed first, while the widget it holds as its window still exists.
QtListView::~QtListView() { m_pCore.reset(); }

void QtListView::Invalidate(const CRect* rect, bool) { InvalidateViewport(*this, rect); }

void QtListView::UpdateWindow() { viewport()->repaint(); }

CPoint QtListView::GetScrollPosition() const { return ScrollPosition(*this); }

void QtListView::SetScrollSizes(CSize total) {
    m_total = total;
    UpdateScrollBars();
}

void QtListView::UpdateScrollBars() { SetScrollExtent(*this, m_total); }

bool QtListView::ScrollBy(CSize amount) { return ScrollAreaBy(*this, amount); }

// The whole viewport is repainted instead of shifting pixels, since painting draws from the scroll
// position.
void QtListView::scrollContentsBy(int, int) { viewport()->update(); }

CSize QtListView::GetClientSize() const {
    const QSize size = viewport()->size();
    return {size.width(), size.height()};
}

void QtListView::ReleaseCapture() {
    // The mouse is released only when the viewport holds the grab.
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
}

void QtListView::SetArrowCursor() { viewport()->setCursor(Qt::ArrowCursor); }

int QtListView::TrackPopupMenu(const std::vector<ListMenuItem>& items, CPoint point) {
    if (!onTrackPopupMenu) return 0;
    // The point is moved from viewport to screen coordinates.
    return onTrackPopupMenu(items, viewport()->mapToGlobal(QPoint(point.x, point.y)));
}

void QtListView::SetCaption(const std::string& caption) {
    if (onSetCaption) onSetCaption(FromCp1252(caption));
}

void QtListView::PumpMessages() { ko::PumpMessages(); }

void QtListView::OpenStepView(CPerson* person) {
    if (onOpenStepView) onOpenStepView(person);
}

void QtListView::CloseFrame() {
    if (onCloseFrame) onCloseFrame();
}

void QtListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QPainterDC dc(&painter, ScreenOf(this));
    const QRect clip = event->rect();
    // Qt's right and bottom are inclusive: a clip of (0,0) to (99,49) becomes CRect(0, 0, 100,
    // 50).
    dc.SetDeviceClip(CRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1));
    m_pCore->OnPrepareDC(&dc);
    m_pCore->OnDraw(&dc);
}

void QtListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The core resizes first, then the scroll bars follow its total size.
    m_pCore->OnSize();
    UpdateScrollBars();
}

void QtListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_pCore->OnSetFocus();
}

void QtListView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The view font measured on a context like the window's.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QPainterDC dc(&painter, ScreenOf(this));
    m_pCore->OnShowWindow(&dc);
    UpdateScrollBars();
}

void QtListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // Focus is taken first, so later key releases reach the core.
        m_pCore->OnLButtonDown(At(event), event->modifiers() & Qt::ShiftModifier);
    }
    event->accept();
}

void QtListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pCore->OnLButtonUp(At(event), event->modifiers() & Qt::ShiftModifier);
    else if (event->button() == Qt::RightButton)
        m_pCore->OnRButtonUp(At(event));
    event->accept();
}

void QtListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button's double click reaches the core.
    if (event->button() == Qt::LeftButton) m_pCore->OnLButtonDblClk(At(event));
    event->accept();
}

void QtListView::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking sends moves even with no button held.
    m_pCore->OnMouseMove(At(event));
    event->accept();
}

void QtListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Arrow and page keys are swallowed on press so the scroll area does not scroll; the core
        // acts on their release.
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void QtListView::keyReleaseEvent(QKeyEvent* event) {
    // Once per release: a held key's repeats do not scroll.
    if (!event->isAutoRepeat()) m_pCore->OnKeyUp(FromQtKey(event->key()));
    QAbstractScrollArea::keyReleaseEvent(event);
}

}  // namespace ko
