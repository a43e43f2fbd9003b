/*
 * Hosts the step view core in a Qt scroll area. QtStepView creates the CStepView, turns viewport
 * positions into logical ones by adding the scroll bar values, and passes clicks, double clicks
 * and focus to the core. It draws the selection band itself, on top of what the core paints. The
 * core calls back through the host methods to repaint, set the scroll range, title the MDI frame,
 * measure text, show popup menus and close the frame. A band lasts from a left press to its
 * release and is held in m_bButtonDown, m_ptAnchor and m_ptLast. CStepViewWindow wraps the widget
 * in a frame view and routes initialization, activation and commands to the core.
 */
#include "listviews/qt/qt_step_view.h"

#include <algorithm>

#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/child_frame.h"
#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/scroll_area.h"
#include "platform/qt/qt_ports.h"

namespace ko {

namespace {

// A screen context that measures the view's texts: its painter and image live as long as it.
class MeasuringDC : public QPainterDC {
public:
    // The base gets the raw painter before ownership moves into the members; base classes are
    // built first, so the pointer is read while painter still holds it.
    MeasuringDC(std::unique_ptr<QImage> image, std::unique_ptr<QPainter> painter)
        : QPainterDC(painter.get(), {1920, 1080}),
          m_image(std::move(image)),
          m_painter(std::move(painter)) {}

private:
    // Declared before m_painter, so it is destroyed after it: the painter never outlives the image
    // it paints on.
    std::unique_ptr<QImage> m_image;
    std::unique_ptr<QPainter> m_painter;
};

}  // namespace

QtStepView::QtStepView(CKoDoc* doc, CPerson* person, QWidget* parent)
    : QAbstractScrollArea(parent) {
    // StrongFocus lets the view take keyboard focus, so keyReleaseEvent receives the arrow and
    // page keys.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);  // the cell menus open on the right release
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The core is given this widget as its window, so its host calls below land here.
    m_pView = std::make_unique<CStepView>(doc, person, this);
}

QtStepView::~QtStepView() = default;

CPoint QtStepView::ToLogical(QPoint client) const {
    // Adds the scroll offsets: with the bars at 30 and 200, client (5, 10) is logical (35, 210);
    // ToClient subtracts them again.
    return {client.x() + horizontalScrollBar()->value(), client.y() + verticalScrollBar()->value()};
}

QPoint QtStepView::ToClient(CPoint logical) const {
    return {logical.x - horizontalScrollBar()->value(), logical.y - verticalScrollBar()->value()};
}

void QtStepView::SetScrollSizes(CSize total) {
    // Kept so a resize can recompute the bars without asking the core again.
    m_total = total;
    UpdateScrollBars();
}

void QtStepView::UpdateScrollBars() { SetScrollExtent(*this, m_total); }

void QtStepView::Invalidate(bool) { viewport()->update(); }

void QtStepView::InvalidateRect(const CRect& logical, bool) {
    // Normalized first, so a rectangle with swapped corners still gives a positive width and
    // height; only the top-left is shifted, because the size is the same in both coordinate
    // systems.
    const CRect r = logical.Normalized();
    const QPoint p = ToClient(r.TopLeft());
    viewport()->update(QRect(p.x(), p.y(), r.Width(), r.Height()));
}

void QtStepView::SetCaption(const std::string& caption) {
    const QString text = FromCp1252(caption);
    // Walks up to the nearest MDI subwindow and stops there; if there is none, the caption goes
    // nowhere. The title is set only when it differs.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            if (frame->windowTitle() != text) frame->setWindowTitle(text);
            return;
        }
}

std::unique_ptr<DrawContext> QtStepView::MeasuringContext() {
    // The 1x1 image gives the painter a device to measure with; the returned context owns both, so
    // they live as long as the caller keeps it.
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    auto painter = std::make_unique<QPainter>(image.get());
    return std::make_unique<MeasuringDC>(std::move(image), std::move(painter));
}

int QtStepView::TrackPopupMenu(const std::vector<std::pair<int, std::string>>& items,
                               CPoint logical) {
    QMenu menu(this);
    // Each action carries its command id as data, so the chosen action maps straight back to the
    // id.
    for (const auto& [id, text] : items) menu.addAction(FromCp1252(text))->setData(id);
    QAction* chosen = menu.exec(viewport()->mapToGlobal(ToClient(logical)));
    // Dismissing the menu yields no action, and the result is 0.
    return chosen ? chosen->data().toInt() : 0;
}

void QtStepView::Close() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(w)) {
            // Queued, so CloseQuietly runs from the event loop only after the core's current call
            // and this one have returned.
            QMetaObject::invokeMethod(frame, [frame] { frame->CloseQuietly(); }, Qt::QueuedConnection);
            return;
        }
}

void QtStepView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QPainterDC dc(&painter, {viewport()->width(), viewport()->height()});
    const QRect clip = event->rect();
    // QRect's right and bottom are inclusive and CRect's are exclusive: a 100x50 clip at the
    // origin has right() 99 and becomes CRect(0, 0, 100, 50).
    dc.SetDeviceClip(CRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1));
    const CPoint origin = ToLogical({0, 0});
    // Moving the origin back by the scroll offset lets the core draw in logical coordinates; the
    // device clip above stays in client coordinates.
    dc.SetViewportOrg(-origin.x, -origin.y);
    const CPoint topLeft = ToLogical(clip.topLeft());
    m_pView->OnDraw(&dc, CRect(topLeft.x, topLeft.y, topLeft.x + clip.width(),
                                topLeft.y + clip.height()));
    // Drawn after the core so the band sits on top; a press with no movement has anchor equal to
    // last and draws nothing.
    if (m_bButtonDown && m_ptAnchor != m_ptLast) {
        // The band, as a dotted focus rectangle.
        const QPoint a = ToClient(m_ptAnchor), b = ToClient(m_ptLast);
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(a, b).normalized());
    }
}

void QtStepView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The bar ranges depend on the viewport size as well as on the total.
    UpdateScrollBars();
}

void QtStepView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const CPoint p = ToLogical(event->position().toPoint());
    m_bButtonDown = true;
    // Anchor and last start equal, so a plain click shows no band and its release skips
    // OnLButtonUp.
    m_ptAnchor = m_ptLast = p;
    m_pView->OnLButtonDown(p, event->modifiers() & Qt::ShiftModifier);
}

void QtStepView::AutoScroll(QPoint client) {
    const QSize size = viewport()->size();
    int dx = 0, dy = 0;
    // Outside the viewport it scrolls by the overshoot plus 10, and by at least 10 past the far
    // edges: in a 300-wide viewport, x 320 scrolls right by 30 and x -5 scrolls left by 15;
    // inside, nothing scrolls.
    if (client.x() < 0) dx = client.x() - 10;
    if (client.y() < 0) dy = client.y() - 10;
    if (client.x() > size.width()) dx = std::max(10, client.x() - size.width() + 10);
    if (client.y() > size.height()) dy = std::max(10, client.y() - size.height() + 10);
    // setValue clamps to the bar's range, so the band stops scrolling at the ends.
    if (dx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (dy) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void QtStepView::mouseMoveEvent(QMouseEvent* event) {
    // A move only extends a band begun by a left press, and only while the core is active.
    if (!m_bButtonDown || !m_pView->IsActive()) return;
    // Scrolls first, so the logical end point below uses the new offsets.
    AutoScroll(event->position().toPoint());
    m_ptLast = ToLogical(event->position().toPoint());
    viewport()->update();
}

void QtStepView::mouseReleaseEvent(QMouseEvent* event) {
    const CPoint p = ToLogical(event->position().toPoint());
    // Right clicks reach the core on release, because the constructor turns off the context menu
    // event.
    if (event->button() == Qt::RightButton) {
        m_pView->OnRButtonUp(p);
        return;
    }
    if (event->button() != Qt::LeftButton || !m_bButtonDown) return;  // no band begun
    m_bButtonDown = false;
    m_ptLast = p;
    // Repaints so the band disappears now that m_bButtonDown is off.
    viewport()->update();
    // Only a band that moved reaches OnLButtonUp, together with its anchor; the press has already
    // gone to OnLButtonDown.
    if (m_ptAnchor != p) m_pView->OnLButtonUp(p, event->modifiers() & Qt::ShiftModifier, m_ptAnchor);
}

void QtStepView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_bButtonDown = false;  // a double click starts no band
    // Qt follows the double click with a release; with m_bButtonDown cleared, that release returns
    // before touching the core.
    m_pView->OnLButtonDblClk(ToLogical(event->position().toPoint()));
}

void QtStepView::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;  // once per key release
    // A page is one viewport height: PageDown in a 380-high viewport scrolls 380.
    const int page = viewport()->height();
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -10; break;
    case Qt::Key_Right: dx = 10; break;
    case Qt::Key_Up: dy = -10; break;
    case Qt::Key_Down: dy = 10; break;
    case Qt::Key_PageUp: dy = -page; break;
    case Qt::Key_PageDown: dy = page; break;
    // Any other key keeps the scroll area's default handling.
    default: QAbstractScrollArea::keyReleaseEvent(event); return;
    }
    // Both bars are set each time; the one with a zero step keeps its value, and setValue clamps
    // at the ends.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void QtStepView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_pView->OnSetFocus();
}

void QtStepView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // When the view is shown, the viewport has its real size, so the core's scroll sizes are
    // computed here.
    m_pView->UpdateScrollSizes();
}

// The widget is created as this window's child, so its Qt parent deletes it; m_pWidget is a plain
// pointer.
CStepViewWindow::CStepViewWindow(CKoDoc& doc, CPerson* person)
    : m_pWidget(new QtStepView(&doc, person, this)) {
    setObjectName("StepView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pWidget);
    // Focus given to the window passes on to the scroll area.
    setFocusProxy(m_pWidget);
}

void CStepViewWindow::OnInitialUpdate() { Core().OnInitialUpdate(); }

void CStepViewWindow::OnActivateView(bool active) { Core().OnActivateView(active); }

// Commands sent to this window go to the core, where its handlers are registered.
CCmdTarget* CStepViewWindow::CommandCore() const { return &Core(); }

}  // namespace ko
