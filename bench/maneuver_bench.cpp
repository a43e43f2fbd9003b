// The full maneuver of every formation of a 400-member show: 20 rectangles of 20 members at
// step 8 (each member came from a line at step 0), each split into two, turned by Pivot 30
// degrees and with staggered waits, 8 steps on.
//
//   FullManeuverSplitPivotWaits/0: without the undo snapshot (the goal: at most 50 ms)
//   FullManeuverSplitPivotWaits/1: with the undo snapshot in memory
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "fieldview/koview.h"
#include "model/document.h"
#include "platform/base/ports.h"

namespace ko {
namespace {

constexpr int kFormations = 20;
constexpr int kEach = 20;

// The small dialog: Pivot 30 degrees clockwise, then "More Options"; the full dialog: a split
// into two with staggered waits.
void QueueAnswers(dlg::testing::FakeDialogHost& host) {
    host.PresetAs<CManeuverQuickDlg>(
        [](CManeuverQuickDlg& d) {
            d.m_nMode = quickPivot;
            d.m_nDegrees = 30;
            d.m_bClockwise = TRUE;
        },
        kManeuverMoreOptions);
    host.PresetAs<CManeuverDlg>(
        [](CManeuverDlg& d) {
            d.m_nFormations = 2;
            d.m_nWaitBeforeFirst = 1;
            d.m_nWaitBeforeStep = 1;
            d.m_nWaitAfterFirst = kEach;
            d.m_nWaitAfterStep = -1;
        },
        IDOK);
}

std::vector<uint8_t> ShowBytes() {
    CKoDoc doc;
    int id = 1;
    for (int i = 0; i < kFormations; ++i) {
        const int x = 720 + (i % 5) * 1400;
        const int y = 540 + (i / 5) * 900;
        auto* from = new CDrawRect(CRect(x, y, x + 1080, y));
        from->m_nKind = kindLine;
        doc.AddFormationAtStep(from, 0);
        from->RecalcOutline();
        auto* to = new CDrawRect(CRect(x, y, x + 1080, y + 540));
        to->m_nKind = kindRectangle;
        doc.AddFormationAtStep(to, 8);
        to->RecalcOutline();
        for (int k = 0; k < kEach; ++k) {
            auto* p = new CPerson();
            p->m_pDocument = &doc;
            p->m_nIdNumber = id++;
            p->m_nKind = kindSquare;
            doc.m_people.emplace_back(p);
            p->AddPlace(nullptr, from, FALSE);
            p->AddPlace(nullptr, to, FALSE);
        }
    }
    doc.SetCurrentStep(8);
    return doc.SaveShow();
}

void FullManeuverSplitPivotWaits(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = ShowBytes();
    dlg::testing::FakeDialogHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKoDoc>();
        doc->LoadShow(bytes);
        doc->m_bUndoEnabled = state.range(0) != 0;
        doc->m_bUndoToMemory = 1;
        doc->SetCurrentStep(8);
        auto view = std::make_unique<CKoView>(doc.get());
        for (const auto& f : doc->m_formations)
            if (f->m_nStep == 8) doc->m_selection.push_back(f.get());
        QueueAnswers(host);
        state.ResumeTiming();

        view->OnManeuver();

        state.PauseTiming();
        const bool ran = doc->m_nCurrentStep == 16 && doc->m_formations.size() == 4 * kFormations;
        view.reset();
        doc.reset();
        if (!ran) {
            state.SkipWithError("the maneuver did not run");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(FullManeuverSplitPivotWaits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
