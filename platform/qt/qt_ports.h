// The service ports on Qt: message boxes, the wait cursor, the file dialogs and the status bar,
// plus the text conversions at the Qt edge (model texts are Windows-1252, paths the file
// system's bytes).
#pragma once

#include <string>
#include <utility>

#include <QString>

#include "platform/base/ports.h"

class QWidget;

namespace ko {

class CMDIFrameWnd;

QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// Modal message boxes over the active window, with the platform's icons and buttons; notices
// as boxes over it that take no focus and block nothing.
class QtMessagePort : public IMessagePort {
public:
    int MessageBox(const std::string& text, const std::string& caption, int icon,
                   int buttons) override;
    void Notice(const std::string& text, const std::string& caption) override;
};

// The wait cursor as the application's override cursor, counted.
class QtWaitCursor : public IWaitCursorPort {
public:
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    int Depth() const { return m_nDepth; }

private:
    int m_nDepth = 0;
};

// The file dialogs. Filters in the form "Korvell Files (*.sho)" are what the dialogs take.
class QtFileChooser : public IFileChooserPort {
public:
    bool ChooseOpenFile(const std::string& caption, const std::string& filter,
                        std::string& path) override;
    bool ChooseSaveFile(const std::string& caption, const std::string& filter,
                        const std::string& defaultExt, std::string& path) override;
};

// The main frame's status bar; texts go nowhere while it is hidden.
// The desktop's browser through QDesktopServices, with the web address of the program's settings.
class QtDesktopPort : public IDesktopPort {
public:
    explicit QtDesktopPort(std::string address = kDefaultWebSite) : m_strAddress(std::move(address)) {}
    std::string WebSiteAddress() const override { return m_strAddress; }
    void SetWebSiteAddress(std::string address) { m_strAddress = std::move(address); }
    bool OpenUrl(const std::string& url) override;

private:
    std::string m_strAddress;
};

class FrameStatusPort : public IStatusPort {
public:
    explicit FrameStatusPort(CMDIFrameWnd* frame) : m_pFrame(frame) {}
    void SetPaneText(int pane, const std::string& text) override;

private:
    CMDIFrameWnd* m_pFrame;
};

// Dispatches the pending paint, timer and other non-input events (what a long command does
// between its steps); mouse and key input waits.
void PumpMessages();
// The same with every event dispatched, except that mouse and key input is dropped on its way;
// true when Esc was among the keys pressed.
bool PumpMessagesWatchingEscape();

// The window a message box or dialog belongs to and is centred on: the active modal dialog, else
// the active window, else the main frame.
QWidget* DialogParent();

}  // namespace ko
