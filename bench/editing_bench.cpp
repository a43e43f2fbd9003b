// Fitting formations to their people: the growth loop recomputes the outline after every step,
// and each pass re-places the people.
#include <benchmark/benchmark.h>

#include "model/document.h"

namespace ko {
namespace {

// A show with one formation of `kind` on a small rectangle and `people` members on it.
CFormation* SmallFormation(CKoDoc& doc, int kind, int people) {
    CFormation* f = kind == kindCurve ? static_cast<CFormation*>(new CDrawPoly(CRect(0, 0, 0, 0)))
                                      : new CDrawRect(CRect(2000, 2000, 2100, 2060));
    f->m_nKind = kind;
    doc.AddFormationAtStep(f, 0);
    if (kind == kindCurve)
        for (CPoint p : {CPoint(2000, 2000), CPoint(2050, 2080), CPoint(2120, 2010),
                         CPoint(2200, 2090)})
            f->AddPoint(p, nullptr);
    f->RecalcOutline();
    for (int i = 0; i < people; ++i) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = i + 1;
        doc.m_people.emplace_back(p);
        p->AddPlace(nullptr, f, FALSE);
    }
    return f;
}

void BM_ScaleToFitPeople(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int people = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        CKoDoc doc;
        CFormation* f = SmallFormation(doc, kind, people);
        state.ResumeTiming();
        f->ScaleToFitPeople(nullptr, FALSE);
        benchmark::DoNotOptimize(f->m_dPathLength);
    }
}
BENCHMARK(BM_ScaleToFitPeople)
    ->Args({kindEllipse, 100})
    ->Args({kindCurve, 100})
    ->Args({kindArc, 40})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
