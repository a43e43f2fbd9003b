// The frame's menus: the menu bar from the tables, shortcut menus, the recent files and the
// Window menu's list of child windows.
#include "platform/qt/mdi_frame.h"

#include <cstdlib>

#include <QMenu>
#include <QMenuBar>

#include "platform/qt/child_frame.h"
#include "platform/qt/profile.h"
#include "platform/qt/qt_ports.h"

namespace ko {

// ---- Menus and toolbars

QAction* CMDIFrameWnd::MakeAction(int id, QObject* parent) {
    auto* action = new QAction(parent);
    action->setData(id);
    const std::string prompt = CommandPrompt(id);
    if (!prompt.empty()) action->setStatusTip(FromCp1252(prompt));
    connect(action, &QAction::triggered, this, [this, id] { SendCommand(id); });
    return action;
}

void CMDIFrameWnd::RebuildMenu() {
    CMDIChildWnd* child = MDIGetActive();
    const MenuSpec* menu = child && child->GetMenu() ? child->GetMenu() : m_pDefaultMenu;
    m_pShownMenu = menu;
    QMenuBar* bar = menuBar();
    bar->clear();
    m_menuActions.clear();
    // The old menus go once the event that rebuilt them is over: a command chosen from one of
    // them may be what changed the menu.
    for (const QPointer<QMenu>& old : m_topMenus)
        if (old) old->deleteLater();
    m_topMenus.clear();
    if (menu) BuildMenu(*menu);
}

void CMDIFrameWnd::BuildMenu(const MenuSpec& table) {
    AddMenuEntries(table.entries, nullptr, true);
    // Every item's state, check marks included, is known before its menu first opens.
    std::vector<QAction*> actions;
    for (auto& [id, a] : m_menuActions)
        if (a) actions.push_back(a);
    UpdateActions(actions);
    for (size_t i = 0; i < m_topMenus.size(); ++i) {
        QMenu* popup = m_topMenus[i];
        if (static_cast<int>(i) == table.windowMenu)
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { ListChildWindows(popup); });
    }
}

void CMDIFrameWnd::AddMenuEntries(const std::vector<MenuEntry>& entries, QMenu* root, bool track) {
    QMenuBar* bar = root ? nullptr : menuBar();
    // stack[k] is the popup that holds the entries of level k + 1; entries of level 0 go on
    // the root (a shortcut menu) or are the menu bar's popups.
    std::vector<QMenu*> stack;
    for (const MenuEntry& e : entries) {
        stack.resize(static_cast<size_t>(std::max(e.level, 0)), nullptr);
        QMenu* parent = e.level > 0 ? stack.back() : root;
        if (e.level > 0 && !parent) continue;  // a level with no popup above it
        if (e.id == kMenuPopup) {
            QMenu* popup = parent ? parent->addMenu(FromCp1252(e.text))
                                  : bar->addMenu(FromCp1252(e.text));
            if (!parent) m_topMenus.push_back(popup);
            connect(popup, &QMenu::aboutToShow, this, [this, popup] {
                const QList<QAction*> list = popup->actions();
                UpdateActions(std::vector<QAction*>(list.begin(), list.end()));
            });
            stack.push_back(popup);
        } else if (!parent) {
            continue;  // items belong in a popup
        } else if (e.id == kMenuSeparator) {
            parent->addSeparator();
        } else if (e.id == ID_FILE_MRU_FILE1 && track) {
            AddRecentFileItems(parent);
        } else {
            QAction* a = MakeAction(e.id, parent);
            a->setText(FromCp1252(e.text));
            parent->addAction(a);
            if (track) m_menuActions.emplace(e.id, a);
        }
    }
}

QMenu* CMDIFrameWnd::BuildPopupMenu(const std::vector<MenuEntry>& entries, QWidget* parent) {
    auto* menu = new QMenu(parent ? parent : this);
    AddMenuEntries(entries, menu, false);
    const QList<QAction*> list = menu->actions();
    UpdateActions(std::vector<QAction*>(list.begin(), list.end()));
    return menu;
}

int CMDIFrameWnd::TrackPopupMenu(const std::vector<MenuEntry>& entries, const QPoint& globalPos) {
    QMenu* menu = BuildPopupMenu(entries, this);
    // The chosen item's own handler is not run from inside the menu: the command goes along
    // the route once the menu has closed.
    for (QAction* a : menu->findChildren<QAction*>()) a->disconnect(this);
    QAction* chosen = menu->exec(globalPos);
    const int id = chosen ? chosen->data().toInt() : 0;
    menu->deleteLater();
    return id > 0 && SendCommand(id) ? id : 0;
}

void CMDIFrameWnd::AddRecentFileItems(QMenu* menu) {
    const std::vector<std::string> files = m_recentFiles ? m_recentFiles() : std::vector<std::string>();
    if (files.empty()) {
        QAction* a = MakeAction(ID_FILE_MRU_FILE1, menu);
        a->setText("Recent File");
        menu->addAction(a);
        m_menuActions.emplace(ID_FILE_MRU_FILE1, a);
        return;
    }
    for (size_t i = 0; i < files.size() && i < kMaxRecentFiles; ++i) {
        const int id = ID_FILE_MRU_FILE1 + static_cast<int>(i);
        QAction* a = MakeAction(id, menu);
        const char* home = std::getenv("HOME");
        QString name = FromPath(RecentFileDisplayName(files[i], home ? home : ""));
        name.replace("&", "&&");
        a->setText(QString("&%1 %2").arg(i + 1).arg(name));
        a->setStatusTip(QString("Open %1").arg(FromPath(files[i])));
        menu->addAction(a);
        m_menuActions.emplace(id, a);
    }
}

void CMDIFrameWnd::ListChildWindows(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (a->property("childWindow").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const std::vector<CMDIChildWnd*> children = ChildFrames();
    if (children.empty()) return;
    CMDIChildWnd* active = MDIGetActive();
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    separator->setProperty("childWindow", true);
    menu->addAction(separator);
    int n = 0;
    for (CMDIChildWnd* child : children) {
        if (++n > 9) break;
        QString title = child->windowTitle();
        title.replace("&", "&&");
        auto* a = new QAction(QString("&%1 %2").arg(n).arg(title), menu);
        a->setProperty("childWindow", true);
        // Only the active window carries a check (and a check box).
        a->setCheckable(child == active);
        a->setChecked(child == active);
        QPointer<CMDIChildWnd> target = child;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                if (target->isMinimized()) target->showNormal();
                MDIActivate(target);
            }
        });
        menu->addAction(a);
    }
}

std::vector<QAction*> CMDIFrameWnd::MenuActions(int id) const {
    std::vector<QAction*> out;
    auto [first, last] = m_menuActions.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (it->second) out.push_back(it->second);
    return out;
}

}  // namespace ko
