/*
 * Paints the shared icon description into Qt images. AppIconImage scales the shapes' 16-unit
 * coordinate space to the asked pixel size on a transparent antialiased canvas. AppIcon gathers
 * one pixmap per size in kAppIconSizes into a QIcon.
 */
#include "platform/qt/app_icon.h"

#include <QPainter>
#include <QPixmap>

#include "platform/base/app_icon.h"

namespace ko {

namespace {

// Unpacks 0xRRGGBB, for example 0x336699 into red 0x33, green 0x66 and blue 0x99. Any bits above
// 24 are ignored.
QColor Colour(uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace

QImage AppIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are given in a 16-by-16 space, so a 32-pixel icon is drawn at twice the scale.
    p.scale(size / 16.0, size / 16.0);
    for (const IconShape& s : AppIconShapes()) {
        QPen pen(Colour(s.stroke), s.strokeWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(s.fill == kNoFill ? QBrush(Qt::NoBrush) : QBrush(Colour(s.fill)));
        switch (s.kind) {
            case IconShape::kRoundedRect:
                p.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.radius, s.radius);
                break;
            case IconShape::kLine:
                // For a line, w and h hold the end point, not a size.
                p.drawLine(QPointF(s.x, s.y), QPointF(s.w, s.h));
                break;
            case IconShape::kCircle:
                // A circle is centred on (x, y) with radius w, and h is not used.
                p.drawEllipse(QPointF(s.x, s.y), s.w, s.w);
                break;
        }
    }
    // The painter must end before the image is converted. Conversion turns premultiplied pixels
    // into straight ARGB.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : kAppIconSizes) icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}

}  // namespace ko
