/*
 * Drives QtFieldView and QtTimeLine with Qt events and offscreen renders. The tests cover zoom and
 * clamped scrolling of the field view, Shift+arrow nudging under key auto-repeat, Time Line drags
 * clamped to the show's steps, and a strip that outlives its CTimeLineDlg. They also check the
 * pixels the strip paints. Each test makes the test application first and, where the view needs
 * one, a FakeViewHost that is installed for the test's lifetime.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdlib>
#include <memory>

#include "fieldview/qt/qt_field_view.h"
#include "fieldview/qt/qt_time_line.h"
#include "fieldview/testing/view_fakes.h"
#include "fieldview/testing/view_probe.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

// Sends one mouse event synchronously to the widget. The button that caused it is always
// LeftButton and `buttons` is the set still held, so a release passes NoButton.
void Click(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(QtFieldView, ScrollsPaintsAndTellsTheCore) {
    testing::TestApp();
    test::FakeViewHost host;
    CKoDoc doc;
    QtFieldView widget(&doc);
    widget.resize(400, 300);
    widget.show();
    widget.Core().OnInitialUpdate();
    widget.Core().RunCommand(ID_VIEW_ZOOM_IN);
    // One zoom-in step takes a tenth of 8640, that is 864, off the zoom width.
    EXPECT_EQ(test::ViewProbe::ZoomWidth(widget.Core()), 8640 - 864);
    const CPoint before = widget.GetScrollPosition();
    EXPECT_TRUE(widget.ScrollBy(CSize(10, 5)));
    EXPECT_EQ(widget.GetScrollPosition(), before + CPoint(10, 5));
    // A scroll far past the origin stops at (0, 0). From there a further step back moves nothing,
    // and ScrollBy reports false.
    widget.ScrollBy(CSize(-100000, -100000));
    EXPECT_EQ(widget.GetScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(widget.ScrollBy(CSize(-1, -1)));
    // A paint into an image goes through the core without trouble.
    QImage image(400, 300, QImage::Format_RGB32);
    widget.viewport()->render(&image);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(192, 192, 192));
}

void Key(QWidget& w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool repeat = false) {
    QKeyEvent e(type, key, mods, QString(), repeat);
    QApplication::sendEvent(&w, &e);
}

// A held arrow key repeats its press and release; the formation moves once, when the key
// really comes up. The scroll area's own arrow scrolling does not run.
TEST(QtFieldView, AHeldShiftArrowNudgesOnceOnTheRealRelease) {
    testing::TestApp();
    test::FakeViewHost host;
    CKoDoc doc;
    QtFieldView widget(&doc);
    widget.resize(400, 300);
    widget.show();
    widget.Core().OnInitialUpdate();
    widget.Core().RunCommand(ID_VIEW_ZOOM_IN);
    CFormation* f = test::AddShape(doc, 0, kindRectangle, CRect(1000, 1000, 1400, 1400));
    doc.m_selection.push_back(f);
    const CPoint scroll = widget.GetScrollPosition();
    Key(widget, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // Imitates platform auto-repeat. The first press is real, the later presses are flagged as
    // repeats, and each paired release is flagged as a repeat too. None of these moves the
    // formation; only the unflagged release below nudges it one unit right, from 1000 to 1001.
    for (int i = 0; i < 3; ++i) {
        Key(widget, QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier, i > 0);
        Key(widget, QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier, true);
    }
    EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 1400, 1400));
    Key(widget, QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(f->m_rcPosition, CRect(1001, 1000, 1401, 1400));
    EXPECT_EQ(widget.GetScrollPosition(), scroll);
    Key(widget, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    // Without Shift the arrow scrolls by 10 pixels.
    Key(widget, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    Key(widget, QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(widget.GetScrollPosition(), scroll + CPoint(10, 0));
    EXPECT_EQ(f->m_rcPosition, CRect(1001, 1000, 1401, 1400));
}

TEST(QtTimeLine, DragPastBothEndsAndCloseIgnored) {
    testing::TestApp();
    test::FakeViewHost host;
    testing::RecordingStatus status;
    CKoDoc doc;
    doc.m_nLastStep = 40;
    QtFieldView view(&doc);
    CTimeLineDlg timeLine;
    QtTimeLine strip(&timeLine);
    strip.resize(400, 30);
    strip.show();
    // The core learns the strip's size through OnSize before the first press is mapped to a step.
    // With 40 steps over 400 pixels, x 200 maps to step 20, and drags past either end clamp to 0
    // and 40.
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
    // close() returns false because the strip refuses the close event, and it stays visible.
    EXPECT_FALSE(strip.close());
    EXPECT_TRUE(strip.isVisible());
}

TEST(QtTimeLine, OutlivesItsTimeLineObject) {
    testing::TestApp();
    auto timeLine = std::make_unique<CTimeLineDlg>();
    QtTimeLine strip(timeLine.get());
    strip.resize(400, 30);
    // From here on, painting and resizing the strip run with no Time Line object behind it and
    // must not reach the deleted one.
    timeLine.reset();  // the main frame deletes the object before the bar that holds the window
    QImage image(400, 30, QImage::Format_RGB32);
    strip.render(&image);
    strip.resize(300, 30);
}

TEST(QtTimeLine, PaintsTicksTheStepAndTheMarks) {
    testing::TestApp();
    test::FakeViewHost host;
    CKoDoc doc;
    doc.m_nLastStep = 64;
    doc.m_nCurrentStep = 32;
    // The song entry "16 32 a.mid" is expected to run from step 16 to 16 + 32 = 48, that is from x
    // 160 to x 480 at 10 pixels a step.
    doc.m_songs = {"16 32 a.mid"};
    doc.AddFormationAtStep(new CDrawRect(CRect(720, 360, 1440, 720)), 8);
    CTimeLineDlg timeLine;
    QtTimeLine strip(&timeLine);
    strip.resize(640, 34);
    // No view is given; painting the strip reads only the show.
    timeLine.SetView(nullptr, &doc);
    QImage image(640, 34, QImage::Format_RGB32);
    image.fill(Qt::white);
    strip.render(&image);
    if (const char* out = std::getenv("KO_SCREENSHOT_DIR"))
        image.scaled(1280, 68).save(QString(out) + "/timeline.png");
    // Step k of 64 stands at 10 k; the current step's red line runs up from the bottom.
    EXPECT_EQ(QColor(image.pixel(320, 30)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(0, 1)), QColor(0, 0, 0));       // step 0: a full tick
    EXPECT_EQ(QColor(image.pixel(80, 3)), QColor(0, 255, 0));    // the formation at step 8
    EXPECT_EQ(QColor(image.pixel(160, 3)), QColor(0, 0, 255));   // the song from 16
    EXPECT_EQ(QColor(image.pixel(480, 3)), QColor(255, 0, 255)); // to 48
    EXPECT_EQ(strip.windowTitle(), "Time Line");
}

}  // namespace
}  // namespace ko
