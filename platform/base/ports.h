// Service ports: what the model and view cores ask of the screen. The Qt side implements them;
// tests use the scripted implementations in platform/base/testing_ports.h.
#pragma once

#include <string>

namespace ko {

class DrawContext;

// Message box icons and buttons, and the answers, with the platform's values.
enum MessageIcon { kIconNone = 0, kIconStop = 0x10, kIconQuestion = 0x20, kIconExclamation = 0x30,
                   kIconInformation = 0x40 };
enum MessageButtons { kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsYesNoCancel = 3,
                      kButtonsYesNo = 4 };
enum MessageAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessagePort {
public:
    virtual ~IMessagePort() = default;
    // A modal message box; text and caption are Windows-1252. Returns the button pressed.
    virtual int MessageBox(const std::string& text, const std::string& caption, int icon,
                           int buttons) = 0;
    // A box that tells the user something while the program goes on: it stands over the active
    // window with an OK button that closes it, and neither takes the keyboard nor blocks the
    // window, so keys and menus still reach what they reached before. Returns at once. Ports
    // that cannot leave a box standing show it as a message box.
    virtual void Notice(const std::string& text, const std::string& caption) {
        MessageBox(text, caption, kIconNone, kButtonsOk);
    }
};

// The program-wide message port; a default one that answers OK/Yes and prints to stderr is used
// until the application installs its own.
IMessagePort& Messages();
void SetMessagePort(IMessagePort* port);  // nullptr restores the default

// The program's title: the caption of its own message boxes and of its main window.
inline constexpr const char* kProgramTitle = "Korvell";

// A message box with the program's title as its caption unless another is given.
int ShowMessage(const std::string& text, int icon = kIconExclamation, int buttons = kButtonsOk,
                const std::string& caption = kProgramTitle);

// The main frame's status bar. Pane 0 is the message pane ("Step: 12", progress texts).
class IStatusPort {
public:
    virtual ~IStatusPort() = default;
    // Sets a pane's text and repaints it at once (long operations do not wait for the next paint).
    virtual void SetPaneText(int pane, const std::string& text) = 0;
};

// The program-wide status bar; until the main frame installs its own there is no status bar and
// texts go nowhere.
IStatusPort& StatusBar();
void SetStatusPort(IStatusPort* port);  // nullptr restores "no status bar"

// The help viewer. Topics are named by keywords such as "The Go To Step Command".
class IHelpPort {
public:
    virtual ~IHelpPort() = default;
    // The help's contents page.
    virtual void ShowContents() = 0;
    // The topic a keyword names; an unknown keyword shows the contents page.
    virtual void ShowKeyword(const std::string& keyword) = 0;
};

// The program-wide help viewer; until the application installs its own, help requests are ignored.
IHelpPort& Help();
void SetHelpPort(IHelpPort* port);  // nullptr restores the default

// The wait cursor, counted: every Begin is paired with one End; an End with none begun does
// nothing.
class IWaitCursorPort {
public:
    virtual ~IWaitCursorPort() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The program-wide wait cursor; until the application installs its own, nothing is shown.
IWaitCursorPort& WaitCursor();
void SetWaitCursorPort(IWaitCursorPort* port);  // nullptr restores the default

// The wait cursor for the lifetime of a scope; the arrow comes back when it ends.
class CWaitCursor {
public:
    CWaitCursor() { WaitCursor().BeginWaitCursor(); }
    ~CWaitCursor() { WaitCursor().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Files chosen by the user in the file dialogs. Filters read "Korvell Files (*.sho)"; paths are
// the file system's bytes.
class IFileChooserPort {
public:
    virtual ~IFileChooserPort() = default;
    // The Open dialog; `path` comes in as the suggested file and goes out as the one chosen.
    // False when the user cancels.
    virtual bool ChooseOpenFile(const std::string& caption, const std::string& filter,
                                std::string& path) = 0;
    // The Save As dialog; `defaultExt` (".sho") is added to a name typed without one.
    virtual bool ChooseSaveFile(const std::string& caption, const std::string& filter,
                                const std::string& defaultExt, std::string& path) = 0;
};

// The program-wide file dialogs; until the application installs its own, every one is
// cancelled.
IFileChooserPort& FileChooser();
void SetFileChooserPort(IFileChooserPort* port);  // nullptr restores the default

// What a printout is. Each kind prints in its own page orientation, landscape for the field
// (the field is wide) and portrait for the listings and drill sheets, and Print Setup changes it
// for the kind of printout of the window it is chosen from.
enum class PrintoutKind { kField, kFormationList, kPeopleList, kDrillSheets };
inline constexpr int kPrintoutKinds = 4;

// Something that prints: a view with pages. The page loop that drives it belongs to the print
// port.
class IPrintable {
public:
    virtual ~IPrintable() = default;
    virtual PrintoutKind PrintKind() const = 0;
    // Called before the pages are counted, once for the print dialog and once more before the
    // pages are painted, with a printing context the size of the page (nothing is drawn on
    // it): a printout whose pages depend on the page and its text metrics lays them out here.
    virtual void BeginPrinting(DrawContext* dc) {}
    // The number of pages, at least 1; the print dialog offers pages 1 to this.
    virtual int PrintPageCount() = 0;
    // Paints page `page` (from 1) on a printing context the size of the page.
    virtual void PrintPage(DrawContext* dc, int page) = 0;
};

// Printing and print preview.
class IPrintPort {
public:
    virtual ~IPrintPort() = default;
    // The print dialog with the printout's pages, then the pages chosen on the application's
    // printer; false when the user cancels or the printer cannot be painted on. `title` names
    // the job.
    virtual bool Print(IPrintable& printable, const std::string& title) = 0;
    // The printout's pages in a preview window, as they would print.
    virtual void PrintPreview(IPrintable& printable, const std::string& title) = 0;
};

// The program-wide printing; until the application installs its own, nothing prints.
IPrintPort& Printing();
void SetPrintPort(IPrintPort* port);  // nullptr restores the default

// The maker's web address the program opens unless its settings name another.
inline constexpr const char* kDefaultWebSite = "https://www.vendrix.example/";

// The desktop around the program: web addresses opened in the user's browser.
class IDesktopPort {
public:
    virtual ~IDesktopPort() = default;
    // The maker's web address, as the program's settings give it.
    virtual std::string WebSiteAddress() const = 0;
    // Hands an address to the desktop's browser (never to a shell); false when it cannot.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The program-wide desktop; until the application installs its own, the address is the default
// and nothing is opened.
IDesktopPort& Desktop();
void SetDesktopPort(IDesktopPort* port);  // nullptr restores the default

// An absolute "http://" or "https://" address with a host, and no blank or control character
// anywhere: the only addresses the program hands to the desktop.
bool IsWebAddress(const std::string& url);

// The program's log: warnings about the system around the program (a soundfont that will not
// load, an audio library's complaints) that ask nothing of the user. Written from any thread.
class ILogPort {
public:
    virtual ~ILogPort() = default;
    virtual void Warning(const std::string& text) = 0;
};

// The program-wide log; the default writes "Ko: warning: TEXT" lines to stderr.
ILogPort& Log();
void SetLogPort(ILogPort* port);  // nullptr restores the default

}  // namespace ko
