// The checks of the Animate menu: Collision Detect and Step Size Check walk the show step by step
// from the current step and stop on the first step where members meet or a member's step is too
// long, with those members selected; Step Size Check can instead delay formations until no step
// is too long (Fix Long Steps).
//
// Both walks examine the current step and every later step before the step of the last
// formation, not that step itself; they show no box either way: where the current step ends,
// and who is selected, is the answer.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/step_size_check_dlg.h"
#include "fieldview/commands/whole_show.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/person.h"
#include "model/position_engine.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kCollisionCaption = "Collision Detect";
constexpr const char* kCollisionProgress = "Collision detect...";
constexpr const char* kStepCheckCaption = "Step Size Check";
constexpr const char* kStepCheckProgress = "Checking steps...";
constexpr const char* kStepCheckQuestion =
    "This can be a very time consuming operation.  Do you wish to continue?";

// The earliest step whose positions a delay of the formations from `threshold` on can change:
// the step of each member's last place before the threshold (where its march into the delayed
// formations starts), the earliest of them; 0 for a member with no place before it.
int DelayReachesFrom(const CKoDoc& doc, int threshold) {
    int from = threshold;
    for (const auto& p : doc.m_people) {
        int start = 0;
        for (const auto& place : p->m_places)
            if (place->m_nStep < threshold) start = std::max(start, place->m_nStep);
        from = std::min(from, start);
        if (from == 0) break;
    }
    return std::max(from, 0);
}

// The progress of Fix Long Steps: the step it has reached and the show's last formation step.
std::string FixProgressText(int step, int last) {
    return std::string(kStepCheckProgress) + " step " + IntToStr(step) + " of " + IntToStr(last);
}

// The progress text in the status bar while the wait cursor stays as the command set it.
void ShowFixProgress(const std::string& text) {
    IViewHost& host = ViewHost();
    if (!host.HasStatusBar()) return;
    StatusBar().SetPaneText(0, text);
    host.PumpMessages();
}

bool Meet(const CRect& a, const CRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

long long Extent(int from, int to) { return static_cast<long long>(to) - from; }

// The step of the show's last formation; -1 without formations.
int LastFormationStep(const CKoDoc& doc) {
    int last = -1;
    for (const auto& f : doc.m_formations) last = std::max(last, f->m_nStep);
    return last;
}

// A member in one of the formation's slots marches into it with a step longer than `maximum`.
bool HasLongStep(const CFormation& f, double maximum) {
    for (int i = 0; i < f.m_nPeople; ++i) {
        CPlace* place = f.m_places[i];
        if (place && place->m_pPerson && place->m_pPerson->GetStepSize(f.m_nStep) > maximum)
            return true;
    }
    return false;
}

// The first formation in list order above step 0 and on `threshold` or later that a member
// marches into with a step too long; null when there is none.
CFormation* FirstWithLongStep(const CKoDoc& doc, int threshold, double maximum) {
    for (const auto& f : doc.m_formations)
        if (f->m_nStep > 0 && f->m_nStep >= threshold && HasLongStep(*f, maximum)) return f.get();
    return nullptr;
}

// Moves every formation above step 0 and on `threshold` or later, with the places in its
// slots, `by` steps (back when negative, never back past `threshold`).
void MoveFormationsFrom(CKoDoc& doc, int threshold, int by) {
    for (const auto& f : doc.m_formations) {
        if (f->m_nStep <= 0 || f->m_nStep < threshold) continue;
        f->m_nStep += by;
        for (int i = 0; i < f->m_nPeople; ++i)
            if (CPlace* place = f->m_places[i]) place->m_nStep = f->m_nStep;
    }
    // What the engine keeps for a transition is known by its steps; a place can now stand on a
    // step another one stood on.
    ForgetSharedPositions();
}

// Delays the formations from the late formation's step on about as many times as the late
// formation needs for every step into it to be short enough, at most `allowed` times; returns
// the count.
//
// This gives what delaying one step at a time and looking again from the list's head gives.
// A delay moves all formations from the threshold on together, so it never shortens a gap
// between places and lengthens only those that cross the threshold: no step size grows, a step
// size being a fixed length over the gap's steps. The formations before the late one that the
// search looks at again were short and stay short, so it finds the same late formation until
// that one's steps are short. (Follow the Leader into step 1 has no step size there but has one
// on step 2; a formation on step 1 stands on the late one's step, and the search after this
// finds it with the same formations to delay.) Every member of the late formation comes from a
// place before the threshold, so each delay adds one step to each of their gaps. Too few delays
// leave the late formation long, and the next search finds it again with the same formations
// to delay; too many are never made. The last formation moves with every delay: `allowed` is
// what the step limit leaves, and Esc is asked for per delay by the caller.
int DelayUntilShort(CKoDoc& doc, const CFormation& late, double maximum, int allowed) {
    const int threshold = late.m_nStep;
    // From each step too long, the gap that brings it down to the maximum.
    double needed = 1.0;
    for (int i = 0; i < late.m_nPeople; ++i) {
        CPlace* place = late.m_places[i];
        if (!place || !place->m_pPerson) continue;
        CPerson& p = *place->m_pPerson;
        const double size = p.GetStepSize(threshold);
        if (!(size > maximum)) continue;
        const auto at =
            std::partition_point(p.m_places.begin(), p.m_places.end(),
                                 [threshold](const auto& q) { return q->m_nStep < threshold; });
        if (at == p.m_places.begin()) continue;
        const double gap = static_cast<double>(threshold) - (*std::prev(at))->m_nStep;
        needed = std::max(needed, std::ceil(size * gap / maximum) - gap);
    }
    int delays = needed >= allowed ? allowed : std::max(1, static_cast<int>(needed));
    // The count is not too many when the late formation is still long one delay before it; the
    // rounding of a step size may make it one too many.
    if (delays > 1) MoveFormationsFrom(doc, threshold, delays - 1);
    while (delays > 1 && !HasLongStep(late, maximum)) {
        MoveFormationsFrom(doc, threshold, -1);
        --delays;
    }
    MoveFormationsFrom(doc, threshold, 1);
    return delays;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Markers that meet

int MarkerCollisionFinder::FirstMeeting(const std::vector<CRect>& markers) {
    const int n = static_cast<int>(markers.size());
    m_normal.resize(markers.size());
    m_hit.assign(markers.size(), 0);
    m_small.clear();
    m_big.clear();
    m_sizes.clear();
    for (int i = 0; i < n; ++i) {
        m_normal[i] = markers[i].Normalized();
        const CRect& r = m_normal[i];
        if (r.IsRectEmpty()) continue;  // meets nothing
        m_sizes.push_back(std::max(Extent(r.left, r.right), Extent(r.top, r.bottom)));
    }
    if (m_sizes.size() < 2) return -1;

    // Cells as wide as the median marker; markers much larger than that are few and are
    // checked against every other marker instead of filling many cells.
    std::nth_element(m_sizes.begin(), m_sizes.begin() + m_sizes.size() / 2, m_sizes.end());
    long long cell = std::max(1LL, m_sizes[m_sizes.size() / 2]);
    const long long bigSize = 4 * cell;
    long long minX = 0, minY = 0, maxX = 0, maxY = 0;  // the last covered unit, inclusive
    for (int i = 0; i < n; ++i) {
        const CRect& r = m_normal[i];
        if (r.IsRectEmpty()) continue;
        if (Extent(r.left, r.right) > bigSize || Extent(r.top, r.bottom) > bigSize) {
            m_big.push_back(i);
            continue;
        }
        if (m_small.empty()) {
            minX = r.left;
            minY = r.top;
            maxX = r.right - 1LL;
            maxY = r.bottom - 1LL;
        } else {
            minX = std::min<long long>(minX, r.left);
            minY = std::min<long long>(minY, r.top);
            maxX = std::max(maxX, r.right - 1LL);
            maxY = std::max(maxY, r.bottom - 1LL);
        }
        m_small.push_back(i);
    }

    // A marker as it stands meets nothing unless it is its own normalised rectangle.
    auto mark = [&](int a, int b) {
        if (!markers[a].IsRectEmpty()) m_hit[a] = 1;
        if (!markers[b].IsRectEmpty()) m_hit[b] = 1;
    };

    if (!m_small.empty()) {
        // At most about four cells a marker: a band spread over a large area gets larger cells.
        const long long limit = 4LL * static_cast<long long>(m_small.size()) + 16;
        long long cols = 0, rows = 0;
        for (;;) {
            cols = (maxX - minX) / cell + 1;
            rows = (maxY - minY) / cell + 1;
            if (cols <= limit && rows <= limit && cols * rows <= limit) break;
            cell *= 2;
        }
        auto cellRange = [&](const CRect& r, long long& x0, long long& x1, long long& y0,
                             long long& y1) {
            x0 = (r.left - minX) / cell;
            x1 = (r.right - 1LL - minX) / cell;
            y0 = (r.top - minY) / cell;
            y1 = (r.bottom - 1LL - minY) / cell;
        };
        m_cellStart.assign(static_cast<size_t>(cols * rows) + 1, 0);
        for (int i : m_small) {
            long long x0, x1, y0, y1;
            cellRange(m_normal[i], x0, x1, y0, y1);
            for (long long y = y0; y <= y1; ++y)
                for (long long x = x0; x <= x1; ++x) ++m_cellStart[static_cast<size_t>(y * cols + x) + 1];
        }
        for (size_t c = 1; c < m_cellStart.size(); ++c) m_cellStart[c] += m_cellStart[c - 1];
        m_cellItems.resize(static_cast<size_t>(m_cellStart.back()));
        // Each cell lists its markers in list order; the fill cursor borrows the next cell's
        // start, which is set back afterwards.
        std::vector<int>& cursor = m_cellStart;
        for (int i : m_small) {
            long long x0, x1, y0, y1;
            cellRange(m_normal[i], x0, x1, y0, y1);
            for (long long y = y0; y <= y1; ++y)
                for (long long x = x0; x <= x1; ++x)
                    m_cellItems[static_cast<size_t>(cursor[static_cast<size_t>(y * cols + x)]++)] = i;
        }
        // cursor[c] now holds the end of cell c, the start of cell c + 1.
        for (size_t c = m_cellStart.size() - 1; c > 0; --c) m_cellStart[c] = m_cellStart[c - 1];
        m_cellStart[0] = 0;
        for (size_t c = 0; c + 1 < m_cellStart.size(); ++c) {
            const int begin = m_cellStart[c], end = m_cellStart[c + 1];
            for (int p = begin; p < end; ++p) {
                const int a = m_cellItems[p];
                for (int q = p + 1; q < end; ++q) {
                    const int b = m_cellItems[q];
                    if (m_hit[a] && m_hit[b]) continue;
                    if (Meet(m_normal[a], m_normal[b])) mark(a, b);
                }
            }
        }
    }
    for (int g : m_big)
        for (int j = 0; j < n; ++j)
            if (j != g && !m_normal[j].IsRectEmpty() && Meet(m_normal[g], m_normal[j])) mark(g, j);

    for (int i = 0; i < n; ++i)
        if (m_hit[i]) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// The commands

void CKoView::RegisterCheckCommands() {
    auto enabled = [this](CCmdUI& ui) {
        ui.Enable(!m_b3DMode && m_pDocument && !m_pDocument->m_people.empty() &&
                  !m_pDocument->m_formations.empty());
    };
    OnCommand(ID_ANIMATE_COLLISION_DETECT, [this] { OnCollisionDetect(); });
    OnUpdateCommand(ID_ANIMATE_COLLISION_DETECT, enabled);
    OnCommand(ID_ANIMATE_STEP_SIZE_CHECK, [this] { OnStepSizeCheck(); });
    OnUpdateCommand(ID_ANIMATE_STEP_SIZE_CHECK, enabled);
}

namespace {

// The end of both checks: no formation selected, every view repainted, the step text back.
void EndShowCheck(CKoView& view) {
    view.OnUpdate(&view, hintFormationSelection, nullptr);
    CKoDoc& doc = *view.GetDocument();
    doc.m_selection.clear();
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    view.RefreshTimeLine();  // the current step moved
    view.SetStatusText("");
}

}  // namespace

void CKoView::OnCollisionDetect() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kCollisionCaption);
    SetStatusText(kCollisionProgress);

    const int last = LastFormationStep(doc);
    CPerson* colliding = nullptr;
    if (doc.m_nCurrentStep < last) {
        std::vector<CPerson*> people;
        people.reserve(doc.m_people.size());
        for (const auto& p : doc.m_people) people.push_back(p.get());
        std::vector<CRect> markers(people.size());
        MarkerCollisionFinder finder;
        // The markers of the current step, whatever computed them last.
        doc.ParkPeople(this);
        for (;;) {
            for (size_t i = 0; i < people.size(); ++i) markers[i] = people[i]->m_rcPosition;
            const int first = finder.FirstMeeting(markers);
            if (first >= 0) {
                colliding = people[static_cast<size_t>(first)];
                break;
            }
            if (doc.m_nCurrentStep + 1 >= last) {
                doc.SetCurrentStep(last);
                doc.ParkPeople(this);
                break;
            }
            doc.SetCurrentStep(doc.m_nCurrentStep + 1);
            doc.ParkPeople(this);
        }
    }
    if (colliding) SelectPerson(colliding, false);
    EndShowCheck(*this);
}

void CKoView::OnStepSizeCheck() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kStepCheckCaption);
    dlg::CStepSizeCheckDlg dialog;
    dialog.m_strMaxLength = FormatFixed(doc.m_dDefaultStepSize * 0.5, 2);
    dialog.m_bFixLongSteps = FALSE;
    if (dialog.DoModal() != IDOK) return;
    if (!cmd.AskYesNo(kStepCheckQuestion)) return;

    SetStatusText(kStepCheckProgress, true);
    const double maximum = ParseDouble(dialog.m_strMaxLength);
    if (dialog.m_bFixLongSteps) {
        bool stopped = false;
        FixLongSteps(maximum, &stopped);
        if (!stopped) doc.SetCurrentStep(0);  // stopped with Esc, the show stays where it was
        doc.ParkPeople(this);
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
        SetStatusText("");
        return;
    }

    // A step size belongs to the transition that arrives at or after the step; computing it
    // needs no position at that step, so the members are placed once, where the walk ends.
    std::vector<CPerson*> tooLong;
    const int last = LastFormationStep(doc);
    for (int step = doc.m_nCurrentStep; step < last; ++step) {
        for (const auto& p : doc.m_people)
            if (p->GetStepSize(step) > maximum) tooLong.push_back(p.get());
        if (!tooLong.empty()) {
            doc.SetCurrentStep(step);
            break;
        }
    }
    if (tooLong.empty() && doc.m_nCurrentStep < last) doc.SetCurrentStep(last);
    doc.ParkPeople(this);
    if (!tooLong.empty()) {
        SelectPerson(nullptr, false);
        for (CPerson* p : tooLong) SelectPerson(p, true);
    }
    EndShowCheck(*this);
}

bool CKoView::FixLongSteps(double maximum, bool* stopped) {
    if (stopped) *stopped = false;
    if (!m_pDocument) return true;
    CKoDoc& doc = *m_pDocument;
    doc.SetAnimate(FALSE);
    int threshold = doc.m_nCurrentStep;
    if (doc.m_formations.size() < 2) return true;
    // One undo step before the first delay; a show whose steps are all short stays as it is.
    bool delayed = false;
    int firstThreshold = threshold;

    // The formations stay in (step, number) order: every delay moves all of them from one step
    // on, and so every member's later places, by the same one step.
    bool withinLimit = true;
    // Esc puts every formation back on its step: the show is as it was before the command.
    std::vector<std::pair<CFormation*, int>> original;
    const bool wasModified = doc.IsModified();
    // ... and the user's own undo step is the one Undo takes back.
    CKoDoc::KeptUndo kept;
    bool escaped = false;
    for (;;) {
        CFormation* late = FirstWithLongStep(doc, threshold, maximum);
        if (!late) break;
        threshold = late->m_nStep;
        const int last = LastFormationStep(doc);
        if (last >= kLastMovableStep) {
            withinLimit = false;
            break;
        }
        if (!delayed) {
            for (const auto& f : doc.m_formations) original.emplace_back(f.get(), f->m_nStep);
            kept = doc.KeepUndoSnapshot();
            doc.SaveUndo();
            doc.SetModifiedFlag();
            delayed = true;
            firstThreshold = threshold;
        }
        const int delays = DelayUntilShort(doc, *late, maximum, kLastMovableStep - last);
        ShowFixProgress(FixProgressText(threshold, LastFormationStep(doc)));
        // Esc is asked for after each delay, as often as a delay at a time would ask.
        for (int i = 0; i < delays && !escaped; ++i) escaped = ViewHost().EscapePressed();
        if (escaped) {
            for (const auto& [f, step] : original) {
                f->m_nStep = step;
                for (int i = 0; i < f->m_nPeople; ++i)
                    if (CPlace* place = f->m_places[i]) place->m_nStep = step;
            }
            doc.InvalidateAllPositions();
            doc.PutBackUndoSnapshot(std::move(kept));
            doc.SetModifiedFlag(wasModified);
            if (stopped) *stopped = true;
            break;
        }
    }
    if (delayed && !escaped) {
        // Only what the delays moved is worked out again: the positions from the earliest step
        // at which a member's march into the delayed formations begins. Those before it, and
        // the places they start from, stay as they were computed.
        const int from = DelayReachesFrom(doc, firstThreshold);
        for (const auto& p : doc.m_people) p->InvalidatePositions(from);
        doc.ParkPeople(nullptr);
    }
    doc.RecalcLastStep();
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    if (!withinLimit) ShowMessage(kStepLimitText, kIconNone, kButtonsOk, kStepCheckCaption);
    return withinLimit;
}

}  // namespace ko
