/*
 * Builds and runs the program's main frame. The constructor wires command and check-state handlers
 * for the toolbars, the status bar and the window commands, and routes the MIDI queue's wake-ups
 * onto the frame's own thread. OnCreate then makes the main toolbar, the dialog bar object and the
 * status panes, creates the Time Line object and registers the frame as view host. The Time Line
 * window is made later by CreateTimeLineBar inside the dialog bar and docked into its layout;
 * DestroyTimeLineBar deletes it again. An optional toolbar exists only while it is shown, held in
 * the one slot that BarSlot hands out for its command, and the destructor deletes everything in a
 * fixed order that it can record in a log.
 */
#include "app/main_frame.h"

#include <algorithm>

#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "app/command_tables.h"
#include "app/field_view_host.h"
#include "fieldview/qt/qt_time_line.h"
#include "app/icons.h"
#include "app/ids.h"
#include "platform/qt/child_frame.h"

namespace ko {

namespace {

// Picks the button layout for an optional bar's command. Any id other than the first three falls
// to the zoom bar, which matches BarSlot's default, so a command's layout and its slot always
// belong to the same bar.
const ToolbarSpec& OptionalBarSpec(int id) {
    switch (id) {
    case ID_VIEW_DRAWING_TOOLBAR: return DrawingToolbar();
    case ID_VIEW_POINTER_TOOLBAR: return PointerToolbar();
    case ID_VIEW_ANIMATION_TOOLBAR: return AnimationToolbar();
    default: return ZoomToolbar();
    }
}

}  // namespace

CMainFrame::CMainFrame() {
    setObjectName("MainFrame");
    SetAppTitle(kProgramTitle);
    setWindowIcon(ProgramIcon());
    SetCommandTexts(CommandTexts());
    SetAccelerators(&ShowAccelerators());
    SetIconProvider(&CommandIcon);
    SetDefaultMenu(&MainFrameMenu());

    // Each optional bar's command toggles the bar. Its check follows whether the bar exists at
    // all, because a hidden bar is deleted rather than kept.
    for (int id : {ID_VIEW_DRAWING_TOOLBAR, ID_VIEW_POINTER_TOOLBAR, ID_VIEW_ANIMATION_TOOLBAR,
                   ID_VIEW_ZOOM_TOOLBAR}) {
        OnCommand(id, [this, id] { OnToggleBar(id); });
        OnUpdateCommand(id, [this, id](CCmdUI& ui) { ui.SetCheck(OptionalBar(id) != nullptr); });
    }
    OnCommand(ID_VIEW_SHORT_TOOLBAR, [this] { OnShortToolbar(); });
    OnUpdateCommand(ID_VIEW_SHORT_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_bShortToolbar); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { OnViewStatusBar(); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(HasStatusBar()); });
    OnCommand(ID_VIEW_TOOLBAR, [this] { OnViewToolbar(); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) {
        ui.SetCheck(m_wndToolBar && !m_wndToolBar->isHidden());
    });
    // Beats, refills and the end of songs arrive from the sync's timer thread.
    m_midi.m_queue.SetWake([this] {
        // The wake may be called on the sync's timer thread. The queued connection runs Dispatch
        // later on the frame's thread from its event loop, so queued MIDI messages are handled
        // there and not on the timer.
        QMetaObject::invokeMethod(this, [this] { m_midi.m_queue.Dispatch(); },
                                  Qt::QueuedConnection);
    });
    // Help when no view answers it: the contents.
    OnCommand(ID_HELP_KORVELL, [] { Help().ShowContents(); });

    // The window commands of the client area, while a child is open.
    auto whileChild = [this](CCmdUI& ui) { ui.Enable(MDIGetActive() != nullptr); };
    OnCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    OnUpdateCommand(ID_WINDOW_CASCADE, whileChild);
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { MdiClient()->tileSubWindows(); });
    OnUpdateCommand(ID_WINDOW_TILE_HORZ, whileChild);
    OnCommand(ID_WINDOW_ARRANGE, [this] {
        for (CMDIChildWnd* c : ChildFrames())
            if (c->isMinimized()) c->showMinimized();  // minimised children line up again
    });
    OnUpdateCommand(ID_WINDOW_ARRANGE, whileChild);
}

CMainFrame::~CMainFrame() {
    if (HasStatusBar()) {
        DestroyStatusBarPanes();
        Logged("status bar");
    }
    // The four optional bars go in this fixed order, whatever order they were opened in. A name
    // reaches the log only when its bar existed, so a check can see both the order and which bars
    // were present.
    for (auto [bar, name] : {std::pair{&m_pDrawingBar, "Drawing"}, std::pair{&m_pPointerBar, "Pointer"},
                             std::pair{&m_pAnimationBar, "Animation"}, std::pair{&m_pZoomBar, "Zoom"}}) {
        if (*bar) {
            delete *bar;
            *bar = nullptr;
            Logged(name);
        }
    }
    // The window goes before the Time Line object it was made with. Deleting through data() does
    // nothing when the QPointer has already gone null because the window was destroyed some other
    // way.
    if (m_pTimeLine) {
        delete m_pTimeLineWindow.data();
        m_pTimeLine.reset();
        Logged("Time Line");
    }
    if (m_pDialogBar) {
        delete m_pDialogBar;
        m_pDialogBar = nullptr;
        Logged("dialog bar");
    }
    // The sync stops its timer before the output it writes to closes.
    if (m_midi.m_pSongSync) {
        m_midi.m_pSongSync.reset();
        Logged("sync");
    }
    if (m_midi.m_pMidiOut) {
        m_midi.m_pMidiOut.reset();
        Logged("output");
    }
    // This runs after the sync and output are gone, so nothing later asks the queue to post work
    // to this frame.
    m_midi.m_queue.SetWake({});
    SetStatusPort(nullptr);
    // Unregisters only when this frame is still the registered view host, so another host set
    // later stays in place.
    if (&ViewHost() == this) SetViewHost(nullptr);
}

// Records only when SetDestroyLog gave a log; otherwise the teardown records nothing.
void CMainFrame::Logged(const char* what) {
    if (m_pDestroyLog) m_pDestroyLog->push_back(what);
}

// Each false return leaves what was made so far. The destructor checks the status bar, the dialog
// bar and the Time Line object before deleting each, so it still copes with a partly made frame.
// The status port is installed only once the panes exist.
bool CMainFrame::OnCreate() {
    m_wndToolBar = CreateToolBar(MainToolbarFull(), "MainToolBar");
    if (!m_wndToolBar) return false;
    m_pDialogBar = new CDialogBar(this);
    if (!CreateStatusBarPanes()) return false;
    SetStatusPort(&m_statusPort);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The Time Line object; its window is made with the first field view.
    m_pTimeLine = std::make_unique<CTimeLineDlg>();
    // The frame becomes the view host last, once the Time Line object the field views ask for
    // already exists.
    SetViewHost(this);
    return true;
}

void CMainFrame::PumpMessages() { ko::PumpMessages(); }

bool CMainFrame::EscapePressed() { return ko::PumpMessagesWatchingEscape(); }

// The strip's height: a tick ruler with its arrowheads and marks.
constexpr int kTimeLineBarHeight = 44;

// Does nothing before OnCreate has made the Time Line object and the dialog bar. The bar is
// created once at the strip's height and the window once inside the bar's host, so later calls
// only show the bar and dock the window again.
void CMainFrame::CreateTimeLineBar() {
    if (!m_pTimeLine || !m_pDialogBar) return;
    if (!m_pDialogBar->IsCreated()) m_pDialogBar->Create(this, kTimeLineBarHeight);
    m_pDialogBar->show();
    if (!m_pTimeLineWindow) {
        m_pTimeLineWindow = new QtTimeLine(m_pTimeLine.get(), m_pDialogBar->Host());
        m_pTimeLineWindow->setObjectName("TimeLine");
    }
    // The flag is set before docking because DockTimeLine returns early while the Time Line is not
    // shown.
    m_bTimeLineShown = TRUE;
    DockTimeLine();
}

// Deletes the window rather than hiding it and detaches it from the Time Line object, so a later
// CreateTimeLineBar makes a fresh window. The dialog bar is only hidden and keeps its host and
// layout.
void CMainFrame::DestroyTimeLineBar() {
    delete m_pTimeLineWindow.data();
    if (m_pTimeLine) m_pTimeLine->SetWindow(nullptr);
    if (m_pDialogBar) m_pDialogBar->hide();
    m_bTimeLineShown = FALSE;
}

void CMainFrame::DockTimeLine() {
    if (!m_pTimeLineWindow || !m_bTimeLineShown || !m_pDialogBar || !m_pDialogBar->IsCreated())
        return;
    QWidget* host = m_pDialogBar->Host();
    // The host's layout is made on the first dock and kept after that; zero margins let the strip
    // fill the whole bar.
    if (!host->layout()) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // A window made again after the Time Line command hid the bar goes into the layout too.
    if (host->layout()->indexOf(m_pTimeLineWindow) < 0) host->layout()->addWidget(m_pTimeLineWindow);
    m_pTimeLineWindow->show();
    m_pTimeLineWindow->update();
}

void CMainFrame::RaiseTimeLine() {
    if (m_pTimeLineWindow) m_pTimeLineWindow->raise();
}

QWidget* CMainFrame::TimeLineWindow() const { return m_pTimeLineWindow.data(); }

// With a document manager connected, counts every open show except doc; a null doc is unequal to
// every show, so all of them count. For example, open shows A, B and C with doc = B give 2.
// Without the manager it falls back to the distinct shows of the field views.
int CMainFrame::OtherDocumentCount(const CKoDoc* doc) const {
    if (onOpenDocuments) {
        const std::vector<const CKoDoc*> open = onOpenDocuments();
        return static_cast<int>(std::count_if(open.begin(), open.end(),
                                              [doc](const CKoDoc* d) { return d != doc; }));
    }
    // Without a document manager: the shows of the field views.
    return static_cast<int>(OtherFieldViewDocuments(doc).size());
}

// Walks the child frames in order and keeps each field view's show once, skipping doc. Frames
// whose active view is not a field view, such as the lists, are ignored. For example, frames on A,
// A and B with doc = A give {B}.
std::vector<CKoDoc*> CMainFrame::OtherFieldViewDocuments(const CKoDoc* doc) const {
    std::vector<CKoDoc*> docs;
    for (CMDIChildWnd* child : ChildFrames())
        if (auto* view = dynamic_cast<CFieldViewHost*>(child->GetActiveView())) {
            CKoDoc* other = &view->GetDocument();
            if (other != doc && std::find(docs.begin(), docs.end(), other) == docs.end())
                docs.push_back(other);
        }
    return docs;
}

// The song sync comes with the MIDI playback; until then there is nothing to stop.
void CMainFrame::StopSongSync() {
    if (m_midi.m_pSongSync) m_midi.m_pSongSync->Stop();
}

void CMainFrame::MessageBeep() { QApplication::beep(); }

// The mouse tools come with their own code; Esc then reaches the current one here.
void CMainFrame::CancelCurrentTool(CKoView*) {}

// Returns a reference to the member itself, so OnToggleBar can set the slot to null or to a new
// bar in place. Any unknown id resolves to the zoom slot.
QToolBar*& CMainFrame::BarSlot(int id) {
    switch (id) {
    case ID_VIEW_DRAWING_TOOLBAR: return m_pDrawingBar;
    case ID_VIEW_POINTER_TOOLBAR: return m_pPointerBar;
    case ID_VIEW_ANIMATION_TOOLBAR: return m_pAnimationBar;
    default: return m_pZoomBar;
    }
}

// BarSlot only hands out the member's reference; this const reader goes through it and changes
// nothing.
QToolBar* CMainFrame::OptionalBar(int id) const { return const_cast<CMainFrame*>(this)->BarSlot(id); }

// Looks the bar up by its object name, and gives null while the panes are destroyed.
QStatusBar* CMainFrame::StatusBarWindow() const {
    return HasStatusBar() ? findChild<QStatusBar*>("StatusBar") : nullptr;
}

// Toggles by existence. A present bar is taken off the frame and deleted, and its slot is set to
// null; a missing one is built from its layout spec and named after the spec's title followed by
// "ToolBar".
void CMainFrame::OnToggleBar(int id) {
    QToolBar*& bar = BarSlot(id);
    if (bar) {
        removeToolBar(bar);
        delete bar;
        bar = nullptr;
        return;
    }
    const ToolbarSpec& layout = OptionalBarSpec(id);
    bar = CreateToolBar(layout, QString::fromUtf8(layout.title) + "ToolBar");
}

// Flips the flag and reloads the same main toolbar from the other layout, so the bar keeps its
// place in the frame.
void CMainFrame::OnShortToolbar() {
    m_bShortToolbar = !m_bShortToolbar;
    LoadToolBar(m_wndToolBar, m_bShortToolbar ? MainToolbarShort() : MainToolbarFull());
    m_wndToolBar->update();
}

// Shows or hides the status bar by making or destroying its panes, not by hiding them. The
// child-activation callback gets the active child, which may be null.
void CMainFrame::OnViewStatusBar() {
    if (HasStatusBar()) {
        DestroyStatusBarPanes();
    } else {
        CreateStatusBarPanes();
        if (onChildActivated) onChildActivated(MDIGetActive());  // the new pane is not blank
    }
}

// Only flips visibility: unlike the optional bars, the main toolbar is never deleted here.
void CMainFrame::OnViewToolbar() {
    if (m_wndToolBar) m_wndToolBar->setVisible(m_wndToolBar->isHidden());
}

}  // namespace ko
