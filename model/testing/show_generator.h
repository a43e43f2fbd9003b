// A generator of shows for tests and benchmarks: formations of every kind on several steps,
// people with places on them and step instructions, comments, songs and settings off their
// defaults.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/geometry.h"
#include "platform/base/numbers.h"

namespace ko::test {

// What the coordinates and transforms of a generated show are like.
enum class ShowRange {
    kOrdinary,  // on the field, as drawn
    // As a damaged or hand-made file can hold them: coordinates anywhere up to the program's
    // limit and many near it, huge and non-finite skews and rotations, vertices far out,
    // intervals of 0 or less and a snap distance far beyond the field.
    kExtreme,
};

// A show with every kind of formation on several steps, people with places on them, step
// instructions, comments, songs and settings off their defaults. Cached positions are left
// uncomputed, as a loaded show has them.
inline void GenerateShow(CKoDoc& doc, uint32_t seed, int formations, int people, int placesEach,
                         ShowRange range = ShowRange::kOrdinary) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); };
    const bool extreme = range == ShowRange::kExtreme;
    // A coordinate: on the field, or (extreme) as often near either limit or anywhere between.
    auto coordinate = [&](int lo, int hi) {
        if (!extreme) return pick(lo, hi);
        switch (pick(0, 4)) {
        case 0: return kMaxCoordinate - pick(0, 5000);
        case 1: return -kMaxCoordinate + pick(0, 5000);
        case 2: return pick(-kMaxCoordinate, kMaxCoordinate);
        default: return pick(lo, hi);
        }
    };
    // A skew or a rotation: as drawn, or (extreme) now and then huge or not a number.
    auto transform = [&](double lo, double hi) {
        if (!extreme || pick(0, 2) != 0) return real(lo, hi);
        const double wild[] = {1e6, -3e7, 1e300, -1e300, std::nan(""), 4.0e4};
        return wild[pick(0, 5)];
    };
    if (extreme) doc.m_dSnapDistance = pick(0, 1) ? 2e300 : 1e10;
    auto text = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(pick(0x20, 0xFF));
        return s;
    };

    doc.m_nTempo = pick(10, 300);
    doc.m_dDefaultStepSize = real(10, 90);
    doc.m_crField = static_cast<COLORREF>(pick(0, 0xFFFFFF));
    doc.m_strInfo[0] = text(12);
    doc.m_strPicturePath[3] = "/no/such/picture.bmp";
    doc.m_comments.push_back("4 " + text(20));
    doc.m_songs.push_back("0 64 /music/" + text(5) + ".mid");

    const int steps = std::max(1, placesEach);
    std::vector<std::vector<CFormation*>> byStep(static_cast<size_t>(steps));
    for (int i = 0; i < formations; ++i) {
        const int kind = i % 7;
        const CRect rc(coordinate(0, 4000), coordinate(0, 2000), coordinate(4000, 8000),
                       coordinate(2000, 4000));
        CFormation* f = (kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon)
                            ? static_cast<CFormation*>(new CDrawPoly(rc))
                            : new CDrawRect(rc);
        f->m_nKind = kind;
        f->m_strName = text(pick(0, 30));
        f->m_strLabel = text(pick(0, 3));
        f->m_dRotation = transform(0, 6.28);
        f->m_dSkew = transform(-1, 1);
        f->m_ptPivot = {coordinate(0, 8640), coordinate(0, 8640)};
        f->m_logbrush.lbStyle = static_cast<DWORD>(pick(0, 1));
        f->m_logbrush.lbColor = static_cast<COLORREF>(pick(0, 0xFFFFFF));
        f->m_bReversed = pick(0, 1);
        f->m_nRows = pick(1, 9);
        f->m_bFillPeople = pick(0, 1);
        f->m_bArrow = pick(0, 1);
        f->m_nCurveWeight = pick(1, 8);
        if (f->IsKindOf(RUNTIME_CLASS(CDrawPoly))) {
            f->m_nPoints = pick(0, 12);
            f->m_nAllocPoints = f->m_nPoints + pick(0, 10);
            f->m_points.assign(static_cast<size_t>(f->m_nAllocPoints), CPoint());
            for (int v = 0; v < f->m_nPoints; ++v)
                f->m_points[static_cast<size_t>(v)] = {coordinate(0, 8640), coordinate(0, 8640)};
        }
        // As a drawn formation has it: the outline computed and an arc's handles placed (a
        // loaded show computes them, so a show saved with unset handles would not round-trip).
        f->RecalcOutline();
        const int step = (i * 4) % (steps * 4);
        doc.AddFormationAtStep(f, step);
        f->m_dInterval = extreme && pick(0, 5) == 0 ? -real(0, 50) * pick(0, 1) : real(20, 200);
        byStep[static_cast<size_t>(step / 4)].push_back(f);
    }

    for (int i = 0; i < people; ++i) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        doc.m_people.emplace_back(p);
        p->m_nIdNumber = i + 1;
        p->m_nKind = kindSquare + pick(0, 3);
        p->m_nGroup = pick(0, 7);
        const int inches = pick(50, 75);
        p->m_strHeight = IntToStr(inches);
        p->m_nHeight = 2 * inches;
        p->m_ptPos = {coordinate(0, 8640), coordinate(0, 8640)};
        for (const auto& here : byStep) {
            if (here.empty()) continue;
            CFormation* f = here[static_cast<size_t>(pick(0, int(here.size()) - 1))];
            CPlace* place = p->AddPlace(nullptr, f, FALSE);
            place->m_nMode = pick(0, 6);
            place->m_nWaitBefore = pick(0, 8);
            place->m_nWaitAfter = pick(0, 8);
            place->m_bAnchor = pick(0, 1);
            place->m_bClockwise = pick(0, 1);
            place->m_bFlex = pick(0, 1);
            place->m_bSimple = pick(0, 1);
        }
        for (int k = 0; k < pick(0, 3); ++k) {
            CStepInst* si = p->AddStepInst(k * 16);
            si->m_nCount = k * 16;
            si->m_nSteps = pick(1, 16);
            si->m_bTowardStands = pick(0, 1);
            si->m_bLeft = pick(0, 1);
            si->m_dStepSize = extreme && pick(0, 3) == 0 ? 1e9 : real(10, 60);
        }
    }
    doc.InvalidateAllPositions();
    doc.RecalcLastStep();
    doc.m_nCurrentStep = pick(0, doc.m_nLastStep);
    // Settle what loading computes (positions at the current step, parking of the members
    // without one), so that the show is what reading its own file gives.
    doc.LoadShow(doc.SaveShow());
}

}  // namespace ko::test
