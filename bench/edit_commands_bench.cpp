// The field view's clipboard and people order commands, as the user runs them.
//
//   SelectAllCopyPaste: Select All, Copy and Paste of the 20 formations of one step of a show
//                       of 400 members on 20 formations a step for 40 steps (the paste's undo
//                       snapshot included)
//   PeopleOrder/<id>:   one people order command on a formation of 300 members between two
//                       others, in descending ID order (the sorts' worst case), with its undo
//                       snapshot, ResetPeople, the parking of the step and the repaint
#include <benchmark/benchmark.h>

#include <memory>

#include "fieldview/koview.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"

namespace ko {
namespace {

using test::AddLine;

CPerson* AddMember(CKoDoc& doc, int id) {
    auto* p = new CPerson();
    p->m_pDocument = &doc;
    p->m_nIdNumber = id;
    p->m_nKind = kindSquare;
    doc.m_people.emplace_back(p);
    return p;
}

// ---- Select All, Copy, Paste

constexpr int kMembers = 400;
constexpr int kPerFormation = 20;
constexpr int kSteps = 40;

void BM_SelectAllCopyPaste(benchmark::State& state) {
    CKoDoc doc;
    for (int id = 1; id <= kMembers; ++id) AddMember(doc, id);
    for (int s = 0; s < kSteps; ++s)
        for (int k = 0; k < kMembers / kPerFormation; ++k) {
            const int y = 400 + k * 180 + (s % 2) * 60;
            CFormation* f = AddLine(doc, s * 8, CRect(1000, y, 7000, y));
            for (int i = 0; i < kPerFormation; ++i)
                doc.m_people[k * kPerFormation + i]->AddPlace(nullptr, f, FALSE);
        }
    doc.RecalcLastStep();
    doc.SetCurrentStep(160);
    CKoView view(&doc);
    for (auto _ : state) {
        view.RunCommand(ID_EDIT_SELECT_ALL);
        view.RunCommand(ID_EDIT_COPY);
        view.RunCommand(ID_EDIT_PASTE);
        state.PauseTiming();
        doc.Undo();  // the show as it was
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllCopyPaste)->Unit(benchmark::kMillisecond);

// ---- People order

constexpr int kOrderMembers = 300;

struct OrderShow {
    OrderShow() {
        CFormation* before = AddLine(doc, 0, CRect(720, 720, 7920, 720));
        CFormation* target = AddLine(doc, 8, CRect(720, 1440, 7920, 1440));
        CFormation* after = AddLine(doc, 16, CRect(720, 2160, 7920, 2160));
        for (int id = 1; id <= kOrderMembers; ++id) AddMember(doc, id)->AddPlace(nullptr, before, TRUE);
        for (size_t i = doc.m_people.size(); i-- > 0;)
            doc.m_people[i]->AddPlace(nullptr, target, TRUE);
        for (auto& p : doc.m_people) p->AddPlace(nullptr, after, TRUE);
        doc.RecalcLastStep();
        doc.SetCurrentStep(8);
        for (int s = 0; s <= doc.m_nLastStep; ++s)
            for (auto& p : doc.m_people) p->GetPosition(s);
        Select();
    }
    void Select() {
        for (const auto& f : doc.m_formations)
            if (f->m_nStep == 8) doc.m_selection = {f.get()};
    }
    CKoDoc doc;
    CKoView view{&doc};
};

void BM_PeopleOrder(benchmark::State& state) {
    OrderShow show;
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        show.view.RunCommand(id);
        state.PauseTiming();
        show.doc.Undo();  // descending order again
        show.Select();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PeopleOrder)
    ->ArgName("command")
    ->Arg(ID_PEOPLE_SORT_BY_ID)
    ->Arg(ID_PEOPLE_SORT_BY_HEIGHT)
    ->Arg(ID_PEOPLE_SORT_BY_PREVIOUS_INDEX)
    ->Arg(ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL)
    ->Arg(ID_PEOPLE_SORT_BY_PREVIOUS_VERTICAL)
    ->Arg(ID_PEOPLE_SORT_TO_SHORTEST_PATH)
    ->Arg(ID_PEOPLE_SHIFT_TO_SHORTEST_PATH)
    ->Arg(ID_PEOPLE_INTERLEAVE)
    ->Arg(ID_PEOPLE_RANDOMIZE)
    ->Arg(ID_FORMATION_FLIP_MINIMUM_PATH)
    ->Arg(ID_PEOPLE_SHIFT)
    ->Arg(ID_PEOPLE_UNSHIFT)
    ->Arg(ID_PEOPLE_SHIFT_BY)
    ->Arg(ID_PEOPLE_REVERSE)
    ->Unit(benchmark::kMicrosecond);

// The two rules with no command of their own, which only the Reassign dialog runs.
void BM_ReassignOnlyRule(benchmark::State& state, void (CKoView::*rule)()) {
    OrderShow show;
    for (auto _ : state) {
        (show.view.*rule)();
        state.PauseTiming();
        show.doc.Undo();
        show.Select();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_ReassignOnlyRule, SortByNextIndex, &CKoView::OnSortByNextIndex)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReassignOnlyRule, ReverseToShortestDistance,
                  &CKoView::OnReverseToShortestDistance)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ko
