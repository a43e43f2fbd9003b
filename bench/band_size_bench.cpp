// Big bands: Add People of many members onto one long Line, and Copy Show then Paste Show of a
// band standing on Lines of 20 over a few steps, each command as the user runs it (the dialog
// answered, the undo snapshot taken).
//
//   AddPeople/16000, /65535: new members numbered and placed along the Line (65,535 is the most
//     a formation holds)
//   AddPeopleLongOutline: the dialog's proposal taken on a Line from x -60,000,000 to
//     60,000,000, whose outline has room for 1,333,333 members at its interval: the proposal is
//     what the formation can hold, 65,535; proposed is the number the dialog proposed
//   AddPeopleLongShow/65535/0, /65535/30000: the same as AddPeople on a show of 30,000 steps
//     with Save Steps on, the Line (and the current step) at step 0 or 30,000
// max_rss_mb is the program's largest resident size so far (run a case alone for its own).
//   PasteShow/2500, /20000: the whole show pasted after its last step, merging the members, so
//     that every pasted place finds its member by number
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "dialogs/add_people_dlg.h"
#include "dialogs/copy_show_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/paste_show_dlg.h"
#include "fieldview/koview.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"

namespace ko {
namespace {

void ReportLargestResidentSize(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Add People of `count` members (0: as many as the dialog proposes) onto the first formation
// of the show `make` builds, timed alone.
template <class MakeShow>
void RunAddPeople(benchmark::State& state, int count, MakeShow make) {
    dlg::testing::FakeDialogHost dialogs;
    int proposed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CKoDoc>();
        make(*doc);
        auto view = std::make_unique<CKoView>(doc.get());
        doc->m_selection = {doc->m_formations.front().get()};
        dialogs.PresetAs<dlg::CAddPeopleDlg>(
            [count, &proposed](dlg::CAddPeopleDlg& d) {
                proposed = d.m_nPeople;
                if (count > 0) {
                    d.m_nPeople = count;
                    d.m_strInterval = "12";
                }
                d.m_bScaleToFit = FALSE;
            },
            IDOK);
        state.ResumeTiming();
        view->RunCommand(ID_PEOPLE_ADD);
        state.PauseTiming();
        if (doc->m_people.size() != static_cast<size_t>(count > 0 ? count : proposed))
            state.SkipWithError("the members were not added");
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["proposed"] = proposed;
    ReportLargestResidentSize(state);
}

void AddPeople(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Long enough for every member at the smallest interval (12 inches).
    RunAddPeople(state, count, [count](CKoDoc& doc) { test::AddLine(doc, 0, CRect(0, 1000, 24 * count + 24, 1000)); });
}
BENCHMARK(AddPeople)->Arg(16000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(1);

void AddPeopleLongOutline(benchmark::State& state) {
    RunAddPeople(state, 0, [](CKoDoc& doc) {
        test::AddLine(doc, 0, CRect(-60000000, 1000, 60000000, 1000));
    });
}
BENCHMARK(AddPeopleLongOutline)->Unit(benchmark::kMillisecond)->Iterations(1);

void AddPeopleLongShow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int step = static_cast<int>(state.range(1));
    constexpr int kLastStep = 30000;
    RunAddPeople(state, count, [count, step](CKoDoc& doc) {
        doc.m_bSaveStepsToMemory = 1;
        test::AddLine(doc, step, CRect(0, 1000, 24 * count + 24, 1000));
        if (step != kLastStep) test::AddLine(doc, kLastStep, CRect(0, 2000, 8000, 2000));
        doc.RecalcLastStep();
        doc.SetCurrentStep(step);
    });
}
BENCHMARK(AddPeopleLongShow)
    ->Args({65535, 0})
    ->Args({65535, 30000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PasteShow(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    constexpr int kPerLine = 20, kSteps = 3;
    dlg::testing::FakeDialogHost dialogs;
    CKoDoc doc;
    for (int id = 1; id <= members; ++id) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = id;
        p->m_nKind = kindSquare;
        doc.m_people.emplace_back(p);
    }
    for (int s = 0; s < kSteps; ++s)
        for (int k = 0; k * kPerLine < members; ++k) {
            const int y = 400 + (k % 200) * 20 + s * 8;
            CFormation* f = test::AddLine(doc, s * 8, CRect(1000, y, 7000, y));
            for (int i = k * kPerLine; i < std::min(members, (k + 1) * kPerLine); ++i)
                doc.m_people[static_cast<size_t>(i)]->AddPlace(nullptr, f, FALSE);
        }
    doc.RecalcLastStep();
    doc.m_bUndoEnabled = false;
    CKoView view(&doc);
    dialogs.PresetAs<dlg::CCopyShowDlg>([](dlg::CCopyShowDlg&) {}, IDOK);
    view.RunCommand(ID_EDIT_COPY_SHOW);
    const int at = doc.m_nLastStep + 8;
    for (auto _ : state) {
        dialogs.PresetAs<dlg::CPasteShowDlg>(
            [at](dlg::CPasteShowDlg& d) {
                d.m_nStep = at;
                d.m_bMergePeople = TRUE;
                d.m_bPreserveAssignments = TRUE;
            },
            IDOK);
        view.RunCommand(ID_EDIT_PASTE_SHOW);
        state.PauseTiming();
        if (doc.m_nLastStep <= at) state.SkipWithError("nothing was pasted");
        // The pasted formations go again, with their places.
        std::vector<CFormation*> pasted;
        for (const auto& f : doc.m_formations)
            if (f->m_nStep >= at) pasted.push_back(f.get());
        doc.RemoveFormations(pasted);
        state.ResumeTiming();
    }
    FormationClipboard().RemoveAll();
    PeopleClipboard().clear();
}
BENCHMARK(PasteShow)->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ko
