// The application object: start-up and shut-down, the document templates, the recent-file
// profile, the two clipboards and the application's commands (About, New, Open, the recent
// files, Print Setup, Exit).
#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QPageLayout>
#include <string>

#include "app/list_clipboards.h"
#include "model/clipboards.h"
#include "dialogs/qt/qt_dialog_host.h"
#include "midi/devices/system_devices.h"
#include "model/document.h"
#include "platform/base/command_target.h"
#include "platform/qt/doc_manager.h"
#include "platform/qt/profile.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/qt_print.h"

class QPrinter;

namespace ko {

class CHelpViewer;
class CMainFrame;
class CKoView;
class CPerson;

// The document string of every template: "\nKorvell \nKorvell Document\nKorvell Files
// (*.sho)\n.sho\nKorvl.Document\nKorvell Document".
extern const char* const kShowDocString;

class CKoApp : public CCmdTarget {
public:
    // Where the application keeps what is not the show: each empty field takes the default.
    struct Settings {
        std::string profilePath;   // default: <configuration folder>/Ko.ini
        std::string helpRoot;      // default: the help pages built into the program
        std::string programPath;   // for the desktop entry; default: /proc/self/exe
        bool registerShell = true; // write the ".sho" type for the user
        bool showWindow = true;    // show the main frame (tests leave it hidden)
        bool installPorts = true;  // message boxes, wait cursor, file dialogs and help on Qt
    };

    CKoApp();
    explicit CKoApp(Settings settings);
    ~CKoApp() override;
    CKoApp(const CKoApp&) = delete;
    CKoApp& operator=(const CKoApp&) = delete;

    // Start-up, in order; false ends the program. `commandLine` is the text after the
    // program's name.
    bool InitInstance(const std::string& commandLine);
    // Shut-down: the documents close, the templates and both clipboards are freed, the main
    // frame goes. Returns the exit code.
    int ExitInstance();

    // ---- Commands
    CKoDoc* OpenDocumentFile(const std::string& path);
    CKoDoc* OnFileNew();
    CKoDoc* OnFileOpen();
    // A recent-file item: opens the file, or takes it off the list when it cannot be opened.
    CKoDoc* OnOpenRecentFile(int id);
    void OnAppAbout();
    void OnFilePrintSetup();
    // The main frame is asked to close (Exit, the window's close button): every changed show
    // is asked about first.
    bool CanCloseMainFrame();
    // Status pane 0 := "Step: n" of the active window's show, empty with no show open.
    void ShowActiveStep();
    // A step view of the active show for each person, in order.
    void OpenStepViews(const std::vector<CPerson*>& people);
    // Window > New Formation View and New People View: a new frame of the template's list view
    // on the active show (null with no show open).
    CMDIChildWnd* OpenListView(CDocTemplate<CKoDoc>* tmpl);
    // A step view of the member in a new frame of the show.
    CMDIChildWnd* OpenStepView(CKoDoc& doc, CPerson* person);

    // ---- Fields
    CFormationClipboard m_formationClipboard;
    CPeopleClipboard m_peopleClipboard;
    // The list views reach both through this.
    CAppListClipboards m_listClipboards{m_formationClipboard, m_peopleClipboard};
    CMainFrame* m_pMainFrame = nullptr;
    CDocTemplate<CKoDoc>* m_pFieldTemplate = nullptr;
    CDocTemplate<CKoDoc>* m_pFormationTemplate = nullptr;
    CDocTemplate<CKoDoc>* m_pPeopleTemplate = nullptr;
    CDocTemplate<CKoDoc>* m_pStepViewTemplate = nullptr;
    int m_nMidiInit = 0;
    int m_nNumPreviewPages = 0;

    CDocManager<CKoDoc>* GetDocManager() const { return m_pDocManager.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    CIniFile& Profile() { return m_profile; }
    CHelpViewer* HelpViewer() const { return m_pHelp.get(); }
    // The printer and page settings that Print Setup changes and printing uses.
    QPrinter& Printer();
    // The printer with the page orientation of the kind of printout: landscape for the field,
    // portrait for the listings and drill sheets, until Print Setup changes it for the kind.
    QPrinter& Printer(PrintoutKind kind);
    // Print Setup's dialog on the printer; true for OK. Tests answer it themselves.
    std::function<bool(QPrinter& printer)> askPrintSetup;

private:
    void AddToRecentFileList(const std::string& path);
    void SaveRecentFileList();
    void RegisterCommands();
    void RemoveOwnLeftovers();

    Settings m_settings;
    CIniFile m_profile;
    CRecentFileList m_recentFiles{"Recent File List", "File%d", 4};
    std::unique_ptr<CDocTemplate<CKoDoc>> m_templates[4];
    std::unique_ptr<CDocManager<CKoDoc>> m_pDocManager;
    std::unique_ptr<CHelpViewer> m_pHelp;
    std::unique_ptr<QPrinter> m_pPrinter;  // the printer settings of Print Setup
    // The page orientation of each kind of printout, by PrintoutKind; set with the printer.
    std::array<QPageLayout::Orientation, kPrintoutKinds> m_printOrientations{};
    // The MIDI output devices: the built-in synthesizer and the sequencer's ports.
    std::unique_ptr<CSystemMidiDevices> m_pMidiDevices;
    QtMessagePort m_messages;
    QtWaitCursor m_waitCursor;
    QtFileChooser m_fileChooser;
    QtDesktopPort m_desktop;
    QtPrintPort m_printPort{[this](PrintoutKind kind) -> QPrinter& { return Printer(kind); }};
    dlg::QtDialogHost m_dialogHost;  // every command dialog runs here
    bool m_bInstalledPorts = false;
    bool m_bExited = false;
};

// The running application object.
CKoApp* RunningApp();

}  // namespace ko
