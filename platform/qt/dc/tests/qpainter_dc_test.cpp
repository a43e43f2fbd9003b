#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/dc/tests/test_font.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {


class QPainterDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApp();
        image = QImage(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    QRgb Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    // Ten logical units a device pixel, the logical field 2000 x 1000.
    static void MapTenToOne(QPainterDC& dc) {
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(2000, 1000);
        dc.SetViewportExt(200, 100);
    }
    QImage image;
};

TEST_F(QPainterDCTest, DrawsThroughTheMappingInDevicePixels) {
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {200, 100});
        MapTenToOne(dc);
        PenScope pen(dc, {PS_SOLID, 1, RGB(255, 0, 0)});
        dc.MoveTo(100, 500);
        dc.LineTo(1900, 500);  // device y 50, x 10..190
        dc.FillSolidRect(CRect(0, 0, 100, 100), RGB(0, 0, 255));  // device 0..9
        dc.SetPixel(1500, 200, RGB(0, 255, 0));
    }
    EXPECT_EQ(Pixel(100, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(100, 49), 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 9), 0x0000FFu);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(Pixel(150, 20), 0x00FF00u);
}

// A pen wider than Qt takes (a damaged show's) draws a pixel wide, as Qt would draw it, and a
// marker inside such a frame is still drawn; a wide pen within Qt's range draws at its width.
TEST_F(QPainterDCTest, APenWiderThanQtTakesDrawsAPixelWide) {
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {200, 100});
        MapTenToOne(dc);
        PenScope huge(dc, {PS_INSIDEFRAME, 1 << 26, RGB(255, 0, 0)});
        dc.MoveTo(100, 500);
        dc.LineTo(1100, 500);
        BrushScope fill(dc, BrushSpec{BS_SOLID, RGB(0, 0, 255), 0});
        dc.Rectangle(1500, 300, 1700, 700);
        PenScope wide(dc, {PS_SOLID, 100, RGB(0, 255, 0)});
        dc.MoveTo(100, 100);
        dc.LineTo(1100, 100);
    }
    EXPECT_EQ(Pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(50, 49), 0xFFFFFFu);
    EXPECT_EQ(Pixel(50, 51), 0xFFFFFFu);
    EXPECT_EQ(Pixel(160, 50), 0x0000FFu);  // the marker's inside
    EXPECT_EQ(Pixel(50, 14), 0x00FF00u);   // 10 pixels wide about y 10
    EXPECT_EQ(Pixel(50, 6), 0x00FF00u);
}

TEST_F(QPainterDCTest, InvertIsBitwiseNotOfTheDestination) {
    image.fill(QColor(0x12, 0x34, 0x56));
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {200, 100});
        dc.InvertRect(CRect(10, 10, 20, 20));
    }
    EXPECT_EQ(Pixel(15, 15), 0xEDCBA9u);
    EXPECT_EQ(Pixel(20, 20), 0x123456u);
}

TEST_F(QPainterDCTest, MagentaPixelsOfAPictureAreTransparent) {
    RasterImage pic{2, 1, {RGB(255, 0, 255), RGB(0, 0, 255)}, nullptr};
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {200, 100});
        dc.DrawTransparentImage(pic, CRect(0, 0, 20, 10), RGB(255, 0, 255));
    }
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);   // the key: the target shows through
    EXPECT_EQ(Pixel(15, 5), 0x0000FFu);  // blue (COLORREF 0xFF0000)
}

// Ten logical units to a pixel: a text measures what the face the machine gives for the font
// measures at the logical height, not at the device's tenth of it.
TEST_F(QPainterDCTest, TextIsMeasuredInLogicalUnits) {
    QPainter painter(&image);
    QPainterDC dc(&painter, {200, 100});
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(2000, 1000);
    dc.SetViewportExt(200, 100);
    FontSpec font{96, 0, FW_NORMAL};
    dc.SelectFont(&font);
    const QFontMetrics metrics(QPainterDC::QtFont(font));
    EXPECT_EQ(dc.GetTextExtent("50"), CSize(metrics.horizontalAdvance("50"), metrics.height()));
    EXPECT_NEAR(metrics.height(), 96, 2);  // a positive height is the character cell
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.TextOut(100, 100, "50");  // drawn at device (10, 10), a tenth of its logical size
    painter.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
    EXPECT_GE(ink.left(), 10);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.right(), 10 + (metrics.horizontalAdvance("50") + 9) / 10 + 1);
    EXPECT_LE(ink.bottom(), 10 + (metrics.height() + 9) / 10 + 1);
}

// Labels are drawn from glyphs kept across paints: the first and the later paints of a text must
// give the very pixels that laying the text out afresh gives, and no font or text may be given
// another's glyphs or extent.
TEST_F(QPainterDCTest, TextKeptAcrossPaintsDrawsAndMeasuresAsFreshText) {
    struct Case {
        FontSpec font;
        const char* text;
    } cases[] = {
        {{14, 0, FW_NORMAL}, "187"},
        {{14, 0, FW_NORMAL}, "1"},  // the same font, another text
        {{14, 0, FW_BOLD}, "187"},  // the same text, another weight
        {{22, 0, FW_NORMAL, true}, "Step 40:"},
        {{-17, 6, FW_NORMAL}, "50"},  // a negative height and a narrowed width
        {{16, 0, FW_NORMAL, false, "Courier"}, "\xE9t\xE9 ?"},  // Windows-1252 letters
    };
    auto paint = [](const Case& c, bool reference) {
        QImage out(200, 60, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        QPainterDC dc(&painter, {200, 60});
        dc.SelectFont(&c.font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(128, 0, 0));
        if (!reference) {
            dc.TextOut(7, 9, c.text);
            return out;
        }
        // What drawText gives with the same device font on the same baseline.
        const QFont font = QPainterDC::QtFont(c.font);
        painter.setFont(font);
        painter.setPen(QColor(128, 0, 0));
        const QString text = QString::fromLatin1(c.text);
        painter.drawText(QPoint(7, 9 + QFontMetrics(font).ascent()), text);
        return out;
    };
    for (const Case& c : cases) {
        const QImage fresh = paint(c, true);
        EXPECT_EQ(paint(c, false), fresh) << c.text;
        EXPECT_EQ(paint(c, false), fresh) << c.text << " (kept)";
    }
    QPainter painter(&image);
    QPainterDC dc(&painter, {200, 100});
    FontSpec small{14, 0, FW_NORMAL}, large{28, 0, FW_NORMAL};
    dc.SelectFont(&small);
    const CSize one = dc.GetTextExtent("1"), three = dc.GetTextExtent("187");
    dc.SelectFont(&large);
    const CSize threeLarge = dc.GetTextExtent("187");
    EXPECT_GT(three.cx, one.cx);
    EXPECT_GT(threeLarge.cx, three.cx);
    EXPECT_GT(threeLarge.cy, three.cy);
    dc.SelectFont(&small);
    EXPECT_EQ(dc.GetTextExtent("187"), three);
}

// A positive height is the font's character cell, ascent and descent together; a negative one
// its em, whatever the mapping to the device. Each font's block glyphs stand from the baseline
// to the em's top, so their ink is the em's height at the ascent less the em below the text's
// top, on an image and on a picture replayed onto one (as print preview shows its pages).
TEST_F(QPainterDCTest, APositiveHeightIsTheCharacterCellANegativeOneTheEm) {
    const QString tall = testing::AddTestFont("Ko Tall Cell", 1500, 500);  // the cell 2 ems
    const QString even = testing::AddTestFont("Ko Even Cell", 800, 200);   // the cell an em
    ASSERT_FALSE(tall.isEmpty());
    ASSERT_FALSE(even.isEmpty());
    struct Case {
        QString family;
        int height;
        int unitsPerPixel;
        int cell;    // the text's height, logical
        int em;      // device pixels
        int ascent;  // device pixels
    } cases[] = {
        {tall, 144, 1, 144, 72, 108},
        {tall, -144, 1, 288, 144, 216},
        {tall, 1440, 10, 1440, 72, 108},  // the field's numbers at a tenth
        {tall, -720, 10, 1440, 72, 108},
        {even, 100, 1, 100, 100, 80},
        {even, -100, 1, 100, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family.toStdString() + " " + std::to_string(c.height));
        const FontSpec font{c.height, 0, FW_NORMAL, false, c.family.toStdString()};
        auto paint = [&](QPaintDevice& device) {
            QPainter painter(&device);
            QPainterDC dc(&painter, {400, 400});
            dc.SetMapMode(MM_ISOTROPIC);
            dc.SetWindowExt(400 * c.unitsPerPixel, 400 * c.unitsPerPixel);
            dc.SetViewportExt(400, 400);
            dc.SelectFont(&font);
            EXPECT_EQ(dc.GetTextExtent("H").cy, c.cell);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.TextOut(20 * c.unitsPerPixel, 30 * c.unitsPerPixel, "HH");
        };
        auto ink = [](const QImage& out) {
            QRect box;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    if ((out.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
            return box;
        };
        QImage direct(400, 400, QImage::Format_RGB32);
        direct.fill(Qt::white);
        paint(direct);
        QPicture picture;
        paint(picture);
        QImage replayed(400, 400, QImage::Format_RGB32);
        replayed.fill(Qt::white);
        {
            QPainter painter(&replayed);
            picture.play(&painter);
        }
        for (const QImage* out : {&direct, &replayed}) {
            const QRect box = ink(*out);
            EXPECT_EQ(box.top(), 30 + c.ascent - c.em);
            EXPECT_EQ(box.height(), c.em);
        }
    }
}

// Labels, letters and captions drawn on each kind of device the program paints on: a window's
// pixels, a picture that records the paint (as print preview does) and a PDF file, in the fonts
// the field uses (the ID numbers', and the people's letters narrowed to the marker's width). A
// recording replayed onto an image shows the text's ink where the image itself does.
TEST_F(QPainterDCTest, TextDrawsOnEveryPaintDevice) {
    const FontSpec fonts[] = {{18, 0, FW_BOLD}, {24, 12, 0, false, ""}, {-17, 6, FW_NORMAL}};
    const char* texts[] = {"187", "A", "Step 40:"};
    for (const FontSpec& font : fonts) {
        SCOPED_TRACE(font.height);
        auto paint = [&](QPaintDevice& device) {
            QPainter painter(&device);
            QPainterDC dc(&painter, {200, 100});
            dc.SetPrinting(device.devType() != QInternal::Image);
            dc.SelectFont(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(200, 0, 0));
            for (int i = 0; i < 3; ++i) dc.TextOut(10, 10 + 30 * i, texts[i]);
        };
        // Where the texts' boxes lie, as the context measures them.
        QRect box;
        {
            QPainter painter(&image);
            QPainterDC dc(&painter, {200, 100});
            dc.SelectFont(&font);
            for (int i = 0; i < 3; ++i) {
                const CSize ext = dc.GetTextExtent(texts[i]);
                box |= QRect(10, 10 + 30 * i, ext.cx, ext.cy);
            }
            box.adjust(-2, -2, 2, 2);
        }
        auto ink = [&box](const QImage& out) {
            int n = 0;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const QColor c = out.pixelColor(x, y);
                    if (c.red() <= c.green() + 60) continue;
                    if (!box.contains(x, y)) return -1;  // ink out of place
                    ++n;
                }
            return n;
        };
        auto blank = [] {
            QImage out(200, 100, QImage::Format_RGB32);
            out.fill(Qt::white);
            return out;
        };
        QImage direct = blank();
        for (int paints = 0; paints < 2; ++paints) {  // the second uses what the first kept
            direct = blank();
            paint(direct);
        }
        const int directInk = ink(direct);
        EXPECT_GT(directInk, 40);

        QPicture picture;
        paint(picture);  // the recording keeps the text with its font
        paint(picture);
        QImage replayed = blank();
        {
            QPainter painter(&replayed);
            picture.play(&painter);
        }
        const int replayedInk = ink(replayed);
        EXPECT_GT(replayedInk, directInk * 3 / 4);
        EXPECT_LT(replayedInk, directInk * 4 / 3);

        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A6));
            paint(writer);
        }
        EXPECT_TRUE(pdf.contains("/FontFile")) << "the PDF file holds its text as text";
    }
}

}  // namespace
}  // namespace ko
