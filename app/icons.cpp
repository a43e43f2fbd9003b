/*
 * Draws the toolbar pictures in code rather than loading image files. Painters maps each command
 * id to a function that draws on a 16-by-16 unit square using the shared colours and helpers.
 * Render runs one function at a given scale into a transparent pixmap, and Disabled derives the
 * greyed form. CommandIcon puts both forms, at 1x and 2x, into one QIcon. ProgramIcon only
 * forwards to AppIcon.
 */
#include "app/icons.h"

#include <cmath>
#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/ids.h"
#include "platform/qt/app_icon.h"

namespace ko {

namespace {

// Shared palette: kInk outlines most shapes, kRed fills point dots, and kNavy and kBlue draw the
// transport and formation shapes.
const QColor kInk(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(30, 90, 200);
const QColor kGreen(0, 128, 0);
const QColor kRed(192, 0, 0);
const QColor kYellow(255, 220, 60);
const QColor kPaper(255, 255, 255);
const QColor kGrey(128, 128, 128);

using Painter = std::function<void(QPainter&)>;

// Round caps and joins keep short, thin strokes from ending in square corners. w is in drawing
// units, so the line grows with Render's scale.
QPen Pen(const QColor& c, double w = 1.0) {
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Draws the pointer arrow as one closed seven-point path with its tip at the given point. At scale
// 1 it is 7.5 wide and 11.5 tall; the 0.9 that the people-select picture passes shrinks it toward
// the tip.
void Arrow(QPainter& p, QPointF tip, double scale = 1.0) {
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip + QPointF(0, 10) * scale);
    path.lineTo(tip + QPointF(2.5, 7.5) * scale);
    path.lineTo(tip + QPointF(4.5, 11.5) * scale);
    path.lineTo(tip + QPointF(6, 10.8) * scale);
    path.lineTo(tip + QPointF(4, 7) * scale);
    path.lineTo(tip + QPointF(7.5, 7) * scale);
    path.closeSubpath();
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawPath(path);
}

// A small figure for people: a round head, and a trapezoid body from 1 unit above the given point
// to 4 units below it, both filled with the given colour.
void Person(QPainter& p, QPointF at, const QColor& c) {
    p.setPen(Pen(kInk, 0.7));
    p.setBrush(c);
    p.drawEllipse(at + QPointF(-1.6, -5), 3.2, 3.2);
    QPainterPath body;
    body.moveTo(at + QPointF(-3, 4));
    body.lineTo(at + QPointF(-2.5, -1));
    body.lineTo(at + QPointF(2.5, -1));
    body.lineTo(at + QPointF(3, 4));
    body.closeSubpath();
    p.drawPath(body);
}

// Red dots of radius 1.4 centred on each given point, standing for a formation's points.
void Dots(QPainter& p, const std::vector<QPointF>& points) {
    p.setPen(Pen(kInk, 0.6));
    p.setBrush(kRed);
    for (const QPointF& pt : points) p.drawEllipse(pt, 1.4, 1.4);
}

// A filled triangle outlined in a darker shade of its fill; darker(160) divides the colour's
// brightness by 1.6.
void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& fill) {
    p.setPen(Pen(fill.darker(160), 0.8));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({a, b, c}));
}

// A page with a folded top-right corner. The outline cuts the corner from (10, 1.5) to (13.5, 5),
// and the polyline draws the fold's two inner edges.
void Document(QPainter& p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(Pen(kInk, 0.9));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({{10, 1.5}, {10, 5}, {13.5, 5}}));
}

// A lens of radius 4.5 centred at (6.5, 6.5), a handle toward the bottom-right corner and a minus
// bar across the lens. plus adds the upright bar, which turns zoom out into zoom in.
void Magnifier(QPainter& p, bool plus) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(Pen(QColor(90, 60, 20), 2.4));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(Pen(kNavy, 1.4));
    p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
    if (plus) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

// Built once on the first call. Each lambda gets a fresh painter already scaled by Render, sets
// its own pen and brush, and draws in units where 16 is the picture's width. A command id absent
// from this map has no picture.
const std::map<int, Painter>& Painters() {
    static const std::map<int, Painter> painters{
        {ID_FILE_NEW, [](QPainter& p) {
             Document(p);
             p.setPen(Pen(QColor(230, 160, 0), 1.1));
             p.drawLine(QPointF(11.5, 9), QPointF(11.5, 15));
             p.drawLine(QPointF(8.5, 12), QPointF(14.5, 12));
         }},
        {ID_FILE_OPEN, [](QPainter& p) {
             p.setPen(Pen(QColor(120, 90, 0), 0.9));
             p.setBrush(QColor(240, 200, 80));
             p.drawPolygon(QPolygonF({{1.5, 4}, {6, 4}, {7.5, 5.5}, {13, 5.5}, {13, 13.5}, {1.5, 13.5}}));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygonF({{3.5, 8}, {15, 8}, {13, 13.5}, {1.5, 13.5}}));
             p.setPen(Pen(kGreen, 1.1));
             // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three
             // o'clock. So 0 to 180 * 16 draws the upper half of the ellipse, a green arch above
             // the folder.
             p.drawArc(QRectF(8, 1, 6, 5), 0, 180 * 16);
         }},
        {ID_FILE_SAVE, [](QPainter& p) {
             p.setPen(Pen(kInk, 0.9));
             p.setBrush(QColor(40, 70, 150));
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
             p.setBrush(kPaper);
             p.drawRect(QRectF(4, 1.5, 8, 5.5));
             p.setBrush(QColor(200, 200, 200));
             p.drawRect(QRectF(4.5, 9.5, 7, 5));
             p.setBrush(QColor(40, 70, 150));
             p.drawRect(QRectF(9, 2.5, 1.5, 3.5));
         }},
        {ID_FORMATION_SELECT, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.0));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(6.5, 6.5, 8, 7));
             p.setBrush(kBlue);
             p.setPen(Qt::NoPen);
             for (QPointF c : {QPointF(6.5, 6.5), QPointF(14.5, 6.5), QPointF(6.5, 13.5), QPointF(14.5, 13.5)})
                 p.drawRect(QRectF(c - QPointF(1.2, 1.2), QSizeF(2.4, 2.4)));
             Arrow(p, QPointF(1.5, 1.0));
         }},
        {ID_FORMATION_ROTATE, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(Qt::NoBrush);
             // The arc starts at 100 degrees and runs 280 degrees anticlockwise, ending at 20
             // degrees and leaving an 80-degree gap at the upper right. The triangle drawn next
             // sits at the arc's top as its arrowhead.
             p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 280 * 16);
             Triangle(p, QPointF(5.5, 0.5), QPointF(9.5, 3.0), QPointF(5.5, 5.8), kBlue);
             p.setPen(Pen(kRed, 1.0));
             p.drawLine(QPointF(6.5, 8), QPointF(9.5, 8));
             p.drawLine(QPointF(8, 6.5), QPointF(8, 9.5));
         }},
        {ID_FORMATION_SKEW, [](QPainter& p) {
             p.setPen(QPen(kGrey, 0.8, Qt::DotLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2.5, 3.5, 8, 9));
             p.setPen(Pen(kBlue, 1.2));
             p.setBrush(QColor(200, 220, 255));
             p.drawPolygon(QPolygonF({{5.5, 3.5}, {13.5, 3.5}, {10.5, 12.5}, {2.5, 12.5}}));
         }},
        {ID_PEOPLE_SELECT, [](QPainter& p) {
             Person(p, QPointF(10.5, 10), QColor(250, 180, 60));
             Arrow(p, QPointF(1.5, 1.0), 0.9);
         }},
        {ID_PEOPLE_ORDER, [](QPainter& p) {
             p.setPen(Pen(kGrey, 0.8));
             p.drawLine(QPointF(2, 13), QPointF(14, 3));
             Dots(p, {{3.5, 11.8}, {8, 8}, {12.5, 4.2}});
             QFont f;
             // The pixel size is in drawing units, so the digits grow with the picture at 2x.
             f.setPixelSize(6);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kNavy);
             p.drawText(QRectF(0, 0, 7, 7), Qt::AlignCenter, "1");
             p.drawText(QRectF(9, 9, 7, 7), Qt::AlignCenter, "2");
         }},
        {ID_PEOPLE_LASSO, [](QPainter& p) {
             p.setPen(Pen(QColor(150, 90, 30), 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(2.5, 1.5, 11, 7));
             QPainterPath rope;
             rope.moveTo(5, 8);
             rope.cubicTo(4, 11, 8, 11, 6, 15);
             p.drawPath(rope);
             Dots(p, {{6, 5}, {10, 4.5}});
         }},
        {ID_DRAW_POINT, [](QPainter& p) {
             p.setPen(Pen(kInk, 0.8));
             p.setBrush(kRed);
             p.drawEllipse(QPointF(8, 8), 3, 3);
         }},
        {ID_DRAW_LINE, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.drawLine(QPointF(2, 13.5), QPointF(14, 2.5));
             Dots(p, {{2, 13.5}, {8, 8}, {14, 2.5}});
         }},
        {ID_DRAW_RECTANGLE, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2, 3.5, 12, 9));
         }},
        {ID_DRAW_ELLIPSE, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
         }},
        {ID_DRAW_POLYGON, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(Qt::NoBrush);
             const QPolygonF line({{1.5, 13}, {5, 3}, {9, 10}, {14.5, 2.5}});
             p.drawPolyline(line);
             Dots(p, {line[0], line[1], line[2], line[3]});
         }},
        {ID_DRAW_CLOSED_POLYGON, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(QColor(210, 225, 255));
             p.drawPolygon(QPolygonF({{2, 12.5}, {4, 3}, {10, 5.5}, {14.5, 2}, {13, 13.5}}));
         }},
        {ID_DRAW_CURVE, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(Qt::NoBrush);
             QPainterPath path;
             path.moveTo(1.5, 12);
             path.cubicTo(4, 0, 11, 16, 14.5, 3);
             p.drawPath(path);
         }},
        {ID_DRAW_ARC, [](QPainter& p) {
             p.setPen(Pen(kBlue, 1.4));
             p.setBrush(Qt::NoBrush);
             // The rectangle is 16 tall but starts at y 3, so it reaches below the picture. The
             // 20-to-160-degree span keeps the drawn part in the upper half, and the dot at (8, 3)
             // is the ellipse's top point.
             p.drawArc(QRectF(2, 3, 12, 16), 20 * 16, 140 * 16);
             Dots(p, {{8, 3}});
         }},
        {ID_HELP_KORVELL, [](QPainter& p) {
             p.setPen(Pen(kNavy, 0.9));
             p.setBrush(QColor(255, 255, 200));
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             QFont f;
             f.setPixelSize(11);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kNavy);
             p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, "?");
         }},
        {ID_ANIMATE_START, [](QPainter& p) {
             Triangle(p, QPointF(4, 2), QPointF(13, 8), QPointF(4, 14), QColor(40, 170, 40));
         }},
        {ID_ANIMATE_STOP, [](QPainter& p) {
             p.setPen(Pen(kRed.darker(150), 0.8));
             p.setBrush(QColor(210, 30, 30));
             p.drawRect(QRectF(3.5, 3.5, 9, 9));
         }},
        {ID_ANIMATE_REWIND, [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kNavy);
             p.drawRect(QRectF(2, 3, 2, 10));
             Triangle(p, QPointF(9, 3), QPointF(4, 8), QPointF(9, 13), kNavy);
             Triangle(p, QPointF(14.5, 3), QPointF(9.5, 8), QPointF(14.5, 13), kNavy);
         }},
        {ID_ANIMATE_NEXT_STEP, [](QPainter& p) {
             Triangle(p, QPointF(3, 3), QPointF(10, 8), QPointF(3, 13), kNavy);
             p.setPen(Qt::NoPen);
             p.setBrush(kNavy);
             p.drawRect(QRectF(11, 3, 2, 10));
         }},
        {ID_ANIMATE_PREVIOUS_STEP, [](QPainter& p) {
             Triangle(p, QPointF(13, 3), QPointF(6, 8), QPointF(13, 13), kNavy);
             p.setPen(Qt::NoPen);
             p.setBrush(kNavy);
             p.drawRect(QRectF(3, 3, 2, 10));
         }},
        {ID_ANIMATE_NEXT_PICTURE, [](QPainter& p) {
             Triangle(p, QPointF(1.5, 3), QPointF(7, 8), QPointF(1.5, 13), kNavy);
             p.setPen(Pen(kBlue, 1.2));
             p.setBrush(QColor(210, 225, 255));
             p.drawRect(QRectF(8.5, 4, 6, 8));
         }},
        {ID_ANIMATE_PREVIOUS_PICTURE, [](QPainter& p) {
             Triangle(p, QPointF(14.5, 3), QPointF(9, 8), QPointF(14.5, 13), kNavy);
             p.setPen(Pen(kBlue, 1.2));
             p.setBrush(QColor(210, 225, 255));
             p.drawRect(QRectF(1.5, 4, 6, 8));
         }},
        {ID_VIEW_ZOOM_IN, [](QPainter& p) { Magnifier(p, true); }},
        {ID_VIEW_ZOOM_OUT, [](QPainter& p) { Magnifier(p, false); }},
        {ID_VIEW_3D, [](QPainter& p) {
             p.setPen(Pen(QColor(0, 100, 0), 0.9));
             p.setBrush(QColor(60, 170, 60));
             // A trapezoid, narrow at the top, draws the field in perspective. The two white lines
             // cross it at its middle, x 8 and y 9.5.
             p.drawPolygon(QPolygonF({{4.5, 5}, {11.5, 5}, {15, 14}, {1, 14}}));
             p.setPen(Pen(kPaper, 0.8));
             p.drawLine(QPointF(8, 5), QPointF(8, 14));
             p.drawLine(QPointF(3.2, 9.5), QPointF(12.8, 9.5));
             QFont f;
             f.setPixelSize(5);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kNavy);
             // The text band runs from y -0.5 to 5, the strip above the green field, which starts
             // at y 5.
             p.drawText(QRectF(0, -0.5, 16, 5.5), Qt::AlignCenter, "3D");
         }},
    };
    return painters;
}

// Makes a square of 16 * scale pixels, such as 32 by 32 at scale 2, and clears it to transparent
// so only the drawn shapes show. It then scales the painter so the drawing code keeps its 16-unit
// coordinates.
QPixmap Render(const Painter& paint, int scale) {
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    paint(p);
    return pixmap;
}

// The disabled form of a button's picture: grey, light and flat, as a disabled button is drawn.
QPixmap Disabled(const QPixmap& normal) {
    // ARGB32 is an unpremultiplied format whose scan lines are arrays of QRgb, so each pixel can
    // be rewritten in place with qRgba.
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grey runs from 128 for black to 128 + 255 / 3 = 213 for white, so each colour lands
            // in a narrow light band. Alpha keeps three fifths: 255 becomes 153 and 0 stays 0, so
            // transparent edges stay clear.
            const int grey = 128 + qGray(line[x]) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 5);
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    // Keeps the source's device pixel ratio, so the disabled form pairs with the normal one it
    // came from.
    out.setDevicePixelRatio(normal.devicePixelRatio());
    return out;
}

}  // namespace

// Returns a null QIcon for an id without a painter. Otherwise it adds the 1x and 2x renderings, 16
// and 32 pixels square, in the Normal mode, and their greyed forms in the Disabled mode. The icon
// then holds four pixmaps, and Qt picks the size nearest to the one asked for.
QIcon CommandIcon(int id) {
    const auto& painters = Painters();
    auto it = painters.find(id);
    if (it == painters.end()) return {};
    QIcon icon;
    for (int scale : {1, 2}) {
        const QPixmap normal = Render(it->second, scale);
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(Disabled(normal), QIcon::Disabled);
    }
    return icon;
}

// Only forwards to AppIcon; the About box draws it at 32 by 32.
QIcon ProgramIcon() { return AppIcon(); }

}  // namespace ko
