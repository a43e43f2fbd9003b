#include "app/ko_app.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/command_tables.h"
#include "app/field_view_host.h"
#include "app/icons.h"
#include "app/ids.h"
#include "app/list_view_host.h"
#include "app/main_frame.h"
#include "app/shell_registration.h"
#include "fieldview/koview.h"
#include "listviews/step_view.h"
#include "listviews/format_view.h"
#include "listviews/person_view.h"
#include "model/undo_file.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/look.h"
#include "platform/qt/qt_print.h"

namespace ko {

const char* const kShowDocString =
    "\nKorvell \nKorvell Document\nKorvell Files (*.sho)\n.sho\nKorvl.Document\nKorvell Document";

namespace {

CKoApp* g_app = nullptr;

// Posted window messages have no queue limit here; the number is what the MIDI side asked for.
constexpr int kMidiMessageQueueSize = 64;

}  // namespace

CKoApp* RunningApp() { return g_app; }

CKoApp::CKoApp() : CKoApp(Settings{}) {}

CKoApp::CKoApp(Settings settings) : m_settings(std::move(settings)) {
    g_app = this;
    // Every show and view of the program shares the application's two clipboards.
    SetClipboards(&m_formationClipboard, &m_peopleClipboard);
    SetListClipboards(&m_listClipboards);
    RegisterCommands();
}

CKoApp::~CKoApp() {
    ExitInstance();
    if (&FormationClipboard() == &m_formationClipboard) SetClipboards(nullptr, nullptr);
    if (m_pMidiDevices && &MidiDevices() == m_pMidiDevices.get()) SetMidiDevices(nullptr);
    if (&ListClipboards() == &m_listClipboards) SetListClipboards(nullptr);
    if (g_app == this) g_app = nullptr;
}

void CKoApp::RegisterCommands() {
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_EXIT, [this] {
        if (m_pMainFrame) m_pMainFrame->close();
    });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](int id) { OnOpenRecentFile(id); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI& ui) {
        ui.Enable(ui.m_nID - ID_FILE_MRU_FILE1 < m_recentFiles.Count());
    });
    // Window > New Field View: another field view of the active show.
    OnCommand(ID_WINDOW_NEW, [this] {
        if (CKoDoc* doc = m_pDocManager ? m_pDocManager->GetActiveDocument() : nullptr)
            m_pDocManager->CreateNewFrame(*doc, *m_pFieldTemplate);
    });
    OnUpdateCommand(ID_WINDOW_NEW, [this](CCmdUI& ui) {
        ui.Enable(m_pDocManager && m_pDocManager->GetActiveDocument() != nullptr);
    });
    // Window > New Formation View: a formation list of the active show, from every view.
    OnCommand(ID_WINDOW_NEW_FORMATION_VIEW, [this] { OpenListView(m_pFormationTemplate); });
    OnUpdateCommand(ID_WINDOW_NEW_FORMATION_VIEW, [this](CCmdUI& ui) {
        ui.Enable(m_pDocManager && m_pDocManager->GetActiveDocument() != nullptr);
    });
    OnCommand(ID_WINDOW_NEW_PEOPLE_VIEW, [this] { OpenListView(m_pPeopleTemplate); });
    OnUpdateCommand(ID_WINDOW_NEW_PEOPLE_VIEW, [this](CCmdUI& ui) {
        ui.Enable(m_pDocManager && m_pDocManager->GetActiveDocument() != nullptr);
    });
}

void CKoApp::OpenStepViews(const std::vector<CPerson*>& people) {
    CKoDoc* doc = m_pDocManager ? m_pDocManager->GetActiveDocument() : nullptr;
    if (!doc) return;
    const std::vector<CPerson*> chosen = people;  // opening a view may change the selection
    for (CPerson* person : chosen) doc->m_pNewViewFrame = OpenStepView(*doc, person);
}

bool CKoApp::InitInstance(const std::string& commandLine) {
    // 1. The MIDI side.
    m_nMidiInit = kMidiMessageQueueSize;
    if (m_settings.installPorts) {
        m_pMidiDevices = std::make_unique<CSystemMidiDevices>();
        SetMidiDevices(m_pMidiDevices.get());
    }

    // 2. Grey dialogs.
    ApplyProgramLook();
    QApplication::setWindowIcon(ProgramIcon());

    // 3. The recent files and the print-preview setting.
    m_profile = CIniFile(m_settings.profilePath.empty() ? CIniFile::ProfilePath("Ko")
                                                        : m_settings.profilePath);
    m_profile.Load();
    m_recentFiles.ReadList(m_profile);
    m_nNumPreviewPages = m_profile.GetInt("Settings", "PreviewPages", 0);
    // The maker's web address is a setting of the program (Help > Web Site opens only an http or
    // https address).
    m_desktop.SetWebSiteAddress(m_profile.GetString("Settings", "WebSite", kDefaultWebSite));

    // 4. The templates: only the field view's serves File New and File Open.
    const MenuSpec* menu = &ShowMenu();
    m_templates[0] = std::make_unique<CDocTemplate<CKoDoc>>(
        IDR_SHOWTYPE, kShowDocString, menu, [](CKoDoc& doc) { return new CFieldViewHost(doc); });
    m_templates[1] = std::make_unique<CDocTemplate<CKoDoc>>(
        IDR_SHOWTYPE, kShowDocString, menu, [](CKoDoc& doc) {
            return new CListViewHost(doc, [&doc](IListWindow* window) {
                return std::make_unique<CFormatView>(&doc, window);
            });
        });
    m_templates[2] = std::make_unique<CDocTemplate<CKoDoc>>(
        IDR_SHOWTYPE, kShowDocString, menu, [](CKoDoc& doc) {
            return new CListViewHost(doc, [&doc](IListWindow* window) {
                return std::make_unique<CPersonView>(&doc, window);
            });
        });
    m_templates[3] = std::make_unique<CDocTemplate<CKoDoc>>(
        IDR_SHOWTYPE, kShowDocString, menu,
        [](CKoDoc& doc) {
            return new CListViewHost(doc, [&doc, person = doc.m_pStepViewPerson](IListWindow* window) {
                return std::make_unique<CStepView>(&doc, person, window);
            });
        });
    m_pFieldTemplate = m_templates[0].get();
    m_pFormationTemplate = m_templates[1].get();
    m_pPeopleTemplate = m_templates[2].get();
    m_pStepViewTemplate = m_templates[3].get();

    // 5. The main frame.
    auto* frame = new CMainFrame;
    if (!frame->OnCreate()) {
        delete frame;
        return false;
    }
    m_pMainFrame = frame;
    frame->SetAppTarget(this);
    frame->SetRecentFiles([this] { return m_recentFiles.Files(); });
    frame->onCloseRequest = [this] { return CanCloseMainFrame(); };
    // The message pane follows the active window: its show's step, or nothing with none open.
    frame->onChildActivated = [this](CMDIChildWnd*) { ShowActiveStep(); };
    m_pDocManager = std::make_unique<CDocManager<CKoDoc>>(frame);
    m_pDocManager->AddDocTemplate(m_pFieldTemplate);
    // The Time Line stays while any show is open, in whatever window.
    frame->onOpenDocuments = [this] {
        std::vector<const CKoDoc*> docs;
        if (m_pDocManager)
            for (CKoDoc* d : m_pDocManager->Documents()) docs.push_back(d);
        return docs;
    };
    m_pDocManager->onAddToRecentFileList = [this](const std::string& p) { AddToRecentFileList(p); };

    if (m_settings.installPorts) {
        SetMessagePort(&m_messages);
        SetWaitCursorPort(&m_waitCursor);
        SetFileChooserPort(&m_fileChooser);
        dlg::SetDialogHost(&m_dialogHost);
        m_pHelp = std::make_unique<CHelpViewer>(
            QString::fromStdString(m_settings.helpRoot.empty() ? ":/help" : m_settings.helpRoot),
            "Korvell Help");
        SetHelpPort(m_pHelp.get());
        SetPrintPort(&m_printPort);
        SetDesktopPort(&m_desktop);
        m_bInstalledPorts = true;
    }

    // 6. Dropped files open; the show type is known to the desktop.
    frame->onFileDropped = [this](const std::string& path) { OpenDocumentFile(path); };
    if (m_settings.registerShell) {
        const std::string program = m_settings.programPath.empty()
                                        ? ToPath(QCoreApplication::applicationFilePath())
                                        : m_settings.programPath;
        RegisterShellFileTypes(program, "Korvell Document");
    }

    // 7. Idle once, then show and paint the frame.
    frame->UpdateCommandStates();
    if (m_settings.showWindow) {
        frame->showMaximized();
        frame->repaint();
    }

    // 8. The command line.
    const StartupRequest request = ParseCommandLine(commandLine);
    switch (request.kind) {
    case StartupRequest::kReopenRecent:
        if (m_recentFiles.Count() > 0) {
            frame->SetPaneText(0, "Loading show...");
            frame->repaint();
            // A show that cannot be opened leaves no "Loading show..." behind.
            if (!OnOpenRecentFile(ID_FILE_MRU_FILE1)) frame->SetPaneText(0, "");
        } else {
            OnFileNew();
        }
        break;
    case StartupRequest::kNewShow:
        OnFileNew();
        break;
    case StartupRequest::kOpenPath:
        frame->SetPaneText(0, "Loading show...");
        frame->repaint();
        if (!OpenDocumentFile(request.path)) frame->SetPaneText(0, "");
        break;
    }

    // 9. Undo scratch files that earlier runs left behind.
    RemoveOwnLeftovers();
    return true;
}

CMDIChildWnd* CKoApp::OpenListView(CDocTemplate<CKoDoc>* tmpl) {
    CKoDoc* doc = m_pDocManager ? m_pDocManager->GetActiveDocument() : nullptr;
    if (!doc || !tmpl) return nullptr;
    // The view finds its frame itself: nothing is handed over through the show.
    return m_pDocManager->CreateNewFrame(*doc, *tmpl);
}

CMDIChildWnd* CKoApp::OpenStepView(CKoDoc& doc, CPerson* person) {
    if (!m_pDocManager || !m_pStepViewTemplate) return nullptr;
    doc.m_pStepViewPerson = person;
    return m_pDocManager->CreateNewFrame(doc, *m_pStepViewTemplate);
}

void CKoApp::RemoveOwnLeftovers() { UndoScratchFile::RemoveLeftovers(); }

int CKoApp::ExitInstance() {
    if (m_bExited) return 0;
    m_bExited = true;
    if (m_pDocManager) m_pDocManager->CloseAllDocuments();
    m_pDocManager.reset();
    delete m_pMainFrame;  // the bars, the Time Line window and the MIDI objects
    m_pMainFrame = nullptr;
    for (auto& t : m_templates) t.reset();
    m_pFieldTemplate = m_pFormationTemplate = m_pPeopleTemplate = m_pStepViewTemplate = nullptr;
    m_formationClipboard.RemoveAll();
    m_peopleClipboard.clear();
    if (!m_profile.Path().empty()) {
        m_recentFiles.WriteList(m_profile);
        if (m_nNumPreviewPages != 0) m_profile.SetInt("Settings", "PreviewPages", m_nNumPreviewPages);
        m_profile.Save();
    }
    if (m_bInstalledPorts) {
        SetMessagePort(nullptr);
        SetWaitCursorPort(nullptr);
        SetFileChooserPort(nullptr);
        dlg::SetDialogHost(nullptr);
        SetHelpPort(nullptr);
        SetPrintPort(nullptr);
        SetDesktopPort(nullptr);
        m_bInstalledPorts = false;
    }
    m_pHelp.reset();
    // The desktop's databases are not left half compiled.
    WaitForDatabaseUpdates(5000);
    return 0;
}

CKoDoc* CKoApp::OpenDocumentFile(const std::string& path) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(&path) : nullptr;
}

CKoDoc* CKoApp::OnFileNew() { return m_pDocManager ? m_pDocManager->OnFileNew() : nullptr; }

CKoDoc* CKoApp::OnFileOpen() { return m_pDocManager ? m_pDocManager->OnFileOpen() : nullptr; }

CKoDoc* CKoApp::OnOpenRecentFile(int id) {
    const int index = id - ID_FILE_MRU_FILE1;
    if (index < 0 || index >= m_recentFiles.Count()) return nullptr;
    const std::string path = m_recentFiles[index];
    CKoDoc* doc = OpenDocumentFile(path);
    if (!doc) {
        // A file that cannot be opened leaves the list.
        m_recentFiles.Remove(index);
        SaveRecentFileList();
    }
    return doc;
}

void CKoApp::OnAppAbout() {
    CKoAboutDlg dlg(m_pMainFrame);
    dlg.exec();
}

void CKoApp::OnFilePrintSetup() {
    // The print dialog Qt has on every platform: printer, paper, orientation and copies are kept
    // for printing; nothing prints from here. The orientation chosen holds for the kind of
    // printout of the active window, the rest for every printout.
    CView* view = m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr;
    const PrintoutKind kind = view ? view->PrintKind() : PrintoutKind::kField;
    QPrinter& printer = Printer(kind);
    OfferPdfWhenNoPrinter(printer, "Korvell");
    bool ok = false;
    if (askPrintSetup) {
        ok = askPrintSetup(printer);
    } else {
        QPrintDialog dlg(&printer, m_pMainFrame);
        dlg.setWindowTitle("Print Setup");
        dlg.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
        // The dialog only sets the printer up: its button says so.
        for (QDialogButtonBox* box : dlg.findChildren<QDialogButtonBox*>())
            if (QPushButton* button = box->button(QDialogButtonBox::Ok)) button->setText("OK");
        ok = dlg.exec() == QDialog::Accepted;
    }
    if (ok) m_printOrientations[static_cast<size_t>(kind)] = printer.pageLayout().orientation();
}

QPrinter& CKoApp::Printer() {
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The field is wide; the listings and drill sheets are tall.
        m_printOrientations.fill(QPageLayout::Portrait);
        m_printOrientations[static_cast<size_t>(PrintoutKind::kField)] = QPageLayout::Landscape;
        m_pPrinter->setPageOrientation(QPageLayout::Landscape);
    }
    return *m_pPrinter;
}

QPrinter& CKoApp::Printer(PrintoutKind kind) {
    QPrinter& printer = Printer();
    printer.setPageOrientation(m_printOrientations[static_cast<size_t>(kind)]);
    return printer;
}

void CKoApp::ShowActiveStep() {
    if (!m_pMainFrame) return;
    if (CKoDoc* doc = m_pDocManager ? m_pDocManager->GetActiveDocument() : nullptr)
        doc->ShowStepText();
    else
        m_pMainFrame->SetPaneText(0, "");
}

bool CKoApp::CanCloseMainFrame() {
    return !m_pDocManager || m_pDocManager->SaveAllModified();
}

void CKoApp::AddToRecentFileList(const std::string& path) {
    m_recentFiles.Add(path);
    SaveRecentFileList();
}

void CKoApp::SaveRecentFileList() {
    m_recentFiles.WriteList(m_profile);
    m_profile.Save();
    if (m_pMainFrame) m_pMainFrame->RebuildMenu();
}

}  // namespace ko
