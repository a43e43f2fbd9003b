// Region and outline costs of the position engine's hot paths: a Fill layout tests every grid
// point of a formation's box against its region; outlines are recomputed after every edit.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/formation.h"
#include "model/geometry.h"
#include "platform/base/region.h"

namespace ko {
namespace {

std::vector<POINT> EllipseOutline() {
    std::vector<POINT> pts(kEllipseSampleCount);
    EllipseSamples(CRect(720, 360, 7920, 4140), false, pts.data());
    return pts;
}

void BM_RegionBuildEllipse(benchmark::State& state) {
    const std::vector<POINT> pts = EllipseOutline();
    for (auto _ : state) {
        CRgn rgn(pts, WINDING);
        benchmark::DoNotOptimize(rgn);
    }
}
BENCHMARK(BM_RegionBuildEllipse);

// A Fill layout over the whole field at one step (45): about 16,000 grid points.
void BM_RegionFillGridEllipse(benchmark::State& state) {
    const CRgn rgn(EllipseOutline(), WINDING);
    for (auto _ : state) {
        int inside = 0;
        for (int y = 360; y <= 4140; y += 45)
            for (int x = 720; x <= 7920; x += 45) inside += rgn.PtInRegion(x, y);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_RegionFillGridEllipse);

void BM_RegionBoxEllipse(benchmark::State& state) {
    const CRgn rgn(EllipseOutline(), ALTERNATE);
    for (auto _ : state) benchmark::DoNotOptimize(rgn.GetRgnBox());
}
BENCHMARK(BM_RegionBoxEllipse);

void BM_RecalcOutline(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    CDrawPoly poly(CRect(720, 360, 7920, 4140));
    CDrawRect rect(CRect(720, 360, 7920, 4140));
    CFormation& f = kind == kindCurve ? static_cast<CFormation&>(poly) : rect;
    f.m_nKind = kind;
    for (int i = 0; i < 10; ++i) f.AddPoint({720 + i * 700, 360 + (i % 3) * 1200}, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(f.RecalcOutline());
}
BENCHMARK(BM_RecalcOutline)->Arg(kindEllipse)->Arg(kindArc)->Arg(kindCurve);

}  // namespace
}  // namespace ko
