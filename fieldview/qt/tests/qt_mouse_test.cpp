// The field view's widget hands the platform's mouse events to the core in the order the tools
// expect: down, up, double click in place of the second down, up; moves in between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <cstdlib>

#include "fieldview/qt/qt_cursors.h"
#include "fieldview/qt/qt_field_view.h"
#include "fieldview/testing/view_fakes.h"
#include "fieldview/tools/edit_tool.h"
#include "model/demo_show.h"
#include "model/document.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

struct MouseFixture : ::testing::Test {
    bool appMade = (testing::TestApp(), true);  // before any widget
    test::FakeViewHost host;
    CKoDoc doc;
    QWidget top;
    QtFieldView* widget = new QtFieldView(&doc, &top);

    void SetUp() override {
        testing::TestApp();
        CEditTool::ResetTools();
        top.resize(640, 480);
        widget->resize(640, 480);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        widget->Core().OnActivateView(true);
    }
    void TearDown() override { CEditTool::ResetTools(); }

    // Where a viewport pixel is in the top-level window, which the platform's events reach.
    QPoint InWindow(QPoint p) const { return widget->viewport()->mapTo(&top, p); }
    QWindow* Window() const { return top.windowHandle(); }
    CPoint Field(QPoint p) const { return widget->Core().ClientToDoc(CPoint(p.x(), p.y())); }
};

TEST_F(MouseFixture, APolygonIsDrawnByClicksAndFinishedByADoubleClick) {
    g_currentTool = toolPolygon;
    const QPoint a(100, 100), b(300, 100);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(a));
    QTest::mouseMove(Window(), InWindow(b));
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow(b));
    ASSERT_EQ(doc.m_formations.size(), 1u);
    const CFormation* poly = doc.m_formations.front().get();
    ASSERT_EQ(poly->m_nPoints, 2);  // a second press would have left a third vertex
    EXPECT_EQ(poly->m_points[0], Field(a));
    EXPECT_EQ(poly->m_points[1], Field(b));
    EXPECT_FALSE(widget->HasCapture());
}

TEST_F(MouseFixture, PressMoveAndReleaseDragAFormation) {
    auto* f = new CDrawRect(CRect(1000, 1000, 3000, 2000));
    doc.AddFormation(f);
    f->RecalcOutline();
    EXPECT_EQ(g_currentTool, toolLine);  // shown with no formation, the view chose the Line tool
    g_currentTool = toolFormationSelect;
    const QPoint grab(widget->Core().DocToClient(CPoint(1000, 1500)).x,
                      widget->Core().DocToClient(CPoint(1000, 1500)).y);
    const QPoint to = grab + QPoint(50, 20);
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(grab));
    EXPECT_TRUE(widget->HasCapture());
    QTest::mouseMove(Window(), InWindow(to));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(to));
    EXPECT_FALSE(widget->HasCapture());
    const CPoint moved = Field(to) - Field(grab);
    EXPECT_EQ(f->m_rcPosition.TopLeft(), CPoint(1000, 1000) + moved);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{f});
}

TEST(QtFieldViewFlags, ButtonsAndKeysBecomeTheCoresFlags) {
    EXPECT_EQ(QtFieldView::MouseFlags(Qt::LeftButton, Qt::ShiftModifier), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(QtFieldView::MouseFlags(Qt::RightButton, Qt::ControlModifier),
              MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(QtFieldView::MouseFlags(Qt::NoButton, Qt::NoModifier), 0u);
}

}  // namespace
}  // namespace ko

namespace ko {
namespace {

// Pictures of a drawn show with each tool's tracker, for looking at (KO_SCREENSHOT_DIR).
TEST_F(MouseFixture, Screenshots) {
    const char* out = std::getenv("KO_SCREENSHOT_DIR");
    if (!out) GTEST_SKIP() << "KO_SCREENSHOT_DIR not set";
    BuildDemoShow(doc, DemoShowOptions{});
    doc.InvalidateAllPositions();
    doc.ParkPeople(&widget->Core());
    top.resize(1000, 560);
    widget->resize(1000, 560);
    CKoView& view = widget->Core();
    view.OnInitialUpdate();
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        widget->viewport()->grab().save(QString(out) + "/" + name + ".png");
    };
    auto px = [&](int x, int y) {
        const CPoint p = view.DocToClient(CPoint(x, y));
        return QPoint(p.x, p.y);
    };
    CFormation* first = doc.m_formations.front().get();
    // Formation selection: a selected formation's handles and a rubber band being dragged.
    g_currentTool = toolFormationSelect;
    view.SelectFormation(first, false);
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(px(5000, 500)));
    QTest::mouseMove(Window(), InWindow(px(7000, 2000)));
    shot("tool-formation-select");
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(px(7000, 2000)));
    // People selection: a rubber band over people.
    g_currentTool = toolPeopleSelect;
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(px(800, 300)));
    QTest::mouseMove(Window(), InWindow(px(4000, 2500)));
    shot("tool-people-select");
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(px(4000, 2500)));
    // A rectangle being drawn.
    g_currentTool = toolRectangle;
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(px(5200, 2600)));
    QTest::mouseMove(Window(), InWindow(px(6800, 3600)));
    shot("tool-rectangle");
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(px(6800, 3600)));
    // A polygon under construction with its rubber vertex.
    g_currentTool = toolPolygon;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(px(1200, 3000)));
    QTest::mouseMove(Window(), InWindow(px(2400, 3700)));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(px(2400, 3700)));
    QTest::mouseMove(Window(), InWindow(px(3600, 3100)));
    shot("tool-polygon");
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow(px(3600, 3100)));
    // Rotate: pivots shown, the selected formation turned.
    g_currentTool = toolRotate;
    view.SelectFormation(first, false);
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    shot("tool-rotate");
    g_currentTool = toolSkew;
    first->m_dSkew = 0.3;
    first->PlacePeople(TRUE);
    shot("tool-skew");
    // The program's own cursors, side by side.
    QPixmap cursors(6 * 40, 40);
    cursors.fill(Qt::lightGray);
    {
        QPainter p(&cursors);
        int x = 4;
        for (CursorId id : {kCursorOrder, kCursorPeopleSelect, kCursorRotate, kCursorHandle,
                            kCursorSkew, kCursorArrow}) {
            const QCursor c = CursorFor(id);
            if (!c.pixmap().isNull()) p.drawPixmap(x, 4, c.pixmap());
            x += 40;
        }
    }
    cursors.save(QString(out) + "/cursors.png");
}

}  // namespace
}  // namespace ko
