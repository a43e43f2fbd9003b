// The Time Line: a strip along the bottom of the main frame that shows the whole show at a
// glance (a tick per step, marks at the steps that hold formations, the spans of the songs, the
// current step); dragging along it moves the show to another step. One for the whole program; it
// shows the show of the field view that last bound it. This is its core; the window is a port.
#pragma once

#include <string>
#include <vector>

#include "model/show_entries.h"
#include "platform/base/color.h"
#include "platform/base/geometry.h"

namespace ko {

class CKoDoc;
class CKoView;
class DrawContext;

// The Time Line's window.
class ITimeLineWindow {
public:
    virtual ~ITimeLineWindow() = default;
    virtual void Invalidate(bool erase) = 0;
    virtual CRect GetClientRect() const = 0;
    virtual void SetWindowText(const std::string& text) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // The Time Line object is being deleted: the window must not call it any more.
    virtual void ForgetTimeLine() = 0;
};

constexpr COLORREF kTimeLineTickColor = RGB(0, 0, 0);
constexpr COLORREF kTimeLineStepColor = RGB(255, 0, 0);
constexpr COLORREF kTimeLineFormationColor = RGB(0, 255, 0);
constexpr COLORREF kTimeLineSongStartColor = RGB(0, 0, 255);
constexpr COLORREF kTimeLineSongEndColor = RGB(255, 0, 255);
constexpr int kTimeLineArrowLength = 10;

// One line of the strip, with an arrowhead whose tip is `tip` and whose wings open toward
// `toward` when `arrow` is set.
struct TimeLineMark {
    COLORREF color = 0;
    CPoint from;
    CPoint to;
    bool arrow = false;
    CPoint tip;
    CPoint toward;
    bool operator==(const TimeLineMark&) const = default;
};

// What the strip shows of a show.
struct TimeLineContent {
    int lastStep = 0;
    int currentStep = 0;
    std::vector<int> formationSteps;  // in the show's list order
    std::vector<SongEntry> songs;     // in the song list's order

    bool operator==(const TimeLineContent&) const = default;
};

TimeLineContent TimeLineContentOf(const CKoDoc& doc);

// The marks of the strip in drawing order: ticks, the current step, formations, songs.
std::vector<TimeLineMark> LayoutTimeLine(const CRect& client, const TimeLineContent& content);

// The step a point of the strip stands for, or `current` where the point leaves it unchanged.
int TimeLineStepAt(const CRect& client, int lastStep, CPoint point, int current);

class CTimeLineDlg {
public:
    CTimeLineDlg() = default;
    ~CTimeLineDlg();
    CTimeLineDlg(const CTimeLineDlg&) = delete;
    CTimeLineDlg& operator=(const CTimeLineDlg&) = delete;

    void SetWindow(ITimeLineWindow* window) { m_pWnd = window; }
    ITimeLineWindow* GetWindow() const { return m_pWnd; }

    // The window is being made: no drag is going on.
    void Create(CKoDoc*) { m_bTracking = false; }
    // Binds the strip to a view and its show; nothing is repainted.
    void SetView(CKoView* view, CKoDoc* document) {
        m_pView = view;
        m_pDocument = document;
    }
    void Invalidate(bool erase);
    // Repaints the strip when its show no longer looks as it was last asked to show it (the
    // steps of its formations, its last or current step, its songs changed); nothing otherwise.
    void FollowShow();

    void Draw(DrawContext& dc);
    void TrackStep(unsigned flags, CPoint point);
    // "Time Line for " and a blank before the show's title, or "Time Line".
    std::string WindowText() const;

    // Window events.
    void OnSize();
    void OnMove();
    void OnPaint(DrawContext& dc);
    void OnClose() {}
    void OnLButtonDown(unsigned flags, CPoint point);
    void OnMouseMove(unsigned flags, CPoint point);
    void OnLButtonUp(unsigned flags, CPoint point);

    CKoView* m_pView = nullptr;
    CKoDoc* m_pDocument = nullptr;
    CRect m_rcClient;
    bool m_bTracking = false;

private:
    void FocusView();

    ITimeLineWindow* m_pWnd = nullptr;
    TimeLineContent m_shown;  // what the strip was last repainted to show
};

}  // namespace ko
