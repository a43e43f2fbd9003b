#include "fieldview/qt/qt_cursors.h"

#include <map>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ko {

namespace {

constexpr int kSize = 32;

// A small arrow with its tip at (0, 0), outlined in white so that it shows on any colour.
void DrawArrow(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 19);
    arrow.lineTo(10, 18);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
}

QPixmap Canvas() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Outlined(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
}

// The people tool: an arrow with a marcher's marker beside it.
QCursor PeopleCursor() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    DrawArrow(p);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(16, 16, 10, 10));
    p.drawLine(21, 26, 21, 30);
    p.end();
    return QCursor(pixmap, 1, 1);
}

// The order tool: an arrow with the numbers 1, 2 beside it.
QCursor OrderCursor() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    DrawArrow(p);
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(13, 18, 19, 12), Qt::AlignCenter, "1 2");
    p.end();
    return QCursor(pixmap, 1, 1);
}

// The rotate tool: a turning arrow around the hot spot.
QCursor RotateCursor() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    Outlined(p);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawArc(QRect(6, 6, 20, 20), 30 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(26, 8);
    head.lineTo(26, 16);
    head.lineTo(19, 12);
    head.closeSubpath();
    p.setBrush(Qt::black);
    p.drawPath(head);
    p.drawPoint(16, 16);
    p.end();
    return QCursor(pixmap, 16, 16);
}

// A formation's handle: arrows to the four sides.
QCursor HandleCursor() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    Outlined(p);
    p.drawLine(16, 3, 16, 29);
    p.drawLine(3, 16, 29, 16);
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::black, 1));
    const QPoint heads[4][3] = {{{16, 1}, {12, 7}, {20, 7}},
                                {{16, 31}, {12, 25}, {20, 25}},
                                {{1, 16}, {7, 12}, {7, 20}},
                                {{31, 16}, {25, 12}, {25, 20}}};
    for (const auto& h : heads) p.drawPolygon(h, 3);
    p.end();
    return QCursor(pixmap, 16, 16);
}

// The skew tool: a slanted frame with arrows up and down at its right side.
QCursor SkewCursor() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    Outlined(p);
    const QPoint frame[4] = {{4, 10}, {20, 4}, {20, 22}, {4, 28}};
    p.drawPolygon(frame, 4);
    p.drawLine(26, 6, 26, 26);
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::black, 1));
    const QPoint up[3] = {{26, 2}, {23, 7}, {29, 7}};
    const QPoint down[3] = {{26, 30}, {23, 25}, {29, 25}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
    p.end();
    return QCursor(pixmap, 16, 16);
}

}  // namespace

QCursor CursorFor(CursorId id) {
    switch (id) {
    case kCursorWait: return QCursor(Qt::WaitCursor);
    case kCursorCross: return QCursor(Qt::CrossCursor);
    case kCursorArrow: return QCursor(Qt::ArrowCursor);
    default: break;
    }
    // The program's own, drawn once.
    static const std::map<int, QCursor> own = {
        {kCursorOrder, OrderCursor()},   {kCursorPeopleSelect, PeopleCursor()},
        {kCursorRotate, RotateCursor()}, {kCursorHandle, HandleCursor()},
        {kCursorSkew, SkewCursor()}};
    const auto it = own.find(id);
    return it != own.end() ? it->second : QCursor(Qt::ArrowCursor);
}

}  // namespace ko
