// The option, undo and window commands of the field view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/doc_info_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/grid_props_dlg.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "dialogs/view_options_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_fakes.h"
#include "fieldview/testing/view_harness.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using dlg::testing::DialogDriver;
using test::AddMember;
using test::AddRect;
using test::FakeViewHost;
using test::FakeViewWindow;

// Adds Checked to the harness's doc, view, window, dialogHost and Enabled: it runs the view's
// update handler for a command id on a fresh CCmdUI and returns the check state that handler left,
// so a test can read a menu tick without a menu.
struct OptionFixture : ::testing::Test, test::ViewHarness {
    int Checked(int id) {
        CCmdUI ui(id);
        view->RunUpdate(ui);
        return ui.m_nCheck;
    }
};

// ---------------------------------------------------------------------------------------------
// The 3-D eye

struct EyeCase {
    // Used as the gtest test name through the name generator below, so it must keep to letters,
    // digits and underscores.
    const char* name;
    int command;
    int start;
    int after;
    bool height;  // else depth
};

// Lets gtest print a case by its name in failure messages rather than as raw bytes.
void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.name; }

class EyeTest : public OptionFixture, public ::testing::WithParamInterface<EyeCase> {};

// Each case sets one eye value, runs one 3-D command and checks the new value, the modified flag
// and the repaint.
TEST_P(EyeTest, MovesByThirtySixAndNeverToZero) {
    const EyeCase& c = GetParam();
    // A reference to the field the case's command changes, so setting start and reading after both
    // go to that field.
    int& value = c.height ? doc.m_n3DHeight : doc.m_n3DDepth;
    value = c.start;
    doc.SetModifiedFlag(false);
    // Clearing the recorded invalidations means the count checked below comes from this command
    // alone.
    window.invals.clear();
    // RunCommand returns true when the view handled the command.
    EXPECT_TRUE(view->RunCommand(c.command));
    EXPECT_EQ(value, c.after);
    // The show file keeps the eye: a change marks the show, none leaves it.
    EXPECT_EQ(doc.IsModified(), c.after != c.start);
    // Exactly one whole-window invalidation is recorded, whether or not the value moved.
    EXPECT_EQ(window.WholeInvals(true), 1);
}

// The step is 36. Down from 40 gives 4, so a result above zero is allowed however small; down from
// 36 would give 0 and down from 20 would give -16, so both stay where they are.
INSTANTIATE_TEST_SUITE_P(
    Options, EyeTest,
    ::testing::Values(EyeCase{"DepthDownFrom72", ID_VIEW_3D_DEPTH_DOWN, 72, 36, false},
                      EyeCase{"DepthDownAt36", ID_VIEW_3D_DEPTH_DOWN, 36, 36, false},
                      EyeCase{"DepthUpFrom36", ID_VIEW_3D_DEPTH_UP, 36, 72, false},
                      EyeCase{"DepthDownFrom40", ID_VIEW_3D_DEPTH_DOWN, 40, 4, false},
                      EyeCase{"HeightDownFrom1200", ID_VIEW_3D_HEIGHT_DOWN, 1200, 1164, true},
                      EyeCase{"HeightDownAt20", ID_VIEW_3D_HEIGHT_DOWN, 20, 20, true},
                      EyeCase{"HeightUpFrom1200", ID_VIEW_3D_HEIGHT_UP, 1200, 1236, true}),
    [](const ::testing::TestParamInfo<EyeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Field Options

struct FieldCase {
    const char* name;
    // Sets dialog fields before the preset OK; expect then checks the document, and modified is
    // the flag the command should leave.
    std::function<void(dlg::CGridPropsDlg&)> answer;
    std::function<void(const CKoDoc&)> expect;
    bool modified;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldOptionsTest : public OptionFixture, public ::testing::WithParamInterface<FieldCase> {};

// Clears all eight grid-line flags so a case can switch on exactly one and see what the command
// adds.
void NoLines(dlg::CGridPropsDlg& d) {
    d.m_bHorizontal8 = d.m_bHorizontal4 = d.m_bHorizontal2 = d.m_bHorizontal1 = 0;
    d.m_bVertical8 = d.m_bVertical4 = d.m_bVertical2 = d.m_bVertical1 = 0;
}

TEST_P(FieldOptionsTest, StoresWhatTheDialogSays) {
    const FieldCase& c = GetParam();
    // The dialog shows half of this, so the stored value carries more digits than the dialog text
    // can hold.
    doc.m_dFieldWidth = 7200.123;  // shown as 3600.06
    doc.m_bUndoEnabled = 0;       // marking the show does not wait for an undo snapshot
    doc.SetModifiedFlag(false);
    // The preset edits the CGridPropsDlg instance once it opens, then closes it with IDOK.
    dialogHost.PresetAs<dlg::CGridPropsDlg>(c.answer, IDOK);
    view->RunCommand(ID_VIEW_FIELD_OPTIONS);
    c.expect(doc);
    EXPECT_EQ(doc.IsModified(), c.modified);
}

// The first two cases show that a lone 1- or 2-step line also sets its direction's 8-step flag and
// no other; the rest check how typed text turns into stored values.
INSTANTIATE_TEST_SUITE_P(
    Options, FieldOptionsTest,
    ::testing::Values(
        FieldCase{"OnlyOneStepHorizontalAlsoSetsTheEightStepFlag",
                  [](auto& d) {
                      NoLines(d);
                      d.m_bHorizontal1 = 1;
                  },
                  [](const CKoDoc& doc) {
                      EXPECT_EQ(doc.m_bHorizontal1, 1);
                      EXPECT_EQ(doc.m_bHorizontal8, 1);
                      EXPECT_EQ(doc.m_bHorizontal4, 0);
                      EXPECT_EQ(doc.m_bVertical8, 0);
                  },
                  true},
        FieldCase{"OnlyTwoStepVerticalAlsoSetsTheEightStepFlag",
                  [](auto& d) {
                      NoLines(d);
                      d.m_bVertical2 = 1;
                  },
                  [](const CKoDoc& doc) {
                      EXPECT_EQ(doc.m_bVertical2, 1);
                      EXPECT_EQ(doc.m_bVertical8, 1);
                      EXPECT_EQ(doc.m_bHorizontal8, 0);
                  },
                  true},
        FieldCase{"ShownValuesKeepTheExactOnes", [](auto&) {},
                  [](const CKoDoc& doc) {
                      EXPECT_EQ(doc.m_dFieldWidth, 7200.123);
                      EXPECT_EQ(doc.m_dFieldHeight, 3780.0);
                  },
                  false},
        FieldCase{"TypedWidthIsDoubled", [](auto& d) { d.m_strFieldWidth = "3000"; },
                  [](const CKoDoc& doc) { EXPECT_EQ(doc.m_dFieldWidth, 6000.0); }, true},
        FieldCase{"UnreadableWidthKeepsTheStoredOne", [](auto& d) { d.m_strFieldWidth = "wide"; },
                  [](const CKoDoc& doc) { EXPECT_EQ(doc.m_dFieldWidth, 7200.123); }, false},
        FieldCase{"ZeroHeightKeepsTheStoredOne", [](auto& d) { d.m_strFieldHeight = "0"; },
                  [](const CKoDoc& doc) { EXPECT_EQ(doc.m_dFieldHeight, 3780.0); }, false},
        FieldCase{"NegativeHashKeepsTheStoredOne", [](auto& d) { d.m_strHash1 = "-10"; },
                  [](const CKoDoc& doc) { EXPECT_EQ(doc.m_dHash1, 1260.0); }, false},
        FieldCase{"ColourAndBold",
                  [](auto& d) {
                      // The colour is compared as unsigned below, and the dialog's single bold box
                      // lands in m_bBold8.
                      d.m_crField = 0x00AA00;
                      d.m_bBold = 1;
                  },
                  [](const CKoDoc& doc) {
                      EXPECT_EQ(doc.m_crField, 0x00AA00u);
                      EXPECT_EQ(doc.m_bBold8, 1);
                  },
                  true}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// Reads what the dialog shows: 7200.0 appears as "3600.00" and 2525.0 as "1262.50", halved with
// two decimals, while the preset number passes through unchanged.
TEST_F(OptionFixture, FieldOptionsShowTheStoredField) {
    doc.m_dHash2 = 2525.0;
    doc.m_nFieldPreset = 2;
    std::string width, hash2;
    int preset = -1;
    dialogHost.PresetAs<dlg::CGridPropsDlg>(
        [&](dlg::CGridPropsDlg& d) {
            width = d.m_strFieldWidth;
            hash2 = d.m_strHash2;
            preset = d.m_nFieldPreset;
            // Edited and then cancelled, so the edit must not reach the document.
            d.m_strFieldWidth = "1";
        },
        IDCANCEL);
    view->RunCommand(ID_VIEW_FIELD_OPTIONS);
    EXPECT_EQ(width, "3600.00");
    EXPECT_EQ(hash2, "1262.50");
    EXPECT_EQ(preset, 2);
    EXPECT_EQ(doc.m_dFieldWidth, 7200.0);  // cancelled
}

// ---------------------------------------------------------------------------------------------
// Set Bitmaps and Document Info

TEST_F(OptionFixture, SetBitmapsMarksTheShowOnlyWhenAPathChanges) {
    // A first OK that leaves every path as it was must neither mark the show nor take an undo
    // snapshot.
    doc.m_strPicturePath[groupDrums] = "drum.bmp";
    doc.SetModifiedFlag(false);
    std::string shown;
    dialogHost.PresetAs<dlg::CSetBitmapsDlg>(
        [&](dlg::CSetBitmapsDlg& d) { shown = d.m_strPath[groupDrums]; }, IDOK);
    view->RunCommand(ID_VIEW_SET_BITMAPS);
    EXPECT_EQ(shown, "drum.bmp");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.HasUndoSnapshot());

    // With undo off, marking the show cannot rest on a snapshot being taken; only the brass path
    // changes and the drum path is kept.
    doc.m_bUndoEnabled = 0;
    dialogHost.PresetAs<dlg::CSetBitmapsDlg>(
        [&](dlg::CSetBitmapsDlg& d) { d.m_strPath[groupBrass] = "horn.bmp"; }, IDOK);
    view->RunCommand(ID_VIEW_SET_BITMAPS);
    EXPECT_EQ(doc.m_strPicturePath[groupBrass], "horn.bmp");
    EXPECT_EQ(doc.m_strPicturePath[groupDrums], "drum.bmp");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(OptionFixture, DocumentInfoCopiesEveryTextToItsFieldAndBack) {
    // Each text is tagged with its index so the check below can tell that text i went to control
    // fields[i].
    for (size_t i = 0; i < doc.m_strInfo.size(); ++i) doc.m_strInfo[i] = "info " + std::to_string(i);
    doc.SetModifiedFlag(false);
    using D = dlg::CDocInfoDlg;
    // The show's order: Client, Client Contact Info, Company, Date, Designer, Contact Info,
    // Other Information, Title.
    const int fields[] = {D::kIdClient, D::kIdClientContact, D::kIdCompany, D::kIdDate,
                          D::kIdDesigner, D::kIdContact, D::kIdOther, D::kIdTitle};
    // The script reads every field before OK; an OK with nothing typed leaves the show unmarked.
    dialogHost.Script([&](DialogDriver& d) {
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ(d.Text(fields[i]), "info " + std::to_string(i)) << i;
        d.ClickOk();
    });
    view->RunCommand(ID_FILE_DOCUMENT_INFO);
    EXPECT_FALSE(doc.IsModified());  // nothing changed

    dialogHost.Script([&](DialogDriver& d) {
        // Title is the eighth field in the show's order, so only m_strInfo[7] changes.
        d.Type(D::kIdTitle, "Autumn show");
        d.ClickOk();
    });
    view->RunCommand(ID_FILE_DOCUMENT_INFO);
    EXPECT_EQ(doc.m_strInfo[7], "Autumn show");
    EXPECT_EQ(doc.m_strInfo[0], "info 0");
    EXPECT_TRUE(doc.IsModified());
}

// ---------------------------------------------------------------------------------------------
// View Options

TEST_F(OptionFixture, ViewOptionsLaysTheViewOutAgainEvenWhenCancelled) {
    // Cleared so that the single scroll-size entry checked below comes from this command's new
    // layout.
    window.scrollSizes.clear();
    view->RunCommand(ID_VIEW_OPTIONS);  // nothing queued: cancelled
    EXPECT_EQ(dialogHost.opened, std::vector<int>{dlg::CViewOptionsDlg::IDD});
    EXPECT_EQ(window.scrollSizes.size(), 1u);
    // The popup form opens the same dialog again, giving a second entry in opened.
    EXPECT_TRUE(view->RunCommand(ID_POPUP_VIEW_OPTIONS));
    EXPECT_EQ(dialogHost.opened.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Undo

TEST_F(OptionFixture, UndoWithoutASnapshotLeavesShowAndSelections) {
    // With undo going to the file and no SaveUndo call, no snapshot exists; CanUndo is still true
    // because the show is modified, yet Undo must leave both selections and the formation object
    // as they were.
    CFormation* a = AddRect(doc, 0);
    CPerson* p = AddMember(doc, 1, {a});
    doc.m_bUndoToMemory = 0;
    doc.m_selection = {a};
    view->m_peopleSelection = {p};
    doc.SetModifiedFlag();
    EXPECT_TRUE(view->CanUndo());
    view->RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{a});
    EXPECT_EQ(view->m_peopleSelection, std::vector<CPerson*>{p});
    EXPECT_EQ(doc.m_formations.front().get(), a);
}

// Undo is enabled only when undo is switched on and the show is modified; either one missing
// disables it.
TEST_F(OptionFixture, UndoIsEnabledWhileUndoIsOnAndTheShowIsModified) {
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    doc.SetModifiedFlag();
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    doc.m_bUndoEnabled = 0;
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
}

// Only the snapshot the show took last comes back, whatever the switch says now.
TEST_F(OptionFixture, UndoRestoresTheSnapshotTakenLast) {
    // Snapshots go to the file ("first"), then to memory ("second"); Undo brings back "second"
    // even with the switch back on the file. Next a file snapshot ("fourth") is taken, and Undo
    // brings it back even with the switch on memory.
    CFormation* a = AddRect(doc, 0);
    a->m_strName = "first";
    doc.m_bUndoToMemory = 0;
    doc.SaveUndo();  // to the file: "first"
    a->m_strName = "second";
    doc.m_bUndoToMemory = 1;
    doc.SaveUndo();  // to memory: "second"
    a->m_strName = "third";
    doc.m_bUndoToMemory = 0;  // the file's older snapshot must not come back
    view->RunCommand(ID_EDIT_UNDO);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front()->m_strName, "second");
    EXPECT_FALSE(doc.HasUndoSnapshot());  // a memory snapshot is used up

    doc.m_formations.front()->m_strName = "fourth";
    doc.SaveUndo();  // to the file: "fourth"
    doc.m_formations.front()->m_strName = "fifth";
    doc.m_bUndoToMemory = 1;
    view->RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(doc.m_formations.front()->m_strName, "fourth");
}

// The commands whose change Undo does not take back (the show's settings, its pictures, the
// 3-D eye) take no undo step of their own: the show is marked modified, and Undo still takes
// back the user's edit before them, from memory and from the file.
TEST_F(OptionFixture, SettingsCommandsLeaveTheEditBeforeThemToUndo) {
    // Each case runs one settings command after a rename; stays checks that the setting survives
    // the Undo that reverts the rename.
    struct Case {
        const char* name;
        std::function<void(OptionFixture&)> run;
        std::function<void(const CKoDoc&)> stays;  // the setting, after Undo
    };
    const Case cases[] = {
        {"SetBitmaps",
         [](OptionFixture& t) {
             t.dialogHost.PresetAs<dlg::CSetBitmapsDlg>(
                 [](dlg::CSetBitmapsDlg& d) { d.m_strPath[groupBrass] = "horn.bmp"; }, IDOK);
             ASSERT_TRUE(t.view->RunCommand(ID_VIEW_SET_BITMAPS));
         },
         [](const CKoDoc& doc) { EXPECT_EQ(doc.m_strPicturePath[groupBrass], "horn.bmp"); }},
        {"ViewOptionsSetBitmaps",
         [](OptionFixture& t) {
             t.dialogHost.Script([](DialogDriver& d) {
                 d.Click(dlg::CViewOptionsDlg::kIdBitmaps);
                 d.ClickOk();
             });
             t.dialogHost.Script([](DialogDriver& bitmaps) {
                 bitmaps.Type(dlg::CSetBitmapsDlg::kIdPaths[groupBrass], "horn.bmp");
                 bitmaps.ClickOk();
             });
             ASSERT_TRUE(t.view->RunCommand(ID_VIEW_OPTIONS));
         },
         [](const CKoDoc& doc) { EXPECT_EQ(doc.m_strPicturePath[groupBrass], "horn.bmp"); }},
        {"ViewOptions",
         [](OptionFixture& t) {
             t.dialogHost.Script([](DialogDriver& d) {
                 d.Type(dlg::CViewOptionsDlg::kIdIdSize, "64");
                 d.ClickOk();
             });
             ASSERT_TRUE(t.view->RunCommand(ID_VIEW_OPTIONS));
         },
         [](const CKoDoc& doc) { EXPECT_EQ(doc.m_nIdSize, 64); }},
        {"FieldOptions",
         [](OptionFixture& t) {
             t.dialogHost.PresetAs<dlg::CGridPropsDlg>(
                 [](dlg::CGridPropsDlg& d) { d.m_bHash1 = d.m_bHash1 ? 0 : 1; }, IDOK);
             ASSERT_TRUE(t.view->RunCommand(ID_VIEW_FIELD_OPTIONS));
         },
         [](const CKoDoc& doc) { EXPECT_EQ(doc.m_bShowHash1, CKoDoc().m_bShowHash1 ? 0 : 1); }},
        {"DocumentInfo",
         [](OptionFixture& t) {
             t.dialogHost.Script([](DialogDriver& d) {
                 d.Type(dlg::CDocInfoDlg::kIdTitle, "Autumn show");
                 d.ClickOk();
             });
             ASSERT_TRUE(t.view->RunCommand(ID_FILE_DOCUMENT_INFO));
         },
         [](const CKoDoc& doc) { EXPECT_EQ(doc.m_strInfo[7], "Autumn show"); }},
        {"Increase3dHeight",
         [](OptionFixture& t) { ASSERT_TRUE(t.view->RunCommand(ID_VIEW_3D_HEIGHT_UP)); },
         [](const CKoDoc& doc) { EXPECT_EQ(doc.m_n3DHeight, CKoDoc().m_n3DHeight + 36); }},
    };
    // Every case runs twice, once with snapshots in memory and once in the file.
    for (const int toMemory : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toMemory ? " from memory" : " from the file"));
            // Resets the show so one case's settings and snapshot do not carry into the next.
            doc.OnNewDocument();
            doc.m_bUndoToMemory = toMemory;
            // The user's last edit: the formation renamed.
            CFormation* f = AddRect(doc, 0);
            f->m_strName = "before";
            doc.SaveUndo();
            f->m_strName = "renamed";
            // Cleared so the check below shows the settings command itself marked the show.
            doc.SetModifiedFlag(false);

            c.run(*this);
            EXPECT_TRUE(doc.IsModified());
            // Undo must still be enabled and must restore the rename's snapshot, not a snapshot
            // taken by the settings command.
            ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
            ASSERT_TRUE(view->RunCommand(ID_EDIT_UNDO));
            ASSERT_EQ(doc.m_formations.size(), 1u);
            EXPECT_EQ(doc.m_formations.front()->m_strName, "before");
            c.stays(doc);
        }
    }
}

// Undo replaces the show's people with the snapshot's copies, so each view's people selection must
// be emptied; otherwise they would keep pointers to members no longer in the show.
TEST_F(OptionFixture, UndoLetsEveryViewOfTheShowGoOfItsPeople) {
    CFormation* a = AddRect(doc, 0);
    CPerson* p = AddMember(doc, 1, {a});
    FakeViewWindow otherWindow;
    CKoView other(&doc, &otherWindow);
    other.m_peopleSelection = {p};
    view->m_peopleSelection = {p};
    doc.SaveUndo();
    view->RunCommand(ID_EDIT_UNDO);
    EXPECT_TRUE(other.m_peopleSelection.empty());
    EXPECT_TRUE(view->m_peopleSelection.empty());
    EXPECT_NE(doc.m_people.front().get(), p);  // replaced by the snapshot's copy
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
}

TEST_F(OptionFixture, UndoSwitchesFlipAndShowTheirChecks) {
    // member points into CKoDocShow and is applied to doc with .*, so one table can drive both
    // switches.
    struct Row {
        int command;
        int CKoDocShow::*member;
        int start, after;
    };
    const Row rows[] = {{ID_EDIT_UNDO_ENABLED, &CKoDocShow::m_bUndoEnabled, 1, 0},
                        {ID_EDIT_UNDO_ENABLED, &CKoDocShow::m_bUndoEnabled, 0, 1},
                        {ID_EDIT_UNDO_TO_MEMORY, &CKoDocShow::m_bUndoToMemory, 1, 0},
                        {ID_EDIT_UNDO_TO_MEMORY, &CKoDocShow::m_bUndoToMemory, 0, 1},
                        {ID_EDIT_UNDO_TO_MEMORY, &CKoDocShow::m_bUndoToMemory, 5, 0}};
    for (const Row& r : rows) {
        doc.*r.member = r.start;
        EXPECT_EQ(Checked(r.command), r.start ? 1 : 0) << r.command;
        EXPECT_TRUE(view->RunCommand(r.command));
        EXPECT_EQ(doc.*r.member, r.after) << r.command << " from " << r.start;
        EXPECT_EQ(Checked(r.command), r.after);
    }
    // Save Steps is only read here: its check follows the flag with no command run.
    doc.m_bSaveStepsToMemory = 1;
    EXPECT_EQ(Checked(ID_SAVE_STEPS_TO_MEMORY), 1);
    doc.m_bSaveStepsToMemory = 0;
    EXPECT_EQ(Checked(ID_SAVE_STEPS_TO_MEMORY), 0);
}

// ---------------------------------------------------------------------------------------------
// Renumber and Reset

TEST_F(OptionFixture, RenumberNumbersInListOrderMarksTheShowAndUndoes) {
    // People numbered 9 and 4 become 1 and 2 in list order, and Undo brings back 9; formations are
    // then renumbered the same way with undo off.
    CFormation* a = AddRect(doc, 0);
    CFormation* b = AddRect(doc, 8, CRect(2000, 1000, 2500, 1500));
    AddMember(doc, 9, {a, b});
    AddMember(doc, 4, {a});
    a->m_nIdNumber = 7;
    b->m_nIdNumber = 3;
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(view->RunCommand(ID_PEOPLE_RENUMBER));
    EXPECT_EQ(doc.m_people[0]->m_nIdNumber, 1);
    EXPECT_EQ(doc.m_people[1]->m_nIdNumber, 2);
    EXPECT_TRUE(doc.IsModified());
    view->RunCommand(ID_EDIT_UNDO);
    EXPECT_EQ(doc.m_people[0]->m_nIdNumber, 9);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));

    doc.m_bUndoEnabled = 0;
    doc.m_formations[0]->m_nIdNumber = 7;  // out of order again (the snapshot renumbered them)
    doc.m_formations[1]->m_nIdNumber = 3;
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(view->RunCommand(ID_FORMATION_RENUMBER));
    EXPECT_EQ(doc.m_formations[0]->m_nIdNumber, 1);
    EXPECT_EQ(doc.m_formations[1]->m_nIdNumber, 2);
    // Renumbering marks the show even when no snapshot is taken.
    EXPECT_TRUE(doc.IsModified());  // with undo off as well
}

// In an empty show both Renumber commands are disabled while Reset stays enabled; one member in
// one formation enables both.
TEST_F(OptionFixture, RenumberNeedsSomethingToNumber) {
    EXPECT_FALSE(Enabled(ID_PEOPLE_RENUMBER));
    EXPECT_FALSE(Enabled(ID_FORMATION_RENUMBER));
    EXPECT_TRUE(Enabled(ID_PEOPLE_RESET));
    AddMember(doc, 1, {AddRect(doc, 0)});
    EXPECT_TRUE(Enabled(ID_PEOPLE_RENUMBER));
    EXPECT_TRUE(Enabled(ID_FORMATION_RENUMBER));
}

// A member with no places is parked at x 72 by Reset, and the show is not marked modified.
TEST_F(OptionFixture, ResetParksThePeopleWithoutAPlace) {
    AddMember(doc, 1);
    CPerson* p = doc.m_people.front().get();
    p->m_ptPos = CPoint(5000, 2000);
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(view->RunCommand(ID_PEOPLE_RESET));
    EXPECT_EQ(p->m_ptPos.x, 72);
    EXPECT_FALSE(doc.IsModified());
}

// ---------------------------------------------------------------------------------------------
// Help, the web site, the referral message, a new window

TEST_F(OptionFixture, HelpOpensTheIndex) {
    // The recorded request is an empty string, which opens the help index.
    testing::RecordingHelp help;
    EXPECT_TRUE(view->RunCommand(ID_HELP_KORVELL));
    EXPECT_EQ(help.requests, std::vector<std::string>{""});
}

// Only an address with an http or https scheme in either case, a host and no spaces or control
// characters is opened, and it is passed on unchanged; every other row opens nothing and shows no
// message.
TEST_F(OptionFixture, WebSiteOpensOnlyAWebAddressOfTheSettings) {
    struct Row {
        const char* address;
        bool opened;
    };
    const Row rows[] = {{"https://www.vendrix.example/", true},
                        {"HTTP://www.vendrix.example/korvell?from=help", true},
                        {"http://user@example.org:8080/", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"ftp://example.org/", false},
                        {"https://", false},
                        {"https:///path", false},
                        {"https://example.org/a b", false},
                        {"https://example.org/\n;rm -rf ~", false},
                        {"/usr/bin/xterm", false},
                        {"", false}};
    // The recording desktop supplies the web address setting and records each address the command
    // opens.
    testing::RecordingDesktop desktop;
    for (const Row& r : rows) {
        desktop.address = r.address;
        desktop.opened.clear();
        EXPECT_TRUE(view->RunCommand(ID_HELP_WEB_SITE));
        EXPECT_EQ(desktop.opened.size(), r.opened ? 1u : 0u) << r.address;
        if (r.opened && !desktop.opened.empty()) {
            EXPECT_EQ(desktop.opened[0], r.address);
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

// The referral command shows exactly one message box, with that caption and the information icon.
TEST_F(OptionFixture, ReferralMessageIsAnInformationBox) {
    EXPECT_TRUE(view->RunCommand(ID_HELP_REFERRAL_REBATE));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Referral Rebate Program");
    EXPECT_EQ(messages.shown[0].icon, kIconInformation);
}

// Creating a view stops animation in every other show listed in host.shows, turning off both its
// flag and its timer.
TEST_F(OptionFixture, ANewFieldViewStopsTheOtherShowsAnimation) {
    CKoDoc other;
    FakeViewWindow otherWindow;
    CKoView otherView(&other, &otherWindow);
    other.m_bAnimating = 1;
    otherWindow.SetTimer(kAnimationTimer, 200);
    doc.m_bAnimating = 1;  // this show is not stopped by its own new window
    host.shows = {&doc, &other};
    view->OnCreate();
    EXPECT_EQ(other.m_bAnimating, 0);
    EXPECT_EQ(otherWindow.Running(kAnimationTimer), 0);
    EXPECT_EQ(doc.m_bAnimating, 1);
}

}  // namespace
}  // namespace ko
