// Mouse moves in the field view core: dragging a formation whose 100 people follow it (Sticky),
// and a rubber band over a show of 1,000 members, each with the status-bar readout.
#include <benchmark/benchmark.h>

#include <memory>

#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/tools/edit_tool.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/ports.h"

namespace ko {
namespace {

// A status bar that keeps only its last text.
class LastStatus : public IStatusPort {
public:
    LastStatus() { SetStatusPort(this); }
    ~LastStatus() override { SetStatusPort(nullptr); }
    void SetPaneText(int, const std::string& t) override { text = t; }
    std::string text;
};

struct Scene : test::BasicViewHarness<test::kHostOnly> {
    LastStatus status;

    Scene() : BasicViewHarness(test::ViewMade::kByBuildView) {
        CEditTool::ResetTools();
        BuildView();
        view->m_bActive = true;
    }
    ~Scene() {
        view.reset();
        CEditTool::ResetTools();
    }
    CPerson* AddMember(int number, CFormation* on, CPoint at) {
        return test::AddMemberAt(doc, number, on, at);
    }
};

void BM_DragStickyFormationOf100(benchmark::State& state) {
    Scene s;
    auto* line = new CDrawRect(CRect(1000, 2000, 7000, 2000));
    line->m_nKind = kindLine;
    s.doc.AddFormation(line);
    line->RecalcOutline();
    for (int i = 1; i <= 100; ++i) s.AddMember(i, line, {100, 100});
    s.doc.InvalidateAllPositions();
    line->PlacePeople(TRUE);
    s.view->OnLButtonDown(MK_LBUTTON, {4000, 2000});
    int y = 2000;
    for (auto _ : state) {
        y = y == 2000 ? 2090 : 2000;  // back and forth a step of the grid
        s.view->OnMouseMove(MK_LBUTTON, {4000, y});
        s.window.invals.clear();
    }
    s.view->OnLButtonUp(0, {4000, y});
    state.counters["people"] = 100;
}
BENCHMARK(BM_DragStickyFormationOf100)->Unit(benchmark::kMicrosecond);

void BM_RubberBandOver1000(benchmark::State& state) {
    Scene s;
    for (int i = 0; i < 1000; ++i) s.AddMember(i + 1, nullptr, {800 + (i % 40) * 160, 500 + (i / 40) * 140});
    g_currentTool = toolPeopleSelect;
    s.view->OnLButtonDown(MK_LBUTTON, {700, 400});
    bool far = false;
    for (auto _ : state) {
        far = !far;
        s.view->OnMouseMove(MK_LBUTTON, far ? CPoint(7000, 3900) : CPoint(4000, 2000));
        s.window.invals.clear();
    }
    s.view->OnLButtonUp(0, {7000, 3900});
    state.counters["selected"] = static_cast<double>(s.view->m_peopleSelection.size());
}
BENCHMARK(BM_RubberBandOver1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ko
