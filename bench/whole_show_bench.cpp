// The whole-show checks and Mirror Show over a band marching a 1,000-step show: rows of members
// 80 units apart on Lines, a picture every 16 steps, the whole band moving together (so no two
// members ever meet and no step is too long).
//
//   CollisionDetect/400, /1000: from step 0 to the last picture (goals: 250 ms and 1 s)
//   StepSizeCheck/400: the same walk for step sizes (goal: 250 ms)
//   MirrorShow/400/0/0: Mirror Show without the undo snapshot (goal: 50 ms)
//   MirrorShow/400/1/0: with the undo snapshot in memory
//   MirrorShow/400/0/1: with Delete Original, without the snapshot
//   UnmirrorShow/400: Unmirror Show after a Mirror Show, without the undo snapshot
//   FixLongSteps/600: Step Size Check with Fix Long Steps and a maximum of 10 inches, which
//     delays every picture several times (each move of 480 units in 16 steps is 15 inches a
//     step): goal a few seconds
//   FixLongStepsGenerated: the same at 60 inches on a generated show of 600 members on 250
//     formations over 1,000 steps, whose far-apart pictures take it to the last step a show can
//     have (tens of thousands of delays): goal a few seconds
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/mirror_dlg.h"
#include "dialogs/step_size_check_dlg.h"
#include "fieldview/koview.h"
#include "model/document.h"
#include "model/testing/show_generator.h"
#include "platform/base/ports.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

constexpr int kSteps = 1000;
constexpr int kPictureEvery = 16;
constexpr int kSpacing = 80;

// `members` in rows of 20 (400) or 40 (1,000).
const std::vector<uint8_t>& ShowBytes(int members) {
    static std::map<int, std::vector<uint8_t>> made;
    auto& bytes = made[members];
    if (!bytes.empty()) return bytes;
    const int perRow = members <= 400 ? 20 : 40;
    const int rows = members / perRow;
    CKoDoc doc;
    std::vector<CPerson*> people;
    for (int i = 0; i < members; ++i) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = i + 1;
        p->m_nKind = kindSquare;
        doc.m_people.emplace_back(p);
        people.push_back(p);
    }
    for (int step = 0, k = 0; step <= kSteps; step += kPictureEvery, ++k) {
        // Back and forth across the field, and up and down a little.
        const int dx = (k % 2) * 480;
        const int dy = (k % 4 == 3) * 160;
        for (int r = 0; r < rows; ++r) {
            const int x = 1000 + dx, y = 600 + r * kSpacing + dy;
            auto* line = new CDrawRect(CRect(x, y, x + (perRow - 1) * kSpacing, y));
            line->m_nKind = kindLine;
            doc.AddFormationAtStep(line, step);
            line->RecalcOutline();
            for (int i = 0; i < perRow; ++i) people[r * perRow + i]->AddPlace(nullptr, line, FALSE);
        }
    }
    doc.RecalcLastStep();
    bytes = doc.SaveShow();
    return bytes;
}

struct Fixture {
    dlg::testing::FakeDialogHost dialogs;
    testing::ScriptedMessages messages;  // Yes to the Step Size Check's question
    std::unique_ptr<CKoDoc> doc;
    std::unique_ptr<CKoView> view;

    void Load(int members, bool undo) {
        view.reset();
        doc = std::make_unique<CKoDoc>();
        doc->LoadShow(ShowBytes(members));
        doc->m_bUndoEnabled = undo;
        doc->SetCurrentStep(0);
        view = std::make_unique<CKoView>(doc.get());
    }
};

void CollisionDetect(benchmark::State& state) {
    Fixture t;
    for (auto _ : state) {
        state.PauseTiming();
        t.Load(static_cast<int>(state.range(0)), false);
        state.ResumeTiming();
        t.view->OnCollisionDetect();
        benchmark::DoNotOptimize(t.doc->m_nCurrentStep);
    }
    if (!t.view->m_peopleSelection.empty()) state.SkipWithError("members met");
}

void StepSizeCheck(benchmark::State& state) {
    Fixture t;
    for (auto _ : state) {
        state.PauseTiming();
        t.Load(static_cast<int>(state.range(0)), false);
        t.dialogs.PresetAs<dlg::CStepSizeCheckDlg>(
            [](dlg::CStepSizeCheckDlg& d) { d.m_strMaxLength = "30"; }, IDOK);
        state.ResumeTiming();
        t.view->OnStepSizeCheck();
        benchmark::DoNotOptimize(t.doc->m_nCurrentStep);
    }
    if (!t.view->m_peopleSelection.empty()) state.SkipWithError("a step was too long");
}

void MirrorShow(benchmark::State& state) {
    Fixture t;
    const BOOL deleteOriginal = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.Load(static_cast<int>(state.range(0)), state.range(1) != 0);
        t.dialogs.PresetAs<dlg::CMirrorDlg>(
            [deleteOriginal](dlg::CMirrorDlg& d) {
                d.m_nMode = 0;
                d.m_bDeleteOriginal = deleteOriginal;
            },
            IDOK);
        state.ResumeTiming();
        t.view->OnMirrorShow();
        benchmark::DoNotOptimize(t.doc->m_people.size());
    }
}

void UnmirrorShow(benchmark::State& state) {
    Fixture t;
    for (auto _ : state) {
        state.PauseTiming();
        t.Load(static_cast<int>(state.range(0)), false);
        t.dialogs.PresetAs<dlg::CMirrorDlg>([](dlg::CMirrorDlg& d) { d.m_nMode = 0; }, IDOK);
        t.view->OnMirrorShow();
        state.ResumeTiming();
        t.view->OnUnmirrorShow();
        benchmark::DoNotOptimize(t.doc->m_people.size());
    }
}

void FixLongSteps(benchmark::State& state) {
    Fixture t;
    for (auto _ : state) {
        state.PauseTiming();
        t.Load(static_cast<int>(state.range(0)), false);
        t.dialogs.PresetAs<dlg::CStepSizeCheckDlg>(
            [](dlg::CStepSizeCheckDlg& d) {
                d.m_strMaxLength = "10";
                d.m_bFixLongSteps = TRUE;
            },
            IDOK);
        state.ResumeTiming();
        t.view->OnStepSizeCheck();
        benchmark::DoNotOptimize(t.doc->m_nLastStep);
    }
    if (t.doc->m_nLastStep <= kSteps) state.SkipWithError("nothing was delayed");
    state.counters["last step"] = t.doc->m_nLastStep;
}

// A generated show of 600 members with places on 250 formations over 1,000 steps, every march
// mode, waits and step instructions among them.
void FixLongStepsGenerated(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = [] {
        CKoDoc doc;
        test::GenerateShow(doc, 2024, 250, 600, 250);
        return doc.SaveShow();
    }();
    dlg::testing::FakeDialogHost dialogs;
    testing::ScriptedMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKoDoc>();
        doc->LoadShow(bytes);
        doc->m_bUndoEnabled = false;
        doc->SetCurrentStep(0);
        auto view = std::make_unique<CKoView>(doc.get());
        dialogs.PresetAs<dlg::CStepSizeCheckDlg>(
            [](dlg::CStepSizeCheckDlg& d) {
                d.m_strMaxLength = "60";
                d.m_bFixLongSteps = TRUE;
            },
            IDOK);
        state.ResumeTiming();
        view->OnStepSizeCheck();
        state.counters["last step"] = doc->m_nLastStep;
        state.PauseTiming();
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(CollisionDetect)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(StepSizeCheck)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(MirrorShow)
    ->Args({400, 0, 0})
    ->Args({400, 1, 0})
    ->Args({400, 0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UnmirrorShow)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(FixLongStepsGenerated)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FixLongSteps)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ko
