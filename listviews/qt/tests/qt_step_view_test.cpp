/*
 * Tests the step view core inside a QtListView, with fake message and dialog hosts. The fixture
 * gives the member Dana places on 40 line formations, one every 8 steps and each 10 units lower
 * than the last, plus one step instruction at count 4. It then shows, lays out and activates a
 * 700x400 view. ToClient maps a logical point to the viewport through the core's DocToClient.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "dialogs/engine/fake_host.h"
#include "dialogs/step_instruction_dlg.h"
#include "listviews/qt/qt_list_view.h"
#include "listviews/step_view.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

class StepViewWidget : public testing::QtTest {
protected:
    StepViewWidget() {
        doc.SetTitle("Fall Show");
        for (int i = 0; i < 40; ++i) {
            // Zero-height rectangles of the line kind.
            auto* f = new CDrawRect(CRect(720, 1080 + 10 * i, 2880, 1080 + 10 * i));
            f->m_nKind = kindLine;
            doc.AddFormationAtStep(f, 8 * i);
            f->RecalcOutline();
            formations.push_back(f);
        }
        person = test::AddMember(doc, 12, {});
        person->m_strName = "Dana";
        // One place per formation, in order, so place row i belongs to formation i.
        for (CFormation* f : formations) person->AddPlace(nullptr, f, FALSE);
        CStepInst* s = person->AddStepInst(4);
        s->m_nCount = 4;
        s->m_nSteps = 4;
        s->m_bLeft = true;
        s->m_dStepSize = 45.0;
        doc.RecalcLastStep();
        view = std::make_unique<QtListView>([this](IListWindow* window) {
            return std::make_unique<CStepView>(&doc, person, window);
        });
        view->resize(700, 400);
        view->show();
        Core().OnInitialUpdate();
        Core().OnActivateView(true);
        // Flushes the pending show, resize and paint events before a test runs.
        QApplication::processEvents();
    }
    CStepView& Core() { return static_cast<CStepView&>(view->Core()); }
    QPoint ToClient(CPoint logical) {
        // Maps a 1x1 rectangle and keeps its top-left.
        const CRect r = Core().DocToClient(CRect(logical.x, logical.y, logical.x + 1, logical.y + 1));
        return {r.left, r.top};
    }

    // Declared before doc, so the fakes are built before the document and destroyed after it.
    testing::ScriptedMessages messages;
    dlg::testing::FakeDialogHost dialogs;
    CKoDoc doc;
    std::vector<CFormation*> formations;
    CPerson* person = nullptr;
    std::unique_ptr<QtListView> view;
};

TEST_F(StepViewWidget, ADoubleClickEditsTheCellAndStartsNoBand) {
    const CRect cell = Core().InstructionRect(0);
    const QPoint at = ToClient(cell.CenterPoint());
    // The next step instruction dialog answers OK with 2 steps.
    dialogs.PresetAs<dlg::CStepInstructionDlg>([](dlg::CStepInstructionDlg& d) { d.m_nSteps = 2; },
                                               IDOK);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(dialogs.opened.size(), 1u);
    // The single instruction now has 2 steps.
    EXPECT_EQ(person->m_stepInsts[0]->m_nSteps, 2);
    // Only the double-clicked cell is selected: the release after it applied no band.
    for (const auto& p : person->m_places) EXPECT_FALSE(p->m_bSelected);
}

TEST_F(StepViewWidget, KeysScrollOncePerRelease) {
    QScrollBar* bar = view->verticalScrollBar();
    // Forty rows overflow the window, leaving room to scroll.
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(0);
    // An auto-repeated release must not scroll.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(view.get(), &repeat);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyRelease(view.get(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), 10);
    QTest::keyRelease(view.get(), Qt::Key_PageDown);
    // PageDown adds one viewport height.
    EXPECT_EQ(bar->value(), 10 + view->viewport()->height());
}

TEST_F(StepViewWidget, ABandSelectsTheCellsItMeets) {
    // From logical (2, 2) near the top-left to the middle of place row 2: the band meets rows 0
    // through 2 and stops short of row 3.
    const QPoint from = ToClient(CPoint(2, 2));
    const QPoint to = ToClient(Core().PlaceRect(2).CenterPoint());
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The move carries the held left button, as during a drag.
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(person->m_places[0]->m_bSelected);
    EXPECT_TRUE(person->m_places[2]->m_bSelected);
    EXPECT_FALSE(person->m_places[3]->m_bSelected);
}

TEST_F(StepViewWidget, Screenshot) {
    const char* out = std::getenv("KO_SCREENSHOT_DIR");
    // Skipped unless the environment names an output directory.
    if (!out) GTEST_SKIP() << "KO_SCREENSHOT_DIR not set";
    // A selected cell is included in the picture.
    person->m_places[1]->m_bSelected = true;
    view->resize(900, 420);
    QApplication::processEvents();
    view->grab().save(QString(out) + "/step-view.png");
}

}  // namespace
}  // namespace ko
