// The formation and people dialog commands of the field view: what each puts in its dialog, when
// it refuses, what it does with the answers, and that Undo takes each back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/comments_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/master_list_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/select_by_march_mode_dlg.h"
#include "dialogs/select_people_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_fakes.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/testing/view_probe.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using dlg::testing::DialogDriver;
using test::AddLine;
using test::AddMember;
using test::AddRect;
using test::FakeViewHost;
using test::FakeViewWindow;
using test::SelectedIds;
using test::SlotIds;

// What Undo must bring back: every formation and member with what the commands change.
std::string ShowText(const CKoDoc& doc) {
    // Writes one line per formation, then one line per person, with a fixed set of fields. Two
    // texts compare equal when those fields agree, so anything not written here is not checked by
    // the Undo tests.
    std::ostringstream out;
    for (const auto& f : doc.m_formations) {
        out << "F" << f->m_nIdNumber << " step " << f->m_nStep << " kind " << f->m_nKind << " ["
            << f->m_rcPosition.left << "," << f->m_rcPosition.top << "," << f->m_rcPosition.right
            << "," << f->m_rcPosition.bottom << "] interval " << f->m_dInterval << " name "
            << f->m_strName << " slots";
        // Prints the first m_nPeople slots. A null slot, or a place with no person, is printed as
        // -1, so a damaged slot still shows in the text.
        for (int i = 0; i < f->m_nPeople; ++i)
            out << " " << (f->m_places[i] && f->m_places[i]->m_pPerson
                               ? f->m_places[i]->m_pPerson->m_nIdNumber
                               : -1);
        out << "\n";
    }
    for (const auto& p : doc.m_people) {
        out << "P" << p->m_nIdNumber << " " << p->m_strName << " group " << p->m_nGroup
            << " kind " << p->m_nKind << " colour " << p->m_logpen.lopnColor;
        // Each place appears as "(step:formation/slot mMode wBefore,After)", with " r" for a
        // reversed place and " c" for a clockwise one.
        for (const auto& place : p->m_places)
            out << " (" << place->m_nStep << ":" << place->m_nFormation << "/" << place->m_nSlot
                << " m" << place->m_nMode << " w" << place->m_nWaitBefore << ","
                << place->m_nWaitAfter << (place->m_bReverse ? " r" : "")
                << (place->m_bClockwise ? " c" : "") << ")";
        // Each step instruction appears as "{count steps size}", with the size as stored.
        for (const auto& s : p->m_stepInsts)
            out << " {" << s->m_nCount << " " << s->m_nSteps << " " << s->m_dStepSize << "}";
        out << "\n";
    }
    return out.str();
}

// Joins the gtest fixture with a harness that installs every port. This gives the tests
// `messages`, `dialogHost`, `status` and `wait` beside the show and its view.
struct DialogCommandFixture : ::testing::Test, test::ViewHarness {
    // Replaces the view's people selection and keeps the order given, which some commands read,
    // for example to take the last person's values.
    void SelectPeople(std::initializer_list<CPerson*> people) {
        view->m_peopleSelection.assign(people.begin(), people.end());
    }
    // Undo restores what the show held before the command, and leaves it consistent.
    void ExpectUndoRestores(const std::string& before) {
        // An ASSERT, so Undo is never run when the command left no snapshot.
        ASSERT_TRUE(view->CanUndo());
        view->RunCommand(ID_EDIT_UNDO);
        EXPECT_EQ(ShowText(doc), before);
        EXPECT_TRUE(test::SlotArraysConsistent(doc));
        // Undo leaves both the people selection and the formation selection empty.
        EXPECT_TRUE(view->m_peopleSelection.empty());
        EXPECT_TRUE(doc.m_selection.empty());
    }
};

// ---------------------------------------------------------------------------------------------
// Refusals: one box under the command's caption, no dialog, nothing changed.

struct RefusalCase {
    // Used both as the instantiated test's name and by PrintTo.
    const char* name;
    // Arranges the show and the selections before the command runs.
    std::function<void(DialogCommandFixture&)> build;
    std::function<void(CKoView&)> run;
    // The one box expected, its text and its caption.
    const char* text;
    const char* caption;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public DialogCommandFixture,
                    public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithItsBoxAndChangesNothing) {
    const RefusalCase& c = GetParam();
    c.build(*this);
    const std::string before = ShowText(doc);
    // Cleared after the show is built, so IsModified afterwards tells only whether the command
    // itself touched the show.
    doc.SetModifiedFlag(false);
    c.run(*view);
    // A refusal shows exactly one box, with no icon, and opens no dialog.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, c.text);
    EXPECT_EQ(messages.shown[0].caption, c.caption);
    EXPECT_EQ(messages.shown[0].icon, kIconNone);
    EXPECT_TRUE(dialogHost.opened.empty());
    EXPECT_EQ(ShowText(doc), before);
    EXPECT_FALSE(doc.IsModified());
}

// Formations a and b at step 0, member 1 on a and member 2 on b, and nothing selected.
void TwoFormationsAtZero(DialogCommandFixture& f) {
    CFormation* a = AddRect(f.doc, 0);
    CFormation* b = AddRect(f.doc, 0, CRect(2000, 1000, 2500, 1500));
    AddMember(f.doc, 1, {a});
    AddMember(f.doc, 2, {b});
}

// Members 1 and 2 on a formation at step 8; only 1 stands on one at step 0 as well.
void OneWithoutPreviousPlace(DialogCommandFixture& f) {
    // Person 2 has no place before step 8, so selecting both people at step 8 meets the march
    // refusal.
    CFormation* a = AddRect(f.doc, 0);
    CFormation* b = AddRect(f.doc, 8, CRect(2000, 1000, 2500, 1500));
    CPerson* one = AddMember(f.doc, 1, {a, b});
    CPerson* two = AddMember(f.doc, 2, {b});
    f.doc.SetCurrentStep(8);
    f.SelectPeople({one, two});
}

// Shared by the three March Mode refusals: at step 0, with nobody selected, and with one selected
// person who has no previous formation.
const char* const kMarchRefusal =
    "To use this command, the current step must be greater than 0, and you must select people "
    "who are both on a current formation and on a previous formation.";

// The last argument names each instantiation after its case, so a failure reports that name.
INSTANTIATE_TEST_SUITE_P(
    DialogCommands, RefusalTest,
    ::testing::Values(
        RefusalCase{"FormationPropertiesWithNothingSelected", TwoFormationsAtZero,
                    [](CKoView& v) { v.RunCommand(ID_FORMATION_PROPERTIES); },
                    "To use this command, first select one or more formations.",
                    "Formation Properties"},
        RefusalCase{"PeoplePropertiesWithNobodySelected", TwoFormationsAtZero,
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_PROPERTIES); },
                    "To use this command, first select one or more people.",
                    "Person Properties"},
        RefusalCase{"AddPeopleWithTwoFormationsSelected",
                    [](DialogCommandFixture& f) {
                        TwoFormationsAtZero(f);
                        // Both formations end up selected, which Add People refuses.
                        for (const auto& fm : f.doc.m_formations)
                            f.doc.m_selection.push_back(fm.get());
                    },
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_ADD); },
                    "To use this command, first select only one formation or no formations.",
                    "Add People"},
        RefusalCase{"MarchModeAtStepZero",
                    [](DialogCommandFixture& f) {
                        TwoFormationsAtZero(f);
                        // Person 1 stands on a formation, but the current step is 0, and that
                        // alone is refused.
                        f.SelectPeople({f.doc.m_people[0].get()});
                    },
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_MARCH_MODE); }, kMarchRefusal,
                    "March Mode Command"},
        RefusalCase{"MarchModeWithNobodySelected",
                    [](DialogCommandFixture& f) {
                        OneWithoutPreviousPlace(f);
                        // Clears the selection after OneWithoutPreviousPlace has selected both
                        // people.
                        f.view->m_peopleSelection.clear();
                    },
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_MARCH_MODE); }, kMarchRefusal,
                    "March Mode Command"},
        RefusalCase{"MarchModeWithOneNotOnAPreviousFormation", OneWithoutPreviousPlace,
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_MARCH_MODE); }, kMarchRefusal,
                    "March Mode Command"},
        RefusalCase{"ShowStepsWithTwoSelected",
                    [](DialogCommandFixture& f) {
                        TwoFormationsAtZero(f);
                        f.SelectPeople({f.doc.m_people[0].get(), f.doc.m_people[1].get()});
                    },
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_SHOW_STEPS); },
                    "To use this command, first select one person.", "Show Step Instructions"},
        RefusalCase{"SelectByMarchModeWithNobodyMarchingIn",
                    [](DialogCommandFixture& f) {
                        OneWithoutPreviousPlace(f);
                        // Removes person 1's first place, so neither member stands both on a
                        // current formation and on a previous one.
                        f.doc.m_people[0]->RemovePlace(0);
                    },
                    [](CKoView& v) { v.RunCommand(ID_PEOPLE_SELECT_BY_MARCH_MODE); },
                    "To use this command, there must be people who are both on a current "
                    "formation and on a previous formation.",
                    "Select By March Mode Command"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Formation Properties

TEST_F(DialogCommandFixture, FormationPropertiesMovesTheSelectedFormationsShownToTheStepTyped) {
    // Formations a and b stand at step 16 and a third at step 40. Only the two shown at step 16
    // move to the typed step 32. The formation at step 40 stays, though it is selected.
    CFormation* a = AddRect(doc, 16);
    CFormation* b = AddRect(doc, 16, CRect(2000, 1000, 2500, 1500));
    CFormation* hidden = AddRect(doc, 40, CRect(3000, 1000, 3500, 1500));
    AddMember(doc, 1, {a});
    AddMember(doc, 2, {b});
    AddMember(doc, 3, {hidden});
    doc.m_selection = {a, hidden, b};  // one left selected on another step
    doc.SetCurrentStep(16);
    const std::string before = ShowText(doc);
    dialogHost.Script([](DialogDriver& d) {
        // The dialog opens with the values of the last selected formation that is shown, here b at
        // step 16, since the formation at step 40 is not on the current step.
        EXPECT_EQ(d.Text(dlg::CFormationPropsDlg::kIdStep), "16");  // the last shown one's values
        d.Type(dlg::CFormationPropsDlg::kIdStep, "32");
        d.ClickOk();
    });
    view->RunCommand(ID_FORMATION_PROPERTIES);
    // Several formations are selected, so the ALL question comes up; with no answer scripted the
    // command goes on to change them.
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{
                                    "These properties will apply to ALL selected formations.  "
                                    "Continue?"});
    EXPECT_EQ(messages.shown[0].caption, "Formation Properties");
    EXPECT_EQ(a->m_nStep, 32);
    EXPECT_EQ(b->m_nStep, 32);
    EXPECT_EQ(hidden->m_nStep, 40);
    // The current step follows the formations to 32, the selection is emptied, and the status
    // bar's first pane reports the new step.
    EXPECT_EQ(doc.m_nCurrentStep, 32);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    EXPECT_EQ(status.Pane(0), "Step: 32");
    ExpectUndoRestores(before);
}

TEST_F(DialogCommandFixture, FormationPropertiesAnsweredNoChangesNothing) {
    CFormation* a = AddRect(doc, 0);
    CFormation* b = AddRect(doc, 0, CRect(2000, 1000, 2500, 1500));
    doc.m_selection = {a, b};
    const std::string before = ShowText(doc);
    doc.SetModifiedFlag(false);
    // The reply to the ALL question. With No, neither the dialog's answers nor an undo snapshot
    // reach the show.
    messages.Answer(IDNO);
    dialogHost.Script([](DialogDriver& d) {
        d.Type(dlg::CFormationPropsDlg::kIdName, "Moved");
        d.ClickOk();
    });
    view->RunCommand(ID_FORMATION_PROPERTIES);
    EXPECT_EQ(ShowText(doc), before);
    EXPECT_FALSE(doc.IsModified());
    // Declining leaves no undo snapshot, so Undo has nothing of this command to take back.
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

// A rectangle carrying members 1 to 4 is replaced by a new closed polygon. The polygon has the 6
// sides typed and holds the same members in the same slot order.
TEST_F(DialogCommandFixture, FormationPropertiesWithSidesMakesANewPolygonCarryingThePeople) {
    CFormation* rect = AddRect(doc, 0, CRect(1000, 1000, 1800, 1800));
    for (int id = 1; id <= 4; ++id) AddMember(doc, id, {rect});
    const std::string before = ShowText(doc);
    // The show's only formation is chosen by the command itself.
    dialogHost.Script([](DialogDriver& d) {
        // With nothing selected, the command takes the show's only formation as its subject.
        d.Type(dlg::CFormationPropsDlg::kIdSides, "6");
        d.ClickOk();
    });
    view->RunCommand(ID_FORMATION_PROPERTIES);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    CFormation* made = doc.m_formations.front().get();
    EXPECT_NE(made, rect);  // the rectangle is gone; a new object stands in its place
    EXPECT_EQ(made->m_nKind, kindClosedPolygon);
    EXPECT_EQ(made->m_nPoints, 6);
    EXPECT_EQ(SlotIds(made), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(messages.shown.empty());  // one formation: no ALL question
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    ExpectUndoRestores(before);
}

TEST_F(DialogCommandFixture, FormationPropertiesCancelledChangesNothing) {
    CFormation* a = AddRect(doc, 0);
    const std::string before = ShowText(doc);
    dialogHost.Script([](DialogDriver& d) {
        d.Type(dlg::CFormationPropsDlg::kIdName, "Gone");
        d.ClickCancel();
    });
    view->RunCommand(ID_FORMATION_PROPERTIES);
    // "No name" is the name the fixture's rectangle starts with, so the typed "Gone" never reached
    // it.
    EXPECT_EQ(a->m_strName, "No name");
    EXPECT_EQ(ShowText(doc), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

// ---------------------------------------------------------------------------------------------
// People Properties

TEST_F(DialogCommandFixture, PeoplePropertiesForSeveralAppliesToEach) {
    // Person 1 is brass and person 2 drums. The dialog shows the drums group of the last selected
    // person, and its answers go to both.
    CFormation* a = AddRect(doc, 0);
    CPerson* one = AddMember(doc, 1, {a});
    CPerson* two = AddMember(doc, 2, {a});
    one->m_nGroup = groupBrass;
    two->m_nGroup = groupDrums;
    SelectPeople({one, two});
    const std::string before = ShowText(doc);
    std::string caption;
    int groupShown = -1;
    // The preset callback sees the dialog object as the command filled it in. The values it leaves
    // are read back as if the user had typed them, and IDOK is the dialog's answer.
    dialogHost.PresetAs<dlg::CPeoplePropsDlg>(
        [&](dlg::CPeoplePropsDlg& d) {
            caption = d.m_strCaption;
            groupShown = d.m_nGroup;
            d.m_nGroup = groupRifles;
            d.m_strName = "Section";
        },
        IDOK);
    view->RunCommand(ID_PEOPLE_PROPERTIES);
    // With more than one person selected, the caption names no number.
    EXPECT_EQ(caption, "People Properties -- Multiple Selected");
    EXPECT_EQ(groupShown, groupDrums);  // the last one's values stand
    for (const CPerson* p : {one, two}) {
        EXPECT_EQ(p->m_nGroup, groupRifles);
        EXPECT_EQ(p->m_strName, "Section");
    }
    EXPECT_TRUE(doc.IsModified());
    ExpectUndoRestores(before);
}

TEST_F(DialogCommandFixture, PeoplePropertiesForOneOpensThatPersonsOwnDialog) {
    // A member with no formation; the caption carries its number, 7.
    CPerson* one = AddMember(doc, 7);
    SelectPeople({one});
    const std::string before = ShowText(doc);
    std::string caption;
    dialogHost.PresetAs<dlg::CPeoplePropsDlg>(
        [&](dlg::CPeoplePropsDlg& d) {
            caption = d.m_strCaption;
            d.m_strName = "Drum major";
        },
        IDOK);
    view->RunCommand(ID_PEOPLE_PROPERTIES);
    EXPECT_EQ(caption, "People Properties (7)");
    EXPECT_EQ(one->m_strName, "Drum major");
    ExpectUndoRestores(before);
}

// ---------------------------------------------------------------------------------------------
// Add People

struct AddPresetCase {
    // Each case is one horizontal line from x 1000, an interval, the members already on it, and
    // the values the dialog should propose.
    const char* name;
    double pathEnd;     // the Line runs from x 1000 to this
    // The dialog shows half of this as text, so 90 is shown as "45.00".
    double interval;    // half-inches
    int people;         // already on it
    bool fill;          // the formation is filled with people
    // The count the dialog proposes: what still fits on the path less the members already there,
    // and never below 0.
    int proposed;
    // 1 when the dialog starts with Space People To Fit checked; the filled case starts unchecked.
    int spaceToFit;
    std::string intervalText;
};

void PrintTo(const AddPresetCase& c, std::ostream* os) { *os << c.name; }

class AddPeoplePresetTest : public DialogCommandFixture,
                            public ::testing::WithParamInterface<AddPresetCase> {};

TEST_P(AddPeoplePresetTest, ProposesWhatStillFits) {
    const AddPresetCase& c = GetParam();
    // The line is flat, so its path length is pathEnd - 1000. For TwelveMoreFit that is 2880, and
    // 2880 / 90 = 32 places less the 20 taken leaves 12. FullProposesNone has only 900 / 90 = 10
    // places for 20 members, so it proposes 0.
    CFormation* line = AddLine(doc, 0, CRect(1000, 1000, static_cast<int>(c.pathEnd), 1000));
    line->m_dInterval = c.interval;
    line->m_bSpreadPeople = 1;
    line->m_bFillPeople = c.fill;
    for (int i = 0; i < c.people; ++i) AddMember(doc, i + 1, {line});
    std::optional<dlg::CAddPeopleDlg*> seen;
    int proposed = -1, space = -1, fill = -1;
    std::string interval;
    double path = 0.0;
    dialogHost.PresetAs<dlg::CAddPeopleDlg>(
        [&](dlg::CAddPeopleDlg& d) {
            proposed = d.m_nPeople;
            space = d.m_bSpacePeopleToFit;
            interval = d.m_strInterval;
            path = d.m_dPathLength;
            fill = d.m_bFillFormation;
        },
        IDCANCEL);
    const std::string before = ShowText(doc);
    view->RunCommand(ID_PEOPLE_ADD);
    EXPECT_EQ(proposed, c.proposed);
    EXPECT_EQ(space, c.spaceToFit);
    EXPECT_EQ(interval, c.intervalText);
    EXPECT_DOUBLE_EQ(path, c.pathEnd - 1000);
    EXPECT_EQ(fill, c.fill ? 1 : 0);
    EXPECT_EQ(ShowText(doc), before);  // cancelled
}

INSTANTIATE_TEST_SUITE_P(
    DialogCommands, AddPeoplePresetTest,
    ::testing::Values(AddPresetCase{"TwelveMoreFit", 3880, 90, 20, false, 12, 1, "45.00"},
                      AddPresetCase{"FilledStartsUnspaced", 3880, 90, 20, true, 12, 0, "45.00"},
                      AddPresetCase{"FullProposesNone", 1900, 90, 20, false, 0, 1, "45.00"},
                      AddPresetCase{"ZeroIntervalProposesNone", 3880, 0, 3, false, 0, 1, "0.00"}),
    [](const ::testing::TestParamInfo<AddPresetCase>& info) { return info.param.name; });

// With no formation in the show, the dialog proposes ten people at an interval of 10.0. Pressing
// OK at that interval is refused and the dialog stays open; after 22.5 is typed, ten members
// numbered 1 to 10 are added with no places.
TEST_F(DialogCommandFixture, AddPeopleWithNothingSelectedParksTenAtTheLeftEdge) {
    doc.m_crPeople = 0x0000FF;
    const std::string before = ShowText(doc);
    std::string interval;
    int proposed = 0;
    dialogHost.Script([&](DialogDriver& d) {
        interval = d.Text(dlg::CAddPeopleDlg::kIdInterval);
        proposed = std::stoi(d.Text(dlg::CAddPeopleDlg::kIdPeople));
        d.ClickOk();  // the preset interval is below the least one
        EXPECT_FALSE(d.Ended());
        d.Type(dlg::CAddPeopleDlg::kIdInterval, "22.5");
        d.ClickOk();
    });
    view->RunCommand(ID_PEOPLE_ADD);
    EXPECT_EQ(interval, "10.0");
    EXPECT_EQ(proposed, 10);
    ASSERT_EQ(doc.m_people.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const CPerson& p = *doc.m_people[static_cast<size_t>(i)];
        EXPECT_EQ(p.m_nIdNumber, i + 1);
        EXPECT_TRUE(p.m_places.empty());
        EXPECT_EQ(p.m_ptPos.x, 72) << i;  // parked in the column at the left edge
        // The new members take their pen colour from the show's people colour set above.
        EXPECT_EQ(p.m_logpen.lopnColor, 0x0000FFu);
    }
    EXPECT_TRUE(doc.IsModified());
    ExpectUndoRestores(before);
}

// The line is 2880 long and carries member 1. Three people are added at a typed interval of 22.5,
// which is stored doubled as 45.0, so the slots hold 1, 2, 3 and 4.
TEST_F(DialogCommandFixture, AddPeopleOnAFormationPlacesThemAtTheIntervalTyped) {
    CFormation* line = AddLine(doc, 0, CRect(1000, 1000, 3880, 1000));
    AddMember(doc, 1, {line});
    doc.m_selection = {line};
    const std::string before = ShowText(doc);
    dialogHost.Script([](DialogDriver& d) {
        d.Type(dlg::CAddPeopleDlg::kIdInterval, "22.5");
        d.Type(dlg::CAddPeopleDlg::kIdPeople, "3");
        d.ClickOk();
    });
    view->RunCommand(ID_PEOPLE_ADD);
    EXPECT_EQ(SlotIds(line), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(line->m_dInterval, 45.0);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    ExpectUndoRestores(before);
}

// The line is the show's only formation and nothing is selected, so the command places the two new
// members on it.
TEST_F(DialogCommandFixture, AddPeopleKeepsTheExactIntervalWhenItsTextIsLeftAsShown) {
    CFormation* line = AddLine(doc, 0, CRect(1000, 1000, 3880, 1000));
    line->m_dInterval = 90.017;  // shown as 45.01
    dialogHost.Script([](DialogDriver& d) {
        d.Type(dlg::CAddPeopleDlg::kIdPeople, "2");
        d.ClickOk();
    });
    view->RunCommand(ID_PEOPLE_ADD);
    EXPECT_EQ(SlotIds(line), (std::vector<int>{1, 2}));
    // The interval text is left as shown, so the stored value keeps its exact 90.017 rather than
    // the 90.02 that reading "45.01" back would give.
    EXPECT_EQ(line->m_dInterval, 90.017);
}

// Members 1 to 8 stand on A at step 0. Then 7 and 2, in that order, take places on B at step 8,
// and 7 is selected, so the dialog proposes 7 as the near person.
TEST_F(DialogCommandFixture, AddPeopleInsertedIntoTheShowStandBesideTheNearPerson) {
    CFormation* a = AddRect(doc, 0, CRect(1000, 1000, 2000, 2000));
    CFormation* b = AddRect(doc, 8, CRect(3000, 1000, 4000, 2000));
    std::vector<CPerson*> people;
    for (int id = 1; id <= 8; ++id) people.push_back(AddMember(doc, id, {a}));
    people[6]->AddPlace(nullptr, b, FALSE);  // 7 first on B
    people[1]->AddPlace(nullptr, b, FALSE);
    CPlace* sevenAtB = people[6]->GetPlace(8);
    // 7's place on B is a clockwise Pivot with 3 counts of wait before. The new members copy the
    // mode and the direction, but not the wait.
    sevenAtB->m_nMode = modePivot;
    sevenAtB->m_bClockwise = true;
    sevenAtB->m_nWaitBefore = 3;
    SelectPeople({people[6]});
    const std::string before = ShowText(doc);
    int nearShown = 0;
    dialogHost.Script([&](DialogDriver& d) {
        nearShown = std::stoi(d.Text(dlg::CAddPeopleDlg::kIdNearId));
        d.Click(dlg::CAddPeopleDlg::kIdInsertIntoShow);
        d.Type(dlg::CAddPeopleDlg::kIdPeople, "2");
        d.ClickOk();
    });
    view->RunCommand(ID_PEOPLE_ADD);
    EXPECT_EQ(nearShown, 7);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Add these people to entire show?"});
    // Members 9 and 10 are inserted just before 7 wherever 7 stands: after 6 on A, and at the head
    // of B.
    EXPECT_EQ(SlotIds(a), (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 10, 7, 8}));
    EXPECT_EQ(SlotIds(b), (std::vector<int>{9, 10, 7, 2}));
    for (int id : {9, 10}) {
        const CPerson* added = doc.FindPerson(id);
        ASSERT_NE(added, nullptr);
        ASSERT_EQ(added->m_places.size(), 2u);  // on A and B, nowhere else
        const CPlace* atB = added->GetPlace(8);
        EXPECT_EQ(atB->m_nMode, modePivot);
        EXPECT_TRUE(atB->m_bClockwise);
        EXPECT_EQ(atB->m_nWaitBefore, 0);  // without 7's waits
    }
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    ExpectUndoRestores(before);
}

// There is no person numbered 42. The refusal comes through the message port, not as a box of the
// dialog host, and no one is added.
TEST_F(DialogCommandFixture, AddPeopleNearAMissingIdAddsNobody) {
    CFormation* a = AddRect(doc, 0);
    AddMember(doc, 1, {a});
    const std::string before = ShowText(doc);
    dialogHost.Script([](DialogDriver& d) {
        d.Click(dlg::CAddPeopleDlg::kIdInsertIntoShow);
        d.Type(dlg::CAddPeopleDlg::kIdNearId, "42");
        d.Type(dlg::CAddPeopleDlg::kIdPeople, "2");
        d.ClickOk();
    });
    view->RunCommand(ID_PEOPLE_ADD);
    EXPECT_TRUE(dialogHost.BoxTexts().empty());
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Invalid person ID."});
    EXPECT_EQ(messages.shown[0].caption, "Add People");
    EXPECT_EQ(ShowText(doc), before);
    // Every wait cursor the command began has been ended.
    EXPECT_EQ(wait.depth, 0);
}

// Insert Into Show refused ("Invalid person ID.") or declined (anything but Yes to the
// whole-show question): nobody is added and the selected formation is not fitted again, though
// it asks for Scale To Fit People; no undo step, the modified flag as it was.
TEST_F(DialogCommandFixture, AddPeopleRefusedOrDeclinedLeavesTheFormationAsItIs) {
    struct Case {
        const char* name;
        const char* nearId;
        // Only the refused case never reaches the question; its answer is set all the same.
        int answer;  // to the whole-show question
        std::vector<std::string> boxes;
    } cases[] = {
        {"MissingId", "42", IDYES, {"Invalid person ID."}},
        {"AnsweredNo", "1", IDNO, {"Add these people to entire show?"}},
        {"Cancelled", "1", IDCANCEL, {"Add these people to entire show?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its own show, window and view. They share the fixture's message, dialog
        // and wait ports, which is why the shown boxes are cleared around each case.
        CKoDoc show;
        test::FakeViewWindow window;
        CKoView v(&show, &window);
        CFormation* f = AddRect(show, 0, CRect(1000, 1000, 3000, 2000));
        // Scale To Fit is on, so a completed add would fit the rectangle again. The unchanged
        // position below shows that none of these cases does.
        f->m_bScaleToFit = 1;
        AddMember(show, 1, {f});
        AddMember(show, 2, {f});
        show.m_selection = {f};
        show.SetModifiedFlag(false);
        const std::string before = ShowText(show);
        messages.shown.clear();
        messages.Answer(c.answer);
        dialogHost.Script([&](DialogDriver& d) {
            d.Click(dlg::CAddPeopleDlg::kIdInsertIntoShow);
            d.Type(dlg::CAddPeopleDlg::kIdNearId, c.nearId);
            d.Type(dlg::CAddPeopleDlg::kIdPeople, "2");
            d.ClickOk();
        });
        v.RunCommand(ID_PEOPLE_ADD);
        EXPECT_EQ(messages.Texts(), c.boxes);
        EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 3000, 2000));
        EXPECT_EQ(ShowText(show), before);
        EXPECT_FALSE(show.HasUndoSnapshot());
        EXPECT_FALSE(show.IsModified());
        EXPECT_EQ(wait.depth, 0);
        messages.shown.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// March Mode

TEST_F(DialogCommandFixture, MarchModeStaggersWaitsInFormationAndSlotOrder) {
    // Members 2 and 3 march to `first` and member 1 to `second`, all from `from`. The first wait
    // is 1 and each next member waits 2 more, in formation order and then slot order: 2 gets 1, 3
    // gets 3 and 1 gets 5.
    CFormation* from = AddRect(doc, 0);
    CFormation* first = AddRect(doc, 8, CRect(2000, 1000, 2500, 1500));
    CFormation* second = AddRect(doc, 8, CRect(3000, 1000, 3500, 1500));
    CPerson* p1 = AddMember(doc, 1, {from, second});
    CPerson* p2 = AddMember(doc, 2, {from, first});
    CPerson* p3 = AddMember(doc, 3, {from, first});
    doc.SetCurrentStep(8);
    SelectPeople({p1, p3, p2});  // the selection's order does not count
    const std::string before = ShowText(doc);
    int anchorEnabled = -1, personId = 0;
    dialogHost.PresetAs<dlg::CMarchingModeDlg>(
        [&](dlg::CMarchingModeDlg& d) {
            anchorEnabled = d.m_bAnchorEnabled;
            personId = d.m_nPersonId;
            d.m_nMode = modeXY;
            d.m_nWaitBeforeFirst = 1;
            d.m_nWaitBeforeStep = 2;
        },
        IDOK);
    view->RunCommand(ID_PEOPLE_MARCH_MODE);
    // With several people selected, the anchor is disabled and the person id is -1.
    EXPECT_EQ(anchorEnabled, 0);
    EXPECT_EQ(personId, -1);
    // first's slots (2, 3), then second's (1).
    EXPECT_EQ(p2->GetPlace(8)->m_nWaitBefore, 1);
    EXPECT_EQ(p3->GetPlace(8)->m_nWaitBefore, 3);
    EXPECT_EQ(p1->GetPlace(8)->m_nWaitBefore, 5);
    for (CPerson* p : {p1, p2, p3}) EXPECT_EQ(p->GetPlace(8)->m_nMode, modeXY);
    EXPECT_EQ(p1->GetPlace(0)->m_nMode, modeFloat);  // only the current step's places
    EXPECT_TRUE(doc.IsModified());
    ExpectUndoRestores(before);
}

// With one person selected, the dialog names that person, 4, and enables the anchor.
TEST_F(DialogCommandFixture, MarchModeForOnePersonNamesItAndCancelChangesNothing) {
    CFormation* from = AddRect(doc, 0);
    CFormation* to = AddRect(doc, 8, CRect(2000, 1000, 2500, 1500));
    CPerson* p = AddMember(doc, 4, {from, to});
    doc.SetCurrentStep(8);
    SelectPeople({p});
    const std::string before = ShowText(doc);
    int anchorEnabled = -1, personId = 0;
    dialogHost.PresetAs<dlg::CMarchingModeDlg>(
        [&](dlg::CMarchingModeDlg& d) {
            anchorEnabled = d.m_bAnchorEnabled;
            personId = d.m_nPersonId;
            d.m_nMode = modePivot;
        },
        IDCANCEL);
    // Cancelled, so the Pivot set in the preset is never applied and no undo snapshot is taken.
    view->RunCommand(ID_PEOPLE_MARCH_MODE);
    EXPECT_EQ(anchorEnabled, 1);
    EXPECT_EQ(personId, 4);
    EXPECT_EQ(ShowText(doc), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

// ---------------------------------------------------------------------------------------------
// Step Mode and Show Steps

TEST_F(DialogCommandFixture, StepModeAddsTheInstructionToEverySelectedPersonAndMarksTheShow) {
    CFormation* a = AddRect(doc, 0);
    CPerson* one = AddMember(doc, 1, {a});
    CPerson* two = AddMember(doc, 2, {a});
    // Person 1 already has an instruction at step 20. A new one at the current step 12 can run
    // only 20 - 12 = 8 steps before reaching it.
    CStepInst* later = one->AddStepInst(20);
    later->m_nCount = 20;
    later->m_nSteps = 4;
    doc.SetCurrentStep(12);
    doc.m_bUndoEnabled = 0;  // the show is marked modified all the same
    doc.SetModifiedFlag(false);
    SelectPeople({one, two});
    std::string sizeShown;
    int stepsShown = 0, countShown = 0;
    dialogHost.PresetAs<dlg::CStepInstructionDlg>(
        [&](dlg::CStepInstructionDlg& d) {
            sizeShown = d.m_strStepSize;
            stepsShown = d.m_nSteps;
            countShown = d.m_nCount;
            d.m_nSteps = 16;
            d.m_bDown = 1;
        },
        IDOK);
    view->RunCommand(ID_PEOPLE_STEP_MODE);
    EXPECT_EQ(sizeShown, "22.50");
    EXPECT_EQ(stepsShown, 8);
    // The dialog proposes the current step, 12, as the count and 8 steps.
    EXPECT_EQ(countShown, 12);
    ASSERT_NE(two->GetStepInst(12), nullptr);
    // Person 2 has nothing later, so it keeps all 16 steps.
    EXPECT_EQ(two->GetStepInst(12)->m_nSteps, 16);
    EXPECT_TRUE(two->GetStepInst(12)->m_bTowardStands);
    EXPECT_EQ(one->GetStepInst(12)->m_nSteps, 8);  // trimmed to the next instruction at 20
    // The last step grows to 12 + 16 = 28, the end of person 2's new instruction.
    EXPECT_EQ(doc.m_nLastStep, 28);
    EXPECT_TRUE(doc.IsModified());
}

// A single step instruction is added, and one Undo takes the whole command back.
TEST_F(DialogCommandFixture, StepModeUndoesAsOneStep) {
    CPerson* one = AddMember(doc, 1, {AddRect(doc, 0)});
    SelectPeople({one});
    const std::string before = ShowText(doc);
    dialogHost.PresetAs<dlg::CStepInstructionDlg>([](dlg::CStepInstructionDlg& d) { d.m_bLeft = 1; },
                                               IDOK);
    view->RunCommand(ID_PEOPLE_STEP_MODE);
    ASSERT_EQ(one->m_stepInsts.size(), 1u);
    ExpectUndoRestores(before);
}

// The caption gives the name and then the number. The text is a header line with the current step
// size, a blank line, and the person's drill sheet as BuildDrillSheet writes it.
TEST_F(DialogCommandFixture, ShowStepsListsTheDrillSheetUnderThePersonsName) {
    CFormation* a = AddRect(doc, 0);
    CPerson* p = AddMember(doc, 5, {a});
    p->m_strName = "Ann";
    SelectPeople({p});
    std::string caption, text;
    dialogHost.PresetAs<dlg::CCommentsDlg>(
        [&](dlg::CCommentsDlg& d) {
            caption = d.m_strCaption;
            text = d.m_strText;
        },
        IDOK);
    view->RunCommand(ID_PEOPLE_SHOW_STEPS);
    EXPECT_EQ(caption, "Step Instructions for Ann (5)");
    int lines = 0;
    // BuildDrillSheet reports its line count through `lines`; only its text is compared here.
    EXPECT_EQ(text, "Current step size: 0.00\r\n\r\n" + p->BuildDrillSheet(lines));
}

// ---------------------------------------------------------------------------------------------
// Select By March Mode

struct ByModeCase {
    const char* name;
    std::function<void(dlg::CSelectByMarchModeDlg&)> ask;
    // The members expected in the selection afterwards, in this order.
    std::vector<int> selected;
};

void PrintTo(const ByModeCase& c, std::ostream* os) { *os << c.name; }

class SelectByMarchModeTest : public DialogCommandFixture,
                              public ::testing::WithParamInterface<ByModeCase> {};

// Members 1 to 4 march from `from` to `to`; member 5 stands only on `to`. Only 4 is selected at
// first, and the command's result replaces that selection.
TEST_P(SelectByMarchModeTest, SelectsThePeopleWhoseMarchMatches) {
    CFormation* from = AddRect(doc, 0);
    CFormation* to = AddRect(doc, 8, CRect(2000, 1000, 2500, 1500));
    // 1 Pivot clockwise, 2 Pivot, 3 Follow Leader reversed with the anchor, 4 Follow Leader,
    // 5 Pivot at step 8 but not at step 0 (nothing to march from is no matter here).
    for (int id = 1; id <= 4; ++id) AddMember(doc, id, {from, to});
    AddMember(doc, 5, {to});
    auto place = [&](int id) { return doc.FindPerson(id)->GetPlace(8); };
    place(1)->m_nMode = modePivot;
    place(1)->m_bClockwise = true;
    place(2)->m_nMode = modePivot;
    place(3)->m_nMode = modeFollowLeader;
    place(3)->m_bReverse = true;
    place(3)->m_bAnchor = true;
    place(4)->m_nMode = modeFollowLeader;
    place(5)->m_nMode = modePivot;
    doc.SetCurrentStep(8);
    // The starting selection is 4, which none of the Pivot cases picks, so a stale selection would
    // show.
    SelectPeople({doc.FindPerson(4)});
    const std::string before = ShowText(doc);
    dialogHost.PresetAs<dlg::CSelectByMarchModeDlg>(GetParam().ask, IDOK);
    view->RunCommand(ID_PEOPLE_SELECT_BY_MARCH_MODE);
    EXPECT_EQ(SelectedIds(*view), GetParam().selected);
    EXPECT_EQ(ShowText(doc), before);
    // The command only selects people, so the show is unchanged and no undo snapshot is made.
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

INSTANTIATE_TEST_SUITE_P(
    DialogCommands, SelectByMarchModeTest,
    ::testing::Values(
        ByModeCase{"EveryPivot", [](auto& d) { d.m_nMode = modePivot; }, {1, 2, 5}},
        ByModeCase{"PivotClockwise",
                   [](auto& d) {
                       d.m_nMode = modePivot;
                       d.m_bClockwise = 1;
                   },
                   {1}},
        ByModeCase{"FollowLeaderReversed",
                   [](auto& d) {
                       d.m_nMode = modeFollowLeader;
                       d.m_bReverse = 1;
                   },
                   {3}},
        ByModeCase{"FollowLeaderTail",
                   [](auto& d) {
                       // Only 3 has the anchor set, and it alone is picked when Tail is checked.
                       d.m_nMode = modeFollowLeader;
                       d.m_bTail = 1;
                   },
                   {3}},
        ByModeCase{"NobodyFloats", [](auto& d) { d.m_nMode = modeFloat; }, {}}),
    [](const ::testing::TestParamInfo<ByModeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Advanced Select

struct AdvancedCase {
    const char* name;
    std::function<void(dlg::CSelectPeopleDlg&)> ask;
    std::vector<int> selected;
};

void PrintTo(const AdvancedCase& c, std::ostream* os) { *os << c.name; }

class AdvancedSelectTest : public DialogCommandFixture,
                           public ::testing::WithParamInterface<AdvancedCase> {};

// Formation A (selected) holds 6, 4, 2 in that slot order, B holds 1, 3, 5; 7 and 8 stand
// nowhere. 8 is a drummer, everyone else plays horn.
TEST_P(AdvancedSelectTest, WalksFormationsThenTheUnplaced) {
    // The walk takes formations in show order, with each one's members in slot order, and then the
    // unplaced in list order: 6, 4, 2, 1, 3, 5, 7, 8. Every and Start With count positions in that
    // walk.
    CFormation* a = AddRect(doc, 0);
    CFormation* b = AddRect(doc, 0, CRect(2000, 1000, 2500, 1500));
    for (int id = 1; id <= 8; ++id) AddMember(doc, id);
    for (int id : {6, 4, 2}) doc.FindPerson(id)->AddPlace(nullptr, a, FALSE);
    for (int id : {1, 3, 5}) doc.FindPerson(id)->AddPlace(nullptr, b, FALSE);
    doc.FindPerson(8)->m_nGroup = groupDrums;
    doc.m_selection = {a};
    const std::string before = ShowText(doc);
    dialogHost.PresetAs<dlg::CSelectPeopleDlg>(GetParam().ask, IDOK);
    view->RunCommand(ID_PEOPLE_ADVANCED_SELECT);
    EXPECT_EQ(SelectedIds(*view), GetParam().selected);
    EXPECT_EQ(ShowText(doc), before);
}

INSTANTIATE_TEST_SUITE_P(
    DialogCommands, AdvancedSelectTest,
    ::testing::Values(
        AdvancedCase{"EveryoneInWalkOrder", [](auto&) {}, {6, 4, 2, 1, 3, 5, 7, 8}},
        AdvancedCase{"EverySecondFromOne",
                     [](auto& d) {
                         // Among the placed members 6, 4, 2, 1, 3, 5, every second from position 1
                         // takes positions 1, 3 and 5: that is 4, 1 and 5.
                         d.m_nEvery = 2;
                         d.m_nStartWith = 1;
                         d.m_bAssigned = 1;
                     },
                     {4, 1, 5}},
        AdvancedCase{"AllFromThree",
                     [](auto& d) {
                         // From position 3 of the placed walk: 1, 3 and 5.
                         d.m_nStartWith = 3;
                         d.m_bAssigned = 1;
                     },
                     {1, 3, 5}},
        AdvancedCase{"EveryThirdFromZero",
                     [](auto& d) {
                         // Positions 0 and 3 of the placed walk: 6 and 1.
                         d.m_nEvery = 3;
                         d.m_bAssigned = 1;
                     },
                     {6, 1}},
        AdvancedCase{"OnlyUnassigned", [](auto& d) { d.m_bUnassigned = 1; }, {7, 8}},
        AdvancedCase{"UnassignedFromOne",
                     [](auto& d) {
                         d.m_bUnassigned = 1;
                         // Position 1 of the unplaced members 7 and 8 is 8.
                         d.m_nStartWith = 1;
                     },
                     {8}},
        AdvancedCase{"OnSelectedFormations", [](auto& d) { d.m_bOnSelected = 1; }, {6, 4, 2}},
        AdvancedCase{"OnUnselectedFormations", [](auto& d) { d.m_bOnUnselected = 1; }, {1, 3, 5}},
        AdvancedCase{"OnAnyFormation",
                     [](auto& d) {
                         d.m_bOnSelected = 1;
                         d.m_bOnUnselected = 1;
                     },
                     {6, 4, 2, 1, 3, 5}},
        AdvancedCase{"DrumsOnly", [](auto& d) { d.m_bGroup[groupDrums] = 1; }, {8}},
        AdvancedCase{"IdRangeWalksThePeopleList",
                     [](auto& d) {
                         // The id range walks the people list by number: 2, 3, 4, 5, 6, and every
                         // second from position 0 gives 2, 4 and 6.
                         d.m_nIdFrom = 2;
                         d.m_nIdTo = 6;
                         d.m_nEvery = 2;
                     },
                     {2, 4, 6}}),
    [](const ::testing::TestParamInfo<AdvancedCase>& info) { return info.param.name; });

TEST_F(DialogCommandFixture, AdvancedSelectPassesOverEmptySlots) {
    CFormation* a = AddRect(doc, 0);
    AddMember(doc, 1, {a});
    AddMember(doc, 2, {a});
    CPlace* held = a->m_places[0];
    // Slot 0 is emptied by hand and put back after the command, so the show is whole again for
    // teardown.
    a->m_places[0] = nullptr;  // a damaged slot
    dialogHost.PresetAs<dlg::CSelectPeopleDlg>([](auto&) {}, IDOK);
    view->RunCommand(ID_PEOPLE_ADVANCED_SELECT);
    a->m_places[0] = held;
    // 1 is not seen on the formation, and it is not one of the unplaced either.
    EXPECT_EQ(SelectedIds(*view), (std::vector<int>{2}));
}

// ---------------------------------------------------------------------------------------------
// Master List

TEST_F(DialogCommandFixture, MasterListListsFormationsThenPeopleSortedByNumber) {
    // Member 2 is added before member 1, so 2 holds slot 0 and 1 holds slot 1. The list still
    // gives the people section sorted by number, and leaves the show's own list sorted that way
    // too.
    CFormation* a = AddRect(doc, 0, CRect(1000, 1000, 1500, 1000));
    a->m_strName = "Opener";
    CPerson* two = AddMember(doc, 2, {a});
    CPerson* one = AddMember(doc, 1, {a});
    two->m_strName = "Bo";
    one->m_strName = "Al";
    CStepInst* s = one->AddStepInst(4);
    s->m_nCount = 4;
    s->m_nSteps = 8;
    s->m_dStepSize = 45.0;
    // Both Down and Left are set; the list words only the first set direction, here down. The
    // stored size 45.0 is shown halved, as 22.50.
    s->m_bTowardStands = true;
    s->m_bLeft = true;
    doc.InvalidateAllPositions();
    // Positions are invalidated, the members parked with this view, and each position at step 0
    // computed, so the points read below are those the list will print.
    doc.ParkPeople(view.get());
    for (const auto& p : doc.m_people) p->GetPosition(0);
    const CPoint p2 = a->m_places[0]->m_ptPos;
    const CPoint p1 = a->m_places[1]->m_ptPos;
    // Formation lines separate x and y with "," and person lines with ", ".
    auto at = [](CPoint p, const char* sep) {
        return "<" + std::to_string(p.x) + sep + std::to_string(p.y) + ">";
    };
    auto marker = [](const CPerson* p) {
        const CRect& r = p->m_rcPosition;
        return " [" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
               std::to_string(r.right) + ", " + std::to_string(r.bottom) + "]";
    };
    std::vector<std::string> shown;
    int blit = -1;
    // The dialog's Blit check starts from the view's double-buffer flag, here off. Setting it on
    // in the dialog turns the flag on.
    test::ViewProbe::DoubleBuffer(*view) = false;
    dialogHost.PresetAs<dlg::CMasterListDlg>(
        [&](dlg::CMasterListDlg& d) {
            shown.assign(d.m_pList->begin(), d.m_pList->end());
            blit = d.m_bBlit;
            d.m_bBlit = 1;
        },
        IDOK);
    view->RunCommand(ID_VIEW_MASTER_LIST);
    const std::vector<std::string> expected = {
        "Formation 1 (Opener) on step 0",
        "   Person 2 (Bo) " + at(p2, ",") + " pos: 0",
        "   Person 1 (Al) " + at(p1, ",") + " pos: 1",
        "Person 1 (Al) " + at(one->m_ptPos, ", ") + marker(one),
        "   Place 1 formation 1 (Opener) step 0 " + at(p1, ", "),
        "   Step instruction: on count 4, down 8 steps size 22.50",
        "Person 2 (Bo) " + at(two->m_ptPos, ", ") + marker(two),
        "   Place 0 formation 1 (Opener) step 0 " + at(p2, ", "),
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(blit, 0);
    EXPECT_TRUE(test::ViewProbe::DoubleBuffer(*view));  // the hidden check set
    EXPECT_EQ(doc.m_people[0].get(), one);  // the show stays sorted by number
}

// The list starts with the formation line and then one line per slot, so the emptied slot 1 is the
// third line.
TEST_F(DialogCommandFixture, MasterListNamesAnEmptySlot) {
    CFormation* a = AddRect(doc, 0);
    AddMember(doc, 1, {a});
    AddMember(doc, 2, {a});
    CPlace* held = a->m_places[1];
    a->m_places[1] = nullptr;
    const std::vector<std::string> lines = view->MasterListLines();
    a->m_places[1] = held;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "   ERROR -- Null Person!");
}

struct DirectionCase {
    bool down, up, right, left;
    const char* word;
};

TEST_F(DialogCommandFixture, MasterListWordsTheDirectionDownFirst) {
    // The word is the first direction set, checked in the order down, up, right, left. With none
    // set the word is empty, leaving two spaces in the line.
    const DirectionCase cases[] = {{true, true, true, true, "down"},
                                   {false, true, true, true, "up"},
                                   {false, false, true, true, "right"},
                                   {false, false, false, true, "left"},
                                   {false, false, false, false, ""}};
    CPerson* p = AddMember(doc, 1);
    for (const DirectionCase& c : cases) {
        // Cleared each round so that the new instruction gives the list's last line.
        p->m_stepInsts.clear();
        CStepInst* s = p->AddStepInst(0);
        s->m_bTowardStands = c.down;
        s->m_bAwayFromStands = c.up;
        s->m_bRight = c.right;
        s->m_bLeft = c.left;
        s->m_nSteps = 2;
        // Shown halved: 45.25 / 2 = 22.625, printed as 22.63.
        s->m_dStepSize = 45.25;
        const std::vector<std::string> lines = view->MasterListLines();
        EXPECT_EQ(lines.back(), std::string("   Step instruction: on count 0, ") + c.word +
                                    " 2 steps size 22.63")
            << c.word;
    }
}

// ---------------------------------------------------------------------------------------------
// Popup menus

TEST_F(DialogCommandFixture, FormationPopupSelectsItsTargetAloneBeforeTheCommand) {
    // A is selected, but the popup targets B. The command runs on B alone: the dialog shows B's
    // name, only B takes the new one, and with one formation there is no ALL question.
    CFormation* a = AddRect(doc, 0);
    CFormation* b = AddRect(doc, 0, CRect(2000, 1000, 2500, 1500));
    doc.m_selection = {a};
    view->m_pPopupTarget = b;
    std::string nameShown;
    dialogHost.PresetAs<dlg::CFormationPropsDlg>(
        [&](dlg::CFormationPropsDlg& d) {
            nameShown = d.m_strName;
            d.m_strName = "Target";
        },
        IDOK);
    // Set after the preset but before the command, so the name shown proves the dialog was filled
    // from B.
    b->m_strName = "Clicked";
    EXPECT_TRUE(view->RunCommand(ID_POPUP_FORMATION_PROPERTIES));
    EXPECT_EQ(nameShown, "Clicked");
    EXPECT_EQ(b->m_strName, "Target");
    EXPECT_EQ(a->m_strName, "No name");
    EXPECT_TRUE(messages.shown.empty());  // one formation: no ALL question
}

// Person 1 is selected and the popup targets 2. The selection becomes 2 alone, and only 2's place
// at step 8 takes the new mode.
TEST_F(DialogCommandFixture, PersonPopupSelectsItsTargetAloneBeforeTheCommand) {
    CFormation* from = AddRect(doc, 0);
    CFormation* to = AddRect(doc, 8, CRect(2000, 1000, 2500, 1500));
    CPerson* one = AddMember(doc, 1, {from, to});
    CPerson* two = AddMember(doc, 2, {from, to});
    doc.SetCurrentStep(8);
    SelectPeople({one});
    view->m_pPopupTarget = two;
    int personId = 0;
    dialogHost.PresetAs<dlg::CMarchingModeDlg>(
        [&](dlg::CMarchingModeDlg& d) {
            personId = d.m_nPersonId;
            d.m_nMode = modeYX;
        },
        IDOK);
    EXPECT_TRUE(view->RunCommand(ID_POPUP_PERSON_MARCH_MODE));
    EXPECT_EQ(personId, 2);
    EXPECT_EQ(SelectedIds(*view), std::vector<int>{2});
    EXPECT_EQ(two->GetPlace(8)->m_nMode, modeYX);
    EXPECT_EQ(one->GetPlace(8)->m_nMode, modeFloat);
}

// An item whose command the view does not have cannot be chosen; with the command it runs it
// on the target alone.
TEST_F(DialogCommandFixture, PopupItemsFollowTheCommandsTheyRun) {
    CFormation* a = AddRect(doc, 0);
    CFormation* b = AddRect(doc, 0, CRect(2000, 1000, 2500, 1500));
    // Each popup item beside the command it runs.
    const std::pair<int, int> routes[] = {{ID_POPUP_FORMATION_DELETE, ID_EDIT_CLEAR},
                                          {ID_POPUP_MIRROR_FORMATIONS, ID_EDIT_MIRROR_FORMATIONS},
                                          {ID_POPUP_SHIFT_PEOPLE, ID_PEOPLE_SHIFT},
                                          {ID_POPUP_REVERSE_ASSIGN, ID_FORMATION_REVERSE_ASSIGN},
                                          {ID_POPUP_PERSON_DELETE, ID_EDIT_CLEAR},
                                          {ID_POPUP_PERSON_STEP_VIEW, ID_WINDOW_NEW_STEP_VIEW}};
    for (const auto& [popup, command] : routes) {
        CCmdUI ui(popup);
        ASSERT_TRUE(view->RunUpdate(ui)) << popup;
        // An item is enabled just when the view has a handler for its command.
        EXPECT_EQ(ui.m_bEnabled, view->HasCommandHandler(command)) << popup;
    }
    // A handler of the command's own, as its family gives it: the popup runs it after
    // choosing the target.
    std::vector<CFormation*> seen;
    // A handler registered for the shift command, which records the formation selection at the
    // moment it runs.
    view->OnCommand(ID_PEOPLE_SHIFT, [&] { seen = doc.m_selection; });
    doc.m_selection = {a};
    view->m_pPopupTarget = b;
    CCmdUI ui(ID_POPUP_SHIFT_PEOPLE);
    view->RunUpdate(ui);
    EXPECT_TRUE(ui.m_bEnabled);
    view->RunCommand(ID_POPUP_SHIFT_PEOPLE);
    // The popup replaced the selection of A with its target B before running the command.
    EXPECT_EQ(seen, std::vector<CFormation*>{b});
}

// ---------------------------------------------------------------------------------------------
// Update handlers

TEST_F(DialogCommandFixture, UpdateHandlersFollowTheirRules) {
    // The expected enabled state of each command in the 2D view and in 3D mode; in 3D only Add
    // People and the Master List stay enabled.
    struct Row {
        int id;
        bool in2D, in3D;
    };
    CFormation* a = AddRect(doc, 0);
    CPerson* p = AddMember(doc, 1, {a});
    const auto state = [&](int id) {
        CCmdUI ui(id);
        view->RunUpdate(ui);
        return ui.m_bEnabled;
    };
    // Step Mode needs a selected person.
    EXPECT_FALSE(state(ID_PEOPLE_STEP_MODE));
    SelectPeople({p});
    doc.m_selection = {a};
    const Row rows[] = {
        {ID_FORMATION_PROPERTIES, true, false}, {ID_PEOPLE_PROPERTIES, true, false},
        {ID_PEOPLE_MARCH_MODE, true, false},    {ID_PEOPLE_STEP_MODE, true, false},
        {ID_PEOPLE_SHOW_STEPS, true, false},    {ID_PEOPLE_SELECT_BY_MARCH_MODE, true, false},
        {ID_PEOPLE_ADVANCED_SELECT, true, false}, {ID_PEOPLE_NEW_PERSON, true, false},
        {ID_PEOPLE_ADD, true, true},            {ID_VIEW_MASTER_LIST, true, true},
    };
    for (const Row& r : rows) EXPECT_EQ(state(r.id), r.in2D) << r.id;
    view->m_b3DMode = true;
    for (const Row& r : rows) EXPECT_EQ(state(r.id), r.in3D) << r.id;
    view->m_b3DMode = false;
    // A new person: exactly one formation selected, at step 0.
    doc.SetCurrentStep(8);
    // A formation is selected, but the current step is 8, so New Person is disabled.
    EXPECT_FALSE(state(ID_PEOPLE_NEW_PERSON));
    doc.SetCurrentStep(0);
    // The selection is emptied before the person is removed, so it holds no pointer to a removed
    // member.
    view->m_peopleSelection.clear();
    doc.RemovePerson(p);
    EXPECT_FALSE(state(ID_PEOPLE_ADVANCED_SELECT));  // the show has nobody
}

}  // namespace
}  // namespace ko
