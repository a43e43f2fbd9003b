// The People commands of the field view: selection, Assign and Deassign, the order rules one by
// one and through Reassign On Selected Formations, and Reverse Selected People.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/reassign_people_dlg.h"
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

using test::AddPeople;
using test::AddPoly;
using test::AddShape;
using test::FakeViewHost;
using test::FakeViewWindow;
using test::ShowAtStep;
using test::SlotArraysConsistent;
using test::SlotIds;

// Test fixture for the People commands. The document, view and fake message, status and dialog
// hosts used unqualified in the tests come from ViewHarness, since the fixture declares none of
// its own.
struct PeopleFixture : ::testing::Test, test::ViewHarness {
    CPerson* Person(int id) const { return doc.FindPerson(id); }
    // Reads the view's people selection as person IDs, so tests can compare it against a literal
    // list.
    std::vector<int> SelectedIds() const { return test::SelectedIds(*view); }
    // Reorders the formation's members to the IDs given (all of its members).
    void Arrange(CFormation* f, const std::vector<int>& ids) {
        for (int id : ids) {
            CPerson* p = Person(id);
            p->RemovePlace(f->m_nStep);
            p->AddPlace(nullptr, f, FALSE);
        }
    }
};

// ---- Selection

struct SelectCase {
    // Label for the generated test name and for PrintTo.
    const char* name;
    int command;
    // Set as the view's 3D mode before the command runs.
    bool threeD;
    std::vector<int> before;  // the people selection
    // The selection expected afterwards, in the order SelectedIds reports it.
    std::vector<int> after;
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class SelectTable : public PeopleFixture, public ::testing::WithParamInterface<SelectCase> {};

// A (step 0): 1 Baton, 2 Brass, 3 Drums; B (step 0): 4 Flags, 5 Brass; on no formation:
// 6 Honor Guard, 7 Horns, 8 Rifles, 9 Woodwinds. A is selected.
TEST_P(SelectTable, SetsThePeopleSelection) {
    // Each row starts from the same show and a preset selection. In the Brass row, {1} becomes {1,
    // 2, 5}, so a group command adds its members to what is already selected. In the
    // FormationPeople row, {5} becomes A's {1, 2, 3}, so that command replaces the selection.
    // GroupIn3D keeps {1}, so group selection does nothing in 3D.
    const SelectCase& c = GetParam();
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* b = AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
    AddPeople(doc, a, 1, 3);
    AddPeople(doc, b, 4, 2);
    // People 6 to 9 have no formation. Select All and the group commands still pick them up;
    // Formation People does not.
    for (int id = 6; id <= 9; ++id) test::AddMember(doc, id);
    const int groups[] = {groupBaton, groupBrass, groupDrums, groupFlags, groupBrass,
                          groupHonorGuard, groupHorns, groupRifles, groupWoodwinds};
    // The group for person id is groups[id - 1], so persons 2 and 5 are both Brass.
    for (int id = 1; id <= 9; ++id) Person(id)->m_nGroup = groups[id - 1];
    // A is the selected formation that Formation People reads.
    doc.m_selection = {a};
    for (int id : c.before) view->m_peopleSelection.push_back(Person(id));
    view->m_b3DMode = c.threeD;
    // The command must count as handled even where it changes nothing, as in GroupIn3D.
    ASSERT_TRUE(view->RunCommand(c.command));
    EXPECT_EQ(SelectedIds(), c.after);
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

// The Baton row shows that a person already selected is not added twice: {1} stays {1}.
INSTANTIATE_TEST_SUITE_P(
    Select, SelectTable,
    ::testing::Values(
        SelectCase{"AllPeople", ID_PEOPLE_SELECT_ALL, false, {5}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        SelectCase{"FormationPeople", ID_PEOPLE_SELECT_FORMATION_PEOPLE, false, {5}, {1, 2, 3}},
        SelectCase{"Baton", ID_PEOPLE_SELECT_GROUP_BATON, false, {1}, {1}},
        SelectCase{"Brass", ID_PEOPLE_SELECT_GROUP_BRASS, false, {1}, {1, 2, 5}},
        SelectCase{"Drums", ID_PEOPLE_SELECT_GROUP_DRUMS, false, {1}, {1, 3}},
        SelectCase{"Flags", ID_PEOPLE_SELECT_GROUP_FLAGS, false, {1}, {1, 4}},
        SelectCase{"HonorGuard", ID_PEOPLE_SELECT_GROUP_HONOR_GUARD, false, {1}, {1, 6}},
        SelectCase{"Horns", ID_PEOPLE_SELECT_GROUP_HORNS, false, {1}, {1, 7}},
        SelectCase{"Rifles", ID_PEOPLE_SELECT_GROUP_RIFLES, false, {1}, {1, 8}},
        SelectCase{"Woodwinds", ID_PEOPLE_SELECT_GROUP_WOODWINDS, false, {1}, {1, 9}},
        SelectCase{"GroupIn3D", ID_PEOPLE_SELECT_GROUP_BRASS, true, {1}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null entry in a formation's places must be skipped, and the people on either side of it still
// selected.
TEST_F(PeopleFixture, SelectFormationPeoplePassesOverAnEmptySlot) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    AddPeople(doc, a, 1, 3);
    doc.m_selection = {a};
    CPlace* middle = a->m_places[1];
    a->m_places[1] = nullptr;  // as a damaged show can leave it
    view->RunCommand(ID_PEOPLE_SELECT_FORMATION_PEOPLE);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 3}));
    // Puts the detached place back so the formation holds all three again.
    a->m_places[1] = middle;
}

// Select All is enabled only once the show has a person, and it is disabled again in 3D mode even
// then.
TEST_F(PeopleFixture, SelectAllPeopleNeedsPeopleAndNo3D) {
    EXPECT_FALSE(Enabled(ID_PEOPLE_SELECT_ALL));
    test::AddMember(doc, 1);
    EXPECT_TRUE(Enabled(ID_PEOPLE_SELECT_ALL));
    view->m_b3DMode = true;
    EXPECT_FALSE(Enabled(ID_PEOPLE_SELECT_ALL));
}

// ---- Assign and Deassign

TEST_F(PeopleFixture, AssignPutsTheSelectedPeopleAtTheEndOfTheOneFormation) {
    // A is on step 0 and B on step 8. With the current step at 8, B is the step's one formation,
    // so Assign needs no formation selected.
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* b = AddShape(doc, 8, kindLine, CRect(720, 1440, 1440, 1440));
    AddPeople(doc, a, 1, 3);
    AddPeople(doc, b, 4, 2);
    doc.SetCurrentStep(8);
    const std::vector<uint8_t> before = ShowAtStep(doc, 8);
    // Selection order, not ID order, decides the placing: 3 and then 1 are appended after B's 4
    // and 5, giving {4, 5, 3, 1}.
    view->m_peopleSelection = {Person(3), Person(1)};
    ASSERT_TRUE(view->RunCommand(ID_PEOPLE_ASSIGN));  // B is the step's only formation
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(SlotIds(b), (std::vector<int>{4, 5, 3, 1}));
    // One beep in all, whether it comes from the host or from the window.
    EXPECT_EQ(host.beeps + window.beeps, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(SlotArraysConsistent(doc));
    EXPECT_EQ(status.Pane(0), "Step: 8");
    // A single Undo brings step 8 back exactly as ShowAtStep serialized it before the command.
    doc.Undo();
    EXPECT_EQ(ShowAtStep(doc, 8), before);
}

// Step 16 has no formation, so the show's single formation, on step 0, takes the assigned person
// after its members.
TEST_F(PeopleFixture, AssignWorksOnTheShowsOnlyFormationOnAnotherStep) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    AddPeople(doc, a, 1, 2);
    test::AddMember(doc, 3);
    doc.SetCurrentStep(16);
    view->m_peopleSelection = {Person(3)};
    view->RunCommand(ID_PEOPLE_ASSIGN);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(SlotIds(a), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

// A selection Assign refuses: how many formations are selected and whether anyone is.
struct AssignRefusal {
    const char* name;
    int formationsSelected;
    bool peopleSelected;
};

class AssignRefusals : public PeopleFixture,
                       public ::testing::WithParamInterface<AssignRefusal> {};

// Each refusal shows one message with the Assign caption and leaves both step 0 and the undo
// history untouched.
TEST_P(AssignRefusals, SayWhatToSelectAndChangeNothing) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* b = AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
    AddPeople(doc, a, 1, 2);
    const std::vector<uint8_t> before = ShowAtStep(doc, 0);
    // Formations are pushed in order, so a count of 2 selects both A and B.
    if (GetParam().formationsSelected >= 1) doc.m_selection.push_back(a);
    if (GetParam().formationsSelected >= 2) doc.m_selection.push_back(b);
    if (GetParam().peopleSelected) view->m_peopleSelection = {Person(1)};
    view->RunCommand(ID_PEOPLE_ASSIGN);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "To use this command, first select one or more people and one formation.");
    EXPECT_EQ(messages.shown[0].caption, "People Assign");
    EXPECT_EQ(ShowAtStep(doc, 0), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

INSTANTIATE_TEST_SUITE_P(Assign, AssignRefusals,
                         ::testing::Values(AssignRefusal{"TwoFormations", 2, true},
                                           AssignRefusal{"NoPeople", 1, false},
                                           AssignRefusal{"NoFormation", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Members 1 to 3 hold places on A at step 0 and on B at step 8. Deassign at step 8 must take away
// only the step 8 place.
TEST_F(PeopleFixture, DeassignTakesThePlacesOfTheStepAwayWithOneUndoStep) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* b = AddShape(doc, 8, kindLine, CRect(720, 1440, 1440, 1440));
    std::vector<CPerson*> people = AddPeople(doc, a, 1, 3);
    for (CPerson* p : people) p->AddPlace(nullptr, b, FALSE);
    doc.SetCurrentStep(8);
    // Deassign is disabled until someone is selected.
    EXPECT_FALSE(Enabled(ID_PEOPLE_DEASSIGN));
    view->m_peopleSelection = {Person(2)};
    EXPECT_TRUE(Enabled(ID_PEOPLE_DEASSIGN));
    const std::vector<uint8_t> before = ShowAtStep(doc, 8);
    // Clearing the flag lets the later check prove that Deassign set it.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(view->RunCommand(ID_PEOPLE_DEASSIGN));
    EXPECT_EQ(SlotIds(b), (std::vector<int>{1, 3}));
    EXPECT_EQ(SlotIds(a), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(SlotArraysConsistent(doc));
    // A single Undo restores step 8, so the removal was recorded as one undo step.
    doc.Undo();
    EXPECT_EQ(ShowAtStep(doc, 8), before);
}

// ---- The order rules

// P (step 0) runs from (1000, 1220) up to (2000, 720) with members 1-5 in order; T (step 8)
// from (1000, 2000) to (2000, 2000) holds them in the row's order and is selected; N (step 16)
// holds them as 2 4 1 3 5. Heights: 1 "70", 2 "60", 3 "72.5", 4 "60", 5 "65". Member 3
// marches into T in X-Y after 4 counts.
struct OrderCase {
    const char* name;
    int command;                           // run through the view's command map
    std::vector<int> start;                // T's order
    std::vector<int> expected;             // empty: any order of the same members
    std::optional<int> reassignMode = {};  // the Reassign dialog's entry that runs the same rule
    bool straightDown = false;             // every member stands on T where it stood on P (same x)
    bool selectAllOnT = false;             // T's members are selected
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Plain ID order, used both as a starting order and as an expected result.
const std::vector<int> k12345{1, 2, 3, 4, 5};

// The cases are built once in a function-local static, so the parameterized suite and the
// ReassignModes check read the same list. SortByHeight shows the tie rule. By height, 2 and 4 are
// 60, 5 is 65, 1 is 70 and 3 is 72.5. Since 4 comes before 2 in the start order {5, 3, 1, 4, 2},
// the result {4, 2, 5, 1, 3} keeps tied members in their existing order.
const std::vector<OrderCase>& OrderCases() {
    static const std::vector<OrderCase> cases = {
        {"SortById", ID_PEOPLE_SORT_BY_ID, {5, 3, 1, 4, 2}, k12345, dlg::reassignById},
        {"SortByHeight", ID_PEOPLE_SORT_BY_HEIGHT, {5, 3, 1, 4, 2}, {4, 2, 5, 1, 3},
         dlg::reassignByHeight},
        {"SortByPreviousIndex", ID_PEOPLE_SORT_BY_PREVIOUS_INDEX, {5, 3, 1, 4, 2}, k12345,
         dlg::reassignByPreviousIndex},
        {"SortByPreviousHorizontal", ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL, {5, 3, 1, 4, 2},
         k12345, dlg::reassignByPreviousHorizontal},
        {"SortByPreviousVertical", ID_PEOPLE_SORT_BY_PREVIOUS_VERTICAL, {1, 3, 5, 4, 2},
         {5, 4, 3, 2, 1}, dlg::reassignByPreviousVertical},
        {"SortByNextIndex", 0, {5, 3, 1, 4, 2}, {2, 4, 1, 3, 5}, dlg::reassignByNextIndex},
        {"SortToShortestPath", ID_PEOPLE_SORT_TO_SHORTEST_PATH, {5, 3, 1, 4, 2}, k12345,
         dlg::reassignShortest, true},
        {"ShiftToShortestPath", ID_PEOPLE_SHIFT_TO_SHORTEST_PATH, {3, 4, 5, 1, 2}, k12345,
         dlg::reassignShiftShortest, true},
        {"ReverseToShortestDistance", 0, {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1},
         dlg::reassignReverseShortest, true},
        {"FlipToMinimumPath", ID_FORMATION_FLIP_MINIMUM_PATH, {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1},
         std::nullopt, true},
        {"Interleave", ID_PEOPLE_INTERLEAVE, k12345, {5, 1, 3, 2, 4}, dlg::reassignInterleave},
        {"Randomize", ID_PEOPLE_RANDOMIZE, k12345, {}, dlg::reassignRandom},
        {"Shift", ID_PEOPLE_SHIFT, k12345, {2, 3, 4, 5, 1}},
        {"Unshift", ID_PEOPLE_UNSHIFT, k12345, {5, 1, 2, 3, 4}},
        {"ShiftByTwo", ID_PEOPLE_SHIFT_BY, k12345, {3, 4, 5, 1, 2}, dlg::reassignShiftMultiple},
        {"Reverse", ID_PEOPLE_REVERSE, {3, 1, 2, 5, 4}, {4, 5, 2, 1, 3}, dlg::reassignReverse},
        {"ReverseSelected", ID_PEOPLE_REVERSE_SELECTED, {3, 1, 2, 5, 4}, {4, 5, 2, 1, 3},
         dlg::reassignReverseSelected, false, true},
    };
    return cases;
}

// Builds the show the order rules run on. p, t and n point into doc once Build has run, and are
// null before that.
struct OrderFixture : PeopleFixture {
    CFormation* p = nullptr;
    CFormation* t = nullptr;
    CFormation* n = nullptr;

    void Build(const OrderCase& c) {
        // P rises from (1000, 1220) to (2000, 720). Members 1 to 5 stand on it at step 0, and
        // those are the earlier positions the Previous and shortest-path rules read.
        p = AddPoly(doc, kindPolygon, {{1000, 1220}, {2000, 720}}, 0);
        t = AddPoly(doc, kindPolygon, {{1000, 2000}, {2000, 2000}}, 8);
        n = AddPoly(doc, kindPolygon, {{1000, 2800}, {2000, 2800}}, 16);
        AddPeople(doc, p, 1, 5);
        const char* heights[] = {"70", "60", "72.5", "60", "65"};
        for (int id = 1; id <= 5; ++id) Person(id)->m_strHeight = heights[id - 1];
        // T's members are added in c.start order, which is the order the rule starts from.
        for (int id : c.start) Person(id)->AddPlace(nullptr, t, FALSE);
        // N at step 16 fixes the order SortByNextIndex copies: {2, 4, 1, 3, 5}.
        for (int id : {2, 4, 1, 3, 5}) Person(id)->AddPlace(nullptr, n, FALSE);
        // Person 3's step 8 place gets a non-default mode and wait, so Expect can check that these
        // settings follow the person rather than the slot the person held.
        CPlace* three = Person(3)->GetPlace(8);
        three->m_nMode = modeXY;
        three->m_nWaitBefore = 4;
        doc.RecalcLastStep();
        doc.SetCurrentStep(8);
        doc.m_selection = {t};
        // Only the ReverseSelected row selects people; the others run with an empty people
        // selection.
        if (c.selectAllOnT)
            for (int id : c.start) view->m_peopleSelection.push_back(Person(id));
        // A shift count of 2 is what ShiftByTwo shifts by: {1, 2, 3, 4, 5} becomes {3, 4, 5, 1,
        // 2}.
        test::ViewProbe::ShiftCount(*view) = 2;
    }
    // A command of 0 marks a rule with no command id. The two such rows are told apart by name and
    // called on the view directly.
    void Run(const OrderCase& c) {
        if (c.command != 0) {
            ASSERT_TRUE(view->RunCommand(c.command));
        } else if (std::string(c.name) == "SortByNextIndex") {
            view->OnSortByNextIndex();  // no command id: the Reassign dialog's alone
        } else {
            view->OnReverseToShortestDistance();
        }
    }
    void Expect(const OrderCase& c) {
        EXPECT_TRUE(SlotArraysConsistent(doc));
        std::vector<int> ids = SlotIds(t);
        // Randomize has no fixed result, so only the set of members is compared, after sorting.
        if (c.expected.empty()) {
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, k12345);
        } else {
            EXPECT_EQ(ids, c.expected);
        }
        // The march settings stay with the member.
        CPlace* three = Person(3)->GetPlace(8);
        ASSERT_NE(three, nullptr);
        EXPECT_EQ(three->m_pFormation, t);
        EXPECT_EQ(three->m_nMode, modeXY);
        EXPECT_EQ(three->m_nWaitBefore, 4);
        // The shortest-path rows must leave each member on T within 2 units of the x where it
        // stood on P at step 0. Positions are invalidated first so that they are recomputed from
        // the new order.
        if (c.straightDown) {
            doc.InvalidateAllPositions();
            for (int id = 1; id <= 5; ++id)
                EXPECT_NEAR(Person(id)->GetPosition(8).x, Person(id)->GetPosition(0).x, 2)
                    << "member " << id;
        }
        EXPECT_TRUE(doc.IsModified());
        // Where the case selected T's members, the command must have cleared the selection.
        EXPECT_TRUE(view->m_peopleSelection.empty() || !c.selectAllOnT);
    }
};

class OrderTable : public OrderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTable, ReordersTheSelectedFormationAndUndoRestoresTheShow) {
    const OrderCase& c = GetParam();
    Build(c);
    const std::vector<uint8_t> before = ShowAtStep(doc, 8);
    // Clearing the flag lets Expect's modified check prove that the command set it.
    doc.SetModifiedFlag(false);
    status.SetPaneText(0, "Step: 8");  // as the status bar shows it before the command
    Run(c);
    Expect(c);
    EXPECT_EQ(status.Pane(0), "Step: 8");
    // Any wait state the command entered must have been left again.
    EXPECT_EQ(wait.depth, 0);
    // One Undo must restore step 8 as a whole, however many slots the rule moved.
    doc.Undo();
    EXPECT_EQ(ShowAtStep(doc, 8), before);
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

// The dialog path: Reassign opens CReassignPeopleDlg, the preset picks the row's mode, and the
// result must pass the same Expect as the direct command.
TEST_P(OrderTable, ReassignRunsTheSameRule) {
    const OrderCase& c = GetParam();
    if (!c.reassignMode) GTEST_SKIP() << "not among the dialog's rules";
    Build(c);
    // With the view's shift count at 1, the check below shows that the dialog opens with the
    // view's count.
    test::ViewProbe::ShiftCount(*view) = 1;
    std::optional<dlg::CReassignPeopleDlg> preset;
    dialogHost.PresetAs<dlg::CReassignPeopleDlg>(
        [&](dlg::CReassignPeopleDlg& d) {
            // Copies the values the dialog opened with before they are overwritten, for the checks
            // after the command.
            preset.emplace();
            preset->m_nShift = d.m_nShift;
            preset->m_nInterleave = d.m_nInterleave;
            d.m_nMode = *c.reassignMode;
            // A shift of 2 matches the ShiftByTwo row's expected {3, 4, 5, 1, 2}.
            d.m_nShift = 2;
        },
        IDOK);
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(view->RunCommand(ID_PEOPLE_REASSIGN));
    // The preset runs only if the dialog was actually opened.
    ASSERT_TRUE(preset.has_value());
    EXPECT_EQ(preset->m_nShift, 1);
    EXPECT_EQ(preset->m_nInterleave, 2);
    Expect(c);
}


// Shift, Unshift and Reverse Selected leave playback running; Shift By and Interleave stop it.
TEST_P(OrderTable, StopsPlaybackOnlyWhereTheRuleDoes) {
    // Only five named rows are checked: the three that keep animating and the two that stop it.
    // The other rows run with no expectation on playback.
    const OrderCase& c = GetParam();
    Build(c);
    doc.m_bAnimating = 1;
    Run(c);
    const std::string name = c.name;
    const bool keeps = name == "Shift" || name == "Unshift" || name == "ReverseSelected";
    if (name == "ShiftByTwo" || name == "Interleave" || keeps) {
        EXPECT_EQ(doc.m_bAnimating != 0, keeps);
    }
    // Animation is switched off again before the fixture is torn down.
    doc.m_bAnimating = 0;
}

INSTANTIATE_TEST_SUITE_P(Order, OrderTable, ::testing::ValuesIn(OrderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every entry of the dialog runs a rule, and each a different one.
TEST(ReassignModes, EveryEntryHasARowOfItsOwn) {
    std::vector<int> modes;
    for (const OrderCase& c : OrderCases())
        if (c.reassignMode) modes.push_back(*c.reassignMode);
    std::sort(modes.begin(), modes.end());
    std::vector<int> all(dlg::reassignShortest + 1);
    for (int i = 0; i <= dlg::reassignShortest; ++i) all[i] = i;
    EXPECT_EQ(modes, all);
}

// With two empty formations, Reassign is refused twice: first with nothing selected, then with a
// formation selected that has no people.
TEST_F(OrderFixture, ReassignWithoutAFormationWithPeopleIsRefused) {
    AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
    view->RunCommand(ID_PEOPLE_REASSIGN);
    // front() is the first formation added.
    CFormation* empty = doc.m_formations.front().get();
    doc.m_selection = {empty};
    view->RunCommand(ID_PEOPLE_REASSIGN);
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.text,
                  "To use this command, first select one or more formations with people on them.");
        EXPECT_EQ(shown.caption, "Reassign People On Selected Formations");
    }
}

TEST_F(OrderFixture, CancelledReassignChangesNothing) {
    // Expected stays empty; only the start order matters, because Build reads it.
    OrderCase c{"Cancel", 0, {5, 3, 1, 4, 2}, {}};
    Build(c);
    // IDCANCEL after setting a mode: the mode must not be applied.
    dialogHost.PresetAs<dlg::CReassignPeopleDlg>(
        [](dlg::CReassignPeopleDlg& d) { d.m_nMode = dlg::reassignById; }, IDCANCEL);
    view->RunCommand(ID_PEOPLE_REASSIGN);
    EXPECT_EQ(SlotIds(t), (std::vector<int>{5, 3, 1, 4, 2}));
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

// Two selected formations at step 8, the first in fill mode; members 1-5 on the first and 6-10
// on the second, each in a shifted order.
struct FillCase {
    const char* name;
    int command;
    // The caption expected on the question, which names the command.
    const char* caption;
    // The reply the scripted message box gives.
    int answer;
    // Whether step 8 is expected to change.
    bool changed;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillQuestion : public PeopleFixture, public ::testing::WithParamInterface<FillCase> {};

// t1 is selected first and is in fill mode. After Yes, the plain t2 is sorted to 6 to 10 and an
// undo snapshot exists. After No, step 8 is untouched and no snapshot is taken.
TEST_P(FillQuestion, AnythingButYesPassesOverThatFormationAndTheRest) {
    const FillCase& c = GetParam();
    CFormation* p1 = AddPoly(doc, kindPolygon, {{1000, 720}, {2000, 720}}, 0);
    CFormation* p2 = AddPoly(doc, kindPolygon, {{3000, 720}, {4000, 720}}, 0);
    CFormation* t1 = AddShape(doc, 8, kindRectangle, CRect(1000, 1440, 2000, 2000));
    CFormation* t2 = AddPoly(doc, kindPolygon, {{3000, 2000}, {4000, 2000}}, 8);
    AddPeople(doc, p1, 1, 5);
    AddPeople(doc, p2, 6, 5);
    // Both formations start two places off from their ID order.
    for (int id : {3, 4, 5, 1, 2}) Person(id)->AddPlace(nullptr, t1, FALSE);
    for (int id : {8, 9, 10, 6, 7}) Person(id)->AddPlace(nullptr, t2, FALSE);
    t1->m_bFillPeople = true;
    doc.SetCurrentStep(8);
    doc.m_selection = {t1, t2};
    const std::vector<uint8_t> before = ShowAtStep(doc, 8);
    messages.Answer(c.answer);
    ASSERT_TRUE(view->RunCommand(c.command));
    // Exactly one question is asked for the two selected formations.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "This sort can be a very time consuming operation on fill mode formations.  Do "
              "you wish to continue?");
    EXPECT_EQ(messages.shown[0].caption, c.caption);
    EXPECT_EQ(messages.shown[0].buttons, kButtonsYesNo);
    EXPECT_TRUE(SlotArraysConsistent(doc));
    if (c.changed) {
        EXPECT_EQ(SlotIds(t2), (std::vector<int>{6, 7, 8, 9, 10}));
        EXPECT_TRUE(doc.HasUndoSnapshot());
    } else {
        EXPECT_EQ(ShowAtStep(doc, 8), before);
        EXPECT_FALSE(doc.HasUndoSnapshot());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fill, FillQuestion,
    ::testing::Values(FillCase{"ShiftYes", ID_PEOPLE_SHIFT_TO_SHORTEST_PATH,
                               "Shift To Shortest Path", IDYES, true},
                      FillCase{"ShiftNo", ID_PEOPLE_SHIFT_TO_SHORTEST_PATH,
                               "Shift To Shortest Path", IDNO, false},
                      FillCase{"SortYes", ID_PEOPLE_SORT_TO_SHORTEST_PATH, "Sort To Shortest Path",
                               IDYES, true},
                      FillCase{"SortNo", ID_PEOPLE_SORT_TO_SHORTEST_PATH, "Sort To Shortest Path",
                               IDNO, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With a selected formation that has no people, each order command returns without a message and
// without an undo snapshot, so an earlier undo stays the latest.
TEST_F(PeopleFixture, OrderCommandsWithoutAFormationWithPeopleKeepThePreviousUndo) {
    CFormation* f = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    doc.m_selection = {f};
    for (int id : {ID_PEOPLE_SHIFT, ID_PEOPLE_UNSHIFT, ID_PEOPLE_REVERSE, ID_PEOPLE_SORT_BY_ID,
                   ID_PEOPLE_INTERLEAVE, ID_PEOPLE_RANDOMIZE})
        view->RunCommand(id);
    EXPECT_FALSE(doc.HasUndoSnapshot());
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Reverse Selected People

struct ReverseSelectedCase {
    const char* name;
    // IDs pushed into the people selection, in this order.
    std::vector<int> selected;
    std::vector<int> expected;
};

void PrintTo(const ReverseSelectedCase& c, std::ostream* os) { *os << c.name; }

class ReverseSelected : public PeopleFixture,
                        public ::testing::WithParamInterface<ReverseSelectedCase> {};

TEST_P(ReverseSelected, MovesTheHighestBeforeTheLowestAndDeselectsEveryone) {
    // Only the selected people's slots take part, and their contents are reversed. FirstFour,
    // selected as {4, 2, 1, 3}, fills slots 1 to 4 with 4, 3, 2, 1 whatever the selection order.
    // WithAGap swaps 2 and 4 and leaves 3 between them. One changes nothing but still clears the
    // selection.
    const ReverseSelectedCase& c = GetParam();
    CFormation* f = AddShape(doc, 0, kindLine, CRect(720, 720, 2160, 720));
    AddPeople(doc, f, 1, 5);
    // Person 4's follow-leader mode must move with person 4 and not stay in the old slot.
    Person(4)->GetPlace(0)->m_nMode = modeFollowLeader;
    for (int id : c.selected) view->m_peopleSelection.push_back(Person(id));
    EXPECT_TRUE(Enabled(ID_PEOPLE_REVERSE_SELECTED));
    ASSERT_TRUE(view->RunCommand(ID_PEOPLE_REVERSE_SELECTED));
    EXPECT_EQ(SlotIds(f), c.expected);
    EXPECT_TRUE(view->m_peopleSelection.empty());
    EXPECT_EQ(Person(4)->GetPlace(0)->m_nMode, modeFollowLeader);
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

INSTANTIATE_TEST_SUITE_P(
    Reverse, ReverseSelected,
    ::testing::Values(ReverseSelectedCase{"All", {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
                      ReverseSelectedCase{"FirstFour", {4, 2, 1, 3}, {4, 3, 2, 1, 5}},
                      ReverseSelectedCase{"WithAGap", {2, 4}, {1, 4, 2, 3, 5}},
                      ReverseSelectedCase{"One", {3}, {1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// The command is disabled when the selected people are spread over two formations, or when one of
// them has no place at the step.
TEST_F(PeopleFixture, ReverseSelectedPeopleWantsEveryoneOnOneFormationOfTheStep) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* b = AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
    AddPeople(doc, a, 1, 2);
    AddPeople(doc, b, 3, 2);
    test::AddMember(doc, 5);
    // Persons 1 and 3 stand on different formations.
    view->m_peopleSelection = {Person(1), Person(3)};
    EXPECT_FALSE(Enabled(ID_PEOPLE_REVERSE_SELECTED));
    // Person 5 is a member with no formation at all.
    view->m_peopleSelection = {Person(1), Person(5)};
    EXPECT_FALSE(Enabled(ID_PEOPLE_REVERSE_SELECTED));
    // Someone without a place at the step: nothing happens.
    view->RunCommand(ID_PEOPLE_REVERSE_SELECTED);
    // The selection is kept, unlike after a reverse that runs.
    EXPECT_EQ(view->m_peopleSelection.size(), 2u);
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

}  // namespace
}  // namespace ko
