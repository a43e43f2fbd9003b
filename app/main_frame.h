// The program's main frame: the main toolbar (full or short layout), the four optional
// toolbars made and deleted by their commands, the status bar that can be deleted and made
// again, the bottom bar that hosts the Time Line window, and the MIDI objects made on first use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "fieldview/timeline.h"
#include "fieldview/view_ports.h"
#include "midi/output/midi_out.h"
#include "model/wintypes.h"
#include "platform/base/ports.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/qt_ports.h"

class QToolBar;

namespace ko {

class QtTimeLine;

class CMainFrame : public CMDIFrameWnd, public IViewHost {
public:
    CMainFrame();
    // Deletes the bars, the Time Line window and the MIDI objects in their order.
    ~CMainFrame() override;

    // The frame's creation: main toolbar, dialog bar object, status bar, maximised. False when
    // a bar cannot be made (the program then ends).
    bool OnCreate();

    // ---- IViewHost: what the field views ask of the frame
    void PumpMessages() override;
    bool EscapePressed() override;
    bool HasStatusBar() const override { return CMDIFrameWnd::HasStatusBar(); }
    CTimeLineDlg* TimeLine() override { return m_pTimeLine.get(); }
    bool IsTimeLineShown() const override { return m_bTimeLineShown; }
    void CreateTimeLineBar() override;
    void DestroyTimeLineBar() override;
    // The Time Line window fills the bottom bar while it exists and is shown.
    void DockTimeLine() override;
    void RaiseTimeLine() override;
    int OtherDocumentCount(const CKoDoc* doc) const override;
    std::vector<CKoDoc*> OtherFieldViewDocuments(const CKoDoc* doc) const override;
    void StopSongSync() override;
    CMidiObjects* Midi() override { return &m_midi; }
    void MessageBeep() override;
    void CancelCurrentTool(CKoView* view) override;

    QWidget* TimeLineWindow() const;

    // Optional bars by command (32940 to 32943); null while hidden.
    QToolBar* OptionalBar(int id) const;
    QToolBar* MainToolBar() const { return m_wndToolBar; }
    QStatusBar* StatusBarWindow() const;

    // The open shows (the application's document manager answers).
    std::function<std::vector<const CKoDoc*>()> onOpenDocuments;

    // Records what the destructor deletes, in order (for checks of the teardown).
    void SetDestroyLog(std::vector<std::string>* log) { m_pDestroyLog = log; }

    // ---- Fields
    BOOL m_bShortToolbar = FALSE;
    CDialogBar* m_pDialogBar = nullptr;
    std::unique_ptr<CTimeLineDlg> m_pTimeLine;
    BOOL m_bTimeLineShown = FALSE;
    // The song sync and the MIDI output (made on first use) with the queue by which their
    // messages arrive on this thread.
    CMidiObjects m_midi;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_pDrawingBar = nullptr;
    QToolBar* m_pPointerBar = nullptr;
    QToolBar* m_pAnimationBar = nullptr;
    QToolBar* m_pZoomBar = nullptr;

private:
    QToolBar*& BarSlot(int id);
    void OnToggleBar(int id);
    void OnShortToolbar();
    void OnViewStatusBar();
    void OnViewToolbar();
    void Logged(const char* what);

    FrameStatusPort m_statusPort{this};
    QPointer<QtTimeLine> m_pTimeLineWindow;
    std::vector<std::string>* m_pDestroyLog = nullptr;
};

}  // namespace ko
