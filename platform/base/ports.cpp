/*
 * Gives each service port a file-local default and a program-wide pointer that starts at it. Each
 * Set function stores the given port or, for nullptr, that default again, so no accessor ever
 * dereferences null. The message and log defaults print to stderr, the file choosers and Print
 * report failure, and the desktop offers kDefaultWebSite and opens nothing. The remaining defaults
 * ignore their calls. Only the log pointer is atomic, since warnings may be written from any
 * thread.
 */
#include "platform/base/ports.h"

#include <atomic>
#include <cstdio>

namespace ko {

namespace {

class StderrMessagePort : public IMessagePort {
public:
    int MessageBox(const std::string& text, const std::string& caption, int, int buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // Yes for the two sets that offer it and OK for all others, OK/Cancel included, so a
        // question asked with no screen proceeds as confirmed.
        return (buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel) ? IDYES : IDOK;
    }
};

StderrMessagePort g_defaultMessages;
IMessagePort* g_messages = &g_defaultMessages;

class NoStatusBar : public IStatusPort {
public:
    void SetPaneText(int, const std::string&) override {}
};

NoStatusBar g_noStatusBar;
IStatusPort* g_status = &g_noStatusBar;

class NoHelp : public IHelpPort {
public:
    void ShowContents() override {}
    void ShowKeyword(const std::string&) override {}
};

NoHelp g_noHelp;
IHelpPort* g_help = &g_noHelp;

class NoWaitCursor : public IWaitCursorPort {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

NoWaitCursor g_noWaitCursor;
IWaitCursorPort* g_waitCursor = &g_noWaitCursor;

class NoFileChooser : public IFileChooserPort {
public:
    // Declining leaves `path` exactly as the caller passed it.
    bool ChooseOpenFile(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&,
                        std::string&) override {
        return false;
    }
};

NoFileChooser g_noFileChooser;
IFileChooserPort* g_fileChooser = &g_noFileChooser;

class NoPrinting : public IPrintPort {
public:
    bool Print(IPrintable&, const std::string&) override { return false; }
    void PrintPreview(IPrintable&, const std::string&) override {}
};

NoPrinting g_noPrinting;
IPrintPort* g_printing = &g_noPrinting;

class NoDesktop : public IDesktopPort {
public:
    std::string WebSiteAddress() const override { return kDefaultWebSite; }
    bool OpenUrl(const std::string&) override { return false; }
};

NoDesktop g_noDesktop;
IDesktopPort* g_desktop = &g_noDesktop;

class StderrLog : public ILogPort {
public:
    void Warning(const std::string& text) override {
        std::fprintf(stderr, "Ko: warning: %s\n", text.c_str());
    }
};

StderrLog g_stderrLog;
// Atomic because Log may be called on one thread while SetLogPort runs on another.
std::atomic<ILogPort*> g_log{&g_stderrLog};

}  // namespace

IMessagePort& Messages() { return *g_messages; }

void SetMessagePort(IMessagePort* port) { g_messages = port ? port : &g_defaultMessages; }

int ShowMessage(const std::string& text, int icon, int buttons, const std::string& caption) {
    return Messages().MessageBox(text, caption, icon, buttons);
}

IStatusPort& StatusBar() { return *g_status; }

void SetStatusPort(IStatusPort* port) { g_status = port ? port : &g_noStatusBar; }

IHelpPort& Help() { return *g_help; }

void SetHelpPort(IHelpPort* port) { g_help = port ? port : &g_noHelp; }

IWaitCursorPort& WaitCursor() { return *g_waitCursor; }

void SetWaitCursorPort(IWaitCursorPort* port) { g_waitCursor = port ? port : &g_noWaitCursor; }

IFileChooserPort& FileChooser() { return *g_fileChooser; }

void SetFileChooserPort(IFileChooserPort* port) {
    g_fileChooser = port ? port : &g_noFileChooser;
}

IPrintPort& Printing() { return *g_printing; }

void SetPrintPort(IPrintPort* port) { g_printing = port ? port : &g_noPrinting; }

IDesktopPort& Desktop() { return *g_desktop; }

void SetDesktopPort(IDesktopPort* port) { g_desktop = port ? port : &g_noDesktop; }

bool IsWebAddress(const std::string& url) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    size_t schemeEnd = 0;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s(scheme);
        if (url.size() < s.size()) continue;
        bool same = true;
        for (size_t i = 0; i < s.size() && same; ++i) same = lower(url[i]) == s[i];
        if (same) schemeEnd = s.size();
    }
    if (schemeEnd == 0) return false;
    // Bytes above 0x7F pass; a space, control character or DEL anywhere rejects the address.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    // The host: what stands before the first '/', '?' or '#', without any user part.
    const size_t hostEnd = url.find_first_of("/?#", schemeEnd);
    std::string authority = url.substr(schemeEnd, hostEnd == std::string::npos
                                                      ? std::string::npos
                                                      : hostEnd - schemeEnd);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    const std::string host = authority.substr(0, authority.find(':'));
    return !host.empty();
}

ILogPort& Log() { return *g_log.load(); }
void SetLogPort(ILogPort* port) { g_log.store(port ? port : &g_stderrLog); }

}  // namespace ko
