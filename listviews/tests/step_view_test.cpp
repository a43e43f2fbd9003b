#include "listviews/step_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "listviews/tests/list_fakes.h"
#include "listviews/tests/page_device_fake.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"
#include "platform/base/command_target.h"
#include "platform/base/numbers.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using dlg::CMarchingModeDlg;
using dlg::CPeoplePropsDlg;
using dlg::CStepInstructionDlg;
using dlg::CStepViewOptionsDlg;
using test::AddMember;

class StepViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetTitle("Fall Show");
        a = line(0, 1080);
        b = line(8, 1620);
        c = line(24, 2160);
        ann = AddMember(doc, 7, {a, b, c});
        ann->m_strName = "Ann";
        bob = AddMember(doc, 8, {a});
        bob->m_strName = "Bob";
        doc.RecalcLastStep();
        doc.SetModifiedFlag(false);
    }
    CFormation* line(int step, int y) {
        auto* f = new CDrawRect(CRect(720, y, 2880, y));
        f->m_nKind = kindLine;
        doc.AddFormationAtStep(f, step);
        f->RecalcOutline();
        return f;
    }
    // The view in its window, shown: the font is 16 high and 8 wide a character.
    std::unique_ptr<CStepView> Open(CPerson* person) {
        auto view = std::make_unique<CStepView>(&doc, person, &window);
        RecordingDC dc;
        view->OnShowWindow(&dc);
        view->OnInitialUpdate();
        view->OnActivateView(true);
        return view;
    }
    // A step instruction of one step at each count.
    static void AddInstructions(CPerson* person, std::initializer_list<int> counts) {
        for (int count : counts) {
            CStepInst* s = person->AddStepInst(count);
            s->m_nCount = count;
            s->m_nSteps = 1;
        }
    }
    static int Width(const std::string& text) { return static_cast<int>(text.size()) * 8; }

    testing::ScriptedMessages messages;
    dlg::testing::FakeDialogHost dialogs;
    test::FakeListWindow window;
    CKoDoc doc;
    CFormation *a = nullptr, *b = nullptr, *c = nullptr;
    CPerson *ann = nullptr, *bob = nullptr;
};

TEST_F(StepViewTest, ColumnsAreMeasuredFromTheDescriptions) {
    CPerson* empty = AddMember(doc, 9);
    auto view = Open(empty);
    // No places and no instructions: the places column 150 wide, the instructions column as
    // wide as the last step's text; one row.
    EXPECT_EQ(view->PlaceRect(0), CRect(6, 6, 156, 30));
    EXPECT_EQ(view->InstructionRect(0), CRect(162, 6, 162 + Width(" Step 24 "), 30));
    EXPECT_EQ(view->GetTotalSize(), CSize(150 + Width(" Step 24 ") + 18, (24 + 6) + 6));
    EXPECT_EQ(window.caption, "Step view for person 9 (No name) Fall Show");
    EXPECT_EQ(window.total, view->GetTotalSize());

    // Three places and five instructions, waits among them.
    ann->GetPlace(8)->m_nWaitBefore = 2;
    for (int count : {2, 4, 30, 40, 50}) {
        CStepInst* s = ann->AddStepInst(count);
        s->m_nCount = count;
        s->m_nSteps = 2;
        s->m_bLeft = true;
        s->m_dStepSize = 45.0;
    }
    auto full = Open(ann);
    int left = 0, right = Width(" Step 24 ");
    for (const auto& p : ann->m_places) left = std::max(left, Width(" " + p->GetDescription(TRUE) + " "));
    for (const auto& s : ann->m_stepInsts)
        right = std::max(right, Width(" " + s->GetDescription(doc.m_dDefaultStepSize, FALSE) + " "));
    struct Row {
        int row;
        CRect place, inst;
    } rows[] = {
        {0, {6, 6, 6 + left, 30}, {left + 12, 6, left + 12 + right, 30}},
        {2, {6, 66, 6 + left, 90}, {left + 12, 66, left + 12 + right, 90}},
        {4, {6, 126, 6 + left, 150}, {left + 12, 126, left + 12 + right, 150}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(full->PlaceRect(r.row), r.place) << r.row;
        EXPECT_EQ(full->InstructionRect(r.row), r.inst) << r.row;
    }
    EXPECT_EQ(full->GetTotalSize(), CSize(left + right + 18, (24 + 6) * 6 + 6));
    EXPECT_NE(full->PlaceText(ann->GetPlace(8)).find("2"), std::string::npos);
}

TEST_F(StepViewTest, PaintsTheCellsTheAreaShowsFromTheFirstOneNotAboveIt) {
    for (int i = 0; i < 120; ++i) {
        CStepInst* s = ann->AddStepInst(100 + i);
        s->m_nCount = 100 + i;
        s->m_nSteps = 1;
    }
    auto view = Open(ann);
    struct Case {
        CRect client;     // the window's area, logical
        size_t cells;     // instruction cells filled
        int firstRow;
    } cases[] = {
        {{0, 0, 800, 600}, 20, 0},           // the rows that begin within 600 pixels
        // Scrolled down: from the first row not above (the frame of row 99 reaches down to
        // 3001).
        {{0, 3002, 800, 3602}, 20, 100},
        {{0, 0, 800, 1400}, 47, 0},
        {{0, 0, 800, 1600}, 54, 0},          // more than 50 rows shown: each one drawn
        {{0, 0, 800, 100000}, 120, 0},
    };
    for (const Case& c : cases) {
        window.client = CSize(c.client.Width(), c.client.Height());
        window.scroll = c.client.TopLeft();
        RecordingDC dc;
        dc.SetDeviceClip(CRect(0, 0, window.client.cx, window.client.cy));
        view->OnPrepareDC(&dc);
        view->DrawCells(&dc);
        std::vector<CRect> fills;
        for (const auto* op : dc.OfKind(RecordingDC::kFill))
            if (op->rect.left > 6) fills.push_back(op->rect);
        EXPECT_EQ(fills.size(), c.cells) << c.client.top << " " << c.client.bottom;
        if (!fills.empty()) {
            EXPECT_EQ(fills.front(), view->InstructionRect(c.firstRow));
        }
    }
}

TEST_F(StepViewTest, EditingAStepInstructionMovesTheMemberAtItsSteps) {
    doc.m_nLastStep = 24;
    CStepInst* s = ann->AddStepInst(10);
    s->m_nCount = 10;
    s->m_nSteps = 2;
    s->m_bLeft = true;
    s->m_dStepSize = 45.0;
    auto view = Open(ann);
    const CPoint before12 = [&] {
        ann->InvalidatePositions();
        ann->GetPosition(12);
        return ann->m_ptPos;
    }();
    const CPoint at10 = [&] {
        ann->GetPosition(10);
        return ann->m_ptPos;
    }();
    dialogs.PresetAs<CStepInstructionDlg>(
        [](CStepInstructionDlg& d) {
            EXPECT_EQ(d.m_nCount, 10);
            EXPECT_EQ(d.m_strStepSize, "22.50");
            d.m_nSteps = 4;
            d.m_bLeft = 0;
            d.m_bDown = 1;  // toward the stands
        },
        IDOK);
    view->OnLButtonDblClk(view->InstructionRect(0).CenterPoint());
    ASSERT_EQ(ann->m_stepInsts.size(), 1u);
    EXPECT_EQ(ann->m_stepInsts[0]->m_nSteps, 4);
    EXPECT_TRUE(doc.IsModified());
    // Two steps into the run the member stands 90 units nearer the stands than at its start.
    ann->GetPosition(12);
    EXPECT_EQ(ann->m_ptPos, CPoint(at10.x, at10.y + 90));
    EXPECT_NE(ann->m_ptPos, before12);

    // Another count writes to the instruction there and leaves the clicked one.
    dialogs.PresetAs<CStepInstructionDlg>([](CStepInstructionDlg& d) { d.m_nCount = 20; }, IDOK);
    view->OnEditStepInst(ann->m_stepInsts[0].get());
    ASSERT_EQ(ann->m_stepInsts.size(), 2u);
    EXPECT_EQ(ann->m_stepInsts[0]->m_nCount, 10);
    EXPECT_EQ(ann->m_stepInsts[0]->m_nSteps, 4);
    EXPECT_EQ(ann->m_stepInsts[1]->m_nCount, 20);

    // A double click below the cells opens a new instruction at count 0 for 8 steps.
    dialogs.PresetAs<CStepInstructionDlg>(
        [&](CStepInstructionDlg& d) {
            EXPECT_EQ(d.m_nCount, 0);
            EXPECT_EQ(d.m_nSteps, 8);
            EXPECT_EQ(d.m_strStepSize, FormatFixed(doc.m_dDefaultStepSize / 2, 2));
            d.m_nCount = 30;
            d.m_nSteps = 8;
        },
        IDOK);
    view->OnLButtonDblClk(CPoint(50, 5000));
    ASSERT_EQ(ann->m_stepInsts.size(), 3u);
    EXPECT_EQ(doc.m_nLastStep, 38);  // raised to the new run's end
}

// Each takes its own undo step (Undo then takes back this command alone: undo_steps_test).
TEST_F(StepViewTest, MarchModeAndPropertiesMarkTheShowWithAnUndoStep) {
    doc.SetCurrentStep(8);
    auto view = Open(ann);
    const CommandRoute route({view.get()});
    EXPECT_TRUE(route.Update(ID_PEOPLE_MARCH_MODE).m_bEnabled);
    dialogs.PresetAs<CMarchingModeDlg>([](CMarchingModeDlg& d) {
        EXPECT_EQ(d.m_bAnchorEnabled, 1);
        d.m_nMode = modeXY;
    }, IDOK);
    EXPECT_TRUE(route.Execute(ID_PEOPLE_MARCH_MODE));
    EXPECT_EQ(ann->GetPlace(8)->m_nMode, modeXY);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.HasUndoSnapshot());

    doc.SetModifiedFlag(false);
    dialogs.PresetAs<CPeoplePropsDlg>([](CPeoplePropsDlg& d) { d.m_strName = "Annie"; }, IDOK);
    EXPECT_TRUE(route.Execute(ID_PEOPLE_PROPERTIES));
    EXPECT_EQ(ann->m_strName, "Annie");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.HasUndoSnapshot());

    // March Mode needs a place on the current step, and a step above 0.
    doc.SetCurrentStep(0);
    EXPECT_FALSE(route.Update(ID_PEOPLE_MARCH_MODE).m_bEnabled);
    doc.SetCurrentStep(16);
    EXPECT_FALSE(route.Update(ID_PEOPLE_MARCH_MODE).m_bEnabled);
}

TEST_F(StepViewTest, DeleteAsksForStepsThenForPlaces) {
    AddInstructions(ann, {2, 4});
    auto view = Open(ann);
    const CommandRoute route({view.get()});
    EXPECT_FALSE(route.Update(ID_EDIT_CLEAR).m_bEnabled);
    // A band over the first two rows of both columns.
    view->SelectInRect(CRect(view->PlaceRect(0).TopLeft(), view->InstructionRect(1).CenterPoint()),
                       false);
    EXPECT_TRUE(ann->m_places[0]->m_bSelected && ann->m_places[1]->m_bSelected);
    EXPECT_FALSE(ann->m_places[2]->m_bSelected);
    EXPECT_TRUE(route.Update(ID_EDIT_CLEAR).m_bEnabled);
    messages.Answer(IDNO);   // the steps stay
    messages.Answer(IDYES);  // the places go
    EXPECT_TRUE(route.Execute(ID_EDIT_CLEAR));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Delete selected steps?", "Delete selected places?"}));
    EXPECT_EQ(ann->m_stepInsts.size(), 2u);
    ASSERT_EQ(ann->m_places.size(), 1u);
    EXPECT_EQ(ann->m_places[0]->m_nStep, 24);
    EXPECT_EQ(a->m_nPeople, 1);  // Bob stays on the first formation
    EXPECT_EQ(b->m_nPeople, 0);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    EXPECT_TRUE(doc.IsModified());
}

// A right click on a cell opens its menu; the command chosen acts on that cell alone selected.
TEST_F(StepViewTest, CellMenusActOnTheClickedCellAlone) {
    AddInstructions(ann, {2, 4});
    auto view = Open(ann);
    const CommandRoute route({view.get()});
    ann->m_places[0]->m_bSelected = true;
    view->OnRButtonUp(view->PlaceRect(1).CenterPoint());
    ASSERT_EQ(window.menus.size(), 1u);
    EXPECT_EQ(std::string(window.menus[0][0].text), "Properties...");
    EXPECT_EQ(window.menus[0][0].id, ID_STEP_PLACE_PROPERTIES);
    EXPECT_EQ(window.menus[0][1].id, ID_STEP_PLACE_DELETE);
    dialogs.PresetAs<CMarchingModeDlg>([](CMarchingModeDlg& d) { d.m_nMode = modeYX; }, IDOK);
    EXPECT_TRUE(route.Execute(ID_STEP_PLACE_PROPERTIES));
    EXPECT_EQ(ann->m_places[1]->m_nMode, modeYX);
    EXPECT_FALSE(ann->m_places[0]->m_bSelected);
    EXPECT_TRUE(ann->m_places[1]->m_bSelected);
    EXPECT_TRUE(doc.IsModified());

    view->OnRButtonUp(view->InstructionRect(1).CenterPoint());
    ASSERT_EQ(window.menus.size(), 2u);
    EXPECT_EQ(window.menus[1][0].id, ID_STEP_INST_PROPERTIES);
    EXPECT_EQ(window.menus[1][1].id, ID_STEP_INST_DELETE);
    messages.Answer(IDYES);
    EXPECT_TRUE(route.Execute(ID_STEP_INST_DELETE));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Delete selected steps?"});
    ASSERT_EQ(ann->m_stepInsts.size(), 1u);
    EXPECT_EQ(ann->m_stepInsts[0]->m_nCount, 2);
    EXPECT_EQ(ann->m_places.size(), 3u);  // the place selected before is no longer

    // Beside the cells: the options.
    dialogs.PresetAs<CStepViewOptionsDlg>([](CStepViewOptionsDlg&) {}, IDCANCEL);
    view->OnRButtonUp(CPoint(view->GetTotalSize().cx + 20, 10));
    EXPECT_EQ(window.menus.size(), 2u);
    EXPECT_EQ(view->m_bThisPerson, 1);
}

TEST_F(StepViewTest, AViewWhoseMemberIsDeletedElsewhereCloses) {
    auto view = Open(bob);
    const CommandRoute route({view.get()});
    doc.RemovePerson(bob);  // the people list or the field view deletes the member
    doc.UpdateAllViews(nullptr, hintAll);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(view->GetPerson(), nullptr);
    // Nothing that is left of the view reaches the deleted member.
    RecordingDC dc;
    view->OnPrepareDC(&dc);
    view->OnDraw(&dc);
    view->OnLButtonDblClk(CPoint(20, 20));
    EXPECT_TRUE(route.Execute(ID_PEOPLE_PROPERTIES));
    EXPECT_TRUE(route.Execute(ID_STEP_PLACE_DELETE));
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(window.closes, 1);
}

TEST_F(StepViewTest, AnUndoThatReplacesTheShowClosesTheView) {
    doc.m_bUndoToMemory = 1;
    auto view = Open(ann);
    doc.SaveUndo();
    doc.Undo();
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(view->GetPerson(), nullptr);
}

TEST_F(StepViewTest, AllPeoplePrintingPrintsThePagesOfItsTable) {
    auto view = Open(ann);
    const CommandRoute route({view.get()});
    dialogs.PresetAs<CStepViewOptionsDlg>([](CStepViewOptionsDlg& d) {
        EXPECT_EQ(d.m_nPrint, 1);
        d.m_nPrint = 0;
    }, IDOK);
    EXPECT_TRUE(route.Execute(ID_VIEW_OPTIONS));
    EXPECT_EQ(view->m_bThisPerson, 0);
    testing::RecordingPrinter printer;
    EXPECT_TRUE(route.Execute(ID_FILE_PRINT));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, "Fall Show");
    EXPECT_EQ(printer.jobs[0].pages, view->PrintPageCount());

    // On a narrow page the sheets wrap: the table counts the wrapped lines, and every page of
    // it prints its member's sheet under that member's header.
    for (CSize size : {CSize(1000, 1400), CSize(200, 700)}) {
        RecordingDC measure(size);
        view->BeginPrinting(&measure);
        const std::vector<int>& first = view->PrintJob().FirstPages();
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(view->PrintPageCount(), first[2] - 1);
        CPerson* members[] = {ann, bob};
        for (int page = 1; page <= view->PrintPageCount(); ++page) {
            const int m = page < first[1] ? 0 : 1;
            RecordingDC dc(size);
            view->PrintPage(&dc, page);
            const std::string header = CDrillSheetPrint::SheetHeaderLabel(*members[m]) +
                                       std::to_string(page - first[static_cast<size_t>(m)] + 1);
            EXPECT_NE(dc.FindText(header), nullptr) << header;
        }
        if (size.cx == 200) {
            EXPECT_GT(view->PrintPageCount(), 2);
        }
    }
}

}  // namespace
}  // namespace ko
