#include "platform/qt/mdi_frame.h"

#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "platform/base/text1252.h"
#include "platform/qt/child_frame.h"
#include "platform/qt/profile.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/view.h"

namespace ko {

// ---------------------------------------------------------------------------------------------
// Dialog bar

CDialogBar::CDialogBar(QWidget* parent) : QDockWidget(parent), m_pHost(new QWidget(this)) {
    setObjectName("DialogBar");
    setTitleBarWidget(new QWidget(this));  // no title
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setWidget(m_pHost);
    hide();
}

void CDialogBar::Create(QMainWindow* frame, int height) {
    m_pHost->setFixedHeight(height);
    frame->addDockWidget(Qt::BottomDockWidgetArea, this);
    show();
    m_bCreated = true;
}

// ---------------------------------------------------------------------------------------------
// Status bar panes

class CStatusBarPanes {
public:
    explicit CStatusBarPanes(QMainWindow* frame) : m_pBar(new QStatusBar(frame)) {
        m_pBar->setObjectName("StatusBar");
        m_pBar->setSizeGripEnabled(true);
        auto* message = new QLabel(m_pBar);
        message->setObjectName("Pane0");
        message->setContentsMargins(4, 0, 4, 0);
        m_pBar->addWidget(message, 1);
        m_panes.push_back(message);
        for (const char* name : {"CAP", "NUM", "SCRL"}) {
            auto* pane = new QLabel(m_pBar);
            pane->setObjectName(name);
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            pane->setAlignment(Qt::AlignCenter);
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRL") + 12);
            pane->setProperty("indicator", QString(name));
            m_pBar->addPermanentWidget(pane);
            m_panes.push_back(pane);
        }
        frame->setStatusBar(m_pBar);
    }

    QStatusBar* m_pBar;
    std::vector<QLabel*> m_panes;
};

// ---------------------------------------------------------------------------------------------
// Frame

CMDIFrameWnd::CMDIFrameWnd() : m_pMdi(new QMdiArea(this)), m_pIdleTimer(new QTimer(this)) {
    m_pMdi->setObjectName("MdiClient");
    m_pMdi->setBackground(QColor(128, 128, 128));
    m_pMdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_pMdi);
    setAcceptDrops(true);
    connect(m_pMdi, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { OnSubWindowActivated(w); });
    // The toolbar buttons and indicators follow the commands' states while the program idles.
    connect(m_pIdleTimer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    m_pIdleTimer->start(200);
    qApp->installEventFilter(this);
}

CMDIFrameWnd::~CMDIFrameWnd() {
    qApp->removeEventFilter(this);
    // The child frames go with the client area, after this frame has stopped listening.
    disconnect(m_pMdi, nullptr, this, nullptr);
    m_pIdleTimer->stop();
    delete m_pPanes;
}

void CMDIFrameWnd::SetAppTitle(const QString& title) {
    m_strAppTitle = title;
    UpdateFrameTitle();
}

void CMDIFrameWnd::SetCommandTexts(const std::vector<CommandText>& texts) {
    for (const CommandText& t : texts) m_texts[t.id] = t.text;
}

void CMDIFrameWnd::SetDefaultMenu(const MenuSpec* menu) {
    m_pDefaultMenu = menu;
    RebuildMenu();
}

void CMDIFrameWnd::SetRecentFiles(std::function<std::vector<std::string>()> provider) {
    m_recentFiles = std::move(provider);
    RebuildMenu();
}

std::string CMDIFrameWnd::CommandPrompt(int id) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return {};
    return it->second.substr(0, it->second.find('\n'));
}

std::string CMDIFrameWnd::CommandTooltip(int id) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return {};
    const auto at = it->second.find('\n');
    return at == std::string::npos ? std::string() : it->second.substr(at + 1);
}

// ---- Commands

CommandRoute CMDIFrameWnd::Route() const {
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    return CommandRoute({view ? view->CommandCore() : nullptr, view,
                         child ? child->GetDocumentTarget() : nullptr, child,
                         const_cast<CMDIFrameWnd*>(this), m_pAppTarget});
}

bool CMDIFrameWnd::SendCommand(int id) {
    ++m_nCommandDepth;
    const bool ran = Route().Execute(id);
    --m_nCommandDepth;
    if (ran) UpdateCommandStates();
    // Commands posted while this one ran (and dispatched messages) come now, one at a time.
    if (m_nCommandDepth == 0 && !m_deferred.empty()) {
        const int next = m_deferred.front();
        m_deferred.pop_front();
        PostCommand(next);
    }
    return ran;
}

void CMDIFrameWnd::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // A command that dispatches pending messages in its middle does not run the next
            // key's command inside it.
            if (m_nCommandDepth > 0) {
                m_deferred.push_back(id);
                return;
            }
            SendCommand(id);
        },
        Qt::QueuedConnection);
}

void CMDIFrameWnd::UpdateActions(const std::vector<QAction*>& actions) {
    for (QAction* a : actions) {
        const int id = a->data().toInt();
        if (id <= 0) continue;
        const CCmdUI ui = UpdateCommand(id);
        a->setEnabled(ui.m_bEnabled);
        if (ui.m_nCheck) {
            a->setCheckable(true);
            a->setChecked(true);
        } else if (a->isCheckable()) {
            a->setChecked(false);
        }
        if (!ui.m_strText.empty()) {
            const QString old = a->text();
            const qsizetype tab = old.indexOf('\t');
            a->setText(FromCp1252(ui.m_strText) + (tab >= 0 ? old.mid(tab) : QString()));
        }
    }
}

void CMDIFrameWnd::UpdateCommandStates() {
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        const QList<QAction*> list = bar->actions();
        UpdateActions(std::vector<QAction*>(list.begin(), list.end()));
    }
    std::vector<QAction*> menuActions;
    for (auto& [id, a] : m_menuActions)
        if (a) menuActions.push_back(a);
    UpdateActions(menuActions);
    if (m_pPanes) {
        // Each indicator shows its name while its key is locked; blank where the platform
        // does not tell.
        const std::optional<LockKeyState> keys = m_lockKeys ? m_lockKeys() : std::nullopt;
        const bool on[3] = {keys && keys->capsLock, keys && keys->numLock, keys && keys->scrollLock};
        for (size_t i = 1; i < m_pPanes->m_panes.size() && i <= 3; ++i) {
            QLabel* pane = m_pPanes->m_panes[i];
            const QString text = on[i - 1] ? pane->property("indicator").toString() : QString();
            if (pane->text() != text) pane->setText(text);
        }
    }
}

// ---- Child frames

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    // A child being destroyed is no longer a CMDIChildWnd and is not returned.
    if (m_pLastActive && m_pMdi->subWindowList().contains(m_pLastActive.data()))
        return dynamic_cast<CMDIChildWnd*>(m_pLastActive.data());
    return dynamic_cast<CMDIChildWnd*>(m_pMdi->currentSubWindow());
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::ChildFrames() const {
    std::vector<CMDIChildWnd*> out;
    for (QMdiSubWindow* w : m_pMdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = dynamic_cast<CMDIChildWnd*>(w)) out.push_back(c);
    return out;
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* frame) {
    CMDIChildWnd* active = MDIGetActive();
    const bool maximize = active && active->isMaximized();
    m_pMdi->addSubWindow(frame);
    if (maximize) {
        frame->showMaximized();
    } else {
        frame->setGeometry(CascadeRect(static_cast<int>(m_pMdi->subWindowList().size()) - 1));
        frame->show();
    }
    MDIActivate(frame);
}

QRect CMDIFrameWnd::CascadeRect(int n) const {
    // Three quarters of the client area, each child a title bar further down and right than
    // the one before, starting again at the corner when it would leave the area.
    const QSize area = m_pMdi->viewport()->size();
    const QSize size(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 200));
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 6;
    const int fit = std::max(1, std::min((area.width() - size.width()) / step,
                                         (area.height() - size.height()) / step) + 1);
    const int k = n % fit;
    return QRect(QPoint(k * step, k * step), size);
}

void CMDIFrameWnd::MDICascade() {
    int n = 0;
    CMDIChildWnd* active = MDIGetActive();
    for (CMDIChildWnd* child : ChildFrames()) {
        if (child->isMinimized()) continue;
        child->showNormal();
        child->setGeometry(CascadeRect(n++));
        child->raise();
    }
    if (active && !active->isMinimized()) MDIActivate(active);
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* frame) {
    m_pMdi->setActiveSubWindow(frame);
    OnSubWindowActivated(frame);
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* window) {
    auto* child = dynamic_cast<CMDIChildWnd*>(window);
    // The client area reports no active child while a dialog or another window is active;
    // the child stays active for the program as long as it is open.
    if (!child && !m_pMdi->subWindowList().isEmpty() && MDIGetActive()) return;
    if (child && child == m_pLastActive.data()) {
        UpdateFrameTitle();
        return;
    }
    auto* old = dynamic_cast<CMDIChildWnd*>(m_pLastActive.data());
    m_pLastActive = child;
    if (old && old->GetActiveView()) old->GetActiveView()->OnActivateView(false);
    if (child && child->GetActiveView()) child->GetActiveView()->OnActivateView(true);
    const MenuSpec* menu = child && child->GetMenu() ? child->GetMenu() : m_pDefaultMenu;
    if (menu != m_pShownMenu) RebuildMenu();
    UpdateFrameTitle();
    if (onChildActivated) onChildActivated(child);
}

void CMDIFrameWnd::UpdateFrameTitle() {
    CMDIChildWnd* child = MDIGetActive();
    if (child && !child->windowTitle().isEmpty())
        setWindowTitle(m_strAppTitle + " - " + child->windowTitle());
    else
        setWindowTitle(m_strAppTitle);
}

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
            QString text = FromCp1252(e.text);
            if (m_pAccel) {
                const std::string keys = m_pAccel->KeysText(e.id);
                if (!keys.empty()) text += "\t" + QString::fromStdString(keys);
            }
            a->setText(text);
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
        a->setCheckable(true);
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

QToolBar* CMDIFrameWnd::CreateToolBar(const ToolbarSpec& table, const QString& objectName) {
    auto* bar = new QToolBar(QString::fromUtf8(table.title), this);
    bar->setObjectName(objectName);
    bar->setIconSize(QSize(16, 16));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    LoadToolBar(bar, table);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void CMDIFrameWnd::LoadToolBar(QToolBar* bar, const ToolbarSpec& table) {
    for (QAction* a : bar->actions()) {
        bar->removeAction(a);
        if (a->parent() == bar) delete a;
    }
    for (int id : table.layout) {
        if (id == kToolbarSeparator) {
            bar->addSeparator();
            continue;
        }
        QAction* a = MakeAction(id, bar);
        const std::string tip = CommandTooltip(id);
        a->setText(FromCp1252(tip.empty() ? CommandPrompt(id) : tip));
        a->setToolTip(a->text());
        if (m_iconFor) a->setIcon(m_iconFor(id));
        bar->addAction(a);
    }
    bar->setProperty("bitmapId", table.bitmapId);
    UpdateActions([&] {
        const QList<QAction*> list = bar->actions();
        return std::vector<QAction*>(list.begin(), list.end());
    }());
}

std::vector<int> CMDIFrameWnd::ToolBarLayout(const QToolBar* bar) {
    std::vector<int> out;
    for (QAction* a : bar->actions()) out.push_back(a->isSeparator() ? 0 : a->data().toInt());
    return out;
}

// ---- Status bar

bool CMDIFrameWnd::CreateStatusBarPanes() {
    if (m_pPanes) return true;
    m_pPanes = new CStatusBarPanes(this);
    return true;
}

void CMDIFrameWnd::DestroyStatusBarPanes() {
    if (!m_pPanes) return;
    QStatusBar* bar = m_pPanes->m_pBar;
    delete m_pPanes;
    m_pPanes = nullptr;
    setStatusBar(nullptr);  // takes the bar out of the frame
    delete bar;
}

int CMDIFrameWnd::StatusPaneCount() const {
    return m_pPanes ? static_cast<int>(m_pPanes->m_panes.size()) : 0;
}

void CMDIFrameWnd::SetPaneText(int pane, const std::string& text) {
    if (!m_pPanes || pane < 0 || pane >= StatusPaneCount()) return;
    QLabel* label = m_pPanes->m_panes[static_cast<size_t>(pane)];
    label->setText(FromCp1252(text));
    label->repaint();  // long operations show their text at once
}

std::string CMDIFrameWnd::PaneText(int pane) const {
    if (!m_pPanes || pane < 0 || pane >= StatusPaneCount()) return {};
    return ToCp1252(m_pPanes->m_panes[static_cast<size_t>(pane)]->text());
}

// ---- Events

bool CMDIFrameWnd::TranslateAccelerator(QObject* watched, QEvent* event) {
    if (!m_pAccel || event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    // Each key press is looked at once, at the widget that has the focus.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    const int id = MatchKeyPress(*m_pAccel, TranslateKeyEvent(*static_cast<QKeyEvent*>(event)));
    if (id == 0) return false;
    PostCommand(id);
    return true;
}

bool CMDIFrameWnd::eventFilter(QObject* watched, QEvent* event) {
    if (TranslateAccelerator(watched, event)) return true;
    return QMainWindow::eventFilter(watched, event);
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event) {
    if (onCloseRequest && !onCloseRequest()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CMDIFrameWnd::event(QEvent* event) {
    // Files dragged anywhere over the frame are the frame's; other drags (its own bars) are the
    // main window's.
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData() && drag->mimeData()->hasUrls()) {
            if (type == QEvent::Drop)
                dropEvent(drag);
            else
                drag->acceptProposedAction();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    activateWindow();
    for (const QUrl& url : urls)
        if (url.isLocalFile() && onFileDropped)
            onFileDropped(QFile::encodeName(url.toLocalFile()).toStdString());
}

}  // namespace ko
