// The Qt host on the offscreen platform: focus, Enter, click and spin order as a user meets
// them, and every dialog laid out without cut-off texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/align_formations_dlg.h"
#include "dialogs/enter_number_dlg.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_people_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "dialogs/mirror_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "dialogs/comments_dlg.h"
#include "dialogs/copy_show_dlg.h"
#include "dialogs/doc_info_dlg.h"
#include "dialogs/go_to_step_dlg.h"
#include "dialogs/insert_delete_steps_dlg.h"
#include "dialogs/paste_show_dlg.h"
#include "dialogs/step_size_check_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/add_people_dlg.h"
#include "dialogs/select_by_march_mode_dlg.h"
#include "dialogs/select_people_dlg.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "dialogs/view_options_dlg.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/master_list_dlg.h"
#include "dialogs/animation_options_dlg.h"
#include "dialogs/midi_out_device_dlg.h"
#include "dialogs/song_dlg.h"
#include "dialogs/song_list_dlg.h"
#include "dialogs/qt/qt_dialog_host.h"
#include "dialogs/reassign_people_dlg.h"
#include "dialogs/step_calculator_dlg.h"
#include "platform/qt/tests/qt_app.h"

namespace ko::dlg {
namespace {

// Control ids for the test dialog. They only need to be distinct here: the tests reach each
// control through w.Control and w.GetFocus, and OnNotify logs them by number, so "10 left" means
// kField lost the focus.
enum : int { kField = 10, kOther = 11, kButton = 12, kSpin = 13, kRadioA = 14, kRadioB = 15 };

// Built once by an immediately invoked lambda and shared by every OrderDlg. The Tab test expects
// the focus to pass through these controls in the listed order, then OK and Cancel, then back to
// the first field; the spin is not one of those stops.
const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = 901;
    t.caption = "Order";
    // A refused check titles its box with this text, as the refused-check test expects.
    t.messageCaption = "Order";
    // The spin sits on the field's row and names kField as its partner. Both radios belong to the
    // group that starts at kRadioA.
    t.controls = {
        {kField, Ctl::Edit, "&Field:"},
        {kSpin, Ctl::Spin, "", -1, kSameRow, 0, kField},
        {kOther, Ctl::Edit, "&Other:"},
        {kButton, Ctl::Push, "&Go"},
        {kRadioA, Ctl::Radio, "&A", -1, kGroupStart},
        {kRadioB, Ctl::Radio, "&B"},
    };
    // Ties the spin's arrows to kField without bounds. The spin test expects each arrow press to
    // move the field's number by one.
    t.spins = {{kSpin, kField, SpinRule::IntNoLimit}};
    return t;
}();

// Records what reaches its handlers; its field is floored at 1 when it loses the focus.
class OrderDlg : public DialogBase {
public:
    OrderDlg() : DialogBase(kTemplate) {}
    // Starts at 5 so the spin test can watch the field move and come back. Tests that type "0"
    // select all first, so the 0 replaces the 5.
    int m_nField = 5;
    std::string m_strOther;
    // -1 leaves both radios unchecked when the dialog opens, which the radio test expects.
    int m_nRadio = -1;
    // Every notification except Changed, in arrival order, written as "<id> left|clicked|up|down".
    // Tests compare it with expected sequences, or clear it after moving the focus by hand.
    std::vector<std::string> events;

protected:
    void DeclareBindings(Bindings& b) override {
        b.Int(kField, m_nField);
        b.Text(kOther, m_strOther);
        b.Radio(kRadioA, m_nRadio);
    }
    // Changed is dropped so that keystrokes in an edit leave no trace. Any event other than
    // KillFocus, Clicked or SpinUp is logged as " down".
    void OnNotify(int id, Event event) override {
        if (event == Event::Changed) return;
        events.push_back(std::to_string(id) + (event == Event::KillFocus ? " left"
                                               : event == Event::Clicked ? " clicked"
                                               : event == Event::SpinUp  ? " up"
                                                                         : " down"));
        // When the field loses the focus, the controls are read back first. Only if that succeeds
        // is a value below 1 raised to 1 and written back to the control. Example: typing 0 and
        // clicking Go leaves m_nField at 1 and the field showing "1".
        if (id == kField && event == Event::KillFocus && UpdateDataQuietly()) {
            if (m_nField < 1) m_nField = 1;
            UpdateData(false);
        }
    }
    // The same floor as an OK check. While m_nField is below 1, the dialog refuses to end and
    // shows this message in a box.
    std::vector<OkCheck> Checks() override {
        return {OkCheck::Refuse([this] { return m_nField < 1; }, "Field must be at least 1.")};
    }
};

// Shared fixture. Each test builds its own dialog and window on the stack, while the box records
// below belong to the fixture.
struct QtHostTest : ko::testing::QtTest {
    QtHostTest() {
        // A box that a fault opens must not hang the test: record it and close it.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            // Only a QMessageBox that is the active modal widget counts. Its text, title and
            // parent are stored in matching order before it is closed with Ok, so a test can
            // assert either that no box appeared or exactly what one said.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                titles.push_back(box->windowTitle().toStdString());
                owners.push_back(box->parentWidget());
                box->done(QMessageBox::Ok);
            }
        });
        // Polls every 20 ms. A message box runs its own event loop, which still fires this timer,
        // so the box is seen and closed while the code that opened it waits.
        closer.start(20);
    }
    // Returns null when the control with that id is not a single-line edit. Callers dereference
    // the result directly, so they rely on the template giving that id an Edit.
    QLineEdit* Edit(QtDialogWindow& w, int id) { return qobject_cast<QLineEdit*>(w.Control(id)); }
    QTimer closer;
    // boxes, titles and owners grow together, one entry per closed box, and nothing here clears
    // them during a test.
    std::vector<std::string> boxes;
    std::vector<std::string> titles;
    std::vector<QWidget*> owners;
};

TEST_F(QtHostTest, FocusLossRunsBeforeTheClickThatTookTheFocus) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    // Waits until the window is active, so that focusWidget and key clicks concern widgets inside
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* field = Edit(w, kField);
    ASSERT_EQ(QApplication::focusWidget(), field);  // the first field has the focus
    // Selecting all first makes the typed 0 replace the 5, giving 0 rather than 50.
    field->selectAll();
    QTest::keyClicks(field, "0");
    QTest::mouseClick(w.Control(kButton), Qt::LeftButton);
    // The focus loss is logged before the click that caused it, and the floor has already
    // rewritten the text from 0 to 1.
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"10 left", "12 clicked"}));
    EXPECT_EQ(field->text(), "1");
}

TEST_F(QtHostTest, TabFollowsTheTemplateAndMnemonicsReachTheirFields) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // After the template's own controls come OK and Cancel, then the focus wraps to the first
    // field. The spin never appears in the sequence.
    const int order[] = {kOther, kButton, kRadioA, kRadioB, kIdOk, kIdCancel, kField};
    for (int id : order) {
        // Each Tab goes to whichever widget holds the focus at that moment, as a real key press
        // would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.GetFocus(), id);
    }
    QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);  // "&Other:"
    EXPECT_EQ(w.GetFocus(), kOther);
    EXPECT_EQ(dlg.events.front(), "10 left");  // Tab away from the field ran its rule
}

TEST_F(QtHostTest, EnterChecksWhatAClickOnOkWouldAndLeavesTheFocus) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* field = Edit(w, kField);
    field->selectAll();
    QTest::keyClicks(field, "0");
    // Return in an edit acts as OK. The field's focus-loss rule runs first and floors 0 to 1, so
    // the OK check passes, no box opens and the dialog ends with IDOK.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dlg.events.front(), "10 left");
    EXPECT_TRUE(dlg.Ended());
    EXPECT_EQ(dlg.Result(), IDOK);
    EXPECT_EQ(dlg.m_nField, 1);
}

TEST_F(QtHostTest, ARefusedCheckShowsItsBoxOverTheDialogAndKeepsItOpen) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Moving the focus away first lets the field's rule run while the field still holds 5.
    Edit(w, kOther)->setFocus();
    Edit(w, kField)->setText("0");  // not through the field's own focus, so its rule never ran
    // Clicking OK takes the focus from Other, which has no rule, so the check sees 0 and refuses.
    QTest::mouseClick(w.Control(kIdOk), Qt::LeftButton);
    EXPECT_EQ(boxes, std::vector<std::string>{"Field must be at least 1."});
    EXPECT_EQ(titles, std::vector<std::string>{"Order"});
    // The box is parented to the dialog window itself. The dialog stays open, and the refused
    // check leaves the bad text in place.
    EXPECT_EQ(owners, std::vector<QWidget*>{&w});
    EXPECT_FALSE(dlg.Ended());
    EXPECT_EQ(Edit(w, kField)->text(), "0");
}

TEST_F(QtHostTest, EnterOnAFocusedButtonPressesThatButton) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Control(kButton)->setFocus();
    // Moving the focus to Go logs the field's "10 left". Clearing the log keeps only what Return
    // causes.
    dlg.events.clear();
    QTest::keyClick(w.Control(kButton), Qt::Key_Return);
    EXPECT_EQ(dlg.events, std::vector<std::string>{"12 clicked"});
    // Return went to Go rather than to the default OK, so the dialog has not ended.
    EXPECT_FALSE(dlg.Ended());
}

TEST_F(QtHostTest, EscapeAndTheCloseBoxCancelWithoutChecks) {
    // Each way out gets a fresh dialog and window. The fixture's boxes carry over between the two
    // rounds, so the second emptiness check covers both.
    for (bool escape : {true, false}) {
        OrderDlg dlg;
        QtDialogWindow w(dlg, nullptr);
        w.Prepare();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        Edit(w, kOther)->setFocus();
        if (escape)
            QTest::keyClick(Edit(w, kOther), Qt::Key_Escape);
        else
            w.close();
        // Streaming the flag names the failing round in the test output.
        EXPECT_EQ(dlg.Result(), IDCANCEL) << escape;
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(QtHostTest, SpinArrowsReportOnlyTheirDirectionAndKeepTheFocus) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Edit(w, kOther)->setFocus();
    // Setting the focus logs the field's "10 left". Clearing the log leaves only the spin's
    // reports.
    dlg.events.clear();
    auto* spin = qobject_cast<QAbstractSpinBox*>(w.Control(kSpin));
    ASSERT_NE(spin, nullptr);
    // stepBy(5) is reported as a single up and moves the field by one, not five. stepDown then
    // takes it back, hence the expected 5.
    spin->stepBy(5);
    spin->stepDown();
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"13 up", "13 down"}));
    EXPECT_EQ(Edit(w, kField)->text(), "5");  // 5 + 1 - 1
    EXPECT_EQ(QApplication::focusWidget(), Edit(w, kOther));
}

TEST_F(QtHostTest, RadioGroupsStartWithNoneAndAClickChecksOnlyOne) {
    OrderDlg dlg;
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    auto* a = qobject_cast<QAbstractButton*>(w.Control(kRadioA));
    auto* b = qobject_cast<QAbstractButton*>(w.Control(kRadioB));
    // Both radios start unchecked because m_nRadio is -1.
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    QTest::mouseClick(a, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);  // a checked radio stays checked
    // Clicking B unchecked A, so the two act as one exclusive group.
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
}

// Enter in a multi-line edit: a new line where the edit wants it, else the default button.
TEST_F(QtHostTest, EnterInAMultiLineEditPressesOkUnlessItWantsReturn) {
    // Each round builds a one-control template; only the kWantReturn flag differs between them.
    for (bool wantReturn : {false, true}) {
        DialogTemplate t;
        t.templateId = 903;
        t.controls = {{20, Ctl::MultiEdit, "", -1, wantReturn ? unsigned(kWantReturn) : 0u}};
        struct TextDlg : DialogBase {
            explicit TextDlg(const DialogTemplate& t) : DialogBase(t) {}
            // Stored with CR LF line ends. The edit shows them as plain newlines, and OK turns
            // them back into CR LF, as the wantReturn round checks.
            std::string m_strText = "one\r\ntwo";
            void DeclareBindings(Bindings& b) override { b.Text(20, m_strText); }
        } dlg(t);
        QtDialogWindow w(dlg, nullptr);
        w.Prepare();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* edit = qobject_cast<QPlainTextEdit*>(w.Control(20));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toPlainText().toStdString(), "one\ntwo");
        // The cursor goes to the end so that a new line lands after "two".
        edit->moveCursor(QTextCursor::End);
        QTest::keyClick(edit, Qt::Key_Return);
        // Without kWantReturn, Return ends the dialog through the default button and the text
        // stays as it was. With it, Return only adds a line and the dialog stays open.
        EXPECT_EQ(dlg.Ended(), !wantReturn);
        if (wantReturn) {
            QTest::keyClicks(edit, "x");
            QTest::mouseClick(w.Control(kIdOk), Qt::LeftButton);
            // OK stored the edited text: one, two and x on three lines joined by CR LF.
            EXPECT_EQ(dlg.m_strText, "one\r\ntwo\r\nx");
        } else {
            EXPECT_EQ(dlg.m_strText, "one\r\ntwo");
        }
    }
}

// A row the user clicks is reported; rows and selections the dialog sets are not.
TEST_F(QtHostTest, OnlyTheUsersListSelectionIsReported) {
    DialogTemplate t;
    t.templateId = 904;
    t.controls = {{30, Ctl::List, "&Songs:"}};
    struct ListDlg : DialogBase {
        explicit ListDlg(const DialogTemplate& t) : DialogBase(t) {}
        std::vector<std::string> m_rows{"a", "b", "c"};
        // Row 1 is selected when the list opens, as the first expectation checks.
        int m_nRow = 1;
        std::vector<int> reported;
        void DeclareBindings(Bindings& b) override { b.List(30, m_rows, m_nRow); }
        void OnNotify(int id, Event e) override {
            // A row is recorded only for SelChange, and only after UpdateData(true) has read the
            // selection back into m_nRow.
            if (e == Event::SelChange && UpdateData(true)) reported.push_back(m_nRow);
        }
    } dlg(t);
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* list = qobject_cast<QListWidget*>(w.Control(30));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 1);
    // A selection made by the program, here row 2, must leave reported empty.
    w.SetListSelection(30, 2);
    EXPECT_TRUE(dlg.reported.empty());
    // The click goes to the viewport at the centre of row 0's rectangle, which is already in
    // viewport coordinates, so it is reported as row 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(dlg.reported, std::vector<int>{0});
}

TEST(QtFileFilterTest, BothLetterCasesMatch) {
    // The bar-separated filter becomes Qt's ";;" form. Each pattern is listed in both letter cases
    // inside the parentheses, separated by spaces, and *.* becomes *.
    EXPECT_EQ(QtFileFilter("MIDI File (*.MID;*.RMI)|*.MID;*.RMI|All Files (*.*)|*.*").toStdString(),
              "MIDI File (*.MID *.mid *.RMI *.rmi);;All Files (*)");
    // The empty pattern after the trailing ";" adds nothing to the result.
    EXPECT_EQ(QtFileFilter("Bitmap File (*.BMP)|*.BMP;|All Files (*.*)|*.*").toStdString(),
              "Bitmap File (*.BMP *.bmp);;All Files (*)");
}

// Every dialog laid out from its table: no text is cut off, no field narrower than it asks for.
// With KO_DIALOG_PICTURES set to a folder, each is also saved there as a PNG.
// The Master List grows and shrinks with its window: the list fills the client area below
// the Close button, the button stays where it is, and the window gets a size grip.
TEST_F(QtHostTest, TheMasterListFollowsItsWindowsSize) {
    std::list<std::string> texts = {"1  Alex", "2  Sam"};
    CMasterListDlg dlg;
    // The dialog is handed a pointer to texts. texts is declared before dlg and w, so it is
    // destroyed after both.
    dlg.SetList(&texts);
    QtDialogWindow w(dlg, nullptr);
    w.Prepare();
    w.show();
    // Only exposure is awaited; this test checks geometry, not the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget* list = w.Control(CMasterListDlg::kIdList);
    QWidget* close = w.Control(CMasterListDlg::kIdClose);
    ASSERT_TRUE(list && close);
    EXPECT_TRUE(w.isSizeGripEnabled());
    const QRect button = close->geometry();
    // The Close button sits at (5, 5).
    EXPECT_EQ(button.topLeft(), QPoint(5, 5));
    // The list's expected rectangle comes from MasterListLayout, given the window's width and
    // height and the button's height. The test treats the window size as the client size.
    auto expected = [&](QSize client) {
        const ListBoxPlace p = MasterListLayout(client.width(), client.height(), button.height());
        return QRect(p.left, p.top, p.width, p.height);
    };
    EXPECT_EQ(list->geometry(), expected(w.size()));  // as opened
    // Three sizes: one large, one small, and one wide but short.
    for (const QSize size : {QSize(700, 500), QSize(260, 180), QSize(900, 240)}) {
        w.resize(size);
        QApplication::processEvents();
        // Stops if the window did not take the requested size, since the geometry comparisons
        // would then mean nothing.
        ASSERT_EQ(w.size(), size);
        EXPECT_EQ(list->geometry(), expected(size)) << size.width() << " x " << size.height();
        // At every size, the button keeps the geometry it had when the window opened.
        EXPECT_EQ(close->geometry(), button);
    }
    // Both entries of texts became rows.
    EXPECT_EQ(qobject_cast<QListWidget*>(list)->count(), 2);
}

TEST_F(QtHostTest, EveryDialogShowsItsTextsWhole) {
    // name labels failures and names the saved picture. make returns a fresh dialog whose members
    // hold long, realistic values, so the width checks measure real texts.
    struct Entry {
        const char* name;
        std::function<std::unique_ptr<DialogBase>()> make;
    };
    // One entry per dialog class; each is opened, measured and dropped in turn.
    const std::vector<Entry> dialogs = {
        {"step_calculator", [] { return std::make_unique<CStepCalculatorDlg>(); }},
        {"enter_number",
         [] { return std::make_unique<CEnterNumberDlg>(10, "Add People", "Number:"); }},
        {"formation_props",
         [] {
             auto d = std::make_unique<CFormationPropsDlg>();
             d->m_strName = "Company Front";
             d->m_nStep = 16;
             d->m_strWidth = "3600";
             d->m_strHeight = "1900";
             d->m_strInterval = "22.50";
             d->m_strPeopleCount = "24";
             d->m_nShape = 0;
             d->m_strStar = "0.0";
             d->m_strSkew = "0.00";
             d->m_strRotation = "359";
             return d;
         }},
        {"align_formations", [] { return std::make_unique<CAlignFormationsDlg>(); }},
        {"mirror", [] { return std::make_unique<CMirrorDlg>(); }},
        {"reassign_people",
         [] {
             auto d = std::make_unique<CReassignPeopleDlg>();
             d->m_nShift = 1;
             d->m_nInterleave = 2;
             return d;
         }},
        {"paste_formations", [] { return std::make_unique<CPasteFormationsDlg>(); }},
        {"comments",
         [] {
             auto d = std::make_unique<CCommentsDlg>();
             d->m_strCaption = "Comments for Step 16";
             d->m_strText = "Horns turn to the box\r\nDrums hold";
             return d;
         }},
        {"copy_show", [] { return std::make_unique<CCopyShowDlg>(); }},
        {"doc_info",
         [] {
             auto d = std::make_unique<CDocInfoDlg>();
             d->m_strTitle = "Fall Show";
             d->m_strContact = "12 Main St\r\nSpringfield";
             return d;
         }},
        {"go_to_step",
         [] {
             auto d = std::make_unique<CGoToStepDlg>();
             d->m_nStep = 13;
             return d;
         }},
        {"paste_show", [] { return std::make_unique<CPasteShowDlg>(); }},
        {"step_size_check",
         [] {
             auto d = std::make_unique<CStepSizeCheckDlg>();
             d->m_strMaxLength = "30";
             return d;
         }},
        {"people_props",
         [] {
             auto d = std::make_unique<CPeoplePropsDlg>();
             d->m_strName = "Alex Smith";
             d->m_strLetter = "T";
             d->m_strHeight = "65.5";
             d->m_nShape = 1;
             d->m_nGroup = 2;
             d->m_strCaption = "People Properties (12)";
             return d;
         }},
        {"marching_mode",
         [] {
             auto d = std::make_unique<CMarchingModeDlg>();
             d->m_nMode = 1;
             d->m_nPersonId = 14;
             return d;
         }},
        {"add_people",
         [] {
             auto d = std::make_unique<CAddPeopleDlg>();
             d->m_strInterval = "22.50";
             d->m_nPeople = 24;
             return d;
         }},
        {"step_instruction",
         [] {
             auto d = std::make_unique<CStepInstructionDlg>();
             d->m_nSteps = 8;
             d->m_strStepSize = "22.50";
             return d;
         }},
        {"select_by_march_mode", [] { return std::make_unique<CSelectByMarchModeDlg>(); }},
        {"select_people", [] { return std::make_unique<CSelectPeopleDlg>(); }},
        {"set_bitmaps",
         [] {
             auto d = std::make_unique<CSetBitmapsDlg>();
             // Only the third path is set, which gives that row's edit a long text to fit.
             d->m_strPath[2] = "/home/band/pictures/drums.bmp";
             return d;
         }},
        {"view_options",
         [] {
             auto d = std::make_unique<CViewOptionsDlg>();
             d->m_nShapeSize = 30;
             d->m_strSnapInches = "22.50";
             d->m_nPrintMode = 0;
             d->m_nLabelSide = 0;
             d->m_nIdSize = 10;
             d->m_nLetterSize = 12;
             d->m_nShapeHandleSize = 40;
             d->m_nControlHandleSize = 40;
             d->m_strDefaultInterval = "22.50";
             return d;
         }},
        {"grid_props",
         [] {
             auto d = std::make_unique<CGridPropsDlg>();
             d->m_nFieldPreset = 0;
             d->m_strFieldWidth = "3600.00";
             d->m_strFieldHeight = "1890.00";
             d->m_strHash1 = "1680.00";
             d->m_strHash2 = "2160.00";
             return d;
         }},
        {"formation_view_options", [] { return std::make_unique<CFormationViewOptionsDlg>(); }},
        {"people_view_options", [] { return std::make_unique<CPeopleViewOptionsDlg>(); }},
        {"step_view_options", [] { return std::make_unique<CStepViewOptionsDlg>(); }},
        {"master_list", [] { return std::make_unique<CMasterListDlg>(); }},
        {"insert_delete_steps",
         [] {
             auto d = std::make_unique<CInsertDeleteStepsDlg>();
             d->m_nAtStep = 10;
             d->m_nLimitStep = 120;
             return d;
         }},
        {"maneuver_quick",
         [] {
             auto d = std::make_unique<CManeuverQuickDlg>();
             d->m_nSteps = 8;
             d->m_nStepOfShow = 24;
             d->m_nMode = quickFloat;
             return d;
         }},
        {"maneuver",
         [] {
             auto d = std::make_unique<CManeuverDlg>();
             d->m_nSteps = 8;
             d->m_nStepOfShow = 24;
             d->m_nCurrentStep = 16;
             d->m_bFloat = 1;
             d->m_nCopyEvery = 1;
             d->m_nFormations = 1;
             d->m_nPeoplePerFormation = 12;
             d->m_strFactors = "Leaves: 2    Factors: 2 3 4 6 ";
             d->m_nChoosePeople = chooseAll;
             d->m_strMoveInches = "0.0";
             return d;
         }},
        {"maneuver_people",
         [] {
             auto d = std::make_unique<CManeuverPeopleDlg>();
             d->m_nSteps = 8;
             d->m_nStepOfShow = 24;
             d->m_nShape = 0;
             d->m_nFormations = 1;
             d->m_nPeoplePerFormation = 12;
             d->m_nDivide = divideByX;
             d->m_strFactors = "Leaves: 0    Factors: 2 3 4 6 ";
            return d;
        }},
        {"animation_options",
         [] {
             auto d = std::make_unique<CAnimationOptionsDlg>();
             d->m_strStepSize = "22.50";
             d->m_nTempo = 120;
             d->m_bStopAtEnd = 1;
             d->m_bPlaySongs = 1;
             return d;
         }},
        {"song",
         [] {
             auto d = std::make_unique<CSongDlg>(nullptr);
             d->m_strFile = "/home/band/music/fight song.mid";
             d->m_nBeginStep = 16;
             d->m_nSteps = 64;
             return d;
         }},
        {"song_list",
         [] {
             auto d = std::make_unique<CSongListDlg>(nullptr);
             d->m_songs = {"0000    0064    /home/band/music/fight song.mid",
                           "0064    0128    /home/band/music/ballad.mid"};
             return d;
         }},
        {"midi_out_device",
         [] {
             // A fixed device list. Count gives 2, and Describe names the mapper id, device 0 and
             // device 1, returning false for any other id.
             struct Names : IMidiDeviceNames {
                 int Count() override { return 2; }
                 bool Describe(int device, std::string& name) override {
                     name = device == kMidiMapperId ? "MIDI Mapper"
                            : device == 0           ? "Built-in Synthesizer"
                                                    : "Midi Through: Midi Through Port-0";
                     return device == kMidiMapperId || device == 0 || device == 1;
                 }
             };
             // Being static, the names object stays alive after the lambda returns, for as long as
             // the dialog it was given to.
             static Names names;
             auto d = std::make_unique<CMidiOutDeviceDlg>(names);
             d->m_nDevice = 0;
             return d;
         }},
    };
    // getenv gives null when the variable is unset, and then no pictures are saved.
    const char* folder = std::getenv("KO_DIALOG_PICTURES");
    for (const Entry& e : dialogs) {
        // Each dialog and its window last for one round. w is declared after the dialog it refers
        // to, so w is destroyed first.
        std::unique_ptr<DialogBase> dlg = e.make();
        QtDialogWindow w(*dlg, nullptr);
        w.Prepare();
        w.show();
        // Pending events are processed so that the layout has been applied before any size is
        // read.
        QApplication::processEvents();
        // Hidden labels are skipped. A visible label must be at least as wide as its size hint.
        for (QLabel* label : w.findChildren<QLabel*>())
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << e.name << ": " << label->text().toStdString();
            }
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            // A push button is as wide as its text; check boxes and radios as they ask.
            const QString text = QString(b->text()).remove('&');
            // Example: a push-button text 40 pixels wide needs a button at least 48 pixels wide.
            const int needed = qobject_cast<QPushButton*>(b)
                                   ? b->fontMetrics().horizontalAdvance(text) + 8
                                   : b->sizeHint().width();
            if (b->isVisible()) {
                EXPECT_GE(b->width(), needed) << e.name << ": " << text.toStdString();
            }
        }
        // Only visible edits that hold text are measured. The edit must be at least 6 pixels wider
        // than its text; for example, a 100-pixel path needs 106.
        for (QLineEdit* edit : w.findChildren<QLineEdit*>())
            if (edit->isVisible() && !edit->text().isEmpty()) {
                EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 6)
                    << e.name << ": " << edit->text().toStdString();
            }
        // grab renders the window as it is shown, and the picture is saved as <name>.png in the
        // folder.
        if (folder) w.grab().save(QDir(folder).filePath(QString(e.name) + ".png"));
    }
}

}  // namespace
}  // namespace ko::dlg
