// Select All, Delete, Cut, Copy and Paste of the field view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"

namespace ko {
namespace {

using test::AddPeople;
using test::AddShape;
using test::FakeViewWindow;
using test::ShowAtStep;
using test::SlotArraysConsistent;

constexpr CRect kRectA{720, 720, 1440, 1080};
constexpr CRect kRectB{2160, 1440, 2880, 1800};

// The show is held by a pointer so that a test can close it while its copy is on the clipboard.
struct EditFixture : ::testing::Test, test::ViewPorts {
    // Members are built in declaration order, so doc exists before view takes its raw pointer; a
    // test that closes the show must reset view before doc, as
    // TheClipboardOutlivesTheShowItWasCopiedFrom does.
    std::unique_ptr<CKoDoc> doc = std::make_unique<CKoDoc>();
    FakeViewWindow window;
    std::unique_ptr<CKoView> view = std::make_unique<CKoView>(doc.get(), &window);

    // The clipboard returned by FormationClipboard() is not owned by the fixture, so it is emptied
    // here; otherwise one test's Copy would leave Paste enabled at the start of the next.
    ~EditFixture() override { FormationClipboard().RemoveAll(); }

    bool Enabled(int id) { return test::Enabled(*view, id); }
    // Positions come back in the order of doc->m_formations, which the paste tests rely on to pair
    // the nth paste with element n-1.
    std::vector<CRect> Rects(int step) const {
        std::vector<CRect> out;
        for (const auto& f : doc->m_formations)
            if (f->m_nStep == step) out.push_back(f->m_rcPosition);
        return out;
    }
};

// ---- Select All

TEST_F(EditFixture, SelectAllSelectsTheFormationsOfTheCurrentStepOnly) {
    CFormation* a = AddShape(*doc, 0, kindRectangle, kRectA);
    CFormation* elsewhere = AddShape(*doc, 8, kindRectangle, kRectB);
    CFormation* b = AddShape(*doc, 0, kindLine, kRectB);
    // Starting from a selection on step 8 shows that Select All replaces the selection rather than
    // adding to it.
    doc->m_selection = {elsewhere};
    ASSERT_TRUE(view->RunCommand(ID_EDIT_SELECT_ALL));
    // Only a and b of step 0 remain, in the order they were added; the formation at step 8 is
    // dropped.
    EXPECT_EQ(doc->m_selection, (std::vector<CFormation*>{a, b}));

    CKoDoc empty;
    // A view of an empty show with no window: with no formation at the current step, Select All
    // must be disabled.
    CKoView other(&empty, nullptr);
    CCmdUI ui(ID_EDIT_SELECT_ALL);
    other.RunUpdate(ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

// ---- Copy and Paste

TEST_F(EditFixture, EachPasteStandsOneYardFurtherRightAndDownAtTheCurrentStep) {
    CFormation* a = AddShape(*doc, 0, kindRectangle, kRectA);
    AddPeople(*doc, a, 1, 3);
    doc->m_selection = {a};
    // Paste starts disabled because the fixture destructor leaves the clipboard empty after every
    // test.
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    ASSERT_TRUE(view->RunCommand(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    // a stays selected at step 0 while the pastes land at step 16.
    doc->SetCurrentStep(16);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(view->RunCommand(ID_EDIT_PASTE));
        EXPECT_TRUE(SlotArraysConsistent(*doc));
    }
    const std::vector<CRect> pasted = Rects(16);
    ASSERT_EQ(pasted.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        CRect expected = kRectA;
        // Paste n is offset by 72*n on both axes: the third paste moves kRectA (720, 720, 1440,
        // 1080) to (936, 936, 1656, 1296).
        expected.OffsetRect(72 * n, 72 * n);
        EXPECT_EQ(pasted[n - 1], expected) << "paste " << n;
    }
    for (const auto& f : doc->m_formations)
        if (f->m_nStep == 16) {
            // The copies arrive without people even though a had three, and none of them is
            // selected.
            EXPECT_EQ(f->m_nPeople, 0);
            EXPECT_FALSE(view->IsSelectedFormation(f.get()));
        }
    EXPECT_EQ(doc->m_selection, (std::vector<CFormation*>{a}));
    EXPECT_EQ(status.Pane(0), "Step: 16");
    EXPECT_TRUE(doc->IsModified());

    // A new Copy starts the count again.
    doc->SetCurrentStep(0);
    // A new Copy resets the count, so the next paste is offset by 72 again rather than by 4 * 72 =
    // 288.
    ASSERT_TRUE(view->RunCommand(ID_EDIT_COPY));
    doc->SetCurrentStep(24);
    ASSERT_TRUE(view->RunCommand(ID_EDIT_PASTE));
    CRect once = kRectA;
    once.OffsetRect(72, 72);
    EXPECT_EQ(Rects(24), std::vector<CRect>{once});
}

TEST_F(EditFixture, CopyWithNothingSelectedOnTheStepKeepsTheClipboard) {
    CFormation* a = AddShape(*doc, 0, kindRectangle, kRectA);
    CFormation* b = AddShape(*doc, 8, kindEllipse, kRectB);
    doc->m_selection = {a};
    ASSERT_TRUE(view->RunCommand(ID_EDIT_COPY));
    doc->SetCurrentStep(8);
    doc->m_selection = {a};  // selected, but on another step
    // a is selected but not on step 8, so Copy is disabled here.
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    // Running the command anyway must leave the earlier copy of a in place, neither emptying the
    // clipboard nor replacing it with b.
    view->RunCommand(ID_EDIT_COPY);
    ASSERT_EQ(FormationClipboard().GetCount(), 1);
    EXPECT_EQ(FormationClipboard().Entries()[0].formation->m_nKind, kindRectangle);
    (void)b;
}

TEST_F(EditFixture, AnotherViewPastesWithItsOwnCount) {
    CFormation* a = AddShape(*doc, 0, kindRectangle, kRectA);
    doc->m_selection = {a};
    view->RunCommand(ID_EDIT_COPY);
    view->RunCommand(ID_EDIT_PASTE);
    view->RunCommand(ID_EDIT_PASTE);
    FakeViewWindow otherWindow;
    // view has pasted twice, but other is a separate view of the same show, so its first paste is
    // offset by 72 rather than 216.
    CKoView other(doc.get(), &otherWindow);
    doc->SetCurrentStep(8);
    other.RunCommand(ID_EDIT_PASTE);
    CRect once = kRectA;
    once.OffsetRect(72, 72);
    EXPECT_EQ(Rects(8), std::vector<CRect>{once});
}

// A formation copied from one show is pasted into another after the first has closed.
TEST_F(EditFixture, TheClipboardOutlivesTheShowItWasCopiedFrom) {
    auto* poly = new CDrawPoly(CRect(0, 0, 0, 0));
    poly->m_nKind = kindCurve;
    poly->m_points = {{1000, 1000}, {1400, 1300}, {1800, 1000}};
    // The points are assigned by hand, so the count and the allocated size are both set to match
    // the three given.
    poly->m_nPoints = poly->m_nAllocPoints = 3;
    doc->AddFormationAtStep(poly, 0);
    // Bounds are computed from the points only after the curve joins the show, so the position
    // checked later comes from its points.
    poly->RecalcBounds(nullptr);
    poly->RecalcOutline();
    poly->m_dRotation = 0.5;
    AddPeople(*doc, poly, 1, 4);
    doc->m_selection = {poly};
    view->RunCommand(ID_EDIT_COPY);
    const CRect rect = poly->m_rcPosition;
    // Once view and then doc are released, the clipboard holds the only copy of the curve.
    view.reset();
    doc.reset();

    CKoDoc second;
    second.SetCurrentStep(12);
    FakeViewWindow secondWindow;
    CKoView secondView(&second, &secondWindow);
    ASSERT_TRUE(secondView.RunCommand(ID_EDIT_PASTE));
    ASSERT_EQ(second.m_formations.size(), 1u);
    const CFormation* pasted = second.m_formations.front().get();
    CRect expected = rect;
    expected.OffsetRect(72, 72);
    EXPECT_EQ(pasted->m_rcPosition, expected);
    EXPECT_EQ(pasted->m_nKind, kindCurve);
    EXPECT_EQ(pasted->m_nStep, 12);
    EXPECT_DOUBLE_EQ(pasted->m_dRotation, 0.5);
    // The pasted formation belongs to the show it lands in and to the step that is current there.
    EXPECT_EQ(pasted->m_pDocument, &second);
    EXPECT_EQ(pasted->m_nPeople, 0);
    EXPECT_TRUE(SlotArraysConsistent(second));
}

// The places of a formation copied with its people forget the show they came from.
TEST(FormationClipboard, PlacesOfACopyPointAtNoMemberOfAShow) {
    CKoDoc doc;
    CFormation* f = AddShape(doc, 0, kindLine, kRectA);
    AddPeople(doc, f, 1, 2);
    std::unique_ptr<CFormation> copy(f->Clone(nullptr));
    copy->m_places = CFormation::NewPointerArray(2);
    copy->m_nPeople = 2;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CPlace> place = f->m_places[i]->Clone();
        // Place 0 still points into the source show, while place 1 already points at the copy; the
        // assertions show that AddTail clears the first pointer and keeps the second.
        if (i == 1) place->m_pFormation = copy.get();
        copy->m_places[i] = place.release();
    }
    CFormationClipboard clipboard;
    clipboard.AddTail(std::move(copy));
    const auto& entry = clipboard.Entries().at(0);
    ASSERT_EQ(entry.places.size(), 2u);
    EXPECT_EQ(entry.places[0]->m_pPerson, nullptr);
    EXPECT_EQ(entry.places[0]->m_pFormation, nullptr);
    EXPECT_EQ(entry.places[1]->m_pFormation, entry.formation.get());
    // The person is kept only by id: the second member added has id 2.
    EXPECT_EQ(entry.places[1]->m_nPersonId, 2);
    EXPECT_EQ(entry.formation->m_pDocument, nullptr);
}

// ---- Delete

struct DeleteCase {
    const char* name;
    bool formations;            // formation A of step 8 selected
    bool people;                // members 2 and 3 selected
    std::vector<int> answers;   // in the order asked
    // The questions expected, in order, compared with the texts the message harness recorded.
    std::vector<std::string> asked;
    // Whether formation b is expected to be gone after the Delete.
    bool formationGone;
    // Whether members 2 and 3 are expected to be gone after the Delete.
    bool peopleGone;
};

// Lets gtest name a failing case by its name instead of dumping the struct.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

const std::string kQF = "Delete selected formations?";
const std::string kQP = "Delete selected people?";

class DeleteTable : public EditFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTable, AsksThenDeletesFormationsThenPeopleWithOneUndoStep) {
    const DeleteCase& c = GetParam();
    // Members 1-4 on A at step 0, B at step 8 and C at step 16.
    CFormation* a = AddShape(*doc, 0, kindLine, CRect(720, 720, 1800, 720));
    CFormation* b = AddShape(*doc, 8, kindLine, CRect(720, 1440, 1800, 1440));
    CFormation* cc = AddShape(*doc, 16, kindLine, CRect(720, 2160, 1800, 2160));
    std::vector<CPerson*> people = AddPeople(*doc, a, 1, 4);
    // Each member also gets a place on b and then on cc, so every member stands in all three
    // formations.
    for (CPerson* p : people) p->AddPlace(nullptr, b, FALSE);
    for (CPerson* p : people) {
        CPlace* next = p->AddPlace(nullptr, cc, FALSE);
        // The places in cc are set to modeXY so that a Delete of b can be seen to turn them into
        // modeFloat.
        next->m_nMode = modeXY;
    }
    doc->SetCurrentStep(8);
    // Undo has something to go back to: the show before D was drawn.
    doc->SaveUndo();
    // D is added after the snapshot, so an Undo that reaches back to that snapshot leaves three
    // formations.
    AddShape(*doc, 24, kindRectangle, kRectB);
    const std::vector<uint8_t> before = ShowAtStep(*doc, 8);

    // A second view of the show has selected the same people.
    FakeViewWindow otherWindow;
    CKoView other(doc.get(), &otherWindow);
    if (c.formations) doc->m_selection = {b};
    if (c.people) {
        view->m_peopleSelection = {people[1], people[2]};
        other.m_peopleSelection = {people[1], people[2]};
    }
    // A copy of a on the clipboard: deleting people must empty it, while deleting only formations
    // must keep it.
    FormationClipboard().AddTail(std::unique_ptr<CFormation>(a->Clone(nullptr)));
    for (int answer : c.answers) messages.Answer(answer);
    doc->SetModifiedFlag(false);
    // b may be freed by the Delete, so its id is kept and looked up again with FindFormation.
    const int numberOfB = b->m_nIdNumber;

    ASSERT_TRUE(view->RunCommand(ID_EDIT_CLEAR));
    EXPECT_EQ(messages.Texts(), c.asked);
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.caption, "Delete");
        EXPECT_EQ(shown.buttons, kButtonsYesNo);
        EXPECT_EQ(shown.icon, kIconNone);
    }
    EXPECT_TRUE(SlotArraysConsistent(*doc));

    EXPECT_EQ(doc->FindFormation(numberOfB) == nullptr, c.formationGone);
    if (c.formationGone) {
        EXPECT_TRUE(doc->m_selection.empty());
        // The members march into C from A now: in Float.
        for (const auto& p : doc->m_people) EXPECT_EQ(p->GetPlace(16)->m_nMode, modeFloat);
    }
    EXPECT_EQ(doc->m_people.size(), c.peopleGone ? 2u : 4u);
    if (c.peopleGone) {
        EXPECT_TRUE(view->m_peopleSelection.empty());
        EXPECT_TRUE(other.m_peopleSelection.empty());
        EXPECT_TRUE(FormationClipboard().IsEmpty());
        // The slots of cc keep members 1 and 4, the two that were not selected.
        EXPECT_EQ(test::SlotIds(cc), (std::vector<int>{1, 4}));
    } else {
        EXPECT_EQ(FormationClipboard().GetCount(), 1);
    }
    const bool changed = c.formationGone || c.peopleGone;
    if (changed) {
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(status.Pane(0), "Step: 8");
        // Any wait cursor shown during the Delete must have been released, leaving the depth at 0.
        EXPECT_EQ(wait.depth, 0);
    }

    // Undo goes back to the show before this Delete, or with nothing deleted to the earlier
    // snapshot (before D), which this Delete left alone.
    doc->Undo();
    doc->RecalcLastStep();
    if (changed) {
        EXPECT_EQ(ShowAtStep(*doc, 8), before);
    } else {
        EXPECT_EQ(doc->m_formations.size(), 3u);
        EXPECT_FALSE(doc->HasUndoSnapshot());
    }
    EXPECT_TRUE(SlotArraysConsistent(*doc));
}

// Each question is asked only when its kind of selection exists; the cases that delete nothing
// check that Undo then reaches past this command to the snapshot taken before D.
INSTANTIATE_TEST_SUITE_P(
    Delete, DeleteTable,
    ::testing::Values(
        DeleteCase{"BothYes", true, true, {IDYES, IDYES}, {kQF, kQP}, true, true},
        DeleteCase{"FormationsNoPeopleYes", true, true, {IDNO, IDYES}, {kQF, kQP}, false, true},
        DeleteCase{"FormationsYesPeopleNo", true, true, {IDYES, IDNO}, {kQF, kQP}, true, false},
        DeleteCase{"BothNo", true, true, {IDNO, IDNO}, {kQF, kQP}, false, false},
        DeleteCase{"OnlyFormations", true, false, {IDYES}, {kQF}, true, false},
        DeleteCase{"OnlyPeople", false, true, {IDYES}, {kQP}, false, true},
        DeleteCase{"OnlyPeopleNo", false, true, {IDNO}, {kQP}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditFixture, DeletingPeopleDisablesPasteUntilTheNextCopy) {
    CFormation* a = AddShape(*doc, 0, kindRectangle, kRectA);
    std::vector<CPerson*> people = AddPeople(*doc, a, 1, 2);
    doc->m_selection = {a};
    view->RunCommand(ID_EDIT_COPY);
    doc->m_selection.clear();
    view->m_peopleSelection = {people[0]};
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    // Deleting the selected person empties the clipboard, which disables Paste; only the Copy
    // below enables it again.
    view->RunCommand(ID_EDIT_CLEAR);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    doc->m_selection = {a};
    view->RunCommand(ID_EDIT_COPY);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
}

TEST_F(EditFixture, DeleteIsEnabledBySelectedFormationsOrPeopleAlsoIn3D) {
    CFormation* a = AddShape(*doc, 0, kindRectangle, kRectA);
    std::vector<CPerson*> people = AddPeople(*doc, a, 1, 1);
    EXPECT_FALSE(Enabled(ID_EDIT_CLEAR));
    view->m_b3DMode = true;
    view->m_peopleSelection = {people[0]};
    EXPECT_TRUE(Enabled(ID_EDIT_CLEAR));
    // With only a person selected in 3D, Delete is enabled but Cut is not.
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    view->m_peopleSelection.clear();
    doc->m_selection = {a};
    EXPECT_TRUE(Enabled(ID_EDIT_CLEAR));
    view->m_b3DMode = false;
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
}

TEST_F(EditFixture, CutCopiesThenDeletesAfterItsQuestion) {
    CFormation* a = AddShape(*doc, 0, kindEllipse, kRectA);
    AddShape(*doc, 0, kindLine, kRectB);
    doc->m_selection = {a};
    const std::vector<uint8_t> before = ShowAtStep(*doc, 0);
    ASSERT_TRUE(view->RunCommand(ID_EDIT_CUT));
    // Cut asks only the formation question; the line stays and the ellipse ends up on the
    // clipboard.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kQF});
    EXPECT_EQ(doc->m_formations.size(), 1u);
    ASSERT_EQ(FormationClipboard().GetCount(), 1);
    EXPECT_EQ(FormationClipboard().Entries()[0].formation->m_nKind, kindEllipse);
    doc->Undo();
    EXPECT_EQ(ShowAtStep(*doc, 0), before);

    // Undo after Paste restores the show byte for byte as well.
    const std::vector<uint8_t> beforePaste = ShowAtStep(*doc, 0);
    // Pasting the cut ellipse back gives the step three formations, and Undo must remove it
    // exactly.
    view->RunCommand(ID_EDIT_PASTE);
    EXPECT_EQ(doc->m_formations.size(), 3u);
    doc->Undo();
    EXPECT_EQ(ShowAtStep(*doc, 0), beforePaste);
}

}  // namespace
}  // namespace ko
