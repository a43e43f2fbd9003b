// The program's main frame: the main toolbar (full or short layout), the four optional
// toolbars made and deleted by their commands, the status bar that can be deleted and made
// again, the bottom bar that hosts the Time Line window, and the MIDI objects made on first use.
#pragma once

#include <string>
#include <vector>

#include <QPointer>

#include "app/late_owned.h"
#include "model/wintypes.h"
#include "platform/base/ports.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/qt_ports.h"

class QToolBar;

namespace ko {

class CMidiOut;
class CSongSync;
class CTimeLineDlg;

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    // Deletes the bars, the Time Line window and the MIDI objects in their order.
    ~CMainFrame() override;

    // The frame's creation: main toolbar, dialog bar object, status bar, maximised. False when
    // a bar cannot be made (the program then ends).
    bool OnCreate();

    // The Time Line window goes into the bottom bar, filling it, while it exists and is shown.
    void DockTimeLine(QWidget* timeLineWindow);

    // Optional bars by command (32940 to 32943); null while hidden.
    QToolBar* OptionalBar(int id) const;
    QToolBar* MainToolBar() const { return m_wndToolBar; }
    QStatusBar* StatusBarWindow() const;

    // Records what the destructor deletes, in order (for checks of the teardown).
    void SetDestroyLog(std::vector<std::string>* log) { m_pDestroyLog = log; }

    // ---- Fields
    BOOL m_bShortToolbar = FALSE;
    CDialogBar* m_pDialogBar = nullptr;
    LateOwned<CTimeLineDlg> m_pTimeLine;
    BOOL m_bTimeLineShown = FALSE;
    LateOwned<CSongSync> m_pSongSync;
    LateOwned<CMidiOut> m_pMidiOut;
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
    std::vector<std::string>* m_pDestroyLog = nullptr;
};

}  // namespace ko
