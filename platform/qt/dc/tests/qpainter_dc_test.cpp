#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/dc/qpainter_dc.h"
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
    QImage image;
};

TEST_F(QPainterDCTest, DrawsThroughTheMappingInDevicePixels) {
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {200, 100});
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(2000, 1000);
        dc.SetViewportExt(200, 100);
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

TEST_F(QPainterDCTest, TextIsMeasuredInLogicalUnits) {
    QPainter painter(&image);
    QPainterDC dc(&painter, {200, 100});
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(2000, 1000);
    dc.SetViewportExt(200, 100);
    FontSpec font{96, 0, FW_NORMAL};
    dc.SelectFont(&font);
    const CSize ext = dc.GetTextExtent("50");
    EXPECT_GT(ext.cx, 40);
    EXPECT_LT(ext.cx, 150);
    EXPECT_GE(ext.cy, 96);
    EXPECT_LT(ext.cy, 130);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(100, 100, "50");  // must not crash; drawn at device (10, 10)
}

}  // namespace
}  // namespace ko
