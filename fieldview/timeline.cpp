/*
 * Turns a show document into a strip of tick marks and arrows, and turns clicks and drags on that
 * strip back into a current step. TimeLineContentOf takes a snapshot of the document.
 * LayoutTimeLine maps that snapshot onto the client rectangle through StripAxes, so the same code
 * serves a wide strip and a tall one. TimeLineStepAt does the reverse mapping for a mouse point.
 * CTimeLineDlg stores the client rectangle in m_rcClient, which both drawing and hit testing read.
 * It redraws from the document, and while a drag holds mouse capture it feeds the chosen step back
 * to the document.
 */
#include "fieldview/timeline.h"

#include <climits>

#include "fieldview/koview.h"
#include "model/document.h"
#include "model/geometry.h"
#include "platform/base/dc.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// The strip in its own terms: steps run along the long axis from `start` over `length`; the
// cross axis runs from the far edge `far` toward the near edge `near`.
struct StripAxes {
    // The strip is wide only when width is strictly greater than height, so a square rectangle is
    // laid out as a tall one.
    bool wide;
    int start;
    int length;
    int far;
    int near;

    explicit StripAxes(const CRect& client)
        : wide(client.Width() > client.Height()),
          start(wide ? client.left : client.top),
          length(wide ? client.Width() : client.Height()),
          far(wide ? client.bottom : client.right),
          near(wide ? client.top : client.left) {}

    int Depth() const { return far - near; }
    // For example, start 10, length 200, step 25 of 100 gives 10 + 50 = 60.
    int At(int step, int lastStep) const { return start + MulDiv(length, step, lastStep); }
    // A point from its place along the strip and across it.
    CPoint Point(int along, int across) const {
        return wide ? CPoint(along, across) : CPoint(across, along);
    }
};

// The sum is taken in 64 bits and then clamped, so a begin plus a step count past INT_MAX gives
// INT_MAX instead of wrapping.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

// FollowShow compares this snapshot with m_shown to decide whether a repaint is needed.
TimeLineContent TimeLineContentOf(const CKoDoc& doc) {
    TimeLineContent content;
    content.lastStep = doc.m_nLastStep;
    content.currentStep = doc.m_nCurrentStep;
    for (const auto& f : doc.m_formations) content.formationSteps.push_back(f->m_nStep);
    for (const std::string& entry : doc.m_songs) content.songs.push_back(CKoDoc::ParseSongEntry(entry));
    return content;
}

std::vector<TimeLineMark> LayoutTimeLine(const CRect& client, const TimeLineContent& content) {
    std::vector<TimeLineMark> marks;
    const StripAxes axes(client);
    const int n = content.lastStep;
    const int l = axes.length;
    const int depth = axes.Depth();
    const int level16 = axes.near;
    // Each level is how far a tick reaches from the far edge toward the near edge. With far 40 and
    // near 0, level1 is 30, level4 is 20, level8 is 10 and level16 is 0.
    const int level8 = axes.far + (axes.near - axes.far) * 3 / 4;
    const int level4 = axes.far - depth / 2;
    const int level1 = axes.far - depth / 4;
    // Ticks start one pixel inside the far edge.
    const int base = axes.far - 1;

    auto line = [&](COLORREF color, int along, int from, int to) {
        TimeLineMark mark;
        mark.color = color;
        mark.from = axes.Point(along, from);
        mark.to = axes.Point(along, to);
        return mark;
    };
    auto arrow = [&](TimeLineMark mark, int along, int tip, int toward) {
        mark.arrow = true;
        mark.tip = axes.Point(along, tip);
        mark.toward = axes.Point(along, toward);
        return mark;
    };

    if (n > 1) {
        for (int k = 0; k < n; ++k) {
            int level;
            // A class of steps is drawn only when its count fits within the strip's length in
            // pixels. With n 100 and l 50, multiples of 16, 8 and 4 get ticks, and other steps are
            // skipped because n is not below l.
            if (k % 16 == 0 && n / 16 < l)
                level = level16;
            else if (k % 8 == 0 && n / 8 < l)
                level = level8;
            else if (k % 4 == 0 && n / 4 < l)
                level = level4;
            else if (n < l)
                level = level1;
            else
                continue;
            marks.push_back(line(kTimeLineTickColor, axes.At(k, n), base, level));
        }
        const int c = content.currentStep;
        // Step 0 gets no current-step arrow.
        if (c > 0) {
            int step = -1, level = 0;
            // The arrow snaps down to the finest tick class that is drawn. With the numbers above,
            // c 37 lands on 36 at level4. If no class fits, step stays -1 and no arrow is added.
            if (n < l) {
                step = c;
                level = level1;
            } else if (n / 4 < l) {
                step = c / 4 * 4;
                level = level4;
            } else if (n / 8 < l) {
                step = c / 8 * 8;
                level = level8;
            } else if (n / 16 < l) {
                step = c / 16 * 16;
                level = level16;
            }
            if (step >= 0) {
                const int at = axes.At(step, n);
                marks.push_back(arrow(line(kTimeLineStepColor, at, base, level), at, base, level));
            }
        }
    }

    // Formation and song markers use the band between the near edge and one fifth of the depth.
    const int y = axes.near + depth / 5;
    bool first = true;
    int previous = 0;
    for (int step : content.formationSteps) {
        // Only a repeat of the immediately preceding step is skipped, so equal steps with another
        // step between them are both drawn.
        if (!first && step == previous) continue;
        first = false;
        previous = step;
        const int at = axes.At(step, n);
        // The arrowhead tip lies kTimeLineArrowLength past y, toward the far edge, and points back
        // at y.
        marks.push_back(arrow(line(kTimeLineFormationColor, at, y, axes.near), at,
                              y + kTimeLineArrowLength, y));
    }

    // Every entry gives its marks, a damaged one too: a number that does not read is 0.
    for (const SongEntry& song : content.songs) {
        const int begin = axes.At(song.begin, n);
        // A song start points from y to the near edge; its end below sits at begin plus steps.
        marks.push_back(arrow(line(kTimeLineSongStartColor, begin, y, axes.near), begin,
                              axes.near, y));
        const int end = axes.At(SaturatingAdd(song.begin, song.steps), n);
        marks.push_back(arrow(line(kTimeLineSongEndColor, end, y, axes.near), end, axes.near, y));
    }
    return marks;
}

int TimeLineStepAt(const CRect& client, int lastStep, CPoint point, int current) {
    const int n = lastStep;
    if (client.Width() > client.Height()) {
        const int x = point.x;
        // A point strictly inside maps proportionally: left 0, width 200, n 100 and x 50 give 25.
        // A point on or past the right edge gives n, and any other point outside gives 0.
        if (x > client.left && x < client.right) return MulDiv(n, x - client.left, client.Width());
        return x >= client.right ? n : 0;
    }
    const int y = point.y;
    if (y > client.top && y < client.bottom) return MulDiv(n, y - client.top, client.Height());
    // On a tall strip, a point exactly on the top or bottom edge keeps the current step.
    if (y > client.bottom) return n;
    if (y < client.top) return 0;
    return current;
}

// ---------------------------------------------------------------------------------------------

CTimeLineDlg::~CTimeLineDlg() {
    // Tells the window to drop its link to this dialog.
    if (m_pWnd) m_pWnd->ForgetTimeLine();
}

void CTimeLineDlg::Invalidate(bool erase) {
    // Refreshing m_shown here keeps FollowShow comparing against what the next paint shows.
    if (m_pDocument) m_shown = TimeLineContentOf(*m_pDocument);
    if (m_pWnd) m_pWnd->Invalidate(erase);
}

void CTimeLineDlg::FollowShow() {
    if (!m_pDocument || !m_pWnd) return;
    if (TimeLineContentOf(*m_pDocument) != m_shown) Invalidate(true);
}

void CTimeLineDlg::Draw(DrawContext& dc) {
    if (!m_pDocument) return;
    // The layout is rebuilt from the live document on each paint, not from m_shown.
    for (const TimeLineMark& mark : LayoutTimeLine(m_rcClient, TimeLineContentOf(*m_pDocument))) {
        PenScope pen(dc, PenSpec{PS_SOLID, 1, mark.color});
        dc.MoveTo(mark.from);
        dc.LineTo(mark.to);
        if (!mark.arrow) continue;
        // head[0] is the tip; CalcArrowHead fills the two other corners from tip, direction and
        // arrow length.
        CPoint head[3] = {mark.tip, {}, {}};
        CalcArrowHead(mark.tip, mark.toward, head[1], head[2], kTimeLineArrowLength);
        BrushScope brush(dc, BrushSpec{BS_SOLID, mark.color, 0});
        dc.Polygon(head, 3);
    }
}

void CTimeLineDlg::TrackStep(unsigned, CPoint point) {
    if (!m_pDocument) return;
    const int n = m_pDocument->m_nLastStep;
    // With lastStep 0 the document is left alone and the strip is only repainted.
    if (n != 0) {
        m_pDocument->SetCurrentStep(
            TimeLineStepAt(m_rcClient, n, point, m_pDocument->m_nCurrentStep));
        // After the step is set, people are parked for this view, all views are refreshed, and
        // status pane 0 shows the step.
        m_pDocument->ParkPeople(m_pView);
        m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
        if (ViewHost().HasStatusBar())
            StatusBar().SetPaneText(0, StepStatusText(m_pDocument->m_nCurrentStep));
    }
    Invalidate(true);
}

std::string CTimeLineDlg::WindowText() const {
    const std::string title = m_pDocument ? m_pDocument->GetTitle() : std::string();
    return title.empty() ? "Time Line" : "Time Line for  " + title;
}

void CTimeLineDlg::FocusView() {
    // Gives keyboard focus back to the view's window after the strip is resized, moved or
    // released.
    if (m_pView && m_pView->GetWindow()) m_pView->GetWindow()->SetFocus();
}

void CTimeLineDlg::OnSize() {
    // m_rcClient must be current before the repaint, since layout and hit testing both use it.
    if (m_pWnd) m_rcClient = m_pWnd->GetClientRect();
    Invalidate(true);
    FocusView();
}

void CTimeLineDlg::OnMove() { FocusView(); }

void CTimeLineDlg::OnPaint(DrawContext& dc) {
    if (m_pWnd) m_rcClient = m_pWnd->GetClientRect();
    Draw(dc);
    if (m_pWnd) m_pWnd->SetWindowText(WindowText());
}

void CTimeLineDlg::OnLButtonDown(unsigned flags, CPoint point) {
    // A strip that shows no show takes no clicks.
    if (!m_pDocument) return;
    // Animation stops so the drag sets the step. Capture keeps moves outside the window arriving,
    // and TrackStep maps those to 0 or n.
    m_pDocument->SetAnimate(FALSE);
    if (m_pWnd) m_pWnd->SetCapture();
    m_bTracking = true;
    TrackStep(flags, point);
}

void CTimeLineDlg::OnMouseMove(unsigned flags, CPoint point) {
    // Moves without a preceding button press are ignored.
    if (!m_bTracking) return;
    TrackStep(flags, point);
    Invalidate(true);
}

void CTimeLineDlg::OnLButtonUp(unsigned, CPoint) {
    // Ends the drag started in OnLButtonDown.
    if (m_pWnd) m_pWnd->ReleaseCapture();
    m_bTracking = false;
    Invalidate(true);
    FocusView();
}

}  // namespace ko
