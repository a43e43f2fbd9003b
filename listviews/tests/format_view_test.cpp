// The formation list's commands: their effect on the show with the slot arrays kept whole, the
// one undo snapshot, the modified flag, and the clipboard between two shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/enter_number_dlg.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "listviews/format_view.h"
#include "listviews/tests/list_fakes.h"
#include "listviews/tests/list_harness.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddMember;
using test::AddRect;
using test::SlotArraysConsistent;

// Gives the formation list with its show, fake window, message box, dialog host, clipboards and
// status bar; Run returns what the view's RunCommand returns for the id.
struct Fixture : test::ListViewHarness<CFormatView> {
    // A formation at `step` with `people` members numbered from `firstId`, each with a place
    // on it.
    CFormation* Formation(int step, int people, int firstId) {
        // Each member gets a place on `f` alone, so the formation's member count equals `people`;
        // `firstId` keeps the ids of members on different formations apart.
        CFormation* f = AddRect(doc, step);
        for (int i = 0; i < people; ++i) AddMember(doc, firstId + i, {f});
        return f;
    }
    void Select(std::initializer_list<CFormation*> cards) {
        for (CFormation* f : cards) f->m_bSelected = 1;
    }
    bool Run(int id) { return view.RunCommand(id); }
};

TEST(FormationListDelete, PeopleLeaveAndMarchOnInFloat) {
    Fixture fx;
    CFormation* a = fx.Formation(8, 4, 1);
    CFormation* b = AddRect(fx.doc, 16);
    // Every member also gets a place on b in XY mode, the place after a; deleting a must turn that
    // following place into Float, as the loop below checks.
    for (const auto& p : fx.doc.m_people) {
        p->AddPlace(nullptr, b, FALSE)->m_nMode = modeXY;
    }
    fx.Select({a});
    fx.doc.SetModifiedFlag(false);
    ASSERT_TRUE(fx.Enabled(ID_EDIT_CLEAR));
    // The confirmation is not preset, and the delete goes ahead.
    fx.Run(ID_EDIT_CLEAR);
    EXPECT_EQ(fx.messages.Texts(), (std::vector<std::string>{"Delete selected formations?"}));
    EXPECT_EQ(fx.messages.shown[0].caption, "Delete");
    ASSERT_EQ(fx.doc.m_formations.size(), 1u);
    for (const auto& p : fx.doc.m_people) {
        ASSERT_EQ(p->m_places.size(), 1u) << p->m_nIdNumber;
        EXPECT_EQ(p->m_places[0]->m_nMode, modeFloat);
    }
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
    EXPECT_TRUE(fx.doc.IsModified());
    EXPECT_EQ(fx.status.Pane(0), "Step: 0");
    // One undo brings the formation and its people's places back.
    fx.doc.Undo();
    ASSERT_EQ(fx.doc.m_formations.size(), 2u);
    EXPECT_EQ(fx.doc.m_formations[0]->m_nPeople, 4);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(FormationListDelete, NoAndNothingSelectedChangeNothing) {
    Fixture fx;
    CFormation* a = fx.Formation(0, 2, 1);
    EXPECT_FALSE(fx.Enabled(ID_EDIT_CLEAR));
    fx.Run(ID_EDIT_CLEAR);
    EXPECT_TRUE(fx.messages.shown.empty());
    fx.Select({a});
    // With a formation selected the command asks first; answering No must leave the show untouched
    // and the modified flag clear.
    fx.messages.Answer(IDNO);
    fx.doc.SetModifiedFlag(false);
    fx.Run(ID_EDIT_CLEAR);
    EXPECT_EQ(fx.doc.m_formations.size(), 1u);
    EXPECT_EQ(a->m_nPeople, 2);
    EXPECT_FALSE(fx.doc.IsModified());
}

TEST(FormationListClipboard, CopyKeepsRelativeStepsAndPastesIntoAnotherShow) {
    Fixture fx;
    CFormation* a = fx.Formation(16, 2, 1);
    CFormation* b = fx.Formation(24, 0, 0);
    a->m_strName = "Company front";
    fx.Select({a, b});
    EXPECT_FALSE(fx.Enabled(ID_EDIT_PASTE));
    // Copy stores steps relative to the first copied formation, so 16 and 24 become 0 and 8; each
    // place keeps its member's id, here 1.
    fx.Run(ID_EDIT_COPY);
    ASSERT_EQ(fx.clipboards.formations.size(), 2u);
    EXPECT_EQ(fx.clipboards.formations[0]->m_nStep, 0);
    EXPECT_EQ(fx.clipboards.formations[1]->m_nStep, 8);
    EXPECT_EQ(fx.clipboards.formations[0]->m_places[0]->m_nPersonId, 1);
    EXPECT_TRUE(fx.Enabled(ID_EDIT_PASTE));
    // The first show may go: the clipboard holds nothing of it.
    fx.doc.RemoveFormation(a);

    // A second show with members numbered 1 and 2 like the copied ones; the pasted formation
    // arrives with two people.
    CKoDoc other;
    AddMember(other, 1);
    AddMember(other, 2);
    test::FakeListWindow window;
    CFormatView view(&other, &window);
    fx.dialogs.PresetAs<dlg::CPasteFormationsDlg>(
        [](dlg::CPasteFormationsDlg& d) {
            EXPECT_EQ(d.m_bPreserveAssignments, 1);
            d.m_nStep = 40;
        },
        IDOK);
    // Pasting at 40 adds the relative steps back: 0 and 8 give 40 and 48, the current step moves
    // to 40 and the last step becomes 48.
    view.RunCommand(ID_EDIT_PASTE);
    ASSERT_EQ(other.m_formations.size(), 2u);
    EXPECT_EQ(other.m_formations[0]->m_nStep, 40);
    EXPECT_EQ(other.m_formations[1]->m_nStep, 48);
    EXPECT_EQ(other.m_formations[0]->m_strName, "Company front");
    EXPECT_EQ(other.m_formations[0]->m_nPeople, 2);
    EXPECT_EQ(other.m_nCurrentStep, 40);
    EXPECT_EQ(other.m_nLastStep, 48);
    EXPECT_TRUE(SlotArraysConsistent(other));
    EXPECT_TRUE(other.IsModified());
    // One undo takes the paste back.
    other.Undo();
    EXPECT_TRUE(other.m_formations.empty());
}

TEST(FormationListClipboard, PasteWithoutAssignmentsAndRefusedOnTakenSteps) {
    Fixture fx;
    CFormation* a = fx.Formation(0, 3, 1);
    fx.Select({a});
    fx.Run(ID_EDIT_COPY);

    // Without "Preserve Person Assigments" the formation comes without people.
    fx.dialogs.PresetAs<dlg::CPasteFormationsDlg>(
        [](dlg::CPasteFormationsDlg& d) {
            d.m_nStep = 8;
            d.m_bPreserveAssignments = 0;
        },
        IDOK);
    fx.Run(ID_EDIT_PASTE);
    ASSERT_EQ(fx.doc.m_formations.size(), 2u);
    EXPECT_EQ(fx.doc.m_formations[1]->m_nPeople, 0);
    EXPECT_EQ(fx.status.Pane(0), "Step: 8");

    // At step 0 the people already stand on the copied formation: refused, the step moved.
    fx.doc.m_nCurrentStep = 5;
    // The current step was set to 5 so that the move to 0 after the refusal can be seen in both
    // the document and the status bar.
    fx.dialogs.PresetAs<dlg::CPasteFormationsDlg>([](dlg::CPasteFormationsDlg& d) { d.m_nStep = 0; },
                                                  IDOK);
    fx.Run(ID_EDIT_PASTE);
    EXPECT_EQ(fx.messages.Texts().back(),
              "Unable to perform this operation.  People are already assigned on those steps.");
    EXPECT_EQ(fx.messages.shown.back().caption, "Paste");
    EXPECT_EQ(fx.doc.m_formations.size(), 2u);
    EXPECT_EQ(fx.doc.m_nCurrentStep, 0);
    EXPECT_EQ(fx.status.Pane(0), "Step: 0");
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(FormationListClipboard, CutIsCopyThenDelete) {
    Fixture fx;
    CFormation* a = fx.Formation(4, 2, 1);
    fx.Select({a});
    // Cut copies the formation with its two people, then removes it from the show.
    fx.Run(ID_EDIT_CUT);
    EXPECT_TRUE(fx.doc.m_formations.empty());
    ASSERT_EQ(fx.clipboards.formations.size(), 1u);
    EXPECT_EQ(fx.clipboards.formations[0]->m_nPeople, 2);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(FormationListProperties, ConvertingReplacesTheFormationWithItsPeople) {
    Fixture fx;
    CFormation* a = fx.Formation(0, 3, 1);
    fx.Select({a});
    fx.dialogs.PresetAs<dlg::CFormationPropsDlg>(
        [](dlg::CFormationPropsDlg& d) {
            EXPECT_EQ(d.m_strStar, "0.0");
            d.m_nShape = kindEllipse;
        },
        IDOK);
    fx.doc.SetModifiedFlag(false);
    fx.view.OnCardDoubleClick(a);
    ASSERT_EQ(fx.doc.m_formations.size(), 1u);
    // Changing the shape replaces the card's formation with a new one, so the test reads the
    // show's only formation afresh instead of keeping `a`; the new one is left selected.
    CFormation* made = fx.doc.m_formations[0].get();
    EXPECT_EQ(made->m_nKind, kindEllipse);
    EXPECT_EQ(made->m_nPeople, 3);
    EXPECT_EQ(made->m_bSelected, 1);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
    EXPECT_TRUE(fx.doc.IsModified());
    fx.doc.Undo();
    ASSERT_EQ(fx.doc.m_formations.size(), 1u);
    EXPECT_EQ(fx.doc.m_formations[0]->m_nKind, kindRectangle);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(FormationListProperties, StepOfEverySelectedFormation) {
    Fixture fx;
    CFormation* a = fx.Formation(16, 2, 1);
    CFormation* b = fx.Formation(24, 2, 3);
    fx.Select({a, b});
    fx.dialogs.PresetAs<dlg::CFormationPropsDlg>(
        [](dlg::CFormationPropsDlg& d) {
            EXPECT_EQ(d.m_nStep, 24);  // the last one's values stand
            d.m_nStep = 32;
        },
        IDOK);
    // Both selected formations move to 32 together, and the show's last step follows them.
    fx.view.OnFormationProperties();
    EXPECT_EQ(a->m_nStep, 32);
    EXPECT_EQ(b->m_nStep, 32);
    EXPECT_EQ(fx.doc.m_nLastStep, 32);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(FormationListMarchMode, StaggersTheWaitsSlotBySlot) {
    Fixture fx;
    CFormation* a = fx.Formation(0, 1, 1);
    CFormation* b = AddRect(fx.doc, 16);
    for (int i = 0; i < 3; ++i) AddMember(fx.doc, 10 + i, {b});
    fx.doc.m_people[0]->AddPlace(nullptr, b, FALSE);
    ASSERT_EQ(b->m_nPeople, 4);
    // With four members on b the dialog opens with the anchor choice off; in the next test a
    // formation holding a single member opens with it on.
    fx.dialogs.PresetAs<dlg::CMarchingModeDlg>(
        [](dlg::CMarchingModeDlg& d) {
            EXPECT_EQ(d.m_bAnchorEnabled, 0);
            d.m_nMode = modeYX;
            d.m_nWaitBeforeFirst = 1;
            d.m_nWaitBeforeStep = 2;
        },
        IDOK);
    // The card menu remembers the clicked card; its three entries are checked, then March Mode
    // runs on that card and leaves it alone selected.
    fx.view.OnCardMenu(b, {0, 0});
    ASSERT_EQ(fx.window.menus.size(), 1u);
    EXPECT_EQ(std::string(fx.window.menus[0][0].text), "Properties...");
    EXPECT_EQ(fx.window.menus[0][1].id, ID_FORMATION_CARD_DELETE);
    EXPECT_EQ(fx.window.menus[0][2].id, ID_FORMATION_CARD_MARCH_MODE);
    fx.Run(ID_FORMATION_CARD_MARCH_MODE);
    EXPECT_EQ(b->m_bSelected, 1);
    EXPECT_EQ(a->m_bSelected, 0);
    // Waits go slot by slot as the first wait plus the slot number times the step wait: 1, 3, 5
    // and 7 for slots 0 to 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b->m_places[i]->m_nMode, modeYX);
        EXPECT_EQ(b->m_places[i]->m_nWaitBefore, 1 + 2 * i) << i;
    }
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

// The card of a formation on another step than the current one: a lone member made the anchor
// is the anchor on that formation's step.
TEST(FormationListMarchMode, AnchorsALoneMemberOnTheCardsStep) {
    Fixture fx;
    CFormation* a = AddRect(fx.doc, 0);
    CFormation* b = AddRect(fx.doc, 16);
    CFormation* c = AddRect(fx.doc, 32);
    CPerson* ann = AddMember(fx.doc, 1, {a, b, c});
    AddMember(fx.doc, 2, {a, c});
    fx.doc.SetCurrentStep(32);
    struct Case {
        bool follow;  // the Follow Leader anchor, else the Float one
        int mode;
    } cases[] = {{false, modeFloat}, {true, modeFollowLeader}};
    for (const Case& k : cases) {
        // Each case clears Ann's anchors, then sets the mode and one of the two anchor flags on
        // the card at step 16; only Ann's place on step 16 takes the anchor, not the one on the
        // current step 32, and the current step stays where it was.
        for (const auto& place : ann->m_places) place->m_bAnchor = false;
        fx.dialogs.PresetAs<dlg::CMarchingModeDlg>(
            [&](dlg::CMarchingModeDlg& d) {
                EXPECT_EQ(d.m_bAnchorEnabled, 1);
                d.m_nMode = k.mode;
                d.m_bAnchorFloat = k.follow ? 0 : 1;
                d.m_bAnchorFollow = k.follow ? 1 : 0;
            },
            IDOK);
        fx.view.OnCardMenu(b, {0, 0});
        fx.Run(ID_FORMATION_CARD_MARCH_MODE);
        EXPECT_EQ(ann->GetPlace(16)->m_nMode, k.mode);
        EXPECT_TRUE(ann->GetPlace(16)->m_bAnchor) << k.follow;
        EXPECT_FALSE(ann->GetPlace(32)->m_bAnchor) << k.follow;
    }
    EXPECT_EQ(fx.doc.m_nCurrentStep, 32);
    EXPECT_TRUE(SlotArraysConsistent(fx.doc));
}

TEST(FormationListAddPeople, AddsParkedPeopleUpToTheLimit) {
    Fixture fx;
    fx.doc.m_bUndoEnabled = 0;
    struct Case {
        int number;
        size_t people;
        bool refused;
    };
    // Zero and a negative number add nobody and show no message, 501 is refused with one message,
    // and 3 adds three; the count of people carries over from case to case, and the show is marked
    // modified only when someone was added.
    for (const Case& c : {Case{0, 0, false}, Case{-3, 0, false}, Case{501, 0, true},
                          Case{3, 3, false}}) {
        fx.doc.SetModifiedFlag(false);
        fx.messages.shown.clear();
        fx.dialogs.PresetAs<dlg::CEnterNumberDlg>(
            [&](dlg::CEnterNumberDlg& d) {
                EXPECT_EQ(d.m_strCaption, "Add People");
                d.m_nNumber = c.number;
            },
            IDOK);
        fx.Run(ID_PEOPLE_ADD);
        EXPECT_EQ(fx.doc.m_people.size(), c.people) << c.number;
        EXPECT_EQ(fx.messages.shown.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(fx.doc.IsModified(), c.people > 0);
    }
    // Numbered from 1, standing in the parking column.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fx.doc.m_people[i]->m_nIdNumber, i + 1);
        EXPECT_EQ(fx.doc.m_people[i]->m_ptPos.x, 72);
    }
}

TEST(FormationListOptions, NamesAndShapesOff) {
    Fixture fx;
    fx.Formation(0, 0, 0)->m_strName = "Wedge";
    fx.dialogs.PresetAs<dlg::CFormationViewOptionsDlg>(
        [](dlg::CFormationViewOptionsDlg& d) {
            EXPECT_EQ(d.m_bShowNames, 1);
            d.m_bShowNames = 0;
        },
        IDOK);
    // A right-button release away from every card opens the view options; only the names flag
    // changes, and a paint afterwards draws no name text.
    fx.view.OnRButtonUp({600, 400});  // beside the cards
    EXPECT_EQ(fx.view.m_bShowNames, 0);
    EXPECT_EQ(fx.view.m_bShowShapes, 1);
    RecordingDC dc;
    fx.view.OnPrepareDC(&dc);
    fx.view.OnDraw(&dc);
    EXPECT_EQ(dc.FindText("Wedge"), nullptr);
}

TEST(FormationListSelectAll, EveryCard) {
    Fixture fx;
    // Select All is disabled while the show has no formations.
    EXPECT_FALSE(fx.Enabled(ID_EDIT_SELECT_ALL));
    CFormation* a = fx.Formation(0, 0, 0);
    CFormation* b = fx.Formation(8, 0, 0);
    fx.Run(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(a->m_bSelected + b->m_bSelected, 2);
}

TEST(FormationListPrinting, ListingLines) {
    Fixture fx;
    fx.doc.SetTitle("Fall.sho");
    CFormation* a = fx.Formation(8, 0, 0);
    a->m_strName = "Arc";
    a->m_nKind = kindArc;
    fx.Formation(16, 0, 0);
    int lines = 0;
    // Each line is name, ID, kind and step, separated by two spaces and ended by CR LF; a
    // formation without a name prints as No name, and IDs count from 1 in the show's order.
    EXPECT_EQ(fx.view.BuildPrintText(lines),
              "Arc  ID 1  Arc  Step 8\r\nNo name  ID 2  Rectangle  Step 16\r\n");
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(fx.view.PrintTitle(), "Fall.sho List Of Formations");
}

// Print and Print Preview send the listing of the show as it is when each job starts: 130
// formations make 3 pages of 60 lines.
TEST(FormationListPrinting, PrintAndPreviewSendTheListing) {
    Fixture fx;
    fx.doc.SetTitle("Fall.sho");
    testing::RecordingPrinter printer;
    fx.Formation(0, 0, 0);
    ASSERT_TRUE(fx.Enabled(ID_FILE_PRINT));
    ASSERT_TRUE(fx.Enabled(ID_FILE_PRINT_PREVIEW));
    // Print is sent while the show has one formation; 129 more are added before Preview, so the
    // two jobs list 1 and 130 formations.
    ASSERT_TRUE(fx.Run(ID_FILE_PRINT));
    for (int i = 1; i < 130; ++i) fx.Formation(i, 0, 0);
    ASSERT_TRUE(fx.Run(ID_FILE_PRINT_PREVIEW));
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].title, "Fall.sho");
    EXPECT_EQ(printer.jobs[0].pages, 1);
    EXPECT_FALSE(printer.jobs[0].preview);
    EXPECT_EQ(printer.jobs[1].pages, 3);
    EXPECT_TRUE(printer.jobs[1].preview);
    // Every previewed page drew at least one operation.
    for (size_t ops : printer.jobs[1].ops) EXPECT_GT(ops, 0u);
}

}  // namespace
}  // namespace ko
