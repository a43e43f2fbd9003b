/*
 * Sets up the frame: the MDI client area as the central widget, a 200 ms timer that refreshes the
 * command states, and an application-wide event filter through which key presses reach the
 * accelerators. Each command's text is stored as a prompt and a tooltip separated by a newline.
 * Before closing, the frame asks onCloseRequest, and it hands local files dropped on it to
 * onFileDropped. The destructor removes the filter and cuts the client area's signals before the
 * children go.
 */
#include "platform/qt/mdi_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "platform/qt/status_panes.h"

namespace ko {

// ---------------------------------------------------------------------------------------------
// Frame

CMDIFrameWnd::CMDIFrameWnd() : m_pMdi(new QMdiArea(this)), m_pIdleTimer(new QTimer(this)) {
    m_pMdi->setObjectName("MdiClient");
    m_pMdi->setBackground(QColor(128, 128, 128));
    // Stepping between children follows the order in which they were last active, not the order in
    // which they were made.
    m_pMdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_pMdi);
    setAcceptDrops(true);
    connect(m_pMdi, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { OnSubWindowActivated(w); });
    // The toolbar buttons and indicators follow the commands' states while the program idles.
    connect(m_pIdleTimer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    m_pIdleTimer->start(200);
    // The filter is installed on the application, so key presses aimed at any widget, not just the
    // frame, pass through eventFilter.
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
    // A later text for the same id replaces the earlier one.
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
    // For "Open a file\nOpen" the prompt is "Open a file"; when there is no newline, the whole
    // text is the prompt.
    return it->second.substr(0, it->second.find('\n'));
}

std::string CMDIFrameWnd::CommandTooltip(int id) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return {};
    const auto at = it->second.find('\n');
    // For that text the tooltip is "Open", and it is empty when there is no newline.
    return at == std::string::npos ? std::string() : it->second.substr(at + 1);
}

// ---- Events

void CMDIFrameWnd::closeEvent(QCloseEvent* event) {
    // With no onCloseRequest set, every close is accepted.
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
    // A maximised child adds " - [its title]" to the frame's caption, naming the show twice:
    // the caption stays "program - show".
    if (type == QEvent::WindowTitleChange) {
        const bool handled = QMainWindow::event(event);
        UpdateFrameTitle();
        return handled;
    }
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // Enter and move events are QDropEvent subclasses, so one cast serves all three types.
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
    // Non-local URLs are skipped, and each local path is passed in the file system's 8-bit
    // encoding.
    for (const QUrl& url : urls)
        if (url.isLocalFile() && onFileDropped)
            onFileDropped(QFile::encodeName(url.toLocalFile()).toStdString());
}

}  // namespace ko
