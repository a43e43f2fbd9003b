// The main frame of a multiple-document program: the client area with the child frames, the
// menu of the active child (or the frame's own menu with no child), toolbars and a status bar
// built from the program's tables, a bottom bar, the accelerator table, command routing with
// enable and check updates, dropped files and the close question.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDockWidget>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include "platform/base/accelerators.h"
#include "platform/base/command_ids.h"
#include "platform/base/command_target.h"
#include "platform/qt/lock_keys.h"
#include "platform/base/ui_tables.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTimer;

namespace ko {

class CMDIChildWnd;
class CView;

// The recent-file list's entries use the ids ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE4.
constexpr int kMaxRecentFiles = ID_FILE_MRU_FILE4 - ID_FILE_MRU_FILE1 + 1;

// The bar along the bottom of the frame that hosts a window of the program (the Time Line): no
// title, not movable, not closable. The object exists from the start; Create docks it.
class CDialogBar : public QDockWidget {
public:
    explicit CDialogBar(QWidget* parent = nullptr);
    // Docks the bar at the bottom of `frame` with the given height; the hosted window goes in
    // Host().
    void Create(QMainWindow* frame, int height);
    bool IsCreated() const { return m_bCreated; }
    QWidget* Host() const { return m_pHost; }

private:
    QWidget* m_pHost;
    bool m_bCreated = false;
};

// The status bar: pane 0 the message pane, then indicator panes.
class CStatusBarPanes;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // ---- Set-up from the program's tables

    void SetAppTitle(const QString& title);
    void SetCommandTexts(const std::vector<CommandText>& texts);
    void SetAccelerators(const AcceleratorTable* table) { m_pAccel = table; }
    void SetIconProvider(std::function<QIcon(int id)> provider) { m_iconFor = std::move(provider); }
    // The menu shown while no child frame is open.
    void SetDefaultMenu(const MenuSpec* menu);
    // The last target on every route (the application).
    void SetAppTarget(CCmdTarget* target) { m_pAppTarget = target; }
    // Where the lock indicators come from (the platform's keyboard by default).
    void SetLockKeySource(std::function<std::optional<LockKeyState>()> source) {
        m_lockKeys = std::move(source);
    }
    // The recent files the menu lists in place of the first recent-file item.
    void SetRecentFiles(std::function<std::vector<std::string>()> provider);

    // ---- Commands

    // The active view's core, the view, its document, its child frame, this frame, the
    // application.
    CommandRoute Route() const;
    CCmdUI UpdateCommand(int id) const { return Route().Update(id); }
    // Runs a command along the route now; a disabled command is dropped. True when it ran.
    bool SendCommand(int id);
    // Runs a command from the event loop (what keys and posted commands do); a command posted
    // while another runs waits until that one has returned.
    void PostCommand(int id);
    // Brings every menu item, toolbar button and indicator up to date.
    void UpdateCommandStates();

    // The status prompt of a command (the text before the line break).
    std::string CommandPrompt(int id) const;
    // The tooltip of a command (the text after the line break).
    std::string CommandTooltip(int id) const;

    // ---- Child frames

    QMdiArea* MdiClient() const { return m_pMdi; }
    CMDIChildWnd* MDIGetActive() const;
    CView* GetActiveView() const;
    std::vector<CMDIChildWnd*> ChildFrames() const;
    // Adds a child frame to the client area and shows it (maximised when the active child is).
    void AddChildFrame(CMDIChildWnd* frame);
    void MDIActivate(CMDIChildWnd* frame);
    // Window > Cascade: every child that is not minimised, overlapping in creation order.
    void MDICascade();

    // ---- Menus, bars and status

    // Rebuilds the menu bar from the active child's menu, or the default menu with none.
    void RebuildMenu();
    const MenuSpec* ShownMenu() const { return m_pShownMenu; }
    // Every menu action of a command (tests and updates).
    std::vector<QAction*> MenuActions(int id) const;

    // A shortcut (context) menu: entries of level 0 are its items, popups nest as in a menu bar.
    // Its items' states come from the route, as a menu bar's do.
    QMenu* BuildPopupMenu(const std::vector<MenuEntry>& entries, QWidget* parent);
    // Shows the menu at a screen position and runs the command chosen (a disabled one is
    // dropped). Returns the command run, 0 when none.
    int TrackPopupMenu(const std::vector<MenuEntry>& entries, const QPoint& globalPos);

    // A toolbar of the given layout at the top of the frame.
    QToolBar* CreateToolBar(const ToolbarSpec& table, const QString& objectName);
    // Replaces a toolbar's buttons with another layout.
    void LoadToolBar(QToolBar* bar, const ToolbarSpec& table);
    // The commands of a toolbar's buttons, with 0 for each separator.
    static std::vector<int> ToolBarLayout(const QToolBar* bar);

    // Makes the status bar with the message pane and the lock indicators "CAP", "NUM",
    // "SCRL".
    bool CreateStatusBarPanes();
    void DestroyStatusBarPanes();
    bool HasStatusBar() const { return m_pPanes != nullptr; }
    int StatusPaneCount() const;
    // Pane 0 is the message pane; nothing happens while there is no status bar.
    void SetPaneText(int pane, const std::string& text);
    std::string PaneText(int pane) const;

    // ---- Events the program answers

    // A file dropped on the frame (its path); every local file of a drop, in order.
    std::function<void(const std::string& path)> onFileDropped;
    // The user closes the frame: false keeps it open (a show not saved).
    std::function<bool()> onCloseRequest;
    // The active child frame changed (null: none).
    std::function<void(CMDIChildWnd*)> onChildActivated;

    // The caption: "Title - Document" with an active child, else the title.
    void UpdateFrameTitle();
    QString FrameTitle() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRect CascadeRect(int n) const;
    QAction* MakeAction(int id, QObject* parent);
    void BuildMenu(const MenuSpec& table);
    // Adds the entries under `root` (a menu bar's popups when root is null).
    void AddMenuEntries(const std::vector<MenuEntry>& entries, QMenu* root, bool track);
    void AddRecentFileItems(QMenu* menu);
    void ListChildWindows(QMenu* menu);
    void UpdateActions(const std::vector<QAction*>& actions);
    void OnSubWindowActivated(QMdiSubWindow* window);
    bool TranslateAccelerator(QObject* watched, QEvent* event);

    QMdiArea* m_pMdi;
    QString m_strAppTitle;
    std::map<int, std::string> m_texts;
    const AcceleratorTable* m_pAccel = nullptr;
    std::function<QIcon(int)> m_iconFor;
    std::function<std::vector<std::string>()> m_recentFiles;
    std::function<std::optional<LockKeyState>()> m_lockKeys = &QueryLockKeys;
    const MenuSpec* m_pDefaultMenu = nullptr;
    const MenuSpec* m_pShownMenu = nullptr;
    CCmdTarget* m_pAppTarget = nullptr;
    std::multimap<int, QPointer<QAction>> m_menuActions;
    std::vector<QPointer<QMenu>> m_topMenus;
    QPointer<QMdiSubWindow> m_pLastActive;  // the child the program treats as active
    CStatusBarPanes* m_pPanes = nullptr;
    QTimer* m_pIdleTimer;
    int m_nCommandDepth = 0;     // commands running now (a command may dispatch messages)
    std::deque<int> m_deferred;  // posted commands that came while one ran
    std::vector<std::pair<QPointer<QToolBar>, int>> m_barRows;  // toolbars and their rows
};

}  // namespace ko
