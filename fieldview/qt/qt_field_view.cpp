#include "fieldview/qt/qt_field_view.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "platform/qt/dc/qpainter_dc.h"

namespace ko {

QtFieldView::QtFieldView(CKoDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pView(std::make_unique<CKoView>(doc, this)) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // painting covers the window
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_animationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_animationTimer, &QTimer::timeout, this,
            [this] { m_pView->OnTimer(kAnimationTimer); });
}

QtFieldView::~QtFieldView() {
    m_pView->OnDestroy();
    m_pView.reset();
}

void QtFieldView::Invalidate(const CRect* rect, bool) {
    if (!rect) {
        viewport()->update();
        return;
    }
    const CRect r = rect->Normalized();
    viewport()->update(QRect(r.left, r.top, r.Width(), r.Height()));
}

void QtFieldView::UpdateWindow() { viewport()->repaint(); }

CSize QtFieldView::ScreenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return {1920, 1080};
    const QSize size = s->geometry().size();
    return {std::max(1, size.width()), std::max(1, size.height())};
}

CPoint QtFieldView::GetScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void QtFieldView::SetScrollSizes(CSize total) {
    m_total = total;
    UpdateScrollBars();
}

void QtFieldView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    // The platform's steps: a page is a tenth of the area, a line a tenth of a page.
    for (auto [bar, extent, visible] :
         {std::tuple{horizontalScrollBar(), m_total.cx, page.width()},
          std::tuple{verticalScrollBar(), m_total.cy, page.height()}}) {
        bar->setRange(0, std::max(0, extent - visible));
        bar->setPageStep(std::max(1, extent / 10));
        bar->setSingleStep(std::max(1, extent / 100));
    }
}

bool QtFieldView::ScrollBy(CSize amount) {
    const CPoint before = GetScrollPosition();
    m_bScrolling = true;
    horizontalScrollBar()->setValue(before.x + amount.cx);
    verticalScrollBar()->setValue(before.y + amount.cy);
    m_bScrolling = false;
    return GetScrollPosition() != before;
}

void QtFieldView::scrollContentsBy(int, int) {
    viewport()->update();
    // A scroll bar moved by the user: the rest of the view's scroll handling.
    if (!m_bScrolling) m_pView->OnScrolled();
}

void QtFieldView::SetRedraw(bool on) { viewport()->setUpdatesEnabled(on); }

void QtFieldView::PostMaximizeChildFrame() {
    QTimer::singleShot(0, this, [this] { m_pView->OnMaximizeChildFrame(); });
}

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

void QtFieldView::SetTimer(int id, int ms) {
    if (id == kAnimationTimer) m_animationTimer.start(std::max(ms, 1));
}

void QtFieldView::KillTimer(int id) {
    if (id == kAnimationTimer) m_animationTimer.stop();
}

void QtFieldView::PostAnimationTick() {
    QMetaObject::invokeMethod(this, [this] { m_pView->OnPostedAnimationTick(); },
                              Qt::QueuedConnection);
}

void QtFieldView::ReleaseCapture() {
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
}

void QtFieldView::SetFocus() { setFocus(Qt::OtherFocusReason); }

void QtFieldView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QPainterDC dc(&painter, ScreenSize());
    const QRect clip = event->rect();
    dc.SetDeviceClip(CRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1));
    m_pView->OnPrepareDC(&dc);
    m_pView->OnDraw(&dc);
}

void QtFieldView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void QtFieldView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_pView->OnSetFocus();
}

void QtFieldView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBars();
}

}  // namespace ko
