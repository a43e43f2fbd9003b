/*
 * Exercises the Qt MDI frame through its public calls: menus that switch with the active child
 * frame, the child-window list, recent-file entries, command routing and state updates,
 * accelerators, shortcut menus, toolbars, status panes, file drops and close refusal, plus the
 * Escape-watching message pump. Each fixture test starts from one shown frame wired to an
 * accelerator table, an application command target, a recent-file callback and a default menu,
 * then adds child frames holding views. Commands reach a view's handlers before the application
 * target's. UpdateCommandStates pushes enabled and checked states onto menu-bar items, toolbar
 * buttons and lock panes, while popups are refreshed by aboutToShow.
 */
#include "platform/qt/mdi_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/qt/child_frame.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/qt/view.h"

namespace ko {
namespace {

// Command ids used by the menus and handlers below: kNew is 10, so kOpen, kTool and kZoom are 11,
// 12 and 13; recent-file entries take kMru, kMru + 1 and so on, as
// RecentFilesReplaceTheirPlaceholder checks.
enum { kNew = 10, kOpen, kTool, kZoom, kMru = ID_FILE_MRU_FILE1 };

// An item shows its text as it stands: "&New" in the show's menu names no key, though Ctrl+N
// runs the command.
const MenuSpec kNoDocMenu{2, {{0, "&File", kMenuPopup}, {1, "&New\tCtrl+N", kNew},
                              {1, "&Open...", kOpen}, {1, "", kMenuSeparator},
                              {1, "Recent File", kMru}}};
// Levels nest by the first number of each entry: Zoom In, at level 2, sits in the Zoom popup under
// View, and Tool is a plain item of View; View, second on the menu bar, is the menu the
// child-window list is added to.
const MenuSpec kDocMenu{3, {{0, "&File", kMenuPopup}, {1, "&New", kNew},
                            {0, "&View", kMenuPopup}, {1, "&Zoom", kMenuPopup},
                            {2, "Zoom &In\t+", kZoom}, {1, "&Tool", kTool}}, 1};

struct FrameFixture : testing::QtTest {
    FrameFixture() {
        testing::TestApp();
        frame.SetAppTitle("Korvell");
        // Each text is a status tip and a tooltip split at the newline: kNew gets status tip
        // "Create a new show" and tooltip "New", as ToolbarsFromLayouts reads back.
        frame.SetCommandTexts({{kNew, "Create a new show\nNew"}, {kZoom, "Zoom in\nZoom In"}});
        frame.SetAccelerators(&accel);
        frame.SetAppTarget(&app);
        // The callback reads recent at each call, so a test changes the vector and then calls
        // RebuildMenu to see the new entries.
        frame.SetRecentFiles([this] { return recent; });
        frame.SetDefaultMenu(&kNoDocMenu);
        // The application target handles kNew by logging "new", so an empty log shows that a view
        // took the command first.
        app.OnCommand(kNew, [this] { log.push_back("new"); });
        frame.resize(800, 600);
        frame.show();
    }
    std::vector<std::string> TopMenus() {
        std::vector<std::string> out;
        for (QAction* a : frame.menuBar()->actions()) out.push_back(a->text().toStdString());
        return out;
    }
    CMDIChildWnd* AddChild(CView* view, const MenuSpec* menu) {
        auto* child = new CMDIChildWnd;
        child->SetView(view);
        child->SetMenu(menu);
        // This title joins the application title in the frame caption, giving "Korvell - Korvell
        // 1" while the child is active.
        child->setWindowTitle("Korvell 1");
        frame.AddChildFrame(child);
        return child;
    }

    // Ctrl+N runs kNew; '+' with no modifier flag runs kZoom, and KeysPostTheirCommands shows it
    // still fires when Shift is held to type '+', while Ctrl+Shift+N matches no entry.
    AcceleratorTable accel{{{true, 'N', kAccelCtrl, kNew}, {false, '+', 0, kZoom}}};
    CCmdTarget app;
    std::vector<std::string> recent;
    std::vector<std::string> log;
    // Declared last so it is destroyed first, while the accelerator table, command target and
    // vectors it points to or captures still exist.
    CMDIFrameWnd frame;
};

TEST_F(FrameFixture, MenuFollowsTheActiveChild) {
    EXPECT_EQ(TopMenus(), (std::vector<std::string>{"&File"}));
    ASSERT_EQ(frame.MenuActions(kNew).size(), 1u);
    EXPECT_EQ(frame.MenuActions(kNew)[0]->text(), "&New\tCtrl+N");
    EXPECT_EQ(frame.MenuActions(kNew)[0]->statusTip(), "Create a new show");

    auto* view = new CView;
    CMDIChildWnd* child = AddChild(view, &kDocMenu);
    EXPECT_EQ(frame.ShownMenu(), &kDocMenu);
    EXPECT_EQ(TopMenus(), (std::vector<std::string>{"&File", "&View"}));
    EXPECT_EQ(frame.windowTitle(), "Korvell - Korvell 1");
    EXPECT_EQ(frame.MenuActions(kZoom)[0]->text(), "Zoom &In\t+");
    EXPECT_EQ(frame.MenuActions(kNew)[0]->text(), "&New");

    // Deleting the only child is enough for the frame to restore the default menu and the bare
    // application title.
    delete child;
    EXPECT_EQ(frame.ShownMenu(), &kNoDocMenu);
    EXPECT_EQ(frame.windowTitle(), "Korvell");
}

TEST_F(FrameFixture, WindowMenuListsTheChildWindows) {
    CMDIChildWnd* first = AddChild(new CView, &kDocMenu);
    CMDIChildWnd* second = AddChild(new CView, &kDocMenu);
    second->setWindowTitle("Korvell 2");
    // View is the second top-level menu; its child-window entries are rebuilt each time
    // aboutToShow fires, which is why the lambda emits it before reading.
    QMenu* view = frame.menuBar()->actions()[1]->menu();
    auto listed = [&] {
        emit view->aboutToShow();
        std::vector<std::string> out;
        // Window entries are told apart from View's own items by the childWindow property;
        // separators carrying it are skipped.
        for (QAction* a : view->actions())
            if (a->property("childWindow").toBool() && !a->isSeparator())
                out.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
        return out;
    };
    // Entries are numbered in the order the children were added, and the active child, here the
    // last one added, is checked.
    EXPECT_EQ(listed(), (std::vector<std::string>{"&1 Korvell 1", "&2 Korvell 2 *"}));
    for (QAction* a : view->actions())
        if (a->text() == "&1 Korvell 1") a->trigger();
    EXPECT_EQ(frame.MDIGetActive(), first);
    EXPECT_EQ(listed(), (std::vector<std::string>{"&1 Korvell 1 *", "&2 Korvell 2"}));
}

TEST_F(FrameFixture, RecentFilesReplaceTheirPlaceholder) {
    // With no recent files the placeholder keeps its own text under the kMru id.
    EXPECT_EQ(frame.MenuActions(kMru)[0]->text(), "Recent File");
    recent = {"/shows/a.sho", "/shows/b&c.sho"};
    frame.RebuildMenu();
    EXPECT_EQ(frame.MenuActions(kMru)[0]->text(), "&1 /shows/a.sho");
    // An ampersand in a path is doubled so the menu shows it instead of taking it as a mnemonic
    // marker.
    EXPECT_EQ(frame.MenuActions(kMru + 1)[0]->text(), "&2 /shows/b&&c.sho");
}

TEST_F(FrameFixture, ViewsComeFirstOnTheRouteAndUnhandledItemsAreGrey) {
    auto* view = new CView;
    std::vector<std::string> viewLog;
    view->OnCommand(kNew, [&] { viewLog.push_back("view new"); });
    view->OnUpdateCommand(kTool, [](CCmdUI& ui) { ui.SetCheck(1); });
    AddChild(view, &kDocMenu);
    // The view's handler runs and SendCommand reports the command as handled, so the application's
    // kNew handler never sees it.
    EXPECT_TRUE(frame.SendCommand(kNew));
    EXPECT_EQ(viewLog, (std::vector<std::string>{"view new"}));
    EXPECT_TRUE(log.empty());

    frame.UpdateCommandStates();
    QAction* zoom = frame.MenuActions(kZoom)[0];
    QAction* tool = frame.MenuActions(kTool)[0];
    EXPECT_FALSE(zoom->isEnabled());  // nobody handles it
    // Tool has an update handler but no command handler in this view, and that alone enables and
    // checks it.
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_TRUE(tool->isChecked());
}

// An item shows a check box only while it is checked, wherever it stands (the menu bar, a
// shortcut menu, a toolbar) and however often it was checked before.
TEST_F(FrameFixture, AnItemCarriesACheckBoxOnlyWhileItIsChecked) {
    auto* view = new CView;
    bool checked = false;
    view->OnCommand(kTool, [] {});
    view->OnUpdateCommand(kTool, [&](CCmdUI& ui) { ui.SetCheck(checked ? 1 : 0); });
    AddChild(view, &kDocMenu);
    QToolBar* bar = frame.CreateToolBar(ToolbarSpec{2, "Main", {kTool}}, "MainBar");
    const std::vector<MenuEntry> popup{{0, "&Tool", kTool}, {0, "&More", kMenuPopup},
                                       {1, "&Tool", kTool}};
    // Built with no parent, the menu is owned by the unique_ptr; its second action carries the
    // More submenu.
    std::unique_ptr<QMenu> shortcut(frame.BuildPopupMenu(popup, nullptr));
    QMenu* more = shortcut->actions()[1]->menu();
    ASSERT_NE(more, nullptr);
    QMenu* viewMenu = frame.menuBar()->actions()[1]->menu();
    // The false-true-false-true-false run checks each transition twice, so a box left over from an
    // earlier check would show.
    for (const bool state : {false, true, false, true, false}) {
        SCOPED_TRACE(state);
        checked = state;
        // Menu-bar and toolbar items take their state from UpdateCommandStates, the View and More
        // popups from aboutToShow, and the freshly built popup is checked with no signal at all.
        frame.UpdateCommandStates();
        emit viewMenu->aboutToShow();
        emit more->aboutToShow();
        std::unique_ptr<QMenu> fresh(frame.BuildPopupMenu(popup, nullptr));
        for (QAction* a : {frame.MenuActions(kTool).at(0), bar->actions().at(0),
                           more->actions().at(0), fresh->actions().at(0)}) {
            // Checkable has to follow the state as well as checked, since a checkable but
            // unchecked item still shows an empty box in Qt.
            EXPECT_EQ(a->isCheckable(), state) << a->parent()->metaObject()->className();
            EXPECT_EQ(a->isChecked(), state) << a->parent()->metaObject()->className();
        }
    }
    // Chosen from the menu while checked (the platform toggles it first), it stays checked.
    checked = true;
    frame.UpdateCommandStates();
    frame.MenuActions(kTool).at(0)->trigger();
    EXPECT_TRUE(frame.MenuActions(kTool).at(0)->isChecked());
}

TEST_F(FrameFixture, KeysPostTheirCommands) {
    auto* view = new CView;
    view->setFocusPolicy(Qt::StrongFocus);
    std::vector<int> ran;
    view->OnCommand(kZoom, [&] { ran.push_back(kZoom); });
    AddChild(view, &kDocMenu);
    frame.activateWindow();
    view->setFocus();
    QApplication::processEvents();
    // The key clicks below need the view to hold focus; the ASSERT stops the test if it did not
    // get it.
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_N, Qt::ShiftModifier | Qt::ControlModifier);  // no entry
    EXPECT_TRUE(log.empty());  // posted, not run inside the key event
    // Processing events runs the posted commands: Ctrl+N reaches the application's kNew, since the
    // view has no handler for it, and '+' reaches the view's kZoom.
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"new"}));
    EXPECT_EQ(ran, (std::vector<int>{kZoom}));
}

TEST_F(FrameFixture, ShortcutMenusRouteTheChosenCommand) {
    const std::vector<MenuEntry> popup{{0, "&New", kNew}, {0, "", kMenuSeparator},
                                       {0, "&More", kMenuPopup}, {1, "&Open", kOpen}};
    std::unique_ptr<QMenu> built(frame.BuildPopupMenu(popup, nullptr));
    // The separator counts as an action: New, separator, More.
    ASSERT_EQ(built->actions().size(), 3);
    EXPECT_TRUE(built->actions()[0]->isEnabled());
    EXPECT_EQ(built->actions()[0]->text(), "&New");
    QMenu* more = built->actions()[2]->menu();
    ASSERT_NE(more, nullptr);
    ASSERT_EQ(more->actions().size(), 1);
    emit more->aboutToShow();
    EXPECT_FALSE(more->actions()[0]->isEnabled());  // nobody opens
    built.reset();

    // The zero-delay timer fires inside TrackPopupMenu's modal loop, selects the item whose data
    // holds the id and presses Return, or Escape for an id of 0; TrackPopupMenu routes the chosen
    // command and returns its id, or 0 when dismissed.
    auto choose = [&](int id) {
        QTimer::singleShot(0, [id] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->data().toInt() == id) menu->setActiveAction(a);
            QTest::keyClick(menu, id ? Qt::Key_Return : Qt::Key_Escape);
        });
        return frame.TrackPopupMenu(popup, frame.mapToGlobal(QPoint(50, 50)));
    };
    EXPECT_EQ(choose(kNew), kNew);
    EXPECT_EQ(log, (std::vector<std::string>{"new"}));
    EXPECT_EQ(choose(0), 0);  // dismissed
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FrameFixture, PostedCommandsWaitForTheRunningOne) {
    std::vector<std::string> order;
    app.OnCommand(kOpen, [&] {
        order.push_back("open begins");
        frame.PostCommand(kNew);          // a key typed before this command began
        QApplication::processEvents();    // the command dispatches pending messages
        order.push_back("open ends");
    });
    app.OnCommand(kNew, [&] { order.push_back("new"); });
    frame.PostCommand(kOpen);
    // Several passes give the posted kNew its chance; the expected order shows it ran only after
    // kOpen returned, not inside kOpen's own event processing.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"open begins", "open ends", "new"}));
}

TEST_F(FrameFixture, ToolbarsFromLayouts) {
    const ToolbarSpec full{2, "Main", {kNew, kOpen, kToolbarSeparator, kZoom}};
    const ToolbarSpec shortSpec{131, "Main", {kZoom}};
    QToolBar* bar = frame.CreateToolBar(full, "MainBar");
    // ToolBarLayout reports each button's command id, with 0 for a separator.
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(bar), (std::vector<int>{kNew, kOpen, 0, kZoom}));
    EXPECT_EQ(bar->actions()[0]->toolTip(), "New");
    EXPECT_EQ(bar->actions()[0]->statusTip(), "Create a new show");
    frame.UpdateCommandStates();
    EXPECT_TRUE(bar->actions()[0]->isEnabled());
    // kNew is enabled because the application target handles it; nothing in this test handles
    // kOpen.
    EXPECT_FALSE(bar->actions()[1]->isEnabled());
    // Loading a spec replaces the bar's buttons wholly, from long to short and back.
    frame.LoadToolBar(bar, shortSpec);
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(bar), (std::vector<int>{kZoom}));
    frame.LoadToolBar(bar, full);
    EXPECT_EQ(CMDIFrameWnd::ToolBarLayout(bar), (std::vector<int>{kNew, kOpen, 0, kZoom}));
}

TEST_F(FrameFixture, StatusBarPanesComeAndGo) {
    EXPECT_FALSE(frame.HasStatusBar());
    frame.SetPaneText(0, "ignored");  // no status bar: nothing
    ASSERT_TRUE(frame.CreateStatusBarPanes());
    EXPECT_EQ(frame.StatusPaneCount(), 4);
    frame.SetPaneText(0, "Step: 12");
    EXPECT_EQ(frame.PaneText(0), "Step: 12");
    ASSERT_NE(frame.findChild<QStatusBar*>(), nullptr);
    // The scroll-lock pane is a QLabel child named SCRL.
    EXPECT_NE(frame.findChild<QLabel*>("SCRL"), nullptr);
    frame.DestroyStatusBarPanes();
    EXPECT_FALSE(frame.HasStatusBar());
    EXPECT_EQ(frame.findChild<QStatusBar*>(), nullptr);
    // Pane texts do not survive the status bar: PaneText is empty while there is no bar, and a
    // re-created bar starts with empty panes.
    EXPECT_EQ(frame.PaneText(0), "");
    frame.CreateStatusBarPanes();
    EXPECT_EQ(frame.StatusPaneCount(), 4);
    EXPECT_EQ(frame.PaneText(0), "");
}

TEST_F(FrameFixture, LockIndicatorsShowTheLockedKeys) {
    std::optional<LockKeyState> keys;
    frame.SetLockKeySource([&] { return keys; });
    frame.CreateStatusBarPanes();
    frame.UpdateCommandStates();
    // A source that returns no value leaves all three lock panes empty.
    EXPECT_EQ(frame.PaneText(1) + frame.PaneText(2) + frame.PaneText(3), "");  // not known
    // The three fields map to panes 1, 2 and 3, which show CAP, NUM and SCRL when set and nothing
    // otherwise.
    keys = LockKeyState{true, false, true};
    frame.UpdateCommandStates();
    EXPECT_EQ(frame.PaneText(1), "CAP");
    EXPECT_EQ(frame.PaneText(2), "");
    EXPECT_EQ(frame.PaneText(3), "SCRL");
    keys = LockKeyState{false, true, false};
    frame.UpdateCommandStates();
    EXPECT_EQ(frame.PaneText(1) + "|" + frame.PaneText(2) + "|" + frame.PaneText(3), "|NUM|");
}

TEST_F(FrameFixture, DroppedLocalFilesOpenInOrder) {
    std::vector<std::string> opened;
    frame.onFileDropped = [&](const std::string& path) { opened.push_back(path); };
    QMimeData data;
    // Only local files are opened, in the order dropped; the https URL is skipped and the space in
    // a path survives.
    data.setUrls({QUrl::fromLocalFile("/shows/one.sho"), QUrl("https://example.com/x.sho"),
                  QUrl::fromLocalFile("/shows/two words.sho")});
    // Handed straight to the frame, as a drag from another program reaches it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QObject::event is public while QWidget's override is protected; calling through a QObject
    // reference reaches the frame's override without a subclass.
    static_cast<QObject&>(frame).event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(frame).event(&drop);
    EXPECT_EQ(opened, (std::vector<std::string>{"/shows/one.sho", "/shows/two words.sho"}));
}

TEST_F(FrameFixture, CloseRequestCanRefuse) {
    bool allow = false;
    frame.onCloseRequest = [&] { return allow; };
    // close() returns false while the callback refuses, so the frame stays open.
    EXPECT_FALSE(frame.close());
    allow = true;
    EXPECT_TRUE(frame.close());
}

// A widget that counts the keys and clicks it is given.
class InputCounter : public QWidget {
public:
    // Only delivered events are counted, so zero shows that the pump dropped them.
    int keys = 0, clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

TEST(LongCommandInput, EscIsNotedAndOtherInputDroppedWhileALongCommandRuns) {
    testing::TestApp();
    InputCounter widget;
    widget.show();
    auto key = [&](int k) {
        QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
    };
    auto click = [&] {
        QCoreApplication::postEvent(
            &widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    };
    key(Qt::Key_A);
    click();
    // With no Escape pending the pump returns false, and the key and click it took are still not
    // delivered.
    EXPECT_FALSE(PumpMessagesWatchingEscape());
    key(Qt::Key_A);
    key(Qt::Key_Escape);
    // An Escape that follows other input is still noticed.
    EXPECT_TRUE(PumpMessagesWatchingEscape());
    EXPECT_FALSE(PumpMessagesWatchingEscape());  // each Esc is told once
    EXPECT_EQ(widget.keys, 0);
    EXPECT_EQ(widget.clicks, 0);
    // After the command, input goes where it always goes.
    key(Qt::Key_B);
    // Ordinary event processing after the pump delivers keys to the widget again.
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.keys, 1);
}

}  // namespace
}  // namespace ko
