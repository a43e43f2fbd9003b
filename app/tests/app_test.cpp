/*
 * Tests the application as a whole: command-line parsing, the command tables and their
 * accelerators, and then, through AppFixture, a real application started with its own profile,
 * data folder and scripted message boxes, file chooser and help. The fixture tests drive it as a
 * user would, through SendCommand, keys and the mouse, and check menus, routing, captions, the
 * status pane, toolbars, the Time Line bar, the lists and step views, saving prompts, teardown
 * order and desktop registration. PrintFixture builds a small coloured show and checks previews by
 * counting pixels of each ink, and each kind of printout's orientation through a scripted print
 * port.
 */
#include "app/ko_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/command_tables.h"
#include "app/field_view_host.h"
#include "app/icons.h"
#include "app/ids.h"
#include "app/list_view_host.h"
#include "app/main_frame.h"
#include "fieldview/koview.h"
#include "fieldview/qt/qt_field_view.h"
#include "fieldview/testing/view_probe.h"
#include "fieldview/tools/edit_tool.h"
#include "fieldview/tools/popup_menus.h"
#include "fieldview/timeline.h"
#include "listviews/format_view.h"
#include "listviews/person_view.h"
#include "listviews/step_view.h"
#include "model/demo_show.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/child_frame.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/view.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

namespace fs = std::filesystem;

// Each case feeds one text to ParseCommandLine. Empty reopens the most recent show; text starting
// with lowercase "new" starts a new show whatever follows it; anything else is a path taken as it
// stands. Case matters, so "New" is a path, and "ne" is too short to count as "new".
TEST(CommandLine, Rules) {
    struct Case {
        const char* text;
        StartupRequest::Kind kind;
        const char* path;
    } cases[] = {
        {"", StartupRequest::kReopenRecent, ""},
        {"new", StartupRequest::kNewShow, ""},
        {"newer.sho", StartupRequest::kNewShow, ""},  // three letters decide
        {"new show.sho", StartupRequest::kNewShow, ""},
        {"New", StartupRequest::kOpenPath, "New"},
        {"ne", StartupRequest::kOpenPath, "ne"},
        {"/shows/my show.sho", StartupRequest::kOpenPath, "/shows/my show.sho"},
        {"/dde", StartupRequest::kOpenPath, "/dde"},
    };
    for (const Case& c : cases) {
        const StartupRequest r = ParseCommandLine(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        EXPECT_EQ(r.path, c.path) << c.text;
    }
    // JoinArguments puts the argv pieces back together with one blank between them, so a path the
    // shell split at its blank comes back whole; no pieces give the empty line.
    EXPECT_EQ(JoinArguments({"/shows/my", "show.sho"}), "/shows/my show.sho");
    EXPECT_EQ(JoinArguments({}), "");
}

// Counts the entries of a layout that are separators, or those that are not. The full main bar has
// 34 entries and 28 buttons, so 6 separators; the short one has 22 buttons and 3 separators.
TEST(CommandTables, LayoutsHaveTheirEntries) {
    auto count = [](const ToolbarSpec& s, bool separators) {
        int n = 0;
        // Comparing the two booleans adds one exactly when the entry is of the kind asked for.
        for (int id : s.layout) n += (id == kToolbarSeparator) == separators;
        return n;
    };
    EXPECT_EQ(MainToolbarFull().layout.size(), 34u);
    EXPECT_EQ(count(MainToolbarFull(), false), 28);
    EXPECT_EQ(count(MainToolbarShort(), false), 22);
    EXPECT_EQ(count(MainToolbarShort(), true), 3);
    EXPECT_EQ(DrawingToolbar().layout.size(), 8u);
    EXPECT_EQ(PointerToolbar().layout.size(), 4u);
    EXPECT_EQ(AnimationToolbar().layout.size(), 7u);
    EXPECT_EQ(ZoomToolbar().layout.size(), 3u);
}

// Each command id may appear only once in CommandTexts. Every button of both main layouts needs an
// icon and a text containing a newline, and the part after that newline is the tooltip checked
// below.
TEST(CommandTables, EveryButtonHasAnIconATooltipAndAPrompt) {
    testing::TestApp();
    std::map<int, std::string> texts;
    for (const CommandText& t : CommandTexts()) {
        EXPECT_TRUE(texts.emplace(t.id, t.text).second) << "twice: " << t.id;
    }
    for (const ToolbarSpec* bar : {&MainToolbarFull(), &MainToolbarShort()})
        for (int id : bar->layout) {
            if (id == kToolbarSeparator) continue;
            EXPECT_FALSE(CommandIcon(id).isNull()) << id;
            ASSERT_TRUE(texts.count(id)) << id;
            EXPECT_NE(texts[id].find('\n'), std::string::npos) << id;
        }
    // Tooltips the toolbars show.
    EXPECT_EQ(texts[ID_FORMATION_SELECT].substr(texts[ID_FORMATION_SELECT].find('\n') + 1),
              "Select Formations");
    EXPECT_EQ(texts[ID_PEOPLE_SELECT].substr(texts[ID_PEOPLE_SELECT].find('\n') + 1),
              "People Select Tool");
    EXPECT_EQ(texts[ID_ANIMATE_PREVIOUS_STEP].substr(texts[ID_ANIMATE_PREVIOUS_STEP].find('\n') + 1),
              "Step Back");
    EXPECT_EQ(texts[ID_VIEW_3D].substr(texts[ID_VIEW_3D].find('\n') + 1), "3D View");
}

// Every key of the accelerator table must run a command that is also on the show menu, except
// Esc's cancel and the ID-number toggle, which exist as keys only.
TEST(CommandTables, EveryKeyedCommandIsOnTheMenuOrAKeyOfTheView) {
    std::set<int> menuIds;
    for (const MenuEntry& e : ShowMenu().entries) menuIds.insert(e.id);
    for (const AccelEntry& e : ShowAccelerators().Entries()) {
        if (e.id != ID_CANCEL_EDIT && e.id != ID_VIEW_SHOW_IDS) {
            EXPECT_TRUE(menuIds.count(e.id)) << e.id;
        }
    }
}

// Each case is one key press: key code, modifiers, the character it types, and the command it must
// reach, where 0 means none. A plain letter types its lowercase character, so both 'n' and Shift+N
// reach People Maneuver while Ctrl+N is File New. Ctrl+Shift+I, Shift+O and Alt+F match nothing.
TEST(CommandTables, AcceleratorsOfTheShowMenu) {
    const AcceleratorTable& t = ShowAccelerators();
    struct Case {
        int key;
        int mods;
        char32_t ch;
        int id;
    } cases[] = {
        {'N', kAccelCtrl, 0, ID_FILE_NEW},
        {'N', kAccelNone, 'n', ID_PEOPLE_MANEUVER},
        {'N', kAccelShift, 'N', ID_PEOPLE_MANEUVER},
        {'S', kAccelCtrl, 0, ID_FILE_SAVE},
        {'S', kAccelNone, 's', ID_ANIMATE_STOP},
        {'S', kAccelShift, 'S', ID_ANIMATE_STOP},
        {'I', kAccelShift, 'I', ID_EDIT_INSERT_STEPS},
        {'I', kAccelCtrl | kAccelShift, 0, 0},
        {kKeyDelete, kAccelNone, 0, ID_EDIT_CLEAR},
        {kKeyDelete, kAccelShift, 0, ID_EDIT_CUT},
        {kKeyInsert, kAccelCtrl, 0, ID_EDIT_COPY},
        {kKeyInsert, kAccelShift, 0, ID_EDIT_PASTE},
        {kKeyBackspace, kAccelAlt, 0, ID_EDIT_UNDO},
        {kKeyReturn, kAccelNone, 0, ID_FORMATION_PROPERTIES},
        {kKeyReturn, kAccelAlt, 0, ID_FORMATION_PROPERTIES},
        {kKeyReturn, kAccelShift, 0, ID_PEOPLE_PROPERTIES},
        {'A', kAccelCtrl, 0, ID_EDIT_SELECT_ALL},
        {'A', kAccelCtrl | kAccelShift, 0, ID_PEOPLE_SELECT_ALL},
        {'A', kAccelShift, 'A', ID_ANIMATE_OPTIONS},
        {'O', kAccelNone, 'o', ID_PEOPLE_MARCH_MODE},
        {'O', kAccelShift, 'O', 0},
        {'R', kAccelShift, 'R', ID_ANIMATE_PREVIOUS_STEP},
        {'R', kAccelNone, 'r', ID_ANIMATE_PREVIOUS_STEP},
        {'U', kAccelShift, 'U', ID_ANIMATE_START},
        {'8', kAccelShift, '*', ID_VIEW_TIME_LINE},
        {'3', kAccelNone, '3', ID_VIEW_3D},
        {'3', kAccelShift, '#', ID_VIEW_SHOW_IDS},
        {'4', kAccelNone, '4', ID_VIEW_3D_HEIGHT_UP},
        {'9', kAccelShift, '(', ID_ANIMATE_NEXT_SONG},
        {'.', kAccelShift, '>', ID_PEOPLE_SHIFT},
        {',', kAccelNone, ',', ID_ANIMATE_PREVIOUS_PICTURE},
        {'`', kAccelNone, '`', ID_ANIMATE_PREVIOUS_COMMENT},
        {kKeyEscape, kAccelNone, 0, ID_CANCEL_EDIT},
        {FunctionKey(1), kAccelNone, 0, ID_HELP_KORVELL},
        {FunctionKey(10), kAccelNone, 0, ID_PEOPLE_LASSO},
        {'F', kAccelCtrl, 0, ID_VIEW_FIELD_OPTIONS},
        {'F', kAccelAlt, 0, 0},
    };
    // Builds the press from the case's fields and expects MatchKeyPress to return the case's
    // command, or 0.
    for (const Case& c : cases) {
        AccelKeyPress press;
        press.key = c.key;
        press.modifiers = c.mods;
        press.ch = c.ch;
        EXPECT_EQ(MatchKeyPress(t, press), c.id) << "key " << c.key << " mods " << c.mods;
    }
}

// A running application with its own profile, data folder and scripted boxes and dialogs.
struct AppFixture : testing::QtTest {
    // A folder named after the process id and the test name keeps runs apart. XDG_DATA_HOME points
    // into it, so the start's desktop registration writes there, and the old value is kept so that
    // TearDown can restore or unset it.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ko-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "shows");
        const char* old = std::getenv("XDG_DATA_HOME");
        savedData = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        settings.profilePath = (dir / "Ko.ini").string();
        settings.helpRoot = KO_HELP_SOURCE_DIR;
        settings.programPath = "/usr/bin/Ko";
        settings.installPorts = false;
    }
    void TearDown() override {
        app.reset();  // lets the start's database compilers end in the data folder
        if (savedData)
            setenv("XDG_DATA_HOME", savedData->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
    // Saves an empty new show under shows/, so a test has a real file to open.
    std::string SaveShow(const std::string& name) {
        const std::string path = (dir / "shows" / name).string();
        CKoDoc doc;
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }
    // Adds the paths in reverse order, so the first path given is added last and ends up as File1,
    // the entry a start with no command line reopens.
    void WriteRecent(const std::vector<std::string>& files) {
        CIniFile ini(settings.profilePath);
        CRecentFileList list("Recent File List", "File%d", 4);
        for (auto it = files.rbegin(); it != files.rend(); ++it) list.Add(*it);
        list.WriteList(ini);
        ASSERT_TRUE(ini.Save());
    }
    // Each call makes a fresh application, replacing and so destroying any earlier one; returns
    // the result of InitInstance.
    bool Start(const std::string& commandLine) {
        app = std::make_unique<CKoApp>(settings);
        return app->InitInstance(commandLine);
    }
    CMainFrame& Frame() { return *app->m_pMainFrame; }
    // The titles of the open shows, in the document manager's order.
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (CKoDoc* d : app->GetDocManager()->Documents()) out.push_back(d->GetTitle());
        return out;
    }

    fs::path dir;
    std::optional<std::string> savedData;
    CKoApp::Settings settings;
    testing::ScriptedMessages messages;
    testing::ScriptedFileChooser files;
    testing::RecordingHelp help;
    std::unique_ptr<CKoApp> app;
};

// The labels the menus show, as the frame builds them: the item's text and, after a tab, the
// key text that text names, and no other (the accelerator table may give a command more keys).
// A label given here with its mnemonic ("N&ext Picture") is the label exactly; one given
// without is the label with the mnemonic the menu chose taken out. No two items of one menu
// share a mnemonic, unless both are given here (Go To End and Previous Song share their G).
// Each key a label names runs its command.
TEST_F(AppFixture, MenusShowTheirItemsLabels) {
    struct Item {
        const char* menu;  // the popups above the item, " > " between them
        const char* label;
    };
    // The show menu's items in the order of a depth-first walk: each popup's items appear at the
    // place where the popup sits.
    const std::vector<Item> showMenu = {
        {"File", "New\tCtrl+N"},
        {"File", "Open...\tCtrl+O"},
        {"File", "Close"},
        {"File", "Save\tCtrl+S"},
        {"File", "Save As..."},
        {"File", "Document Info..."},
        {"File", "&Print...\tCtrl+P"},
        {"File", "Print Pre&view"},
        {"File", "Print Setup..."},
        {"File", "Recent File"},
        {"File", "Exit"},
        {"Edit > Edit Show", "Copy Show..."},
        {"Edit > Edit Show", "Paste Show"},
        {"Edit > Edit Show > Mirror", "Mirror Show..."},
        {"Edit > Edit Show > Mirror", "Unmirror Show"},
        {"Edit > Edit Show > Mirror", "Clear Mirror Status"},
        {"Edit > Edit Show", "Insert or Delete Steps..."},
        {"Edit", "Cu&t\tCtrl+X"},
        {"Edit", "&Copy\tCtrl+C"},
        {"Edit", "&Paste\tCtrl+V"},
        {"Edit", "&Delete\tDel"},
        {"Edit", "Undo"},
        {"Edit > Undo Options", "Undo Enabled"},
        {"Edit > Undo Options", "Undo To Memory"},
        {"Edit", "Flip Vertical"},
        {"Edit", "Flip Horizontal"},
        {"Edit", "Mirror Formations..."},
        {"Edit", "Align Selected Formations..."},
        {"Formation > Draw", "Line\tF3"},
        {"Formation > Draw", "Rectangle"},
        {"Formation > Draw", "Ellipse"},
        {"Formation > Draw", "Polygon\tF4"},
        {"Formation > Draw", "Closed Polygon"},
        {"Formation > Draw", "Curve\tF5"},
        {"Formation > Draw", "Arc"},
        {"Formation > Draw", "Point\tF2"},
        {"Formation", "Formation Select Pointer\tF7"},
        {"Formation", "Select &All\tCtrl+A"},
        {"Formation", "Thin Points"},
        {"Formation", "Double Points"},
        {"Formation", "&Maneuver...\tM"},
        {"Formation", "Skew Pointer"},
        {"Formation", "Rotate Pointer\tF8"},
        {"Formation", "Flip To Minimum Path"},
        {"Formation", "Renumber"},
        {"Formation", "Formation &Properties..."},
        {"People", "Lasso Pointer\tF10"},
        {"People", "People Select Pointer\tF9"},
        {"People", "Order Pointer"},
        {"People > Select Commands", "Select All\tCtrl + Shift + A"},
        {"People > Select Commands", "Advanced Select..."},
        {"People > Select Commands", "Select By March Mode..."},
        {"People", "Maneuver...\tN"},
        {"People", "March Mode...\tO"},
        {"People", "Step Mode..."},
        {"People", "Show Steps..."},
        {"People", "Add People...\tP"},
        {"People", "Assign"},
        {"People", "Deassign"},
        {"People", "Shift People\t>"},
        {"People", "Unshift People\t<"},
        {"People", "Reassign On Selected Formations...\tz"},
        {"People", "Reset"},
        {"People", "Renumber"},
        {"People", "People Properties...\tShift + Enter"},
        {"View > Zoom", "Zoom In\t+"},
        {"View > Zoom", "Zoom Out\t-"},
        {"View > Zoom", "Zoom Normal\t="},
        {"View", "3D Mode\t3"},
        {"View > 3D Options", "Increase 3d Height"},
        {"View > 3D Options", "Decrease 3d Height"},
        {"View > 3D Options", "Increase 3d Depth"},
        {"View > 3D Options", "Decrease 3d Depth"},
        {"View", "&Comments..."},
        {"View", "Master List..."},
        {"View", "Tool Bar"},
        {"View > Toolbars", "Short Toolbar"},
        {"View > Toolbars", "Drawing Toolbar"},
        {"View > Toolbars", "Pointer Toolbar"},
        {"View > Toolbars", "Animation Toolbar"},
        {"View > Toolbars", "Zoom / 3D Toolbar"},
        {"View", "Time Line...\tShift+8"},
        {"View", "Status Bar"},
        {"View", "View Options...\tv"},
        {"View", "Field Options..."},
        {"Window", "Cascade"},
        {"Window", "Tile"},
        {"Window", "Arrange Icons"},
        {"Window", "New Field View"},
        {"Window", "New Formation View"},
        {"Window", "New People View"},
        {"Window", "New Step View"},
        {"Animate", "&Start"},
        {"Animate", "S&top\tS"},
        {"Animate", "&Rewind"},
        {"Animate", "&Next Step"},
        {"Animate", "&Previous Step"},
        {"Animate", "Go To Step..."},
        {"Animate", "N&ext Picture"},
        {"Animate", "Pre&vious Picture"},
        {"Animate", "&Go To End"},
        {"Animate", "Ne&xt Comment"},
        {"Animate", "Previo&us Comment"},
        {"Animate", "Next S&ong"},
        {"Animate", "Previous Son&g"},
        {"Animate", "Song List..."},
        {"Animate", "MIDI Output Device..."},
        {"Animate", "&Collision Detect"},
        {"Animate", "Step Si&ze Check..."},
        {"Animate", "Animation Options..."},
        {"Help", "About Korvell..."},
        {"Help", "Help For Korvell...\tF1"},
        {"Help", "Vendrix Web Site"},
    };
    // The frame's own, shorter menu, shown while no show is open.
    const std::vector<Item> frameMenu = {
        {"File", "New\tCtrl+N"},  {"File", "Open...\tCtrl+O"}, {"File", "Print Setup..."},
        {"File", "Recent File"},  {"File", "Exit"},            {"View", "Toolbar"},
        {"View", "Status Bar"},   {"Help", "About Korvell..."}, {"Help", "Help For Korvell..."},
    };
    // Removes every '&', leaving the text as the menu shows it.
    auto plain = [](std::string s) {
        std::erase(s, '&');
        return s;
    };
    // Gives the lowercased letter after the first '&', or '\0' when there is none or '&' ends the
    // text; for example "N&ext Picture" gives 'e'.
    auto mnemonic = [](const std::string& s) {
        const size_t amp = s.find('&');
        return amp != std::string::npos && amp + 1 < s.size()
                   ? static_cast<char>(std::tolower(static_cast<unsigned char>(s[amp + 1])))
                   : '\0';
    };
    // The keys of a command as labels write them: no blanks, any case ("ctrl+shift+a").
    auto keyWord = [](std::string s) {
        std::erase(s, ' ');
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Every key text the table gives each command, normalised by keyWord, so a label's text after
    // the tab can be looked up among that command's keys.
    std::map<int, std::set<std::string>> keysOf;
    for (const AccelEntry& e : ShowAccelerators().Entries())
        keysOf[e.id].insert(keyWord(AccelKeyText(e)));

    struct Shown {
        std::string path;
        std::string label;
        int id;
    };
    // Walks the menu bar depth first. A popup adds its plain title to the path, separators are
    // skipped, and each leaf keeps its raw text and the command id held in its data.
    auto shownItems = [&] {
        std::vector<Shown> out;
        std::function<void(const QList<QAction*>&, const std::string&)> walk =
            [&](const QList<QAction*>& actions, const std::string& path) {
                for (QAction* a : actions) {
                    if (a->isSeparator()) continue;
                    const std::string text = a->text().toStdString();
                    if (QMenu* popup = a->menu())
                        walk(popup->actions(), (path.empty() ? "" : path + " > ") + plain(text));
                    else
                        out.push_back({path, text, a->data().toInt()});
                }
            };
        walk(Frame().menuBar()->actions(), "");
        return out;
    };
    // Shown and expected items must match in number and order. A label given with '&' must match
    // exactly; one given without is compared with the shown label's '&' removed. Any key text
    // after a tab must be one of that command's keys.
    auto check = [&](const std::vector<Item>& expected) {
        const std::vector<Shown> shown = shownItems();
        ASSERT_EQ(shown.size(), expected.size());
        // Per popup: each mnemonic with the labels that carry it and whether it was given.
        std::map<std::string, std::multimap<char, std::pair<std::string, bool>>> mnemonics;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            const Item& want = expected[i];
            EXPECT_EQ(s.path, want.menu) << s.label;
            const bool given = std::string(want.label).find('&') != std::string::npos;
            EXPECT_EQ(given ? s.label : plain(s.label), want.label);
            if (const char m = mnemonic(s.label))
                mnemonics[s.path].emplace(m, std::pair{s.label, given});
            const size_t tab = s.label.find('\t');
            if (tab != std::string::npos) {
                EXPECT_TRUE(keysOf[s.id].count(keyWord(s.label.substr(tab + 1))))
                    << s.label << ": the key it names does not run its command";
            }
        }
        // Visits each distinct letter once by jumping to upper_bound. A letter carried by two or
        // more labels fails unless every one of those labels was given with its '&'.
        for (const auto& [path, byLetter] : mnemonics)
            for (auto it = byLetter.begin(); it != byLetter.end();
                 it = byLetter.upper_bound(it->first)) {
                const auto [first, last] = byLetter.equal_range(it->first);
                if (std::next(first) == last) continue;
                for (auto other = first; other != last; ++other)
                    EXPECT_TRUE(other->second.second)
                        << path << ": '" << it->first << "' of " << other->second.first
                        << " is shared";
            }
    };
    ASSERT_TRUE(Start("new"));
    {
        SCOPED_TRACE("a show open");
        check(showMenu);
    }
    // The field view's shortcut menus, as the frame builds them.
    auto popupLabels = [&](const std::vector<PopupItem>& items) {
        std::vector<MenuEntry> entries;
        for (const PopupItem& i : items) entries.push_back({0, i.text, i.id});
        std::unique_ptr<QMenu> menu(Frame().BuildPopupMenu(entries, nullptr));
        std::vector<std::string> out;
        for (QAction* a : menu->actions()) out.push_back(a->text().toStdString());
        return out;
    };
    using Labels = std::vector<std::string>;
    EXPECT_EQ(popupLabels(VertexPopupMenu()), (Labels{"Add", "Delete"}));
    EXPECT_EQ(popupLabels(FormationPopupMenu()),
              (Labels{"Properties...", "Delete", "Maneuver...", "Shift People",
                      "Reverse Assign Direction"}));
    EXPECT_EQ(popupLabels(ToolPopupMenu()),
              (Labels{"Formation Select Tool", "People Select Tool", "Lasso Select Tool", "Polygon",
                      "Curve", "Line", "Point", "Ellipse", "Rectangle", "View Options"}));
    EXPECT_EQ(popupLabels(PersonPopupMenu(true)),
              (Labels{"Properties...", "March Mode...", "Delete", "Step View...",
                      "Show Steps..."}));
    EXPECT_EQ(popupLabels(PersonPopupMenu(false)),
              (Labels{"Properties...", "Delete", "Step View...", "Show Steps..."}));

    // Closing the show schedules its frame for deletion; delivering deferred deletes completes the
    // close, so the frame is back on its own menu before the check.
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Frame().ShownMenu(), &MainFrameMenu());
    {
        SCOPED_TRACE("no show open");
        check(frameMenu);
    }
}

// An empty command line with no recent files starts the new show "Korvell 1" with the show menu
// and no message. Start-up also leaves the frame maximised with the full 34-entry main toolbar and
// a status bar of 4 panes.
TEST_F(AppFixture, EmptyCommandLineAndNoRecentFileStartsShowOne) {
    ASSERT_TRUE(Start(""));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Korvell 1"}));
    EXPECT_EQ(Frame().windowTitle(), "Korvell - Korvell 1");
    EXPECT_EQ(Frame().ShownMenu(), &ShowMenu());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(app->m_nMidiInit, 64);
    // Start-up makes the frame whole: the main toolbar, and a status bar of 4 panes.
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(Frame().MainToolBar()).size(), 34u);
    EXPECT_EQ(Frame().StatusPaneCount(), 4);
    EXPECT_TRUE(Frame().windowState() & Qt::WindowMaximized);
}

// Each case starts a fresh application, reset at the end of the loop. "new" and anything starting
// with it give a new show, a path with a blank opens that file, and "New" or a missing path open
// nothing and show one message.
TEST_F(AppFixture, CommandLineCases) {
    const std::string blanks = SaveShow("my show.sho");
    struct Case {
        std::string line;
        std::vector<std::string> titles;
        size_t messages;
    } cases[] = {
        {"new", {"Korvell 1"}, 0},
        {"newer.sho", {"Korvell 1"}, 0},
        {blanks, {"my show.sho"}, 0},
        {"New", {}, 1},
        {(dir / "missing.sho").string(), {}, 1},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        ASSERT_TRUE(Start(c.line)) << c.line;
        EXPECT_EQ(Titles(), c.titles) << c.line;
        EXPECT_EQ(messages.shown.size(), c.messages) << c.line;
        app.reset();
    }
}

// The first recent entry is missing. Start-up reports it once, opens nothing, and drops it from
// both the list in memory and the profile, which leaves the good file as File1 and no File2; the
// good file is not opened in its place.
TEST_F(AppFixture, OpeningAMissingFileReportsItAndKeepsItOffTheList) {
    const std::string good = SaveShow("good.sho");
    const std::string missing = (dir / "shows" / "gone.sho").string();
    WriteRecent({missing, good});
    ASSERT_TRUE(Start(""));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{missing + " was not found."}));
    EXPECT_TRUE(Titles().empty());  // the program goes on with no show open
    EXPECT_EQ(Frame().PaneText(0), "");
    EXPECT_EQ(app->RecentFiles().Files(), (std::vector<std::string>{good}));
    EXPECT_EQ(Frame().ShownMenu(), &MainFrameMenu());
    // The profile says so too.
    CIniFile ini(settings.profilePath);
    ini.Load();
    EXPECT_EQ(ini.GetString("Recent File List", "File1"), good);
    EXPECT_EQ(ini.GetString("Recent File List", "File2"), "");

    // A path given on the command line that fails is not remembered either.
    messages.shown.clear();
    // Opening the same missing path directly reports it again and still leaves it off the list.
    app->OpenDocumentFile(missing);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{missing + " was not found."}));
    EXPECT_EQ(app->RecentFiles().Files(), (std::vector<std::string>{good}));
}

TEST_F(AppFixture, RecentFileReopensAndTheMenuListsIt) {
    const std::string a = SaveShow("a.sho");
    const std::string b = SaveShow("b.sho");
    WriteRecent({b, a});
    ASSERT_TRUE(Start(""));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"b.sho"}));
    // Sends the second recent slot. b was opened first as File1, so this opens a, which then moves
    // to the front of the list: {a, b}.
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"b.sho", "a.sho"}));
    EXPECT_EQ(app->RecentFiles().Files(), (std::vector<std::string>{a, b}));
    ASSERT_EQ(Frame().MenuActions(ID_FILE_MRU_FILE1).size(), 1u);
    const char* home = std::getenv("HOME");
    EXPECT_EQ(Frame().MenuActions(ID_FILE_MRU_FILE1)[0]->text(),
              "&1 " + QString::fromStdString(RecentFileDisplayName(a, home ? home : "")));
    EXPECT_EQ(Frame().MenuActions(ID_FILE_MRU_FILE1)[0]->statusTip(),
              "Open " + QString::fromStdString(a));
    Frame().UpdateCommandStates();
    // With only two files on the list, the third slot has nothing to open and its command is
    // disabled.
    EXPECT_FALSE(Frame().UpdateCommand(ID_FILE_MRU_FILE1 + 2).m_bEnabled);
    // A dropped file opens like any other.
    const std::string c = SaveShow("c.sho");
    // A file dropped on the frame goes through the frame's drop callback and opens as the newest
    // show.
    Frame().onFileDropped(c);
    EXPECT_EQ(Titles().back(), "c.sho");
}

// After UpdateCommandStates a command is enabled only when some target on the route handles it.
// The document, the frame and the application each answer one of these checks. Renumber has no
// handler, so its menu item is grey and sending it returns false, while Maneuver is enabled by the
// field view's update handler and keeps its label text.
TEST_F(AppFixture, RoutingDisablesWhatNoOneHandles) {
    ASSERT_TRUE(Start("new"));
    Frame().UpdateCommandStates();
    EXPECT_TRUE(Frame().UpdateCommand(ID_FILE_SAVE).m_bEnabled);       // the document's
    EXPECT_TRUE(Frame().UpdateCommand(ID_VIEW_STATUS_BAR).m_bEnabled);  // the frame's
    EXPECT_TRUE(Frame().UpdateCommand(ID_APP_ABOUT).m_bEnabled);        // the application's
    EXPECT_TRUE(Frame().UpdateCommand(ID_WINDOW_CASCADE).m_bEnabled);
    EXPECT_FALSE(Frame().UpdateCommand(ID_FORMATION_RENUMBER).m_bEnabled);  // no one's yet
    ASSERT_FALSE(Frame().MenuActions(ID_FORMATION_RENUMBER).empty());
    EXPECT_FALSE(Frame().MenuActions(ID_FORMATION_RENUMBER)[0]->isEnabled());
    EXPECT_FALSE(Frame().SendCommand(ID_FORMATION_RENUMBER));
    // The field view's: enabled by its update handler.
    EXPECT_TRUE(Frame().UpdateCommand(ID_FORMATION_MANEUVER).m_bEnabled);
    ASSERT_FALSE(Frame().MenuActions(ID_FORMATION_MANEUVER).empty());
    EXPECT_TRUE(Frame().MenuActions(ID_FORMATION_MANEUVER)[0]->isEnabled());
    EXPECT_EQ(Frame().MenuActions(ID_FORMATION_MANEUVER)[0]->text(), "&Maneuver...\tM");

    // Help with no view to answer it opens the contents.
    EXPECT_TRUE(Frame().SendCommand(ID_HELP_KORVELL));
    // The contents page is recorded as a request with an empty keyword.
    EXPECT_EQ(help.requests, (std::vector<std::string>{""}));

    // With the show closed the window commands are grey.
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    EXPECT_FALSE(Frame().UpdateCommand(ID_WINDOW_CASCADE).m_bEnabled);
    EXPECT_FALSE(Frame().UpdateCommand(ID_FILE_SAVE).m_bEnabled);
    EXPECT_EQ(Frame().ShownMenu(), &MainFrameMenu());
}

// Every command a menu, a key or a toolbar button sends is answered by some target on the route
// of a field view, or waits on the one list of commands not built yet; a command that gets its
// handler leaves that list.
TEST_F(AppFixture, EveryCommandOfTheTablesHasAHandlerOrIsListedAsNotBuilt) {
    // Collects every id a menu, key or toolbar sends, keeping the first source for the failure
    // message, and checks it against the field view's whole command route. An id on the not-built
    // list must still have no handler, every other id must have one, each listed id may appear
    // only once, and each must be sent by some table.
    ASSERT_TRUE(Start("new"));
    ASSERT_NE(dynamic_cast<CFieldViewHost*>(Frame().GetActiveView()), nullptr);
    const CommandRoute route = Frame().Route();
    auto handled = [&](int id) {
        for (CCmdTarget* t : route.Targets())
            if (t->HasCommandHandler(id)) return true;
        return false;
    };
    // Ids of 0 or below, separators and the like, are not commands and are skipped.
    std::map<int, std::string> sent;  // id: where it comes from (the first table that sends it)
    auto add = [&](int id, const std::string& where) {
        if (id > 0) sent.emplace(id, where);
    };
    for (const MenuSpec* menu : {&MainFrameMenu(), &ShowMenu()})
        for (const MenuEntry& e : menu->entries) add(e.id, std::string("menu item ") + e.text);
    for (const AccelEntry& e : ShowAccelerators().Entries())
        add(e.id, "key " + AccelKeyText(e));
    for (const ToolbarSpec* bar : {&MainToolbarFull(), &MainToolbarShort(), &DrawingToolbar(),
                                   &PointerToolbar(), &AnimationToolbar(), &ZoomToolbar()})
        for (int id : bar->layout) add(id, std::string("button of the toolbar ") + bar->title);

    std::set<int> notBuilt;
    for (int id : CommandsNotBuiltYet()) EXPECT_TRUE(notBuilt.insert(id).second) << "twice: " << id;
    for (const auto& [id, where] : sent) {
        if (notBuilt.count(id))
            EXPECT_FALSE(handled(id)) << id << " (" << where
                                      << ") has a handler now: take it off CommandsNotBuiltYet()";
        else
            EXPECT_TRUE(handled(id)) << id << " (" << where << ") has no handler";
    }
    for (int id : notBuilt) EXPECT_TRUE(sent.count(id)) << id << " is sent by no table";
}

// Pane 0 shows the active show's step. Opening b shows its step 0, and activating a's frame shows
// a's 5. The pane is refreshed when it is made again and when the active show closes; with no show
// left it is empty.
TEST_F(AppFixture, StatusPaneShowsTheActiveShowsStep) {
    const std::string a = SaveShow("a.sho");
    const std::string b = SaveShow("b.sho");
    ASSERT_TRUE(Start(a));
    EXPECT_EQ(Frame().PaneText(0), "Step: 0");  // no lasting "Loading show..."
    CKoDoc* docA = app->GetDocManager()->Documents().at(0);
    docA->m_nCurrentStep = 5;
    ASSERT_NE(app->OpenDocumentFile(b), nullptr);
    CKoDoc* docB = app->GetDocManager()->Documents().at(1);
    EXPECT_EQ(Frame().PaneText(0), "Step: 0");
    docB->m_nCurrentStep = 3;
    Frame().MDIActivate(app->GetDocManager()->FramesOf(*docA).at(0));
    EXPECT_EQ(Frame().PaneText(0), "Step: 5");
    // The status bar shown again shows the step at once.
    ASSERT_TRUE(Frame().SendCommand(ID_VIEW_STATUS_BAR));
    ASSERT_TRUE(Frame().SendCommand(ID_VIEW_STATUS_BAR));
    EXPECT_EQ(Frame().PaneText(0), "Step: 5");
    // Closing the active show shows the step of the show that becomes active; closing the last
    // leaves the pane empty.
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().PaneText(0), "Step: 3");
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().PaneText(0), "");
}

// File > Print through the application's printer: the print dialog is offered the printout's
// pages as its maximum, and a PDF file gets one page per picture of the show.
TEST_F(AppFixture, PrintCommandWritesEveryPageToAPdf) {
    // Formations at steps 0, 16 and 40 make a three-page printout. The port's askPrinter stands in
    // for the print dialog: it records the pages offered, checks that the printer's last page
    // equals them, and sends the output to a PDF file whose page objects are counted.
    ASSERT_TRUE(Start("new"));
    CKoDoc* doc = app->GetDocManager()->Documents().at(0);
    for (int step : {0, 16, 40}) {
        auto* f = new CDrawRect(CRect(1440, 1440, 2880, 2160));
        f->m_nKind = kindRectangle;
        f->RecalcOutline();
        doc->AddFormationAtStep(f, step);
    }
    doc->RecalcLastStep();
    const QString pdf = QString::fromStdString((dir / "printed.pdf").string());
    QtPrintPort port([this](PrintoutKind kind) -> QPrinter& { return app->Printer(kind); });
    int offered = 0;
    port.askPrinter = [&](QPrinter& printer, int pages) {
        offered = pages;
        EXPECT_EQ(printer.toPage(), pages);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    SetPrintPort(&port);
    const bool ran = Frame().SendCommand(ID_FILE_PRINT);
    SetPrintPort(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(offered, 3);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Matches "/Type /Page" but not "/Type /Pages", the page tree, by requiring a character other
    // than 's' after it.
    const QRegularExpression page("/Type\\s*/Page[^s]");
    EXPECT_EQ(data.count("%PDF"), 1);
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(data)); it.hasNext(); it.next()) ++pages;
    EXPECT_EQ(pages, 3);
    // After printing, the show's current step is 40, the step of the last picture printed.
    EXPECT_EQ(doc->m_nCurrentStep, 40);
}

// Window > New opens a second frame on the same show. Both captions then carry ":1" and ":2", and
// the frame's title follows the active one.
TEST_F(AppFixture, NewFieldViewOpensAnotherWindowOnTheShow) {
    ASSERT_TRUE(Start("new"));
    CKoDoc* doc = app->GetDocManager()->Documents().at(0);
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW));
    const auto frames = app->GetDocManager()->FramesOf(*doc);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle(), "Korvell 1:1");
    EXPECT_EQ(frames[1]->windowTitle(), "Korvell 1:2");
    EXPECT_EQ(doc->FieldViews().size(), 2u);
    EXPECT_EQ(Frame().windowTitle(), "Korvell - Korvell 1:2");
    // Closing one of the two asks nothing, even with the show changed.
    doc->SetModifiedFlag(true);
    // Closing one of two frames asks nothing even though the show changed. The remaining frame
    // then drops its number and shows the plain title.
    EXPECT_TRUE(frames[1]->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(doc->FieldViews().size(), 1u);
    EXPECT_EQ(app->GetDocManager()->FramesOf(*doc)[0]->windowTitle(), "Korvell 1");
}

// Ctrl+N typed into the widget that has focus inside the field view reaches File New through the
// accelerators and makes a second show.
TEST_F(AppFixture, KeysReachTheirCommands) {
    ASSERT_TRUE(Start("new"));
    Frame().activateWindow();
    CView* view = Frame().GetActiveView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(view->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Korvell 1", "Korvell 2"}));
}

// A notice (the device's news while a song starts) stands over the window as the show animates
// and leaves the keyboard to the field view: S stops the show while it stands, and its button
// closes it.
TEST_F(AppFixture, ANoticeLeavesTheKeysToTheFieldView) {
    // A demo show is saved, opened and animated. Two identical notices give one visible, non-modal
    // box, and neither the box nor its only button takes the focus or acts as default, so S typed
    // in the field view stops the animation while the box stays up.
    CKoDoc show;
    BuildDemoShow(show, DemoShowOptions{8, 64, 16});
    const std::string path = (dir / "shows" / "demo.sho").string();
    ASSERT_TRUE(show.OnSaveDocument(path));
    ASSERT_TRUE(Start(path));
    QApplication::processEvents();
    auto* view = dynamic_cast<CFieldViewHost*>(Frame().GetActiveView());
    ASSERT_NE(view, nullptr);
    CKoDoc& doc = *view->Core().GetDocument();
    Frame().activateWindow();
    view->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Frame().SendCommand(ID_ANIMATE_START));
    ASSERT_TRUE(doc.m_bAnimating);
    QtMessagePort port;
    SetMessagePort(&port);
    Messages().Notice("No audio output: the song plays silently.", "MIDI Device");
    Messages().Notice("No audio output: the song plays silently.", "MIDI Device");  // not twice
    QApplication::processEvents();
    std::vector<QMessageBox*> notices;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            notices.push_back(box);
    ASSERT_EQ(notices.size(), 1u);
    QMessageBox* box = notices.front();
    EXPECT_EQ(box->text(), "No audio output: the song plays silently.");
    EXPECT_EQ(box->windowTitle(), "MIDI Device");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Its OK is an ordinary button: the keys are not the notice's, so nothing promises an Enter.
    auto plainButtons = [](QMessageBox* notice) {
        const QList<QPushButton*> buttons = notice->findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), 1);
        for (QPushButton* b : buttons) {
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
            EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
        }
        EXPECT_EQ(notice->defaultButton(), nullptr);
    };
    plainButtons(box);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(view->isAncestorOf(focus) || focus == view);
    EXPECT_NE(focus->window(), box);
    QTest::keyClick(focus, Qt::Key_S);
    QApplication::processEvents();
    EXPECT_FALSE(doc.m_bAnimating);
    EXPECT_TRUE(box->isVisible());
    plainButtons(box);
    // Shown again (a dialog's buttons choose a default each time), it stays so.
    box->hide();
    box->show();
    QApplication::processEvents();
    plainButtons(box);
    // A notice with different text makes a second box; it must be plain too, and it is closed so
    // only the first remains.
    Messages().Notice("The MIDI output device cannot be opened.  The show plays without its songs.",
                      "MIDI Device");
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<QMessageBox*>(w);
            other && other != box && other->isVisible()) {
            plainButtons(other);
            other->close();
        }
    // The QPointer goes null once the box, closed by its OK, has been deleted by the deferred
    // delete.
    QPointer<QMessageBox> closing(box);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    // Puts the fixture's scripted message port back for the rest of the test.
    SetMessagePort(&messages);
}

// Each optional bar starts absent and unchecked. Its command makes it, docked at the top and
// checked; the same command again deletes it, so the QPointer goes null; a third makes a new bar.
// The short-toolbar command swaps the main bar's layout and back again, and the toolbar command
// only hides and shows the main bar.
TEST_F(AppFixture, ToolbarToggles) {
    ASSERT_TRUE(Start("new"));
    CMainFrame& f = Frame();
    for (int id : {ID_VIEW_DRAWING_TOOLBAR, ID_VIEW_POINTER_TOOLBAR, ID_VIEW_ANIMATION_TOOLBAR,
                   ID_VIEW_ZOOM_TOOLBAR}) {
        EXPECT_EQ(f.OptionalBar(id), nullptr);
        EXPECT_EQ(f.UpdateCommand(id).m_nCheck, 0);
        ASSERT_TRUE(f.SendCommand(id));
        QToolBar* bar = f.OptionalBar(id);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_EQ(f.toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_EQ(f.UpdateCommand(id).m_nCheck, 1);
        QPointer<QToolBar> old = bar;
        ASSERT_TRUE(f.SendCommand(id));
        EXPECT_EQ(f.OptionalBar(id), nullptr);
        EXPECT_TRUE(old.isNull());  // deleted, not hidden
        ASSERT_TRUE(f.SendCommand(id));
        EXPECT_NE(f.OptionalBar(id), nullptr);  // a new docked bar
    }
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(f.OptionalBar(ID_VIEW_ZOOM_TOOLBAR)),
              ZoomToolbar().layout);

    // Keeps the full layout so that switching back from the short one can be compared with it.
    const std::vector<int> full = CMDIFrameWnd::ToolBarLayout(f.MainToolBar());
    ASSERT_TRUE(f.SendCommand(ID_VIEW_SHORT_TOOLBAR));
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(f.MainToolBar()), MainToolbarShort().layout);
    EXPECT_EQ(f.UpdateCommand(ID_VIEW_SHORT_TOOLBAR).m_nCheck, 1);
    ASSERT_TRUE(f.SendCommand(ID_VIEW_SHORT_TOOLBAR));
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(f.MainToolBar()), full);
    EXPECT_EQ(full, MainToolbarFull().layout);

    // The main toolbar is hidden, not deleted, so MainToolBar still returns it.
    ASSERT_TRUE(f.SendCommand(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(f.MainToolBar()->isHidden());
    EXPECT_EQ(f.UpdateCommand(ID_VIEW_TOOLBAR).m_nCheck, 0);
    ASSERT_TRUE(f.SendCommand(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(f.MainToolBar()->isHidden());
}

// In a normal 1000×700 frame with all four optional bars open, each bar lies below the main
// toolbar's row, is at least as wide as its size hint and ends inside the frame; the main bar is
// at least its hinted width too.
TEST_F(AppFixture, OptionalToolbarsShowEveryButton) {
    ASSERT_TRUE(Start("new"));
    Frame().showNormal();
    Frame().resize(1000, 700);
    Frame().show();
    for (int id : {ID_VIEW_DRAWING_TOOLBAR, ID_VIEW_POINTER_TOOLBAR, ID_VIEW_ANIMATION_TOOLBAR,
                   ID_VIEW_ZOOM_TOOLBAR})
        ASSERT_TRUE(Frame().SendCommand(id));
    QApplication::processEvents();
    QToolBar* main = Frame().MainToolBar();
    for (int id : {ID_VIEW_DRAWING_TOOLBAR, ID_VIEW_POINTER_TOOLBAR, ID_VIEW_ANIMATION_TOOLBAR,
                   ID_VIEW_ZOOM_TOOLBAR}) {
        QToolBar* bar = Frame().OptionalBar(id);
        // Below the main toolbar's row, and wide enough for all its buttons.
        EXPECT_GE(bar->geometry().top(), main->geometry().bottom()) << id;
        EXPECT_GE(bar->width(), bar->sizeHint().width()) << id;
        EXPECT_LE(bar->geometry().right(), Frame().width()) << id;
    }
    EXPECT_GE(main->width(), main->sizeHint().width());
    // A disabled button is drawn from a grey picture of its own.
    const QIcon icon = CommandIcon(ID_DRAW_RECTANGLE);
    // Every visible pixel of the disabled 16-pixel picture must have equal red, green and blue,
    // and at least one pixel must differ from the normal picture.
    const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
    ASSERT_EQ(normal.size(), disabled.size());
    bool differs = false, grey = true;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QColor c = disabled.pixelColor(x, y);
            differs |= c != normal.pixelColor(x, y);
            if (c.alpha() > 0) grey &= c.red() == c.green() && c.green() == c.blue();
        }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(grey);
}

// With a second field view open, the frame's title names the active child once, after the
// program's name, whether that child is maximised or normal.
TEST_F(AppFixture, CaptionsMenusAndBoxesAsAUserMeetsThem) {
    ASSERT_TRUE(Start("new"));
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW));
    // A maximised window names the show once, after the program.
    Frame().MDIGetActive()->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(Frame().windowTitle(), "Korvell - Korvell 1:2");
    Frame().MDIGetActive()->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Frame().windowTitle(), "Korvell - Korvell 1:2");

    // Window menu: only the active window carries a check.
    QMenu* window = nullptr;
    for (QAction* a : Frame().menuBar()->actions())
        if (a->text() == "&Window") window = a->menu();
    ASSERT_NE(window, nullptr);
    // Emitting aboutToShow builds the list of child windows. Items marked with the childWindow
    // property are those windows, and only the active one, the first, may be checkable.
    Frame().MDIActivate(Frame().ChildFrames().at(0));
    emit window->aboutToShow();
    std::vector<std::pair<QString, bool>> listed;
    for (QAction* a : window->actions())
        if (a->property("childWindow").toBool() && !a->isSeparator())
            listed.emplace_back(a->text(), a->isCheckable() && a->isChecked());
    for (QAction* a : window->actions()) {
        if (a->property("childWindow").toBool() && !a->isSeparator() && !a->isChecked()) {
            EXPECT_FALSE(a->isCheckable()) << a->text().toStdString();
        }
    }
    EXPECT_EQ(listed, (std::vector<std::pair<QString, bool>>{{"&1 Korvell 1:1", true},
                                                             {"&2 Korvell 1:2", false}}));

    // A check shows the first time its menu opens: the items are up to date as the menu is made.
    ASSERT_FALSE(Frame().MenuActions(ID_VIEW_STATUS_BAR).empty());
    QAction* statusBar = Frame().MenuActions(ID_VIEW_STATUS_BAR)[0];
    EXPECT_TRUE(statusBar->isCheckable() && statusBar->isChecked());

    // The program's boxes carry its title.
    EXPECT_STREQ(kProgramTitle, "Korvell");
    // A program message carries the program's title as its caption.
    ShowMessage("Unexpected file format.");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Korvell");
}

// In every menu and in the field view's shortcut menu, an item shows a check box only while it
// is checked: a tool chosen and then left, or a toggle turned off, looks like its neighbours.
TEST_F(AppFixture, EveryMenuItemShowsACheckBoxOnlyWhileItIsChecked) {
    // Each step sends one command, then opens every menu, emitting aboutToShow so its items
    // update, and builds the tool shortcut menu. Every item must be checkable exactly when it is
    // checked. The step's listed ids must be checked and the other watched ids must not be; after
    // Lasso, for example, Polygon and its popup item are no longer checked.
    ASSERT_TRUE(Start("new"));
    QApplication::processEvents();
    std::vector<MenuEntry> toolMenu;
    for (const PopupItem& item : ToolPopupMenu()) toolMenu.push_back({0, item.text, item.id});
    // The items a user sees on opening each menu, by command, with their check boxes.
    auto opened = [&] {
        std::vector<QAction*> items;
        std::function<void(QMenu*)> open = [&](QMenu* menu) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                if (a->menu()) open(a->menu());
                else if (a->data().toInt() > 0) items.push_back(a);
            }
        };
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu()) open(top->menu());
        return items;
    };
    std::unique_ptr<QMenu> shortcut;
    // Three tool choices, then the status bar off and on again; the last tool chosen keeps its
    // check through both status-bar steps.
    const struct {
        int command;
        std::vector<int> checked;
    } steps[] = {
        {ID_DRAW_POLYGON, {ID_DRAW_POLYGON, ID_POPUP_POLYGON, ID_VIEW_STATUS_BAR}},
        {ID_PEOPLE_LASSO, {ID_PEOPLE_LASSO, ID_POPUP_LASSO, ID_VIEW_STATUS_BAR}},
        {ID_DRAW_RECTANGLE, {ID_DRAW_RECTANGLE, ID_POPUP_RECTANGLE, ID_VIEW_STATUS_BAR}},
        {ID_VIEW_STATUS_BAR, {ID_DRAW_RECTANGLE, ID_POPUP_RECTANGLE}},  // the bar goes
        {ID_VIEW_STATUS_BAR, {ID_DRAW_RECTANGLE, ID_POPUP_RECTANGLE, ID_VIEW_STATUS_BAR}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_TRUE(Frame().SendCommand(step.command));
        std::vector<QAction*> items = opened();
        shortcut.reset(Frame().BuildPopupMenu(toolMenu, nullptr));
        for (QAction* a : shortcut->actions())
            if (a->data().toInt() > 0) items.push_back(a);
        std::set<int> shown;
        for (QAction* a : items) {
            const int id = a->data().toInt();
            EXPECT_EQ(a->isCheckable(), a->isChecked()) << a->text().toStdString();
            if (a->isChecked()) shown.insert(id);
        }
        // Toolbar toggles and the like are checked too; the ones this step is about are these.
        for (int id : step.checked) EXPECT_TRUE(shown.count(id)) << id;
        for (int id : {ID_PEOPLE_LASSO, ID_DRAW_POLYGON, ID_DRAW_RECTANGLE, ID_DRAW_LINE,
                       ID_VIEW_STATUS_BAR, ID_POPUP_LASSO, ID_POPUP_POLYGON, ID_POPUP_LINE})
            if (std::find(step.checked.begin(), step.checked.end(), id) == step.checked.end()) {
                EXPECT_FALSE(shown.count(id)) << id;
            }
    }
}

// With the panes gone, SetPaneText goes nowhere and does not fail; once recreated, all 4 panes
// take text again.
TEST_F(AppFixture, StatusBarToggle) {
    ASSERT_TRUE(Start("new"));
    CMainFrame& f = Frame();
    EXPECT_EQ(f.UpdateCommand(ID_VIEW_STATUS_BAR).m_nCheck, 1);
    ASSERT_TRUE(f.SendCommand(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(f.HasStatusBar());
    EXPECT_EQ(f.StatusBarWindow(), nullptr);
    EXPECT_EQ(f.UpdateCommand(ID_VIEW_STATUS_BAR).m_nCheck, 0);
    StatusBar().SetPaneText(0, "Step: 3");  // goes nowhere
    ASSERT_TRUE(f.SendCommand(ID_VIEW_STATUS_BAR));
    EXPECT_EQ(f.StatusPaneCount(), 4);
    StatusBar().SetPaneText(0, "Step: 3");
    EXPECT_EQ(f.PaneText(0), "Step: 3");
}

// Yes to the save prompt saves before closing, and reading the file back shows the changed tempo
// of 120.
TEST_F(AppFixture, ChangedShowAsksToSaveWhenClosed) {
    const std::string path = SaveShow("changed.sho");
    ASSERT_TRUE(Start(path));
    CKoDoc* doc = app->GetDocManager()->Documents().at(0);
    doc->m_nTempo = 120;
    doc->SetModifiedFlag(true);
    messages.Answer(IDYES);
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Save changes to " + path + "?"}));
    EXPECT_TRUE(Titles().empty());
    CKoDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_EQ(reread.m_nTempo, 120);

    // Closing the main frame asks as well, and Cancel keeps everything open.
    app->OnFileNew()->SetModifiedFlag(true);
    // A new changed show: Cancel keeps the frame and the show open, and No lets the frame close
    // without saving.
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(messages.shown.back().text, "Save changes to Korvell 1?");
    EXPECT_EQ(Titles().size(), 1u);
    messages.Answer(IDNO);
    EXPECT_TRUE(Frame().close());
}

// The clipboards own a formation with two places of its own and a person. ExitInstance empties
// both clipboards, deletes the frame and logs its teardown: status bar, the four optional bars in
// Drawing, Pointer, Animation, Zoom order, the Time Line and the dialog bar. No sync or output
// appear because none was made.
TEST_F(AppFixture, ShutDownFreesClipboardsAndDeletesTheBarsInOrder) {
    ASSERT_TRUE(Start("new"));
    // A clipboard formation owns the copies of its places; a clipboard person its own places.
    auto formation = std::make_unique<CDrawRect>(CRect(0, 0, 360, 180));
    formation->m_places = CFormation::NewPointerArray(2);
    formation->m_nPeople = 2;
    for (CPlace*& slot : formation->m_places) slot = new CPlace;
    app->m_formationClipboard.AddTail(std::move(formation));
    app->m_peopleClipboard.push_back(std::make_unique<CPerson>());
    // The bars are opened in another order than the one the log must show, so the log's order
    // comes from the destructor.
    for (int id : {ID_VIEW_ZOOM_TOOLBAR, ID_VIEW_DRAWING_TOOLBAR, ID_VIEW_ANIMATION_TOOLBAR,
                   ID_VIEW_POINTER_TOOLBAR})
        Frame().SendCommand(id);
    CKoDoc* open = app->GetDocManager()->Documents().at(0);
    (void)open;
    std::vector<std::string> log;
    Frame().SetDestroyLog(&log);
    app->ExitInstance();
    EXPECT_EQ(log, (std::vector<std::string>{"status bar", "Drawing", "Pointer", "Animation", "Zoom",
                                             "Time Line", "dialog bar"}));
    EXPECT_TRUE(app->m_formationClipboard.IsEmpty());
    EXPECT_TRUE(app->m_peopleClipboard.empty());
    EXPECT_EQ(app->m_pMainFrame, nullptr);
}

// A ko.tmp in the working directory that start-up did not make is left in place; the working
// directory is restored afterwards.
TEST_F(AppFixture, StartUpLeavesAKoTmpItDidNotMake) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir / "ko.tmp") << "the user's own file";
    ASSERT_TRUE(Start("new"));
    EXPECT_TRUE(fs::exists(dir / "ko.tmp"));
    fs::current_path(cwd);
}

// The start's desktop registration writes into the test's own data folder, set through
// XDG_DATA_HOME.
TEST_F(AppFixture, ShowTypeIsRegisteredForTheUser) {
    ASSERT_TRUE(Start("new"));
    EXPECT_TRUE(fs::exists(dir / "data" / "mime" / "packages" / "ko-show.xml"));
    EXPECT_TRUE(fs::exists(dir / "data" / "applications" / "ko.desktop"));
}

// A zero timer runs inside the modal dialog's loop. It reads the caption, the version label and
// the description button, which must be the default, then clicks the button; the command returns
// only once the dialog has ended.
TEST_F(AppFixture, AboutBox) {
    ASSERT_TRUE(Start("new"));
    QString caption, version, description;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        version = dlg->findChild<QLabel*>("Version")->text();
        auto* button = dlg->findChild<QPushButton*>("Description");
        description = button->text();
        EXPECT_TRUE(button->isDefault());
        button->click();
    });
    ASSERT_TRUE(Frame().SendCommand(ID_APP_ABOUT));
    EXPECT_EQ(caption, "About Korvell");
    EXPECT_EQ(version, "Version 1.6");
    EXPECT_TRUE(description.startsWith("Korvell Marching Show Design Tool\n"));
}

TEST_F(AppFixture, HelpPagesAnswerTheirKeywords) {
    // The pages built into the program, as Help For Korvell shows them.
    settings.helpRoot = "";
    settings.installPorts = true;
    ASSERT_TRUE(Start("new"));
    ASSERT_NE(app->HelpViewer(), nullptr);
    app->HelpViewer()->ShowContents();
    ASSERT_NE(app->HelpViewer()->Window(), nullptr);
    EXPECT_EQ(app->HelpViewer()->ShownPage(), "index.html");
    auto* browser = app->HelpViewer()->Window()->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Korvell designs marching-band shows"));
    if (const char* out = std::getenv("KO_SCREENSHOT_DIR"))
        app->HelpViewer()->Window()->grab().save(QString(out) + "/help.png");
    // The application goes before a standalone help viewer is made on the help sources.
    app.reset();

    // A viewer on the help sources maps each keyword to the page that answers it.
    CHelpViewer viewer(KO_HELP_SOURCE_DIR);
    EXPECT_EQ(viewer.PageForKeyword("The Status Bar Command"), "window.html");
    EXPECT_EQ(viewer.PageForKeyword("Recent Files"), "shows.html");
    EXPECT_EQ(viewer.PageForKeyword("Help For Korvell"), "index.html");
}

// Saves a picture of the window when KO_SCREENSHOT_DIR names a folder.
TEST_F(AppFixture, Screenshot) {
    // Runs only when the environment names a folder for the pictures; otherwise the test is
    // skipped.
    const char* out = std::getenv("KO_SCREENSHOT_DIR");
    if (!out) GTEST_SKIP() << "KO_SCREENSHOT_DIR not set";
    ASSERT_TRUE(Start("new"));
    Frame().showNormal();
    Frame().resize(1100, 720);
    Frame().SendCommand(ID_VIEW_DRAWING_TOOLBAR);
    app->OnFileNew();
    Frame().SendCommand(ID_WINDOW_CASCADE);
    StatusBar().SetPaneText(0, "Step: 0");
    Frame().activateWindow();
    if (CView* view = Frame().GetActiveView()) view->setFocus();
    QApplication::processEvents();
    Frame().grab().save(QString(out) + "/main.png");
    Frame().SendCommand(ID_WINDOW_TILE_HORZ);
    QMenu* file = Frame().menuBar()->actions()[0]->menu();
    emit file->aboutToShow();
    QApplication::processEvents();
    file->grab().save(QString(out) + "/file-menu.png");
    for (QAction* a : Frame().menuBar()->actions())
        if (a->text() == "&View") {
            emit a->menu()->aboutToShow();
            a->menu()->grab().save(QString(out) + "/view-menu.png");
        }
    for (QAction* a : Frame().menuBar()->actions())
        if (a->text() == "&Window") {
            emit a->menu()->aboutToShow();
            a->menu()->grab().save(QString(out) + "/window-menu.png");
        }
    for (int id : {ID_VIEW_POINTER_TOOLBAR, ID_VIEW_ANIMATION_TOOLBAR, ID_VIEW_ZOOM_TOOLBAR})
        Frame().SendCommand(id);
    Frame().GetActiveView()->parentWidget()->showMaximized();
    QApplication::processEvents();
    Frame().grab().save(QString(out) + "/toolbars.png");
    std::printf("title: %s\n", Frame().windowTitle().toUtf8().constData());
    // Fires while the message's modal box runs, saves a picture of it and closes it, so
    // ShowMessage can return.
    QTimer::singleShot(300, [out] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(QString(out) + "/message.png");
            std::printf("box title: %s at %d,%d size %dx%d\n",
                        box->windowTitle().toUtf8().constData(), box->x(), box->y(),
                        box->width(), box->height());
            box->close();
        }
    });
    {
        QtMessagePort port;
        std::printf("frame at %d,%d size %dx%d\n", Frame().x(), Frame().y(), Frame().width(),
                    Frame().height());
        SetMessagePort(&port);
        ShowMessage("Unexpected file format.");
        SetMessagePort(&messages);
    }
    // Same for the print dialog that RunPrintDialog shows modally.
    QTimer::singleShot(300, [out] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(QString(out) + "/print-dialog.png");
            box->close();
        }
    });
    RunPrintDialog(app->Printer(), 3);
    // Same for the Print Setup dialog.
    QTimer::singleShot(300, [out] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(QString(out) + "/print-setup.png");
            box->close();
        }
    });
    app->OnFilePrintSetup();
    CKoAboutDlg about(&Frame());
    about.show();
    QApplication::processEvents();
    const QImage shot = about.grab().toImage();
    about.grab().save(QString(out) + "/about.png");
    // Samples a corner pixel of the about box and of the frame, so the printed line compares their
    // face colours.
    const QColor face = shot.pixelColor(2, shot.height() - 2);
    std::printf("about face %d %d %d; frame face %d %d %d\n", face.red(), face.green(), face.blue(),
                Frame().grab().toImage().pixelColor(2, 2).red(),
                Frame().grab().toImage().pixelColor(2, 2).green(),
                Frame().grab().toImage().pixelColor(2, 2).blue());
}

// A new show without formations starts with the Line tool and Formation Select disabled. A drag
// from (60,60) to (160,90) in the viewport draws one line; afterwards Line is still chosen and
// selecting formations becomes possible.
TEST_F(AppFixture, TheMouseDrawsInANewShowAndTheToolStaysChosen) {
    ASSERT_TRUE(Start("new"));
    QApplication::processEvents();
    auto* host = dynamic_cast<CFieldViewHost*>(Frame().GetActiveView());
    ASSERT_NE(host, nullptr);
    // A show without formations starts with the Line tool.
    EXPECT_EQ(Frame().UpdateCommand(ID_DRAW_LINE).m_nCheck, 1);
    EXPECT_FALSE(Frame().UpdateCommand(ID_FORMATION_SELECT).m_bEnabled);
    QWidget* viewport = host->Widget()->viewport();
    QWindow* window = Frame().windowHandle();
    ASSERT_NE(window, nullptr);
    // The events go to the frame's window, so viewport points are mapped into frame coordinates.
    auto at = [&](QPoint p) { return viewport->mapTo(&Frame(), p); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(QPoint(60, 60)));
    QTest::mouseMove(window, at(QPoint(160, 90)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(QPoint(160, 90)));
    QApplication::processEvents();  // the posted command that chooses the tool again
    CKoDoc* doc = host->Core().GetDocument();
    ASSERT_EQ(doc->m_formations.size(), 1u);
    EXPECT_EQ(doc->m_formations.front()->m_nKind, kindLine);
    EXPECT_EQ(Frame().UpdateCommand(ID_DRAW_LINE).m_nCheck, 1);
    EXPECT_TRUE(Frame().UpdateCommand(ID_FORMATION_SELECT).m_bEnabled);
    ASSERT_TRUE(Frame().SendCommand(ID_FORMATION_SELECT));
    EXPECT_EQ(g_currentTool, toolFormationSelect);
    // Answers No to the save prompt that the new line causes on closing.
    messages.Answer(IDNO);
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    QApplication::processEvents();
}

// The first field view shows the Time Line bar, bound to that view's core, inside a maximised
// child. The Time Line command hides the bar and deletes its window, and shows it again with a new
// window that fills the bar's host.
TEST_F(AppFixture, ShowsOpenInFieldViewsWithTheTimeLine) {
    ASSERT_TRUE(Start("new"));
    QApplication::processEvents();  // the posted maximise
    auto* first = dynamic_cast<CFieldViewHost*>(Frame().GetActiveView());
    ASSERT_NE(first, nullptr);
    CTimeLineDlg* timeLine = Frame().m_pTimeLine.get();
    ASSERT_NE(timeLine, nullptr);
    EXPECT_TRUE(Frame().m_bTimeLineShown);
    EXPECT_EQ(timeLine->m_pView, &first->Core());
    ASSERT_NE(timeLine->GetWindow(), nullptr);
    EXPECT_TRUE(Frame().MDIGetActive()->isMaximized());

    // The view's commands are on the route; the Time Line command hides and shows the bar.
    EXPECT_TRUE(Frame().UpdateCommand(ID_VIEW_ZOOM_IN).m_bEnabled);
    ASSERT_TRUE(Frame().SendCommand(ID_VIEW_ZOOM_IN));
    // Zoom In narrows the zoom width by a tenth: 8640 − 864 = 7776.
    EXPECT_EQ(test::ViewProbe::ZoomWidth(first->Core()), 8640 - 864);
    // Keys: 3 toggles the perspective, # the ID numbers, Esc goes back to the selection tool.
    Frame().activateWindow();
    first->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_3);
    QTest::keyClick(focus, '#');
    QApplication::processEvents();
    EXPECT_TRUE(first->Core().m_b3DMode);
    EXPECT_TRUE(first->Core().GetDocument()->m_bShowIds);
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_3D).m_nCheck, 1);
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_SHOW_IDS).m_nCheck, 1);
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_TIME_LINE).m_nCheck, 1);
    // Off: the flag clears and the Time Line object no longer has a window.
    ASSERT_TRUE(Frame().SendCommand(ID_VIEW_TIME_LINE));
    EXPECT_FALSE(Frame().m_bTimeLineShown);
    EXPECT_EQ(timeLine->GetWindow(), nullptr);
    ASSERT_TRUE(Frame().SendCommand(ID_VIEW_TIME_LINE));
    EXPECT_TRUE(Frame().m_bTimeLineShown);
    // Shown again, the strip fills its bar.
    QApplication::processEvents();
    QWidget* strip = Frame().TimeLineWindow();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->size(), Frame().m_pDialogBar->Host()->size());
    EXPECT_GT(strip->width(), 100);

    // A second field view of the show; closing either keeps the bar until the last goes.
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW));
    QApplication::processEvents();
    CMDIChildWnd* second = Frame().MDIGetActive();
    ASSERT_NE(second->GetActiveView(), first);
    // Closing the second field view keeps the bar and its view; closing the show, with No to the
    // prompt, hides the bar and unbinds the view.
    second->CloseQuietly();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().m_bTimeLineShown);
    EXPECT_NE(timeLine->m_pView, nullptr);
    messages.Answer(IDNO);
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_CLOSE));
    QApplication::processEvents();
    EXPECT_TRUE(Titles().empty());
    EXPECT_FALSE(Frame().m_bTimeLineShown);
    EXPECT_EQ(timeLine->m_pView, nullptr);
}

// With two new shows, closing the first keeps the Time Line shown and no longer bound to that
// show; closing the second, the last, hides it and unbinds its view.
TEST_F(AppFixture, ClosingOneOfTwoShowsKeepsTheTimeLine) {
    ASSERT_TRUE(Start("new"));
    app->OnFileNew();
    QApplication::processEvents();
    ASSERT_EQ(Titles().size(), 2u);
    CKoDoc* first = app->GetDocManager()->Documents().at(0);
    CKoDoc* second = app->GetDocManager()->Documents().at(1);
    app->GetDocManager()->CloseDocument(*first);
    QApplication::processEvents();
    EXPECT_TRUE(Frame().m_bTimeLineShown);
    CTimeLineDlg* timeLine = Frame().m_pTimeLine.get();
    EXPECT_NE(timeLine->m_pDocument, first);
    app->GetDocManager()->CloseDocument(*second);
    QApplication::processEvents();
    EXPECT_FALSE(Frame().m_bTimeLineShown);
    EXPECT_EQ(timeLine->m_pView, nullptr);
}

// Window > New Formation View opens the formation list of the active show beside its field view;
// its commands answer while it is the active window.
TEST_F(AppFixture, FormationListOpensBesideTheFieldView) {
    // Three named blocks at steps 0, 8 and 16. The new formation view becomes the show's second
    // frame with a CFormatView core, captioned "Formation view" and the show's title; while it is
    // active, Select All is answered by the list and selects every formation.
    ASSERT_TRUE(Start("new"));
    CKoDoc* doc = app->GetDocManager()->Documents().at(0);
    for (int step : {0, 8, 16}) {
        auto* f = new CDrawRect(CRect(1440, 1440, 2880, 2160));
        doc->AddFormationAtStep(f, step);
        f->m_strName = "Block " + std::to_string(step);
    }
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_FORMATION_VIEW));
    const auto frames = app->GetDocManager()->FramesOf(*doc);
    ASSERT_EQ(frames.size(), 2u);
    auto* list = dynamic_cast<CListViewHost*>(frames[1]->GetActiveView());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(dynamic_cast<CFormatView*>(&list->Core()), nullptr);
    Frame().MdiClient()->tileSubWindows();
    QApplication::processEvents();
    list->Widget()->viewport()->repaint();
    EXPECT_EQ(frames[1]->windowTitle(), "Formation view Korvell 1");
    Frame().MDIActivate(frames[1]);
    EXPECT_TRUE(Frame().UpdateCommand(ID_EDIT_SELECT_ALL).m_bEnabled);
    ASSERT_TRUE(Frame().SendCommand(ID_EDIT_SELECT_ALL));
    for (const auto& f : doc->m_formations) EXPECT_EQ(f->m_bSelected, 1);

    // Window > New People View: the people list, sorted and grouped, from the list's own menu.
    for (int n : {3, 1, 2}) {
        auto* p = new CPerson(CRect(0, 0, 48, 48), nullptr);
        p->m_pDocument = doc;
        p->m_nIdNumber = n;
        p->m_nGroup = n == 1 ? groupHorns : groupBrass;
        p->m_strName = "Member " + std::to_string(n);
        doc->m_people.emplace_back(p);
    }
    doc->ParkPeople(nullptr);
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_PEOPLE_VIEW));
    const auto all = app->GetDocManager()->FramesOf(*doc);
    ASSERT_EQ(all.size(), 3u);
    auto* people = dynamic_cast<CListViewHost*>(all[2]->GetActiveView());
    ASSERT_NE(people, nullptr);
    ASSERT_NE(dynamic_cast<CPersonView*>(&people->Core()), nullptr);
    Frame().MdiClient()->tileSubWindows();
    QApplication::processEvents();
    people->Widget()->viewport()->repaint();
    EXPECT_EQ(all[2]->windowTitle(), "People view Korvell 1");
    // Members 3, 1 and 2 were added out of order; opening the people view leaves the show's people
    // sorted as 1, 2, 3.
    std::vector<int> numbers;
    for (const auto& p : doc->m_people) numbers.push_back(p->m_nIdNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));  // the list sorts the show's people
    if (const char* out = std::getenv("KO_SCREENSHOT_DIR")) {
        Frame().showNormal();
        Frame().resize(1100, 720);
        Frame().MdiClient()->tileSubWindows();
        QApplication::processEvents();
        Frame().grab().save(QString(out) + "/lists.png");
    }
}

// The messages Qt writes while it lives, for the ones it must not write.
struct QtMessageCatcher {
    // Installs a handler that keeps each Qt message text while the catcher lives and restores the
    // previous handler on destruction. The static pointer is how the free function reaches the
    // catcher's vector, so it serves one catcher at a time.
    QtMessageCatcher() : old(qInstallMessageHandler(Keep)) { s_pCaught = &caught; }
    ~QtMessageCatcher() {
        qInstallMessageHandler(old);
        s_pCaught = nullptr;
    }
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (s_pCaught) s_pCaught->push_back(text.toStdString());
    }
    static inline std::vector<std::string>* s_pCaught = nullptr;
    std::vector<std::string> caught;
    QtMessageHandler old;
};

// A list names its frame itself: Save As gives it the show's new title at once, before any
// paint, while the field view's frame takes the title and its number. A paint of the list draws
// and nothing else: the status bar and the caption stay as they are, and Qt reports no painter
// left active (a status bar repainted inside the list's paint left one).
TEST_F(AppFixture, AListKeepsItsCaptionThroughSaveAsAndItsPaintChangesNothingElse) {
    // After Save As to Fall.sho the field frame reads "Fall.sho:1" and the list "Formation view
    // Fall.sho" at once. A forced repaint of the list must leave pane text "Saved" and its caption
    // unchanged, and Qt must report no active painter.
    QtMessageCatcher qt;
    ASSERT_TRUE(Start("new"));
    CKoDoc* doc = app->GetDocManager()->Documents().at(0);
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_FORMATION_VIEW));
    const auto frames = app->GetDocManager()->FramesOf(*doc);
    ASSERT_EQ(frames.size(), 2u);
    auto* list = dynamic_cast<CListViewHost*>(frames[1]->GetActiveView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frames[0]->windowTitle(), "Korvell 1:1");
    EXPECT_EQ(frames[1]->windowTitle(), "Formation view Korvell 1");
    files.Answer((dir / "shows" / "Fall.sho").string());
    ASSERT_TRUE(Frame().SendCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(frames[0]->windowTitle(), "Fall.sho:1");
    EXPECT_EQ(frames[1]->windowTitle(), "Formation view Fall.sho");
    EXPECT_EQ(Frame().windowTitle(), "Korvell - Formation view Fall.sho");

    Frame().MdiClient()->tileSubWindows();
    Frame().MDIActivate(frames[1]);
    QApplication::processEvents();
    Frame().SetPaneText(0, "Saved");
    list->Widget()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(Frame().PaneText(0), "Saved");
    EXPECT_EQ(frames[1]->windowTitle(), "Formation view Fall.sho");
    for (const std::string& text : qt.caught)
        EXPECT_EQ(text.find("active painter"), std::string::npos) << text;
}

// Window > New Step View opens a step view for each member selected in the field view, a
// member's shortcut menu one for that member; a step view closes when its member is deleted in
// the field view.
TEST_F(AppFixture, StepViewsOpenForTheSelectedMembersAndCloseWithThem) {
    // Three members, each with places in both blocks. With nobody selected New Step View is
    // disabled; selecting members 4 and 6 opens two step views in selection order, and member 6's
    // view shows its 2 places as 2 cells.
    ASSERT_TRUE(Start("new"));
    CKoDoc* doc = app->GetDocManager()->Documents().at(0);
    auto* field = dynamic_cast<CFieldViewHost*>(Frame().GetActiveView());
    ASSERT_NE(field, nullptr);
    CKoView& view = field->Core();
    std::vector<CFormation*> blocks;
    for (int step : {0, 8}) {
        auto* f = new CDrawRect(CRect(1440, 1440, 2880, 2160));
        doc->AddFormationAtStep(f, step);
        blocks.push_back(f);
    }
    std::vector<CPerson*> members;
    for (int n : {4, 5, 6}) {
        auto* p = new CPerson(CRect(0, 0, 48, 48), nullptr);
        p->m_pDocument = doc;
        p->m_nIdNumber = n;
        p->m_strName = "Member " + std::to_string(n);
        doc->m_people.emplace_back(p);
        for (CFormation* f : blocks) p->AddPlace(nullptr, f, FALSE);
        members.push_back(p);
    }
    doc->RecalcLastStep();
    auto stepViews = [&] {
        std::vector<std::pair<CMDIChildWnd*, CStepView*>> out;
        for (CMDIChildWnd* frame : app->GetDocManager()->FramesOf(*doc))
            if (auto* host = dynamic_cast<CListViewHost*>(frame->GetActiveView()))
                if (auto* step = dynamic_cast<CStepView*>(&host->Core())) out.push_back({frame, step});
        return out;
    };

    // Nobody selected: the command waits.
    EXPECT_FALSE(Frame().UpdateCommand(ID_WINDOW_NEW_STEP_VIEW).m_bEnabled);
    view.m_peopleSelection = {members[0], members[2]};
    EXPECT_TRUE(Frame().UpdateCommand(ID_WINDOW_NEW_STEP_VIEW).m_bEnabled);
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_STEP_VIEW));
    QApplication::processEvents();
    auto opened = stepViews();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second->GetPerson(), members[0]);
    EXPECT_EQ(opened[1].second->GetPerson(), members[2]);
    EXPECT_EQ(opened[1].first->windowTitle(), "Step view for person 6 (Member 6) Korvell 1");
    // The view shows the member's two places.
    EXPECT_EQ(opened[1].second->CellCount(), 2);

    // The member's shortcut menu in the field view: a step view of that member alone.
    Frame().MDIActivate(app->GetDocManager()->FramesOf(*doc).at(0));
    // The shortcut-menu target is member 5; the command reselects only that member and opens its
    // step view as the third.
    view.m_pPopupTarget = members[1];
    ASSERT_TRUE(Frame().SendCommand(ID_POPUP_PERSON_STEP_VIEW));
    QApplication::processEvents();
    EXPECT_EQ(view.m_peopleSelection, std::vector<CPerson*>{members[1]});
    opened = stepViews();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].second->GetPerson(), members[1]);
    EXPECT_EQ(opened[2].first->windowTitle(), "Step view for person 5 (Member 5) Korvell 1");
    if (const char* out = std::getenv("KO_SCREENSHOT_DIR")) {
        Frame().showNormal();
        Frame().resize(1100, 720);
        Frame().MdiClient()->tileSubWindows();
        QApplication::processEvents();
        Frame().grab().save(QString(out) + "/step-views.png");
    }

    // Member 6 deleted in the field view: its step view closes, the others stay.
    Frame().MDIActivate(app->GetDocManager()->FramesOf(*doc).at(0));
    // Member 6 is deleted with Yes to the prompt. Its step view closes once the posted close runs,
    // and the field view and the two other step views remain: 3 frames.
    view.m_peopleSelection = {members[2]};
    messages.Answer(IDYES);
    ASSERT_TRUE(Frame().SendCommand(ID_EDIT_CLEAR));
    ASSERT_EQ(doc->m_people.size(), 2u);
    QApplication::processEvents();
    opened = stepViews();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second->GetPerson(), members[0]);
    EXPECT_EQ(opened[1].second->GetPerson(), members[1]);
    EXPECT_EQ(app->GetDocManager()->FramesOf(*doc).size(), 3u);
}

// The Time Line goes with the last field view only when no other show is open, in whatever
// window: a show left open in a formation list keeps it.
TEST_F(AppFixture, TimeLineStaysWhileAShowIsOpenInAList) {
    // The first show gets a formation list and a second show opens. Closing the first show's field
    // view leaves that show open in its list; then closing the second show, with the last field
    // view of all, still keeps the Time Line because the first show is open.
    ASSERT_TRUE(Start("new"));
    CKoDoc* first = app->GetDocManager()->Documents().at(0);
    ASSERT_TRUE(Frame().SendCommand(ID_WINDOW_NEW_FORMATION_VIEW));
    app->OnFileNew();
    QApplication::processEvents();
    CKoDoc* second = app->GetDocManager()->Documents().at(1);
    // The first show's field view closes: the show stays open in its list.
    app->GetDocManager()->FramesOf(*first).at(0)->close();
    QApplication::processEvents();
    ASSERT_EQ(app->GetDocManager()->Documents().size(), 2u);
    EXPECT_TRUE(Frame().m_bTimeLineShown);
    // The last field view of all closes; the first show is still open, so the Time Line stays.
    app->GetDocManager()->CloseDocument(*second);
    QApplication::processEvents();
    ASSERT_EQ(app->GetDocManager()->Documents().size(), 1u);
    EXPECT_TRUE(Frame().m_bTimeLineShown);
}

// ---------------------------------------------------------------------------------------------
// Printing: File > Print Preview of every kind of printout through the program's own preview
// dialog, each page looked at as the user sees it (written as PNG files when KO_SCREENSHOT_DIR
// names a folder), and the orientation of each kind of printout.

// Pixels of a colour family: red (the ID numbers), blue (a member's letter) or dark (black text).
enum class Ink { kRed, kBlue, kDark };

// Counts the pixels that fall in one colour family by fixed thresholds: (230,0,0) is red,
// (0,0,230) blue and (0,0,0) dark, while a mid grey such as (128,128,128) is in none.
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

// A show to print: a line of six members at step 0 and a block at step 16, ID numbers shown in
// red and member 1 drawn as the letter "A" in blue, printed in colour; printed through the
// program's own print port.
struct PrintFixture : AppFixture {
    // Starts a new show, then adds a line from (1440,1800) to (5040,1800) at step 0, a block at
    // step 16 and six members on the line, with member 1 labelled "A" in blue, ID numbers shown in
    // red and colour printing on. Views are refreshed before the print port is installed.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start("new"));
        doc = app->GetDocManager()->Documents().at(0);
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
        AppFixture::TearDown();
    }

    // The preview of the active window's printout, page by page.
    std::vector<QImage> Preview(QSize window = {850, 1100}) {
        // Runs Print Preview for the active window and returns its pages, drawn at the given
        // window size, portrait 850×1100 unless told otherwise.
        return testing::PreviewPages([this] { Frame().SendCommand(ID_FILE_PRINT_PREVIEW); },
                                     window);
    }

    CKoDoc* doc = nullptr;
    QtPrintPort port{[this](PrintoutKind kind) -> QPrinter& { return app->Printer(kind); }};
};

// The field preview, made with IDs off and then on, has two pages for steps 0 and 16. With IDs on
// each page has at least 12 more red pixels than without, and member 1's blue letter shows on
// both.
TEST_F(PrintFixture, EveryPrintoutShowsItsTextInThePreview) {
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

    // Each case makes a window active and previews it twice; every page needs at least 200 dark
    // pixels, and no message may appear in all of it.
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
TEST_F(PrintFixture, EachKindOfPrintoutKeepsItsOwnOrientation) {
    // The scripted dialog records each printer's orientation and cancels. Printing the four frames
    // in order (field, formations, people, steps) gives landscape, then three portrait.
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

    // Activates the frame and scripts Print Setup to set the orientation only when ok is true; a
    // cancelled setup leaves that printer as it was.
    auto setUp = [this](CMDIChildWnd* frame, O orientation, bool ok) {
        Frame().MDIActivate(frame);
        app->askPrintSetup = [orientation, ok](QPrinter& printer) {
            if (ok) printer.setPageOrientation(orientation);
            return ok;
        };
        EXPECT_TRUE(Frame().SendCommand(ID_FILE_PRINT_SETUP));
        app->askPrintSetup = nullptr;
    };
    // The formation list turns landscape and the cancelled field stays landscape; then the drill
    // sheets turn landscape and the field portrait, and the other kinds keep theirs.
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
