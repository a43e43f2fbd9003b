// Recording fakes of the field view's window and host.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "fieldview/koview.h"
#include "fieldview/timeline.h"
#include "fieldview/view_ports.h"

namespace ko::test {

// Records each call the view makes on its window in public fields that the tests read. Only
// scroll, capture and the running timers change state that the view reads back. The screen and
// client sizes default to 8640 by 4320.
class FakeViewWindow : public IViewWindow {
public:
    explicit FakeViewWindow(CSize screen = {8640, 4320}) : screen(screen) {}

    struct Inval {
        std::optional<CRect> rect;  // none: the whole window
        bool erase;
    };

    // A null rect is stored as an empty optional, which WholeInvals counts as a whole-window
    // repaint.
    void Invalidate(const CRect* rect, bool erase) override {
        invals.push_back({rect ? std::optional<CRect>(*rect) : std::nullopt, erase});
    }
    void UpdateWindow() override { ++updates; }
    CSize ScreenSize() const override { return screen; }
    CPoint GetScrollPosition() const override { return scroll; }
    void SetScrollSizes(CSize total) override { scrollSizes.push_back(total); }
    // Every request is recorded, even a zero one. A zero request returns false without moving; any
    // other amount is added to the position with no limits, so a negative scroll here can go below
    // zero.
    bool ScrollBy(CSize amount) override {
        scrolls.push_back(amount);
        if (amount.cx == 0 && amount.cy == 0) return false;
        scroll += CPoint(amount.cx, amount.cy);
        return true;
    }
    void SetRedraw(bool on) override { redraw.push_back(on); }
    void PostMaximizeChildFrame() override { ++maximizePosts; }
    bool MaximizeParentFrame() override {
        ++maximized;
        return true;
    }
    // `timers` keeps each call in order, while `running` holds only the latest period per id, so
    // setting a timer again appends a second record but replaces its period.
    void SetTimer(int id, int ms) override {
        timers.push_back({id, ms});
        running[id] = ms;
    }
    // A kill of an id that is not running is still recorded; the erase then does nothing.
    void KillTimer(int id) override {
        killedTimers.push_back(id);
        running.erase(id);
    }
    void PostAnimationTick() override { ++postedTicks; }
    // The timer period of `id`, 0 while it is not running.
    int Running(int id) const {
        auto it = running.find(id);
        return it == running.end() ? 0 : it->second;
    }
    void SetCapture() override { captured = true; }
    // Counted on every call, whether or not capture was held.
    void ReleaseCapture() override {
        ++captureReleases;
        captured = false;
    }
    bool HasCapture() const override { return captured; }
    CSize GetClientSize() const override { return client; }
    void SetCursor(CursorId c) override { cursor = c; }
    void PostCommand(int id) override { posted.push_back(id); }
    // Keeps the items and the point of each popup and always answers 0.
    int TrackPopupMenu(const std::vector<PopupItem>& items, CPoint at) override {
        popups.push_back({items, at});
        return 0;
    }
    void MessageBeep() override { ++beeps; }
    void SetFocus() override { ++focused; }

    // Counts only the whole-window repaints with the given erase flag; repaints of a rectangle are
    // left out.
    int WholeInvals(bool erase) const {
        int n = 0;
        for (const Inval& i : invals)
            if (!i.rect && i.erase == erase) ++n;
        return n;
    }

    struct Popup {
        std::vector<PopupItem> items;
        CPoint at;
        // The popup's command ids in menu order, so a test can compare menus without comparing
        // labels.
        std::vector<int> Ids() const {
            std::vector<int> out;
            for (const PopupItem& i : items) out.push_back(i.id);
            return out;
        }
    };

    CSize screen;
    CSize client{8640, 4320};
    CPoint scroll;
    bool captured = false;
    CursorId cursor = kCursorArrow;
    std::vector<int> posted;
    std::vector<Popup> popups;
    int beeps = 0;
    std::vector<Inval> invals;
    std::vector<CSize> scrollSizes;
    std::vector<CSize> scrolls;
    std::vector<bool> redraw;
    std::vector<int> killedTimers;
    std::vector<std::pair<int, int>> timers;  // (id, ms) as set
    // Id to period for the timers now running; Running() reads it and gives 0 for an absent id.
    std::map<int, int> running;
    int postedTicks = 0;
    int updates = 0;
    int maximizePosts = 0;
    int maximized = 0;
    int captureReleases = 0;
    int focused = 0;
};

class FakeTimeLineWindow : public ITimeLineWindow {
public:
    // Records, with each repaint asked for, what the strip then shows of its show.
    void Invalidate(bool erase) override {
        invals.push_back(erase);
        // With no strip or no show, an empty TimeLineContent is stored, so `showing` stays index
        // for index with `invals`.
        showing.push_back(strip && strip->m_pDocument ? TimeLineContentOf(*strip->m_pDocument)
                                                      : TimeLineContent{});
    }
    CRect GetClientRect() const override { return client; }
    void SetWindowText(const std::string& t) override { text = t; }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    // Only records that the Time Line let go of this window; nothing else changes.
    void ForgetTimeLine() override { forgotten = true; }
    bool forgotten = false;

    CRect client{0, 0, 400, 30};
    // Set by FakeViewHost, so that Invalidate can read the show the Time Line holds.
    const CTimeLineDlg* strip = nullptr;  // the Time Line this window shows
    std::vector<bool> invals;
    std::vector<TimeLineContent> showing;  // at each repaint
    std::string text;
    bool captured = false;
};

// A main frame with a status bar and a Time Line, installed while it lives.
class FakeViewHost : public IViewHost {
public:
    // Wires the Time Line and its fake window to each other, then installs itself as the
    // process-wide host. The destructor installs null again.
    FakeViewHost() {
        timeLine.SetWindow(&timeLineWindow);
        timeLineWindow.strip = &timeLine;
        SetViewHost(this);
    }
    ~FakeViewHost() override { SetViewHost(nullptr); }
    // Copying is deleted because a copy's destructor would also clear the host that is installed.
    FakeViewHost(const FakeViewHost&) = delete;
    FakeViewHost& operator=(const FakeViewHost&) = delete;

    void PumpMessages() override { ++pumps; }
    // Esc comes at the escapeAt-th ask (counting from 1); never with 0.
    bool EscapePressed() override { return ++escapeAsks == escapeAt; }
    bool HasStatusBar() const override { return statusBar; }
    CTimeLineDlg* TimeLine() override { return &timeLine; }
    bool IsTimeLineShown() const override { return shown; }
    void CreateTimeLineBar() override {
        ++created;
        shown = true;
    }
    void DestroyTimeLineBar() override {
        ++destroyed;
        shown = false;
    }
    void DockTimeLine() override { ++docked; }
    void RaiseTimeLine() override { ++raised; }
    // With the default of 1 document there are no others, so the answer is 0.
    int OtherDocumentCount(const CKoDoc*) const override { return documents - 1; }
    std::vector<CKoDoc*> OtherFieldViewDocuments(const CKoDoc* doc) const override {
        std::vector<CKoDoc*> out;
        for (CKoDoc* d : shows)
            if (d != doc) out.push_back(d);
        return out;
    }
    // Counts the stop and stops the song sync only if the MIDI objects already have one.
    void StopSongSync() override {
        ++syncStops;
        if (midi.m_pSongSync) midi.m_pSongSync->Stop();
    }
    void CancelCurrentTool(CKoView*) override { ++toolCancels; }
    // Setting withMidi to false gives the view no MIDI objects at all.
    CMidiObjects* Midi() override { return withMidi ? &midi : nullptr; }
    void MessageBeep() override { ++beeps; }

    // Declared before timeLine, so C++ builds it first and destroys it after the Time Line object.
    FakeTimeLineWindow timeLineWindow;  // outlives the Time Line object, as its window does
    CTimeLineDlg timeLine;
    bool statusBar = true;
    bool shown = false;
    int documents = 1;
    std::vector<CKoDoc*> shows;  // the shows open in field views, for OtherFieldViewDocuments
    int pumps = 0;
    int escapeAsks = 0;
    int escapeAt = 0;
    int created = 0;
    int destroyed = 0;
    int docked = 0;
    int raised = 0;
    int syncStops = 0;
    int toolCancels = 0;
    int beeps = 0;
    bool withMidi = true;
    CMidiObjects midi;  // made on first use by the view, as the main frame's are
};

}  // namespace ko::test
