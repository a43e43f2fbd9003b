// File > Print Preview of every kind of printout, through the program's own preview dialog on
// the offscreen platform: the field's pages with ID numbers and letters, the formation and people
// listings, a member's drill sheet from the step view and every member's. Each preview page is
// looked at as the user sees it; the pages are written as PNG files when KO_SCREENSHOT_DIR names
// a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QPrinter>

#include "app/ids.h"
#include "app/ko_app.h"
#include "app/list_view_host.h"
#include "app/main_frame.h"
#include "listviews/step_view.h"
#include "model/document.h"
#include "model/tests/docops_fixtures.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/child_frame.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

namespace fs = std::filesystem;

// Pixels of a colour family: red (the ID numbers), blue (a member's letter) or dark (black text).
enum class Ink { kRed, kBlue, kDark };

int InkOf(const QImage& image, Ink ink) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            switch (ink) {
                case Ink::kRed: n += r > 150 && g < 110 && b < 110; break;
                case Ink::kBlue: n += b > 150 && r < 110 && g < 110; break;
                case Ink::kDark: n += r < 90 && g < 90 && b < 90; break;
            }
        }
    return n;
}

struct PrintPreviewFixture : testing::QtTest {
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ko-preview-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* old = std::getenv("XDG_DATA_HOME");
        savedData = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        settings.profilePath = (dir / "Ko.ini").string();
        settings.programPath = "/usr/bin/Ko";
        settings.installPorts = false;
        app = std::make_unique<CKoApp>(settings);
        ASSERT_TRUE(app->InitInstance("new"));
        doc = app->GetDocManager()->Documents().at(0);
        // A line of six members at step 0 and a block at step 16, ID numbers shown in red and
        // member 1 drawn as the letter "A" in blue, printed in colour.
        auto* line = new CDrawRect(CRect(1440, 1800, 5040, 1800));
        line->m_nKind = kindLine;
        doc->AddFormationAtStep(line, 0);
        line->m_strName = "Opening line";
        line->RecalcOutline();
        test::AddRect(*doc, 16, CRect(2880, 1440, 4320, 2520))->m_strName = "Block";
        for (int n = 1; n <= 6; ++n) test::AddMember(*doc, n, {line});
        doc->m_people.front()->m_strLabel = "A";
        doc->m_people.front()->m_logpen.lopnColor = RGB(0, 0, 230);
        doc->m_bShowIds = 1;
        doc->m_bPrintColor = 1;
        doc->m_crIdNumbers = RGB(230, 0, 0);
        doc->RecalcLastStep();
        doc->InvalidateAllPositions();
        doc->UpdateAllViews(nullptr, hintAll, nullptr);
        SetPrintPort(&port);
    }
    void TearDown() override {
        SetPrintPort(nullptr);
        app.reset();
        if (savedData)
            setenv("XDG_DATA_HOME", savedData->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }

    // The preview of the active window's printout, page by page.
    std::vector<QImage> Preview(QSize window = {850, 1100}) {
        return testing::PreviewPages([this] { Frame().SendCommand(ID_FILE_PRINT_PREVIEW); },
                                     window);
    }
    CMainFrame& Frame() { return *app->m_pMainFrame; }

    fs::path dir;
    std::optional<std::string> savedData;
    CKoApp::Settings settings;
    testing::ScriptedMessages messages;
    std::unique_ptr<CKoApp> app;
    CKoDoc* doc = nullptr;
    QtPrintPort port{[this](PrintoutKind kind) -> QPrinter& { return app->Printer(kind); }};
};

TEST_F(PrintPreviewFixture, EveryPrintoutShowsItsTextInThePreview) {
    const char* out = std::getenv("KO_SCREENSHOT_DIR");
    auto save = [out](const std::vector<QImage>& pages, const char* name) {
        if (!out) return;
        for (size_t i = 0; i < pages.size(); ++i)
            pages[i].save(QString("%1/preview-%2-%3.png").arg(out).arg(name).arg(i + 1));
    };
    // The field's pages, one for each step with a formation: the ID numbers are red (as the yard
    // numbers and the title block are), member 1's letter blue.
    doc->m_bShowIds = 0;
    const std::vector<QImage> without = Preview({1100, 850});
    doc->m_bShowIds = 1;
    for (int round = 0; round < 2; ++round) {  // the second preview paints what the first kept
        const std::vector<QImage> pages = Preview({1100, 850});
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(without.size(), 2u);
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_GE(InkOf(pages[i], Ink::kRed), InkOf(without[i], Ink::kRed) + 12) << i;
            EXPECT_GE(InkOf(pages[i], Ink::kBlue), 3) << i;
            EXPECT_GE(InkOf(without[i], Ink::kBlue), 3) << i;
        }
        save(pages, "field");
    }

    struct Case {
        const char* name;
        std::function<void()> open;  // makes the window whose printout is previewed active
        int pages;
    } cases[] = {
        {"formation-list",
         [this] { ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_FORMATION_VIEW)); }, 1},
        {"people-list", [this] { ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_PEOPLE_VIEW)); },
         1},
        {"step-view", [this] { app->OpenStepView(*doc, doc->m_people.front().get()); }, 1},
        {"drill-sheets",
         [this] {
             CMDIChildWnd* frame = app->OpenStepView(*doc, doc->m_people.front().get());
             ASSERT_NE(frame, nullptr);
             auto* host = dynamic_cast<CListViewHost*>(frame->GetActiveView());
             ASSERT_NE(host, nullptr);
             dynamic_cast<CStepView&>(host->Core()).m_bThisPerson = 0;
         },
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        for (int round = 0; round < 2; ++round) {
            const std::vector<QImage> pages = Preview();
            ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
            for (size_t i = 0; i < pages.size(); ++i)
                EXPECT_GE(InkOf(pages[i], Ink::kDark), 200) << "page " << i + 1;
            save(pages, c.name);
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Each kind of printout prints in its own orientation: the field landscape, the listings and
// drill sheets portrait. Print Setup changes the orientation of the active window's kind of
// printout only, for as long as the program runs; a cancelled Print Setup changes nothing.
TEST_F(PrintPreviewFixture, EachKindOfPrintoutKeepsItsOwnOrientation) {
    CMDIChildWnd* field = app->GetDocManager()->FramesOf(*doc).at(0);
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_FORMATION_VIEW));
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_PEOPLE_VIEW));
    app->OpenStepView(*doc, doc->m_people.front().get());
    const std::vector<CMDIChildWnd*> frames = app->GetDocManager()->FramesOf(*doc);
    ASSERT_EQ(frames.size(), 4u);  // field, formations, people, steps
    std::vector<QPageLayout::Orientation> printed;
    port.askPrinter = [&printed](QPrinter& printer, int) {
        printed.push_back(printer.pageLayout().orientation());
        return false;  // the print dialog's Cancel
    };
    auto printEach = [&] {
        printed.clear();
        for (CMDIChildWnd* frame : frames) {
            Frame().MDIActivate(frame);
            EXPECT_TRUE(Frame().SendCommand(ID_FILE_PRINT));
        }
        return printed;
    };
    using O = QPageLayout::Orientation;
    const O land = QPageLayout::Landscape, tall = QPageLayout::Portrait;
    EXPECT_EQ(printEach(), (std::vector<O>{land, tall, tall, tall}));

    auto setUp = [this](CMDIChildWnd* frame, O orientation, bool ok) {
        Frame().MDIActivate(frame);
        app->askPrintSetup = [orientation, ok](QPrinter& printer) {
            if (ok) printer.setPageOrientation(orientation);
            return ok;
        };
        EXPECT_TRUE(Frame().SendCommand(ID_FILE_PRINT_SETUP));
        app->askPrintSetup = nullptr;
    };
    setUp(frames[1], land, true);  // the formation list, landscape
    setUp(frames[0], tall, false);  // a cancelled Print Setup on the field
    EXPECT_EQ(printEach(), (std::vector<O>{land, land, tall, tall}));
    setUp(frames[3], land, true);  // the drill sheets, landscape
    setUp(field, tall, true);     // the field, portrait
    EXPECT_EQ(printEach(), (std::vector<O>{tall, land, tall, land}));
    // The preview shows the pages as they print.
    Frame().MDIActivate(frames[2]);
    printed.clear();
    ASSERT_EQ(Preview().size(), 1u);
    EXPECT_EQ(app->Printer().pageLayout().orientation(), tall);
}

}  // namespace
}  // namespace ko
