/*
 * Hosts a CTimeLineDlg in a plain widget. The constructor makes itself the dialog's window and
 * then creates the dialog; after that, paint, size, move and left-button events are passed on,
 * each dropped when no dialog was given. Close events are refused, and on destruction the widget
 * detaches only if the dialog still points at it.
 */
#include "fieldview/qt/qt_time_line.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/base/text1252.h"
#include "platform/qt/dc/qpainter_dc.h"

namespace ko {

namespace {
CPoint PointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}
}  // namespace

QtTimeLine::QtTimeLine(CTimeLineDlg* timeLine, QWidget* parent)
    : QWidget(parent), m_pTimeLine(timeLine) {
    // The background is filled automatically, so the dialog's painting need not cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    setMinimumHeight(21);
    if (m_pTimeLine) {
        m_pTimeLine->SetWindow(this);
        m_pTimeLine->Create(nullptr);
    }
}

QtTimeLine::~QtTimeLine() {
    if (m_pTimeLine && m_pTimeLine->GetWindow() == this) m_pTimeLine->SetWindow(nullptr);
}

void QtTimeLine::Invalidate(bool) { update(); }

CRect QtTimeLine::GetClientRect() const { return CRect(0, 0, width(), height()); }

void QtTimeLine::SetWindowText(const std::string& text) {
    const QString title = QString::fromStdString(Cp1252ToUtf8(text));
    if (windowTitle() != title) setWindowTitle(title);
}

void QtTimeLine::SetCapture() {}  // the press grabs the mouse until the release

void QtTimeLine::ReleaseCapture() {}

void QtTimeLine::paintEvent(QPaintEvent*) {
    if (!m_pTimeLine) return;
    QPainter painter(this);
    QPainterDC dc(&painter, CSize(width(), height()));
    m_pTimeLine->OnPaint(dc);
}

void QtTimeLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_pTimeLine) m_pTimeLine->OnSize();
}

void QtTimeLine::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_pTimeLine) m_pTimeLine->OnMove();
}

// Ignoring every close event keeps the widget open.
void QtTimeLine::closeEvent(QCloseEvent* event) { event->ignore(); }

// The flags are always 0: the dialog never sees buttons or modifier keys, and presses other than
// the left button are dropped.
void QtTimeLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pTimeLine)
        m_pTimeLine->OnLButtonDown(0, PointOf(event));
}

void QtTimeLine::mouseMoveEvent(QMouseEvent* event) {
    if (m_pTimeLine) m_pTimeLine->OnMouseMove(0, PointOf(event));
}

void QtTimeLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pTimeLine)
        m_pTimeLine->OnLButtonUp(0, PointOf(event));
}

}  // namespace ko
