#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>

#include "fieldview/qt/qt_field_view.h"
#include "fieldview/qt/qt_time_line.h"
#include "fieldview/tests/view_fakes.h"
#include "model/document.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

// Made once and kept to the end: Qt's input devices must not outlive it at exit.
QApplication& App() {
    static int argc = 1;
    static char name[] = "fieldview_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void Click(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(QtFieldView, ScrollsPaintsAndTellsTheCore) {
    App();
    test::FakeViewHost host;
    CKoDoc doc;
    QtFieldView widget(&doc);
    widget.resize(400, 300);
    widget.show();
    widget.Core().OnInitialUpdate();
    widget.Core().OnZoomIn();
    EXPECT_EQ(widget.Core().m_nZoomWidth, 8640 - 864);
    const CPoint before = widget.GetScrollPosition();
    EXPECT_TRUE(widget.ScrollBy(CSize(10, 5)));
    EXPECT_EQ(widget.GetScrollPosition(), before + CPoint(10, 5));
    widget.ScrollBy(CSize(-100000, -100000));
    EXPECT_EQ(widget.GetScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(widget.ScrollBy(CSize(-1, -1)));
    // A paint into an image goes through the core without trouble.
    QImage image(400, 300, QImage::Format_RGB32);
    widget.viewport()->render(&image);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(192, 192, 192));
}

TEST(QtTimeLine, DragPastBothEndsAndCloseIgnored) {
    App();
    test::FakeViewHost host;
    testing::RecordingStatus status;
    CKoDoc doc;
    doc.m_nLastStep = 40;
    QtFieldView view(&doc);
    CTimeLineDlg timeLine;
    QtTimeLine strip(&timeLine);
    strip.resize(400, 30);
    strip.show();
    timeLine.SetView(&view.Core(), &doc);
    timeLine.OnSize();
    Click(strip, QEvent::MouseButtonPress, QPoint(200, 10), Qt::LeftButton);
    EXPECT_EQ(doc.m_nCurrentStep, 20);
    Click(strip, QEvent::MouseMove, QPoint(-30, 10), Qt::LeftButton);
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    Click(strip, QEvent::MouseMove, QPoint(900, 10), Qt::LeftButton);
    EXPECT_EQ(doc.m_nCurrentStep, 40);
    Click(strip, QEvent::MouseButtonRelease, QPoint(900, 10), Qt::NoButton);
    EXPECT_FALSE(timeLine.m_bTracking);
    EXPECT_FALSE(strip.close());
    EXPECT_TRUE(strip.isVisible());
}

TEST(QtTimeLine, OutlivesItsTimeLineObject) {
    App();
    auto timeLine = std::make_unique<CTimeLineDlg>();
    QtTimeLine strip(timeLine.get());
    strip.resize(400, 30);
    timeLine.reset();  // the main frame deletes the object before the bar that holds the window
    QImage image(400, 30, QImage::Format_RGB32);
    strip.render(&image);
    strip.resize(300, 30);
}

}  // namespace
}  // namespace ko
