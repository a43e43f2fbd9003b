// What a field view core asks of its own window and of the program around it. The Qt widgets
// implement these; tests implement them with recording fakes.
#pragma once

#include <string>
#include <vector>

#include "platform/base/cursors.h"
#include "platform/base/geometry.h"

namespace ko {

// One item of a popup menu: its text (with '&' before the mnemonic) and command.
struct PopupItem {
    const char* text;
    int id;
};

class CKoDoc;
class CKoView;
class CMidiObjects;
class CTimeLineDlg;

// The window a field view core draws in.
class IViewWindow {
public:
    virtual ~IViewWindow() = default;
    // Marks the rectangle (window pixels; null: the whole window) for repainting, erasing the
    // background first when asked.
    virtual void Invalidate(const CRect* rect, bool erase) = 0;
    // Paints what is marked at once.
    virtual void UpdateWindow() = 0;
    // The size of the screen the window is on, in pixels (HORZRES, VERTRES).
    virtual CSize ScreenSize() const = 0;
    // The scroll position (the field pixel at the window's top-left).
    virtual CPoint GetScrollPosition() const = 0;
    // The size of the scrolled area, in pixels; page and line steps are the platform's defaults.
    virtual void SetScrollSizes(CSize total) = 0;
    // Scrolls by the amount within the scroll range; true when the position changed.
    virtual bool ScrollBy(CSize amount) = 0;
    // Stops (false) and allows (true) repainting of the window.
    virtual void SetRedraw(bool on) = 0;
    // Posts the view's private message that maximises its child frame (0x476).
    virtual void PostMaximizeChildFrame() = 0;
    // Shows the view's child frame maximised; false when the view has no frame in a main frame.
    virtual bool MaximizeParentFrame() = 0;
    // Window timer `id` calls the view's OnTimer every `ms` milliseconds until killed; setting a
    // timer again restarts it.
    virtual void SetTimer(int id, int ms) = 0;
    virtual void KillTimer(int id) = 0;
    // Posts the animation tick to the view: OnPostedAnimationTick runs once the messages before
    // it have been handled.
    virtual void PostAnimationTick() = 0;
    // Mouse capture: every mouse event goes to this window until it is released.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // The size of the window's drawing area, in pixels.
    virtual CSize GetClientSize() const = 0;
    // The mouse cursor over the window.
    virtual void SetCursor(CursorId cursor) = 0;
    // Posts a command to the view's command route; it runs from the message loop unless its
    // update handler disables it then.
    virtual void PostCommand(int id) = 0;
    // Opens a popup menu of the commands at the window point and runs the one chosen through the
    // view's command route (disabled items cannot be chosen). Returns the command run, 0 when
    // none.
    virtual int TrackPopupMenu(const std::vector<PopupItem>& items, CPoint point) = 0;
    // The platform's default beep.
    virtual void MessageBeep() = 0;
    // Gives the keyboard focus to the window.
    virtual void SetFocus() = 0;
};

// The program around the field views: the message loop, the main frame's status bar and Time
// Line bar, the mouse tool's cancel and the song sync.
class IViewHost {
public:
    virtual ~IViewHost() = default;
    // Dispatches pending window messages except user input (paint, timers, posted messages).
    virtual void PumpMessages() = 0;
    // Dispatches pending window messages as PumpMessages does and tells whether Esc was pressed
    // meanwhile; other mouse and key input that came is dropped (a long command that can be
    // stopped asks between its steps).
    virtual bool EscapePressed() = 0;
    // The main frame has its status bar (the texts go to StatusBar()).
    virtual bool HasStatusBar() const = 0;

    // The main frame's one Time Line (null while there is no main frame).
    virtual CTimeLineDlg* TimeLine() = 0;
    // The Time Line bar is shown (the main frame's m_bTimeLineShown).
    virtual bool IsTimeLineShown() const = 0;
    // Creates the bar and the Time Line window at the bottom of the main frame and sets the
    // shown flag; the frame is laid out again.
    virtual void CreateTimeLineBar() = 0;
    // Destroys the Time Line window and its bar, clears the shown flag and lays the frame out.
    virtual void DestroyTimeLineBar() = 0;
    // Fits the Time Line window to its bar.
    virtual void DockTimeLine() = 0;
    // Brings the Time Line window forward without moving, sizing or activating it.
    virtual void RaiseTimeLine() = 0;

    // The shows other than `doc` that are open, whatever windows show them: every show
    // belongs to the field view's template, also one left open only in list views (a window
    // being closed may or may not be counted any more, so the show asking is left out).
    virtual int OtherDocumentCount(const CKoDoc* doc) const = 0;
    // The shows other than `doc` open in field-view windows, each once.
    virtual std::vector<CKoDoc*> OtherFieldViewDocuments(const CKoDoc* doc) const { return {}; }
    // Stops the main frame's song sync, when there is one.
    virtual void StopSongSync() = 0;
    // The main frame's MIDI objects; null when there is no main frame (then no song plays).
    virtual CMidiObjects* Midi() { return nullptr; }
    // The system's default beep.
    virtual void MessageBeep() {}

    // The current mouse tool's cancel (Esc).
    virtual void CancelCurrentTool(CKoView* view) = 0;
};

// The program-wide host; until the application installs its own there is no main frame: no
// status bar, no Time Line, nothing to pump.
IViewHost& ViewHost();
void SetViewHost(IViewHost* host);  // nullptr restores the default

}  // namespace ko
