// Undo after a command of the step view or of a list view, from memory and from the file: a
// command that changes the show is undone alone, and the command before it stays done; one that
// leaves the show as it is (a view's own options, a paste cancelled or refused) leaves the step
// Undo takes back to the command before it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "dialogs/engine/fake_host.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "listviews/format_view.h"
#include "listviews/person_view.h"
#include "listviews/step_view.h"
#include "listviews/tests/list_fakes.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"
#include "platform/base/command_target.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using dlg::CMarchingModeDlg;
using dlg::CPasteFormationsDlg;
using dlg::CPeoplePropsDlg;
using dlg::CStepInstructionDlg;
using test::AddMember;

constexpr int kAnn = 7;
constexpr int kLineStep = 8;

// Three lines at steps 0, 8 and 24; Ann (7) marches on all three and has two step
// instructions, Bob (8) stands on the first. The step view shows Ann; the formation list and
// the people list are open beside it; the current step is 8.
struct UndoShow {
    UndoShow() {
        CFormation* a = Line(0, 1080);
        CFormation* b = Line(kLineStep, 1620);
        CFormation* c = Line(24, 2160);
        ann = AddMember(doc, kAnn, {a, b, c});
        ann->m_strName = "Ann";
        AddMember(doc, 8, {a})->m_strName = "Bob";
        for (int count : {2, 4}) {
            CStepInst* s = ann->AddStepInst(count);
            s->m_nCount = count;
            s->m_nSteps = 1;
        }
        doc.RecalcLastStep();
        doc.SetCurrentStep(kLineStep);
        RecordingDC dc;
        steps = std::make_unique<CStepView>(&doc, ann, &stepWindow);
        steps->OnShowWindow(&dc);
        steps->OnInitialUpdate();
        steps->OnActivateView(true);
        for (CCardView* list : {static_cast<CCardView*>(&formations),
                                static_cast<CCardView*>(&people)}) {
            list->OnShowWindow(&dc);
            list->OnActivateView(true);
        }
    }
    CFormation* Line(int step, int y) { return test::AddLine(doc, step, CRect(720, y, 2880, y)); }
    // The user's command before: the line of step 8 moved from 1620 to 1980.
    void MoveTheLine() {
        doc.SaveUndo();
        CFormation* line = LineOfStep(doc);
        line->MoveTo(FALSE, CRect(720, 1980, 2880, 1980), TRUE, nullptr, FALSE);
        line->RecalcOutline();
    }
    static CFormation* LineOfStep(const CKoDoc& doc) {
        for (const auto& f : doc.m_formations)
            if (f->m_nStep == kLineStep) return f.get();
        return nullptr;
    }
    // Everything the commands change but the line's place, found by numbers: Undo replaces
    // every formation and person.
    static std::string Describe(const CKoDoc& doc) {
        std::ostringstream out;
        for (const auto& f : doc.m_formations) out << "f" << f->m_nStep << '/' << f->m_nPeople << ' ';
        for (const auto& p : doc.m_people) {
            out << "| " << p->m_nIdNumber << ' ' << p->m_strName << " places";
            for (const auto& place : p->m_places) out << ' ' << place->m_nStep << ':' << place->m_nMode;
            out << " steps";
            for (const auto& s : p->m_stepInsts) out << ' ' << s->m_nCount << 'x' << s->m_nSteps;
        }
        return out.str();
    }
    bool Step(int id) { return CommandRoute({steps.get()}).Execute(id); }
    bool Formations(int id) { return CommandRoute({&formations}).Execute(id); }
    bool People(int id) { return CommandRoute({&people}).Execute(id); }
    CFormation* Formation(int step) const {
        for (const auto& f : doc.m_formations)
            if (f->m_nStep == step) return f.get();
        return nullptr;
    }
    // The formation list's Copy of the formation at `from`, then its Paste at `to`, the paste
    // dialog ending with `result`.
    void CopyThenPaste(int from, int to, int result) {
        Formation(from)->m_bSelected = 1;
        ASSERT_TRUE(Formations(ID_EDIT_COPY));
        dialogs.PresetAs<CPasteFormationsDlg>([to](CPasteFormationsDlg& d) { d.m_nStep = to; },
                                              result);
        ASSERT_TRUE(Formations(ID_EDIT_PASTE));
    }

    testing::ScriptedMessages messages;
    testing::RecordingStatus status;
    dlg::testing::FakeDialogHost dialogs;
    test::MemoryClipboards clipboards;
    CKoDoc doc;
    CPerson* ann = nullptr;
    test::FakeListWindow stepWindow, formationWindow, peopleWindow;
    std::unique_ptr<CStepView> steps;
    CFormatView formations{&doc, &formationWindow};
    CPersonView people{&doc, &peopleWindow};
};

struct UndoCase {
    const char* name;
    std::function<void(UndoShow&)> run;
    bool changesTheShow;  // and so takes the undo step Undo then takes back
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

const UndoCase kUndoCases[] = {
    {"StepViewMarchMode",
     [](UndoShow& s) {
         s.dialogs.PresetAs<CMarchingModeDlg>([](CMarchingModeDlg& d) { d.m_nMode = modeXY; }, IDOK);
         ASSERT_TRUE(s.Step(ID_PEOPLE_MARCH_MODE));
     },
     true},
    {"StepViewPeopleProperties",
     [](UndoShow& s) {
         s.dialogs.PresetAs<CPeoplePropsDlg>([](CPeoplePropsDlg& d) { d.m_strName = "Annie"; },
                                             IDOK);
         ASSERT_TRUE(s.Step(ID_PEOPLE_PROPERTIES));
     },
     true},
    {"StepViewDeleteStepsAndPlaces",
     [](UndoShow& s) {
         s.ann->m_stepInsts[0]->m_bSelected = true;
         s.ann->m_places[2]->m_bSelected = true;
         s.messages.Answer(IDYES);
         s.messages.Answer(IDYES);
         ASSERT_TRUE(s.Step(ID_EDIT_CLEAR));
         EXPECT_EQ(s.messages.shown.size(), 2u);
     },
     true},
    {"StepViewDeletePlacesOnly",
     [](UndoShow& s) {
         s.ann->m_stepInsts[0]->m_bSelected = true;
         s.ann->m_places[2]->m_bSelected = true;
         s.messages.Answer(IDNO);
         s.messages.Answer(IDYES);
         ASSERT_TRUE(s.Step(ID_EDIT_CLEAR));
     },
     true},
    {"StepViewEditPlace",
     [](UndoShow& s) {
         s.steps->OnRButtonUp(s.steps->PlaceRect(1).CenterPoint());
         s.dialogs.PresetAs<CMarchingModeDlg>([](CMarchingModeDlg& d) { d.m_nMode = modeYX; }, IDOK);
         ASSERT_TRUE(s.Step(ID_STEP_PLACE_PROPERTIES));
     },
     true},
    {"StepViewNewStepInstruction",
     [](UndoShow& s) {
         s.dialogs.PresetAs<CStepInstructionDlg>([](CStepInstructionDlg& d) { d.m_nCount = 12; },
                                                 IDOK);
         s.steps->OnBlankDoubleClick();
     },
     true},
    {"PeopleListPeopleProperties",
     [](UndoShow& s) {
         s.ann->m_bSelected = 1;
         s.dialogs.PresetAs<CPeoplePropsDlg>([](CPeoplePropsDlg& d) { d.m_strName = "Annie"; },
                                             IDOK);
         ASSERT_TRUE(s.People(ID_PEOPLE_PROPERTIES));
     },
     true},
    {"PeopleListMarchMode",
     [](UndoShow& s) {
         s.ann->m_bSelected = 1;
         s.dialogs.PresetAs<CMarchingModeDlg>([](CMarchingModeDlg& d) { d.m_nMode = modeXY; }, IDOK);
         ASSERT_TRUE(s.People(ID_PEOPLE_MARCH_MODE));
     },
     true},
    {"FormationListPaste", [](UndoShow& s) { s.CopyThenPaste(24, 40, IDOK); }, true},
    {"FormationListPasteCancelled", [](UndoShow& s) { s.CopyThenPaste(24, 40, IDCANCEL); },
     false},
    {"FormationListPasteRefused",
     [](UndoShow& s) {
         // Ann and Bob stand on the first line: its copy cannot go to step 0 with them.
         s.CopyThenPaste(0, 0, IDOK);
         ASSERT_EQ(s.messages.shown.size(), 1u);
         EXPECT_EQ(s.messages.shown[0].caption, "Paste");
     },
     false},
    {"StepViewOptions",
     [](UndoShow& s) {
         s.dialogs.PresetAs<dlg::CStepViewOptionsDlg>(
             [](dlg::CStepViewOptionsDlg& d) { d.m_nPrint = 0; }, IDOK);
         ASSERT_TRUE(s.Step(ID_VIEW_OPTIONS));
         EXPECT_EQ(s.steps->m_bThisPerson, 0);
     },
     false},
    {"FormationListViewOptions",
     [](UndoShow& s) {
         s.dialogs.PresetAs<dlg::CFormationViewOptionsDlg>(
             [](dlg::CFormationViewOptionsDlg& d) { d.m_bShowNames = 0; }, IDOK);
         ASSERT_TRUE(s.Formations(ID_VIEW_OPTIONS));
         EXPECT_EQ(s.formations.m_bShowNames, 0);
     },
     false},
    {"PeopleListViewOptions",
     [](UndoShow& s) {
         s.dialogs.PresetAs<dlg::CPeopleViewOptionsDlg>(
             [](dlg::CPeopleViewOptionsDlg& d) { d.m_bShowGroup = 0; }, IDOK);
         ASSERT_TRUE(s.People(ID_VIEW_OPTIONS));
         EXPECT_EQ(s.people.m_bShowGroup, 0);
     },
     false},
};

class UndoSteps : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoSteps, ACommandIsUndoneAloneAndOneThatChangesNothingKeepsTheStepBefore) {
    const UndoCase& c = GetParam();
    for (const int toMemory : {1, 0}) {
        SCOPED_TRACE(toMemory ? "undo in memory" : "undo through the file");
        UndoShow s;
        s.doc.m_bUndoToMemory = toMemory;
        s.MoveTheLine();
        const std::string before = UndoShow::Describe(s.doc);

        c.run(s);
        EXPECT_TRUE(test::SlotArraysConsistent(s.doc));
        if (c.changesTheShow) {
            EXPECT_NE(UndoShow::Describe(s.doc), before);
        } else {
            EXPECT_EQ(UndoShow::Describe(s.doc), before);
        }
        ASSERT_TRUE(s.doc.HasUndoSnapshot());
        s.doc.Undo();

        // The command is undone; the line stays where the command before put it. A command
        // that changed nothing took no step: Undo takes back the command before.
        EXPECT_EQ(UndoShow::Describe(s.doc), before);
        const CFormation* line = UndoShow::LineOfStep(s.doc);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_rcPosition.top, c.changesTheShow ? 1980 : 1620);
        EXPECT_TRUE(test::SlotArraysConsistent(s.doc));
    }
}

INSTANTIATE_TEST_SUITE_P(ListViews, UndoSteps, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ko
