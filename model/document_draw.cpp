// Drawing a show: the formations of the current step with the outlines of the steps before and
// after, the handles and pivots of the selection, then the people; and the people pictures.
#include <algorithm>
#include <optional>

#include "model/document.h"
#include "model/draw_support.h"
#include "model/pictures.h"
#include "platform/base/dc.h"

namespace ko {

// Nothing is drawn when there is no context or the image is missing; otherwise the image goes into
// the w-by-h rectangle whose top-left corner is (x, y), with key passed as the transparent colour.
void CTransparentBitmap::DrawTransparent(DrawContext* dc, int x, int y, int w, int h,
                                         COLORREF key) const {
    const RasterImage* image = Image();
    if (!dc || !image) return;
    dc->DrawTransparentImage(*image, CRect(x, y, x + w, y + h), key);
}

void CKoDoc::DrawPeopleBitmap(int group, DrawContext* dc, int x, int y, int w, int h,
                              COLORREF key) {
    // The picture slot is chosen by EffectiveGroup(group), not by group itself, and an empty slot
    // draws nothing.
    const auto& picture = m_pictures[EffectiveGroup(group)];
    if (picture) picture->DrawTransparent(dc, x, y, w, h, key);
}

void CKoDoc::Draw(DrawContext* dc, IFieldView* view) {
    if (!dc) return;
    const int current = m_nCurrentStep;
    const bool threeD = Is3D(view);
    const bool printing = dc->IsPrinting();
    // Outlines of neighbouring steps, trackers and pivot markers are drawn only in this full mode:
    // an on-screen 2-D drawing that is not animating, or that is animating with m_bDrawOnAnimate
    // set. Any other drawing takes the plain branch below.
    const bool fullMode = !threeD && !printing && (!m_bAnimating || m_bDrawOnAnimate);
    // This matches a hollow-brush formation that sits on its own step and ends there. For example,
    // with step 4 and end step 4 it matches at 4; with end step 6 it never matches.
    auto hollowOutlineAt = [](const CFormation& f, int step) {
        return f.m_nStep == step && f.m_logbrush.lbStyle == BS_HOLLOW && f.m_nEndStep <= step;
    };

    if (fullMode) {
        if (m_bOutlinePast) {
            // The nearest earlier step that has hollow formations.
            int past = -1;
            // This finds the greatest step below the current one that has such a formation. With
            // the current step at 10 and hollow outlines at steps 3 and 7, past becomes 7.
            for (const auto& f : m_formations)
                if (f->m_nStep >= 0 && f->m_nStep < current && f->m_nStep > past &&
                    hollowOutlineAt(*f, f->m_nStep))
                    past = f->m_nStep;
            if (past >= 0)
                for (const auto& f : m_formations)
                    if (hollowOutlineAt(*f, past)) {
                        f->Draw(dc, -1, view);
                        f->DrawPivotMarker(FALSE, dc, TRUE);
                    }
        }
        if (m_bOutlineFuture) {
            // FALSE excludes the current step, so this is the nearest later step with any
            // formation. Only that step's hollow single-step formations are outlined.
            const int next = NextPictureStep(current, FALSE);
            if (next >= 0)
                for (const auto& f : m_formations)
                    if (hollowOutlineAt(*f, next)) {
                        f->Draw(dc, 1, view);
                        f->DrawPivotMarker(FALSE, dc, TRUE);
                    }
        }
        // Handles and pivots of the selection show only in the active view, and only when it is
        // neither animating nor printing.
        const bool tracking = !m_bAnimating && view && view->IsActive() && !printing;
        for (const auto& f : m_formations) {
            if (!f->IsCurrentAt(current)) continue;
            f->Draw(dc, 0, view);
            if (tracking && view->IsSelectedFormation(f.get())) {
                f->DrawTracker(dc, 1);
                f->DrawPivotMarker(TRUE, dc, FALSE);
            }
        }
    } else {
        // The hollow formations that end on their own step are skipped here, so a 3-D view, a
        // printout or an animation shows only filled or multi-step formations.
        for (const auto& f : m_formations)
            if (f->IsCurrentAt(current) &&
                (f->m_logbrush.lbStyle != BS_HOLLOW || f->m_nStep < f->m_nEndStep))
                f->Draw(dc, 0, view);
        // The people are sorted so that far ones are painted first and nearer ones overlap them.
        if (threeD && (m_bFill3D || m_bOutlineFill3D)) SortPeopleByRow(view);  // far ones first
    }

    // The ID font is selected only when IDs are shown and there is a view. A null font keeps the
    // context's own.
    FontScope font(*dc, m_bShowIds && view ? view->IdFont() : nullptr);
    const bool tracking = !threeD && !m_bAnimating && view && view->IsActive() && !printing;
    std::optional<CMarkerIndex> markers;
    // The marker index is built once per drawing, from all people and the shape size. Each person
    // gets a pointer to it, or null when IDs are off.
    if (m_bShowIds && view) markers.emplace(m_people, m_nShapeSize);
    for (const auto& p : m_people) {
        p->DrawOnField(dc, view, markers ? &*markers : nullptr);
        if (tracking && view->IsSelectedPerson(p.get())) p->DrawTracker(dc, 1);
    }
}

}  // namespace ko
