// A drill made from start to end in the program's own main window, as a user makes it: menus
// opened and their items chosen, keys typed into the field view, formations drawn with the
// mouse, dialogs answered. The show is played with its song on a recording MIDI device, checked
// for collisions, its drill sheets printed to a PDF, saved, closed and opened again; the
// positions showdump lists for the saved file are the ones the view showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include "app/field_view_host.h"
#include "app/ko_app.h"
#include "app/main_frame.h"
#include "dialogs/add_people_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/go_to_step_dlg.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/midi_out_device_dlg.h"
#include "dialogs/song_dlg.h"
#include "dialogs/song_list_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/qt/qt_field_view.h"
#include "midi/devices/recording_device.h"
#include "midi/output/sync_timer.h"
#include "midi/testing/smf_bytes.h"
#include "model/document.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

namespace fs = std::filesystem;
using Positions = std::map<std::pair<int, int>, CPoint>;  // (id, step) -> position

// A song of `beats` quarter notes at 120 beats a minute, one note a beat.
test::ByteVec MarchSong(int beats) {
    test::TrackBytes track;
    track.tempo(0, 500000);
    for (int b = 0; b < beats; ++b) {
        track.on(b == 0 ? 0 : 240, 67, 96);
        track.off(240, 67);
    }
    track.end();
    return test::Smf(0, 480, {track});
}

// The menu text as the user reads it: no mnemonic marks, no key after the tab.
QString Plain(QString text) {
    text = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t'));
    return text.remove('&');
}

struct EndToEnd : testing::QtTest {
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ko-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings.profilePath = (dir / "Ko.ini").string();
        settings.helpRoot = KO_HELP_SOURCE_DIR;
        settings.programPath = "/usr/bin/Ko";
        settings.registerShell = false;
        settings.installPorts = false;  // the test's boxes, dialogs, files and devices
    }
    void TearDown() override {
        app.reset();
        fs::remove_all(dir);
    }

    CMainFrame& Frame() { return *app->m_pMainFrame; }
    CFieldViewHost* FieldView() { return dynamic_cast<CFieldViewHost*>(Frame().GetActiveView()); }
    CKoDoc& Doc() { return FieldView()->GetDocument(); }

    // Opens the menus along `path` as the mouse does and returns the item at its end; null (and
    // a failure) when a menu or item of that text is missing.
    QAction* MenuItem(const std::vector<QString>& path) {
        QList<QAction*> actions = Frame().menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (!a->isSeparator() && Plain(a->text()) == text) found = a;
            if (!found) {
                ADD_FAILURE() << "no menu item \"" << text.toStdString() << "\"";
                return nullptr;
            }
            if (QMenu* popup = found->menu()) {
                emit popup->aboutToShow();
                actions = popup->actions();
            }
        }
        return found;
    }
    // Chooses the item: it must be enabled, as a user can only choose an enabled item.
    void Choose(const std::vector<QString>& path) {
        QAction* item = MenuItem(path);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled()) << path.back().toStdString() << " is disabled";
        item->trigger();
        QApplication::processEvents();
    }
    // A key typed into the field view.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* view = FieldView()->Widget();
        view->setFocus();
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    // A drag with the left button from one field point to another (in half-inches).
    void Drag(CPoint from, CPoint to) {
        QtFieldView* widget = FieldView()->Widget();
        QWidget* viewport = widget->viewport();
        QWindow* window = Frame().windowHandle();
        ASSERT_NE(window, nullptr);
        auto at = [&](CPoint p) {
            const CPoint c = widget->Core().DocToClient(p);
            return viewport->mapTo(&Frame(), QPoint(c.x, c.y));
        };
        QTest::mousePress(window, Qt::LeftButton, {}, at(from));
        const CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
        QTest::mouseMove(window, at(mid));
        QTest::mouseMove(window, at(to));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(to));
        QApplication::processEvents();
    }
    void Click(CPoint at) {
        QtFieldView* widget = FieldView()->Widget();
        const CPoint c = widget->Core().DocToClient(at);
        QTest::mouseClick(Frame().windowHandle(), Qt::LeftButton, {},
                          widget->viewport()->mapTo(&Frame(), QPoint(c.x, c.y)));
        QApplication::processEvents();
    }
    void GoToStep(int step) {
        dialogs.PresetAs<dlg::CGoToStepDlg>([step](dlg::CGoToStepDlg& d) { d.m_nStep = step; },
                                            IDOK);
        Choose({"Animate", "Go To Step..."});
        ASSERT_EQ(Doc().m_nCurrentStep, step);
    }
    // Where the field view shows every member at each of the steps, reached by Go To Step.
    Positions Shown(const std::vector<int>& steps) {
        Positions out;
        for (int step : steps) {
            GoToStep(step);
            FieldView()->Widget()->viewport()->repaint();
            for (const auto& p : Doc().m_people) out[{p->m_nIdNumber, step}] = p->m_ptPos;
        }
        return out;
    }

    fs::path dir;
    CKoApp::Settings settings;
    testing::ScriptedMessages messages;
    testing::ScriptedFileChooser files;
    testing::RecordingHelp help;
    dlg::testing::FakeDialogHost dialogs;
    testing::RecordingCatalog devices{1};
    CManualTimerService syncTimers;
    std::unique_ptr<CKoApp> app;
};

TEST_F(EndToEnd, ADrillMadeInTheMainWindowIsSavedAsTheViewShowedIt) {
    app = std::make_unique<CKoApp>(settings);
    ASSERT_TRUE(app->InitInstance("new"));
    Frame().showNormal();
    Frame().resize(1200, 900);
    QApplication::processEvents();

    // A new show: the one of the command line closed, File > New from the program's menu.
    Choose({"File", "Close"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(app->GetDocManager()->Documents().empty());
    Choose({"File", "New"});
    QApplication::processEvents();
    ASSERT_NE(FieldView(), nullptr);
    FieldView()->parentWidget()->showMaximized();
    QApplication::processEvents();
    CKoDoc* doc = &Doc();
    EXPECT_EQ(doc->m_nCurrentStep, 0);

    // Step 0: a Line drawn with the mouse, 16 people added onto it, spread along it.
    Choose({"Formation", "Draw", "Line"});
    Drag(CPoint(1800, 1800), CPoint(5400, 1800));
    ASSERT_EQ(doc->m_formations.size(), 1u);
    EXPECT_EQ(doc->m_formations.front()->m_nKind, kindLine);
    dialogs.PresetAs<dlg::CAddPeopleDlg>(
        [](dlg::CAddPeopleDlg& d) {
            d.m_nPeople = 16;
            d.m_bSpacePeopleToFit = 1;
        },
        IDOK);
    Choose({"People", "Add People..."});
    ASSERT_EQ(doc->m_people.size(), 16u);
    for (const auto& p : doc->m_people) {
        ASSERT_EQ(p->m_places.size(), 1u) << p->m_nIdNumber;
        EXPECT_EQ(p->m_places.front()->m_nStep, 0);
    }

    // Step 16: an Ellipse drawn there; every member assigned to it, marching in by a pivot.
    GoToStep(16);
    Choose({"Formation", "Draw", "Ellipse"});
    Drag(CPoint(2880, 1440), CPoint(5760, 3240));
    ASSERT_EQ(doc->m_formations.size(), 2u);
    CFormation* ellipse = doc->m_formations.back().get();
    EXPECT_EQ(ellipse->m_nKind, kindEllipse);
    EXPECT_EQ(ellipse->m_nStep, 16);
    Choose({"People", "Select Commands", "Select All"});
    EXPECT_EQ(FieldView()->Core().m_peopleSelection.size(), 16u);
    Choose({"People", "Assign"});
    EXPECT_EQ(ellipse->m_nPeople, 16);
    dialogs.PresetAs<dlg::CMarchingModeDlg>(
        [](dlg::CMarchingModeDlg& d) {
            d.m_nMode = modePivot;
            d.m_bClockwise = 1;
        },
        IDOK);
    Choose({"People", "March Mode..."});
    for (const auto& p : doc->m_people) {
        const CPlace* at16 = p->m_places.back().get();
        ASSERT_EQ(at16->m_nStep, 16);
        EXPECT_EQ(at16->m_pFormation, ellipse);
        EXPECT_EQ(at16->m_nMode, modePivot) << p->m_nIdNumber;
    }

    // Step 32: the ellipse selected (Ctrl+A) and maneuvered (M, More Options) 16 steps on,
    // changing its shape into a block.
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(doc->m_selection.size(), 1u);
    EXPECT_EQ(doc->m_selection.front(), ellipse);
    dialogs.PresetAs<dlg::CManeuverQuickDlg>(
        [](dlg::CManeuverQuickDlg& d) {
            d.m_nSteps = 16;
            d.m_nStepOfShow = 32;
            d.m_nMode = quickFloat;
        },
        kManeuverMoreOptions);
    dialogs.PresetAs<dlg::CManeuverDlg>(
        [](dlg::CManeuverDlg& d) {
            EXPECT_EQ(d.m_nStepOfShow, 32);
            d.m_bChangeShape = 1;
            d.m_nShape = kindRectangle;
        },
        IDOK);
    Key(Qt::Key_M);
    EXPECT_EQ(doc->m_nCurrentStep, 32);
    ASSERT_EQ(doc->m_formations.size(), 3u);
    const CFormation* block = nullptr;
    for (const auto& f : doc->m_formations)
        if (f->m_nStep == 32) block = f.get();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_nKind, kindRectangle);
    EXPECT_EQ(block->m_nPeople, 16);
    EXPECT_EQ(doc->m_nLastStep, 32);

    // A song for the whole show, from step 0, played on the first device.
    const std::string song = (dir / "march.mid").string();
    {
        const test::ByteVec bytes = MarchSong(32);
        std::ofstream(song, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Key(Qt::Key_W);  // Rewind
    ASSERT_EQ(doc->m_nCurrentStep, 0);
    dialogs.Script([](dlg::testing::DialogDriver& d) {
        d.Click(dlg::CSongListDlg::kIdAdd);
        d.ClickOk();
    });
    dialogs.Script([&song](dlg::testing::DialogDriver& d) {
        d.Type(dlg::CSongDlg::kIdFile, song);
        d.Leave(dlg::CSongDlg::kIdFile);
        d.ClickOk();
    });
    Choose({"Animate", "Song List..."});
    ASSERT_EQ(doc->m_songs.size(), 1u);
    EXPECT_NE(doc->m_songs.front().find("march.mid"), std::string::npos);
    // A show that does not play songs asks whether it should; the answer is Yes.
    if (!messages.shown.empty()) {
        EXPECT_EQ(messages.shown.back().caption, "MIDI Song List");
        messages.shown.clear();
    }
    EXPECT_EQ(doc->m_bPlaySongs, 1);
    dialogs.PresetAs<dlg::CMidiOutDeviceDlg>([](dlg::CMidiOutDeviceDlg& d) { d.m_nDevice = 0; },
                                             IDOK);
    Choose({"Animate", "MIDI Output Device..."});
    EXPECT_EQ(doc->m_nMidiDevice, 0);

    // Play (U): the sync clock's periods send the song to the device, its beats move the show.
    Key(Qt::Key_U);
    EXPECT_TRUE(doc->m_bAnimating);
    EXPECT_TRUE(doc->m_bSongPlaying);
    for (int i = 0; i < 120; ++i) {
        syncTimers.Fire();
        QApplication::processEvents();
    }
    Key(Qt::Key_S);  // Stop
    EXPECT_FALSE(doc->m_bAnimating);
    EXPECT_GE(doc->m_nCurrentStep, 2);
    const std::vector<std::string> sent = devices.log->WithoutClocks();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "90 43 60"), sent.end());
    EXPECT_EQ(devices.opened.at(0), 0);

    // Collision Detect from the start: it stops where two members meet, or at the last
    // picture.
    Key(Qt::Key_W);
    Choose({"Animate", "Collision Detect"});
    EXPECT_LE(doc->m_nCurrentStep, 32);
    EXPECT_LE(FieldView()->Core().m_peopleSelection.size(), 1u);

    // The drill sheets of every member, from a step view of member 1, to a PDF.
    GoToStep(0);
    Choose({"People", "People Select Pointer"});
    CPerson* first = doc->m_people.front().get();
    Click(first->m_ptPos);
    ASSERT_EQ(FieldView()->Core().m_peopleSelection, std::vector<CPerson*>{first});
    Choose({"Window", "New Step View"});
    ASSERT_EQ(FieldView(), nullptr);  // the step view is the active window
    CMDIChildWnd* stepFrame = Frame().MDIGetActive();
    dialogs.Script([](dlg::testing::DialogDriver& d) {
        d.Click(dlg::CStepViewOptionsDlg::kIdAllPeople);
        d.ClickOk();
    });
    Choose({"View", "View Options..."});
    const QString pdf = QString::fromStdString((dir / "drill.pdf").string());
    QtPrintPort port([this](PrintoutKind kind) -> QPrinter& { return app->Printer(kind); });
    int offered = 0;
    port.askPrinter = [&](QPrinter& printer, int pages) {
        offered = pages;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    SetPrintPort(&port);
    Choose({"File", "Print..."});
    SetPrintPort(nullptr);
    ASSERT_TRUE(fs::exists(pdf.toStdString()));
    EXPECT_GT(testing::PdfPageCount(pdf), 0);
    EXPECT_EQ(testing::PdfPageCount(pdf), offered);
    stepFrame->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_NE(FieldView(), nullptr);

    // What the view shows at the steps of the drill.
    const std::vector<int> steps{0, 8, 16, 24, 32};
    const Positions shown = Shown(steps);
    ASSERT_EQ(shown.size(), 16u * steps.size());
    // The members do march: step 8 is neither where they stood nor where they go.
    EXPECT_NE(shown.at({1, 8}), shown.at({1, 0}));
    EXPECT_NE(shown.at({1, 8}), shown.at({1, 16}));

    // Save As, Close, Open.
    const std::string path = (dir / "drill.sho").string();
    files.Answer(path);
    Choose({"File", "Save As..."});
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(doc->IsModified());
    Choose({"File", "Close"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(app->GetDocManager()->Documents().empty());
    files.Answer(path);
    Choose({"File", "Open..."});
    ASSERT_NE(FieldView(), nullptr);
    EXPECT_EQ(Doc().GetTitle(), "drill.sho");
    EXPECT_EQ(Shown(steps), shown);

    // showdump lists the saved file's positions: the same at every one of those steps.
    QProcess dump;
    dump.start(KO_SHOWDUMP_PROGRAM,
               {QString::fromStdString(path), "--positions", "--steps", "0..32"});
    ASSERT_TRUE(dump.waitForFinished(60000));
    ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    Positions listed;
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 4) continue;
        const int step = f[1].toInt();
        if (std::find(steps.begin(), steps.end(), step) != steps.end())
            listed[{f[0].toInt(), step}] = CPoint(f[2].toInt(), f[3].toInt());
    }
    EXPECT_EQ(listed, shown);
    EXPECT_TRUE(help.requests.empty());
    for (const auto& box : messages.shown) ADD_FAILURE() << "box: " << box.text;
}

}  // namespace
}  // namespace ko
