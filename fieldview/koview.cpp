/*
 * The field view of a show maps between window pixels and field units through an isotropic mapping
 * sized by the zoom width, and turns model changes into invalidated client rectangles. The
 * document keeps the formation selection and the view keeps its own people selection. Hints from
 * the document arrive through OnUpdate, which repaints everything, redraws listed objects or
 * forgets removed ones, and InvalObj turns each object into a widened client box. Host services
 * such as the Time Line, the status bar and message pumping go through ViewHost(), which falls
 * back to a host that answers "nothing there" when none is set.
 */
#include "fieldview/koview.h"

#include <algorithm>
#include <cmath>

#include "fieldview/timeline.h"
#include "fieldview/tools/edit_tool.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/tool_kind.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"
#include "platform/base/recording_dc.h"

namespace ko {

namespace {

// The host of a program without a main frame.
class NoViewHost : public IViewHost {
public:
    // Each member is a no-op or answers that there is no frame: no status bar, no Time Line, Esc
    // never pressed, no other documents. View code can then call the host without checking for
    // one.
    void PumpMessages() override {}
    bool EscapePressed() override { return false; }
    bool HasStatusBar() const override { return false; }
    CTimeLineDlg* TimeLine() override { return nullptr; }
    bool IsTimeLineShown() const override { return false; }
    void CreateTimeLineBar() override {}
    void DestroyTimeLineBar() override {}
    void DockTimeLine() override {}
    void RaiseTimeLine() override {}
    int OtherDocumentCount(const CKoDoc*) const override { return 0; }
    void StopSongSync() override {}
    void CancelCurrentTool(CKoView*) override {}
};

// g_host never holds null, because SetViewHost puts this host back in place of a null argument, so
// ViewHost() can always dereference it.
NoViewHost g_noHost;
IViewHost* g_host = &g_noHost;

// The room the handles of a selected formation take, in pixels.
constexpr int kHandleMarginLeftBottom = 4;
constexpr int kHandleMarginTopRight = 5;
// Every invalidated object is widened by this much on every side, in pixels.
constexpr int kInvalMargin = 100;
// The pivot marker's reach, in field units.
constexpr int kPivotReach = 72;
// Zoom In scrolls vertically only for a field at least this deep.
constexpr int kDeepField = 3600;

// Compares pointers by identity with a linear search; two distinct objects with equal contents do
// not match.
template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

IViewHost& ViewHost() { return *g_host; }
void SetViewHost(IViewHost* host) { g_host = host ? host : &g_noHost; }

// ---------------------------------------------------------------------------------------------
// Construction

CKoView::CKoView(CKoDoc* doc, IViewWindow* window) : m_pDocument(doc), m_pWnd(window) {
    // Entry i starts at i * 360 field units, so entry 3 is 1080.
    for (int i = 0; i < static_cast<int>(m_yardOffsets.size()); ++i) m_yardOffsets[i] = i * 360;
    if (m_pDocument) m_pDocument->AddView(this);
    // The new view binds to the Time Line only when its window exists, and binds with no document.
    if (CTimeLineDlg* timeLine = ViewHost().TimeLine(); timeLine && timeLine->GetWindow())
        timeLine->SetView(this, nullptr);
    RegisterCommands();
}

CKoView::~CKoView() {
    // A drag or a polygon in this show cannot go on without the view.
    CEditTool::ForgetDocument(m_pDocument);
    // A Time Line bound to this view must not go on pointing at it, nor the song sync.
    if (IsBoundToTimeLine()) ViewHost().TimeLine()->SetView(nullptr, nullptr);
    // Removal from the document's views comes last, after every step above that still reads
    // m_pDocument.
    ForgetSongSync();
    FreeSongTracks();
    m_pMidiFile.reset();
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// False when the host has no Time Line; otherwise true only when the Time Line's view is this very
// object.
bool CKoView::IsBoundToTimeLine() const {
    CTimeLineDlg* timeLine = ViewHost().TimeLine();
    return timeLine && timeLine->m_pView == this;
}

// Without a window the request is dropped.
void CKoView::Invalidate(const CRect* rect, bool erase) {
    if (m_pWnd) m_pWnd->Invalidate(rect, erase);
}

// The people selection and the popup target point at objects of the old show, so they are dropped.
// The formation selection lives in the document and is not touched here.
void CKoView::OnShowReplaced() {
    m_peopleSelection.clear();
    m_pPopupTarget = nullptr;
    CEditTool::ForgetDocument(m_pDocument);
}

// ---------------------------------------------------------------------------------------------
// Mapping

void CKoView::OnPrepareDC(DrawContext* dc, const CPrintInfo* info) {
    // On screen the viewport origin moves by the scroll position; a printout keeps its own origin.
    // The window extent is the zoom width by half of it, mapped isotropically onto the whole
    // device. A zoom width of 8640 on a 1728-pixel-wide device gives 5 field units per pixel. With
    // print info the current page is recorded for painting.
    if (!dc) return;
    if (!dc->IsPrinting() && m_pWnd) {
        const CPoint pos = m_pWnd->GetScrollPosition();
        dc->SetViewportOrg(-pos.x, -pos.y);
    }
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(m_nZoomWidth, m_nZoomWidth / 2);
    const CSize device = dc->GetDeviceSize();
    dc->SetViewportExt(device.cx, device.cy);
    if (info) m_nPrintPage = info->m_nCurPage;
}

namespace {
// A context of the screen, for the mapping alone.
class ScreenMapping : public RecordingDC {
public:
    // A recording context the size of the screen, used only to run the mapping; nothing is drawn
    // on it.
    explicit ScreenMapping(CSize screen) : RecordingDC(screen) {}
};
}  // namespace

// Applies to a throwaway context the same mapping a paint uses, scroll included, and inverts it.
// Without print info OnPrepareDC changes no member, so the const_cast leaves the view as it was.
CPoint CKoView::ClientToDoc(CPoint point) const {
    ScreenMapping dc(m_pWnd ? m_pWnd->ScreenSize() : CSize(kZoomNormal, kZoomNormal / 2));
    const_cast<CKoView*>(this)->OnPrepareDC(&dc);
    return dc.DPtoLP(point);
}

// The result is not normalized, unlike DocToClient; callers that need left <= right normalize it
// themselves.
CRect CKoView::ClientToDoc(const CRect& rect) const {
    return CRect(ClientToDoc(rect.TopLeft()), ClientToDoc(rect.BottomRight()));
}

CPoint CKoView::DocToClient(CPoint point) const {
    ScreenMapping dc(m_pWnd ? m_pWnd->ScreenSize() : CSize(kZoomNormal, kZoomNormal / 2));
    const_cast<CKoView*>(this)->OnPrepareDC(&dc);
    return dc.LPtoDP(point);
}

CRect CKoView::DocToClient(const CRect& rect) const {
    return CRect(DocToClient(rect.TopLeft()), DocToClient(rect.BottomRight())).Normalized();
}

// The screen is scaled by 8640 over the zoom width and by 4320 over half of it. For a 1920 x 1080
// screen, zoom width 8640 gives 1920 x 1080 and zoom width 4320 gives 3840 x 2160.
CSize CKoView::ScrollSizes() const {
    const CSize screen = m_pWnd ? m_pWnd->ScreenSize() : CSize(kZoomNormal, kZoomNormal / 2);
    return {MulDiv(screen.cx, 8640, m_nZoomWidth), MulDiv(screen.cy, 4320, m_nZoomWidth / 2)};
}

// ---------------------------------------------------------------------------------------------
// Initial update and zoom

void CKoView::InitialUpdateSteps() {
    // Without a document both sizes default to 50. The first two values are twice the size and the
    // size, for example 100 and 50.
    const int idSize = m_pDocument ? m_pDocument->m_nIdSize : 50;
    const int peopleSize = m_pDocument ? m_pDocument->m_nPeopleSize : 50;
    // Made with every attribute 0 and no face: the device's defaults.
    m_idFont = FontSpec{2 * idSize, idSize, 0, false, ""};
    m_peopleFont = FontSpec{2 * peopleSize, peopleSize, 0, false, ""};
    // Scroll sizes depend on the zoom width, so they are reset before every view repaints through
    // hintAll.
    if (m_pWnd) m_pWnd->SetScrollSizes(ScrollSizes());
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

// The fonts, scroll sizes and repaint run on every call; everything after the early return runs
// once. Only the document's first view creates the Time Line, and only when none is shown.
// Maximizing is posted, not done at once.
void CKoView::OnInitialUpdate() {
    InitialUpdateSteps();
    if (m_bInitialUpdateDone) return;
    IViewHost& host = ViewHost();
    if (!host.IsTimeLineShown() && m_pDocument && !m_pDocument->GetViews().empty() &&
        m_pDocument->GetViews().front() == this)
        CreateTimeLine();
    m_bInitialUpdateDone = true;
    // A show with songs will want its synthesizer: it loads while the user looks at the show.
    PrepareSongDevice();
    if (m_pWnd) m_pWnd->PostMaximizeChildFrame();
}

// After the frame is maximized, a shown Time Line is docked again.
void CKoView::OnMaximizeChildFrame() {
    if (m_pWnd) m_pWnd->MaximizeParentFrame();
    if (ViewHost().IsTimeLineShown()) ViewHost().DockTimeLine();
}

// Horizontal scrolling is half the growth of the scroll width, so that the middle stays in view: a
// width going from 1920 to 2304 scrolls by 192. Vertical scrolling is half the growth in 3-D and a
// quarter of it flat. Zooming out shrinks the sizes, so the amounts are negative. Redraw is off
// while scrolling, and InitialUpdateSteps then sets the new scroll sizes and repaints.
void CKoView::ZoomTo(int width, bool scrollVertically) {
    const CSize before = ScrollSizes();
    m_nZoomWidth = width;
    const CSize after = ScrollSizes();
    if (m_pWnd) m_pWnd->SetRedraw(false);
    const int dx = (after.cx - before.cx) / 2;
    const int growthY = after.cy - before.cy;
    const int dy = scrollVertically ? (m_b3DMode ? growthY / 2 : growthY / 4) : 0;
    OnScrollBy(CSize(dx, dy), true);
    if (m_pWnd) m_pWnd->SetRedraw(true);
    InitialUpdateSteps();
}

void CKoView::OnZoomIn() {
    if (!CanZoomIn()) return;
    // Zooming in scrolls vertically only for a field at least kDeepField deep; zooming out always
    // does.
    ZoomTo(m_nZoomWidth - kZoomStep, m_rcField.Height() >= kDeepField);
}

void CKoView::OnZoomOut() {
    if (m_nZoomWidth >= kZoomMax) return;
    ZoomTo(m_nZoomWidth + kZoomStep, true);
}

// Unlike ZoomTo, this makes no scroll adjustment.
void CKoView::OnZoomNormal() {
    m_nZoomWidth = kZoomNormal;
    InitialUpdateSteps();
}

// Both selections are emptied and, with a document, the people are parked again for the new mode.
// The whole view repaints without erasing.
void CKoView::On3DMode() {
    m_b3DMode = !m_b3DMode;
    if (m_pDocument) {
        m_pDocument->m_selection.clear();
        m_peopleSelection.clear();
        m_pDocument->ParkPeople(this);
    } else {
        m_peopleSelection.clear();
    }
    InvalidateAll(false);
}

// A perspective about the field's bottom edge and its vertical centre line. With bottom 4140, left
// 720, right 7920 and the default 1200/1700, height is 2400 and depth 3400. A point (720, 360) has
// dy 3780 and s 7180, and y becomes 4140 - trunc(2400 / 7180 * 3780) = 2877. x becomes (720 -
// 4320) / 7180 * 3400 + 4320, about 2615. A point on the bottom edge has dy 0 and s equal to
// depth, so it keeps both coordinates.
CPoint CKoView::ProjectPoint(CPoint point) const {
    if (!m_b3DMode) return point;
    const double bottom = m_rcField.bottom;
    const int cx = (m_rcField.right - m_rcField.left) / 2 + m_rcField.left;
    const double height = 2.0 * (m_pDocument ? m_pDocument->m_n3DHeight : 1200);
    const double depth = 2.0 * (m_pDocument ? m_pDocument->m_n3DDepth : 1700);
    const double dy = bottom - point.y;
    double s = dy + depth;
    // Points at or beyond the eye (a depth of 0 from a file, or far below the near edge) would
    // divide by zero or turn the picture over: they are kept at one unit in front of it.
    if (!(s >= 1.0)) s = 1.0;
    CPoint out = point;
    // A point that the picture takes very far away stops at the program's coordinate limit.
    out.y = ClampCoordinate(bottom - std::trunc(height / s * dy));
    if (point.x != cx) out.x = ClampCoordinate((static_cast<double>(point.x) - cx) / s * depth + cx);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Model calls

bool CKoView::IsSelectedFormation(const CFormation* formation) const {
    if (!formation || !m_pDocument) return false;
    return formation->m_nStep == m_pDocument->m_nCurrentStep &&
           Contains(m_pDocument->m_selection, formation);
}

bool CKoView::IsSelectedPerson(const CPerson* person) const {
    return person && Contains(m_peopleSelection, person);
}

std::vector<CFormation*> CKoView::SelectedFormationsOnStep() const {
    std::vector<CFormation*> out;
    if (!m_pDocument) return out;
    for (CFormation* f : m_pDocument->m_selection)
        if (f && f->m_nStep == m_pDocument->m_nCurrentStep) out.push_back(f);
    return out;
}

// This falls back to the show's only formation when that formation is in the selection on any
// step. For example, a single formation on step 3 selected while step 5 is current is still what
// commands act on.
std::vector<CFormation*> CKoView::CommandFormations() const {
    std::vector<CFormation*> onStep = SelectedFormationsOnStep();
    if (!onStep.empty() || !m_pDocument || m_pDocument->m_formations.size() != 1) return onStep;
    CFormation* only = m_pDocument->m_formations.front().get();
    if (Contains(m_pDocument->m_selection, static_cast<const CFormation*>(only))) return {only};
    return onStep;
}

// ---------------------------------------------------------------------------------------------
// Selections

void CKoView::SelectFormation(CFormation* formation, bool add) {
    if (!m_pDocument) return;
    if (!add) {
        OnUpdate(this, hintFormationSelection, nullptr);
        m_pDocument->m_selection.clear();
    }
    if (formation && !Contains(m_pDocument->m_selection, formation)) {
        m_pDocument->m_selection.push_back(formation);
        InvalObj(formation);
    }
}

// Works like SelectFormation on the view's own list, and needs no document.
void CKoView::SelectPerson(CPerson* person, bool add) {
    if (!add) {
        OnUpdate(this, hintPeopleSelection, nullptr);
        m_peopleSelection.clear();
    }
    if (person && !IsSelectedPerson(person)) {
        m_peopleSelection.push_back(person);
        InvalObj(person);
    }
}

// The rectangle is in client pixels and is turned into normalized field units. Only formations on
// the current step that meet it and are not yet selected are added, each one invalidated. The loop
// walks a copy of the show's pointers.
void CKoView::SelectFormationsWithinRect(const CRect& rect, bool add) {
    if (!m_pDocument) return;
    if (!add) {
        OnUpdate(this, hintFormationSelection, nullptr);
        m_pDocument->m_selection.clear();
    }
    const CRect field = ClientToDoc(rect).Normalized();
    std::vector<CFormation*> formations;
    for (const auto& f : m_pDocument->m_formations) formations.push_back(f.get());
    for (CFormation* f : formations) {
        if (f->m_nStep != m_pDocument->m_nCurrentStep) continue;
        if (!f->Intersects(nullptr, &field, TRUE)) continue;
        if (Contains(m_pDocument->m_selection, f)) continue;
        m_pDocument->m_selection.push_back(f);
        InvalObj(f);
    }
}

void CKoView::SelectPeopleWithinRect(const CRect& rect, bool add) {
    if (!m_pDocument) return;
    if (!add) {
        OnUpdate(this, hintPeopleSelection, nullptr);
        m_peopleSelection.clear();
    }
    const CRect field = ClientToDoc(rect).Normalized();
    std::vector<CPerson*> people;
    for (const auto& p : m_pDocument->m_people) people.push_back(p.get());
    for (CPerson* p : people) {
        if (!p->IntersectsRect(field)) continue;
        if (IsSelectedPerson(p)) continue;
        m_peopleSelection.push_back(p);
        InvalObj(p);
    }
}

// The object is invalidated before it leaves the selection, while InvalObj still widens it by the
// handle margin.
void CKoView::DeselectFormation(CFormation* formation) {
    if (!m_pDocument || !IsSelectedFormation(formation)) return;
    InvalObj(formation);
    std::erase(m_pDocument->m_selection, formation);
}

void CKoView::DeselectPerson(CPerson* person) {
    if (!IsSelectedPerson(person)) return;
    InvalObj(person);
    std::erase(m_peopleSelection, person);
}

void CKoView::CloneSelection() {
    if (!m_pDocument) return;
    // Cloning adds to the show, never to the selection; walk a copy all the same.
    const std::vector<CFormation*> selection = m_pDocument->m_selection;
    for (CFormation* f : selection)
        if (f) f->Clone(m_pDocument);
}

// Needs a document; its callers check for one.
void CKoView::MakeOnlySelected(CFormation* formation) {
    OnUpdate(this, hintFormationSelection, nullptr);
    m_pDocument->m_selection.clear();
    m_pDocument->m_selection.push_back(formation);
    InvalObj(formation);
}

// A show with one formation gets it selected whatever its step. Otherwise the single formation on
// the current step is selected. With none or several there, the selection is left as it was.
void CKoView::AutoSelectSingleFormation() {
    if (!m_pDocument) return;
    if (m_pDocument->m_formations.size() == 1) {
        MakeOnlySelected(m_pDocument->m_formations.front().get());
        return;
    }
    CFormation* only = nullptr;
    int count = 0;
    for (const auto& f : m_pDocument->m_formations) {
        if (f->m_nStep != m_pDocument->m_nCurrentStep) continue;
        only = f.get();
        if (++count > 1) return;
    }
    if (count == 1) MakeOnlySelected(only);
}

void CKoView::RemoveFormation(CFormation* formation) {
    if (!m_pDocument || !formation) return;
    ForgetRemovedFormation(formation);
    ReplaceAfterRemoval();
}

void CKoView::RemoveFormations(const std::vector<CFormation*>& formations) {
    if (!m_pDocument || formations.empty()) return;
    for (CFormation* f : formations)
        if (f) ForgetRemovedFormation(f);
    ReplaceAfterRemoval();
}

// Needs a document. The formation is dropped from the edit tools and the popup target. If it is
// selected, its places are detached and it leaves the selection.
void CKoView::ForgetRemovedFormation(CFormation* formation) {
    CEditTool::ForgetFormation(formation);
    if (m_pPopupTarget == formation) m_pPopupTarget = nullptr;
    if (Contains(m_pDocument->m_selection, formation)) {
        m_pDocument->DetachPlacesOn(formation);
        std::erase(m_pDocument->m_selection, formation);
    }
}

// Runs once per removal call, after every formation is forgotten, to reposition the formations and
// then the people.
void CKoView::ReplaceAfterRemoval() {
    m_pDocument->ForEachFormation(this);
    m_pDocument->RepositionPeople(this);
}

// Unlike formation removal this needs no document and repositions nothing.
void CKoView::RemovePerson(CPerson* person) {
    CEditTool::ForgetFormation(person);
    std::erase(m_peopleSelection, person);
    if (m_pPopupTarget == person) m_pPopupTarget = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Updates

void CKoView::OnUpdate(IDocView* sender, int hint, const HintObject& object) {
    // With hintFormationSelection, a list in the hint object is redrawn, otherwise the document's
    // selection. With neither a document nor a list nothing happens.
    switch (hint) {
    case hintAll:
        InvalidateAll(false);
        // A change of steps shows on the Time Line at once, whichever command or view made it.
        if (IsBoundToTimeLine()) ViewHost().TimeLine()->FollowShow();
        break;
    case hintFormation:
        // A formation or a person.
        if (CFormation* f = object.Formation())
            InvalObj(f);
        else if (CPerson* p = object.Person())
            InvalObj(p);
        break;
    case hintFormationSelection: {
        if (!m_pDocument && !object.Formations()) break;
        const std::vector<CFormation*> list =
            object.Formations() ? *object.Formations() : m_pDocument->m_selection;
        for (CFormation* f : list) InvalObj(f);
        break;
    }
    // With no list, the whole selection is dropped and the view repaints with erasing. A list that
    // is the document's selection itself is ignored. Any other list is copied, and each entry is
    // invalidated and removed, which repositions the show after each one.
    case hintFormationsDeselected: {
        if (!m_pDocument) break;
        if (!object.Formations()) {
            m_pDocument->m_selection.clear();
            InvalidateAll(true);
        } else if (object.Formations() != &m_pDocument->m_selection) {
            const std::vector<CFormation*> list = *object.Formations();
            for (CFormation* f : list) {
                InvalObj(f);
                RemoveFormation(f);
            }
        }
        break;
    }
    case hintPeopleSelection: {
        const std::vector<CPerson*> list = object.People() ? *object.People() : m_peopleSelection;
        for (CPerson* p : list) InvalObj(p);
        break;
    }
    case hintPeopleDeselected: {
        if (!object.People()) {
            m_peopleSelection.clear();
            InvalidateAll(true);
        } else if (object.People() != &m_peopleSelection) {
            const std::vector<CPerson*> list = *object.People();
            for (CPerson* p : list) {
                InvalObj(p);
                RemoveFormation(p);
            }
        }
        break;
    }
    // Repaints this view, then sends hintAll to every view of the document, this one included.
    case hintRepaint:
        InvalidateAll(false);
        if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
        break;
    // The song closes only when the show was animating.
    case hintStopAnimation:
        if (m_pWnd) m_pWnd->KillTimer(kAnimationTimer);
        if (m_pDocument && m_pDocument->m_bAnimating) {
            m_pDocument->m_bAnimating = 0;
            CloseSong();
        }
        break;
    default:
        break;
    }
}

// The box in field units is projected corner by corner in 3-D. A rotated or skewed formation flat
// takes the bounding box of its four transformed corners. A selected formation in an active,
// non-animating flat view gets the handle room: 4 px left and bottom, 5 px top and right. Every
// box then grows by 100 px on every side. With the rotate tool, the pivot and its marker are also
// invalidated, each 72 field units around.
void CKoView::InvalObj(CFormation* object) {
    if (!object) return;
    CRect rect = object->m_rcPosition;
    if (m_b3DMode) {
        rect = CRect(ProjectPoint(rect.TopLeft()), ProjectPoint(rect.BottomRight()));
    } else if (object->m_dRotation != 0.0 || object->m_dSkew != 0.0) {
        const CPoint corners[4] = {object->TransformPoint(rect.TopLeft()),
                                   object->TransformPoint(CPoint(rect.right, rect.top)),
                                   object->TransformPoint(rect.BottomRight()),
                                   object->TransformPoint(CPoint(rect.left, rect.bottom))};
        rect = CRect(corners[0], corners[0]);
        for (const CPoint& c : corners) {
            rect.left = std::min(rect.left, c.x);
            rect.top = std::min(rect.top, c.y);
            rect.right = std::max(rect.right, c.x);
            rect.bottom = std::max(rect.bottom, c.y);
        }
    }
    rect = DocToClient(rect);
    if (!m_b3DMode && m_pDocument && !m_pDocument->m_bAnimating && m_bActive &&
        IsSelectedFormation(object)) {
        rect.left -= kHandleMarginLeftBottom;
        rect.bottom += kHandleMarginLeftBottom;
        rect.top -= kHandleMarginTopRight;
        rect.right += kHandleMarginTopRight;
    }
    rect.InflateRect(kInvalMargin, kInvalMargin);
    Invalidate(&rect, false);
    if (!m_b3DMode && g_currentTool == toolRotate) {
        // The pivot, and the marker the rotate tool drags it by.
        for (CPoint p : {object->m_ptPivot, object->m_ptPivotMarker}) {
            CRect pivot(p, p);
            pivot.InflateRect(kPivotReach, kPivotReach);
            pivot = DocToClient(pivot);
            Invalidate(&pivot, false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Status bar

void CKoView::SetStatusText(const std::string& text, bool stopAnimation) {
    // Stopping the animation repaints everything, even when there is no status bar.
    if (stopAnimation) {
        if (m_pDocument) m_pDocument->SetAnimate(FALSE);
        InvalidateAll(true);
    }
    // Non-empty text is shown and starts the wait cursor. Empty text shows the step text instead
    // and ends it. Messages are pumped before and after the change.
    IViewHost& host = ViewHost();
    if (!host.HasStatusBar()) return;
    host.PumpMessages();
    const int step = m_pDocument ? m_pDocument->m_nCurrentStep : 0;
    StatusBar().SetPaneText(0, text.empty() ? StepStatusText(step) : text);
    host.PumpMessages();
    if (!text.empty())
        WaitCursor().BeginWaitCursor();
    else
        WaitCursor().EndWaitCursor();
}

void CKoView::UpdateStepStatus() {
    // Only the active view writes the step into the status bar.
    if (!m_bActive || !ViewHost().HasStatusBar()) return;
    StatusBar().SetPaneText(0, StepStatusText(m_pDocument ? m_pDocument->m_nCurrentStep : 0));
}

// ---------------------------------------------------------------------------------------------
// Time Line

void CKoView::CreateTimeLine() {
    // If the host provides no Time Line after creating the bar, nothing else happens. Otherwise it
    // is created on the document, bound to this view and docked.
    IViewHost& host = ViewHost();
    host.CreateTimeLineBar();
    CTimeLineDlg* timeLine = host.TimeLine();
    if (!timeLine) return;
    timeLine->Create(m_pDocument);
    timeLine->SetView(this, m_pDocument);
    host.DockTimeLine();
    timeLine->Invalidate(true);
}

// Acts only while a Time Line is shown.
void CKoView::RefreshTimeLine() {
    IViewHost& host = ViewHost();
    CTimeLineDlg* timeLine = host.TimeLine();
    if (!host.IsTimeLineShown() || !timeLine) return;
    timeLine->SetView(this, m_pDocument);
    timeLine->Invalidate(true);
}

void CKoView::OnTimeLine() {
    IViewHost& host = ViewHost();
    if (host.IsTimeLineShown())
        host.DestroyTimeLineBar();
    else
        CreateTimeLine();
}

bool CKoView::IsTimeLineChecked() const { return ViewHost().IsTimeLineShown(); }

// ---------------------------------------------------------------------------------------------
// Window events

void CKoView::OnCreate() {
    // Only one show animates at a time.
    for (CKoDoc* other : ViewHost().OtherFieldViewDocuments(m_pDocument))
        if (other) other->UpdateAllViews(nullptr, hintStopAnimation, nullptr);
}

// When the active state changes, both selections are redrawn so that their handles can show or
// vanish. Every call on an inactive view releases capture, closes the song and stops animation,
// even if it was already inactive.
void CKoView::OnActivateView(bool activate) {
    if (activate != m_bActive) {
        if (m_pDocument && !m_pDocument->m_selection.empty())
            OnUpdate(this, hintFormationSelection, nullptr);
        if (!m_peopleSelection.empty()) OnUpdate(this, hintPeopleSelection, nullptr);
        m_bActive = activate;
    }
    if (!m_bActive) {
        if (m_pWnd && m_pWnd->HasCapture()) OnCaptureLost();
        CloseSong();
        if (m_pDocument) m_pDocument->SetAnimate(FALSE);
    }
}

// Every view of the document repaints. A shown Time Line is then bound to this view, raised and
// repainted without erasing.
void CKoView::OnSetFocus() {
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
    IViewHost& host = ViewHost();
    CTimeLineDlg* timeLine = host.TimeLine();
    if (!host.IsTimeLineShown() || !timeLine) return;
    timeLine->SetView(this, m_pDocument);
    host.RaiseTimeLine();
    timeLine->Invalidate(false);
}

// True only when the window actually scrolled. The window is brought up to date before positions
// are invalidated and the views repaint.
bool CKoView::OnScrollBy(CSize amount, bool doScroll) {
    if (!m_pWnd || !doScroll) return false;
    if (!m_pWnd->ScrollBy(amount)) return false;
    m_pWnd->UpdateWindow();
    OnScrolled();
    return true;
}

// People are not parked while they are being dragged.
void CKoView::OnScrolled() {
    if (!m_pDocument) return;
    m_pDocument->InvalidateAllPositions();
    if (!m_bDraggingPeople) m_pDocument->ParkPeople(this);
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

// The Time Line bar is destroyed only when no other document is open and this is the document's
// only field view. Any Time Line still bound to this view is unbound either way.
void CKoView::OnDestroy() {
    IViewHost& host = ViewHost();
    if (m_pDocument && host.OtherDocumentCount(m_pDocument) == 0) {
        const std::vector<IFieldView*> views = m_pDocument->FieldViews();
        if (views.size() == 1 && views.front() == this && host.IsTimeLineShown())
            host.DestroyTimeLineBar();
    }
    if (IsBoundToTimeLine()) host.TimeLine()->SetView(nullptr, nullptr);
    if (m_pWnd) m_pWnd->KillTimer(kAnimationTimer);
    ForgetSongSync();
}

// Whatever was in progress, the tool ends up as formation select, with no select mode and no
// active formation.
void CKoView::OnCancelEdit() {
    if (m_pWnd) m_pWnd->ReleaseCapture();
    IViewHost& host = ViewHost();
    host.CancelCurrentTool(this);
    if (CEditTool* tool = CEditTool::FindTool(g_currentTool)) tool->OnCancel();
    // Esc ends the lasso also before its first click.
    if (m_pDocument) m_pDocument->m_bLassoMode = 0;
    CEditTool::s_selectMode = selNone;
    CEditTool::s_activeFormation = nullptr;
    g_currentTool = toolFormationSelect;
}

// The flag becomes exactly 0 or 1.
void CKoView::OnShowIds() {
    if (!m_pDocument) return;
    m_pDocument->m_bShowIds = m_pDocument->m_bShowIds ? 0 : 1;
    InvalidateAll(false);
}

bool CKoView::IsShowIdsChecked() const { return m_pDocument && m_pDocument->m_bShowIds; }

}  // namespace ko
