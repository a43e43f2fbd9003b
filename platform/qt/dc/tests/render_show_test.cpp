// Paints the demonstration show in a field view onto an image, flat and in 3-D, and checks what a
// band director would look for: the grey surround, the white field, black yard lines, numbers
// and hash marks, and the band. The pictures are written next to the test as PNG files.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "fieldview/koview.h"
#include "model/demo_show.h"
#include "model/document.h"
#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/dc/qt_picture_loader.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {


QImage Render(CKoDoc& doc, CKoView& view, QSize size, bool printing = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterDC dc(&painter, {size.width(), size.height()});
    dc.SetPrinting(printing);
    CPrintInfo info;
    info.m_nCurPage = 2;
    view.OnPrepareDC(&dc, printing ? &info : nullptr);
    view.OnDraw(&dc);
    return image;
}

int Count(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

class RenderShow : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApp();
        BuildDemoShow(doc, DemoShowOptions{64, 64, 16});
        doc.m_bShowIds = 1;
        doc.SetCurrentStep(16);
        doc.ParkPeople(&view);
    }
    CKoDoc doc;
    CKoView view{&doc};
};

TEST_F(RenderShow, FlatFieldLooksLikeAFootballField) {
    const QImage image = Render(doc, view, QSize(1920, 1080));
    image.save("show_2d.png");
    // 8640 units across 1920 pixels: the field is 160..1760 by 80..920.
    EXPECT_EQ(image.pixel(40, 40) & 0xFFFFFF, 0xC0C0C0u);     // the surround
    EXPECT_EQ(image.pixel(300, 120) & 0xFFFFFF, 0xFFFFFFu);   // the field
    EXPECT_EQ(image.pixel(960, 500) & 0xFFFFFF, 0x000000u);   // the 50-yard line
    EXPECT_EQ(image.pixel(1040, 200) & 0xFFFFFF, 0x000000u);  // the 45 (x 4680)
    // A hash mark crosses the 50 at y 1620 (px 360): black across 16 pixels.
    EXPECT_GE(Count(image, QRect(952, 360, 17, 1), 0x000000), 14);
    // Yard numbers above the field (y 216..360 units: px 48..80).
    EXPECT_GT(Count(image, QRect(930, 48, 60, 30), 0x000000), 20);
    // The band: members somewhere on the field in their colours.
    EXPECT_GT(Count(image, QRect(160, 80, 1600, 840), 0x000000), 20000);
}

TEST_F(RenderShow, ThreeDFieldStandsTheBandUp) {
    view.m_b3DMode = true;
    doc.ParkPeople(&view);
    const QImage image = Render(doc, view, QSize(1920, 1080));
    image.save("show_3d.png");
    // The near edge keeps its place; the far edge moves toward the horizon (y 2877, px 639)
    // and the centre (its left end at x 2615, px 581).
    EXPECT_EQ(image.pixel(960, 800) & 0xFFFFFF, 0x000000u);  // the 50 runs to the near edge
    EXPECT_EQ(image.pixel(960, 600) & 0xFFFFFF, 0xFFFFFFu);  // and no further than the far edge
    EXPECT_GT(Count(image, QRect(590, 636, 100, 7), 0x000000), 90);  // the far edge
    EXPECT_EQ(image.pixel(40, 40) & 0xFFFFFF, 0xC0C0C0u);
}

TEST_F(RenderShow, BlackAndWhitePageOfTheSecondPicture) {
    doc.m_crField = RGB(0, 120, 0);
    doc.m_crLines8 = RGB(255, 255, 255);
    const QImage image = Render(doc, view, QSize(2200, 1100), true);
    image.save("show_print.png");
    EXPECT_EQ(doc.m_nCurrentStep, doc.m_formations[1]->m_nStep);  // the second picture's step
    // Only black and white: no surround, no borders, no green field.
    int other = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) continue;
            if (c != 0 && c != 0xFFFFFF) ++other;  // antialiased text is grey, not coloured
        }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(image.pixel(1100, 500) & 0xFFFFFF, 0x000000u);  // the 50, in black
}

TEST(RenderShowPictures, ThreeDPeopleAsPicturesWithFlags) {
    testing::TestApp();
    QtPictureLoader loader(KO_RESOURCES_DIR);
    SetPictureLoader(&loader);
    {
        CKoDoc doc;  // loads the built-in pictures
        BuildDemoShow(doc, DemoShowOptions{64, 64, 16});
        doc.m_bShowBitmaps = 1;
        doc.m_crFlag = RGB(255, 0, 0);
        CKoView view(&doc);
        view.m_b3DMode = true;
        doc.SetCurrentStep(16);
        doc.ParkPeople(&view);
        const QImage image = Render(doc, view, QSize(1920, 1080));
        image.save("show_3d_pictures.png");
        // Red flags fly over the Flags members; the pictures' magenta never shows.
        EXPECT_GT(Count(image, QRect(0, 0, 1920, 1080), qRgb(255, 0, 0)), 100);
        EXPECT_EQ(Count(image, QRect(0, 0, 1920, 1080), qRgb(255, 0, 255)), 0);
    }
    SetPictureLoader(nullptr);
}

}  // namespace
}  // namespace ko
