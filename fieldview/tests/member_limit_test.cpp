// A formation holds at most 65535 members, the most its show file can give it: every command of
// the field view that adds members to a formation refuses, changing nothing, what would pass
// that, and takes a formation up to it in a show that saves and reopens as it stands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/copy_show_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_people_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "dialogs/paste_show_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/show_limits.h"
#include "model/testing/show_fingerprint.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"

namespace ko {
namespace {

namespace fs = std::filesystem;
using dlg::testing::DialogDriver;

constexpr int kLimit = kMaxFormationPeople;
constexpr const char* kRoomText =
    "Number of people must be between 1 and 3.  A formation can hold at most 65535 people.";

struct LimitFixture : ::testing::Test, test::ViewHarness {
    LimitFixture() {
        dir = fs::temp_directory_path() /
              ("ko-limit-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~LimitFixture() override {
        FormationClipboard().RemoveAll();
        PeopleClipboard().clear();
        fs::remove_all(dir);
    }

    // The next member's ID: the members past the 65535th, which a show can number no further,
    // have none (0).
    int NextId() const {
        const int next = static_cast<int>(doc.m_people.size()) + 1;
        return next <= kLastPersonId ? next : 0;
    }
    // A Line far longer than the field, with `count` members on it: its outline takes millions
    // at the smallest interval, so only the formation's limit bounds what it takes.
    CFormation* Line(int count, int y = 2000) {
        CFormation* f = test::AddLine(doc, 0, CRect(-60000000, y, 60000000, y));
        for (int i = 0; i < count; ++i) test::AddMember(doc, NextId(), {f});
        return f;
    }
    // Members on no formation.
    std::vector<CPerson*> Loose(int count) {
        std::vector<CPerson*> made;
        for (int i = 0; i < count; ++i) made.push_back(test::AddMember(doc, NextId()));
        return made;
    }
    // Add People's dialog: `count` typed (and the check clicked), OK, and Cancel when the dialog
    // stays open.
    void AnswerAddPeople(int count, int checkToClick = 0, const char* nearId = nullptr) {
        dialogHost.Script([=, this](DialogDriver& d) {
            proposed = d.Text(dlg::CAddPeopleDlg::kIdPeople);
            if (checkToClick) d.Click(checkToClick);
            if (nearId) d.Type(dlg::CAddPeopleDlg::kIdNearId, nearId);
            d.Type(dlg::CAddPeopleDlg::kIdPeople, std::to_string(count));
            d.ClickOk();
            if (!d.Ended()) d.ClickCancel();
        });
    }
    // The full Maneuver, merging what is selected, onto step 8.
    void AnswerMerge() {
        dialogHost.PresetAs<CManeuverQuickDlg>([](CManeuverQuickDlg&) {}, kManeuverMoreOptions);
        dialogHost.PresetAs<CManeuverDlg>([](CManeuverDlg& d) { d.m_bMerge = TRUE; }, IDOK);
    }

    fs::path dir;
    std::string proposed;  // what Add People's dialog proposed last
    std::vector<CPerson*> loose;
    CFormation* a = nullptr;
    CFormation* b = nullptr;
    CFormation* c = nullptr;
};

struct LimitCase {
    const char* name;
    std::function<void(LimitFixture&)> build;
    // The command once with one member too many (past), once up to the limit.
    std::function<void(LimitFixture&, bool past)> run;
    const char* refusal;  // the box of the refused run (the dialog's own or the command's)
    const char* caption;  // the command's box only
    const char* proposed;  // Add People's proposal, when the command shows its dialog
    // The value taken up to 65535: by default the most members on a formation.
    std::function<int(const CKoDoc&)> reached = nullptr;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class MemberLimitTest : public LimitFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MemberLimitTest, OnePastIsRefusedAndTheLimitSavesAndReopens) {
    const LimitCase& c = GetParam();
    c.build(*this);
    doc.SetModifiedFlag(false);
    const std::vector<long long> before = test::MembersFingerprint(doc);

    c.run(*this, true);
    std::vector<std::string> boxes = dialogHost.BoxTexts();
    for (const auto& shown : messages.shown)
        if (shown.text == c.refusal) {
            boxes.push_back(shown.text);
            EXPECT_EQ(shown.caption, c.caption);
        }
    EXPECT_EQ(boxes, std::vector<std::string>{c.refusal});
    if (c.proposed) {
        EXPECT_EQ(proposed, c.proposed);
    }
    EXPECT_EQ(test::MembersFingerprint(doc), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(wait.depth, 0);

    dialogHost.boxes.clear();
    messages.shown.clear();
    c.run(*this, false);
    for (const auto& shown : messages.shown) EXPECT_NE(shown.text, c.refusal);
    EXPECT_TRUE(dialogHost.BoxTexts().empty());
    const auto reached =
        c.reached ? c.reached : [](const CKoDoc& show) { return test::MostOnAFormation(show); };
    ASSERT_EQ(reached(doc), kLimit);
    EXPECT_TRUE(doc.IsModified());

    const std::string path = (dir / "limit.sho").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CKoDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reached(reopened), kLimit);
    EXPECT_EQ(test::MembersFingerprint(reopened), test::MembersFingerprint(doc));
}

INSTANTIATE_TEST_SUITE_P(
    FieldView, MemberLimitTest,
    ::testing::Values(
        // Along the outline, the dialog proposes and takes what the formation has room for.
        LimitCase{"AddPeopleAlongTheOutline",
                  [](LimitFixture& t) { t.doc.m_selection = {t.Line(kLimit - 3)}; },
                  [](LimitFixture& t, bool past) {
                      t.AnswerAddPeople(past ? 4 : 3);
                      t.view->RunCommand(ID_PEOPLE_ADD);
                  },
                  kRoomText, "", "3"},
        // Scale To Fit People takes up to 500 at a time, but not past the formation's room.
        LimitCase{"AddPeopleScaledToFit",
                  [](LimitFixture& t) { t.doc.m_selection = {t.Line(kLimit - 3)}; },
                  [](LimitFixture& t, bool past) {
                      t.AnswerAddPeople(past ? 4 : 3, dlg::CAddPeopleDlg::kIdScaleToFit);
                      t.view->RunCommand(ID_PEOPLE_ADD);
                  },
                  kRoomText, "", "3"},
        // Inserted into the show beside member 1, the new people join every formation 1
        // stands on: the fullest bounds them.
        LimitCase{"AddPeopleIntoTheShow",
                  [](LimitFixture& t) {
                      t.a = t.Line(kLimit - 2);
                      CFormation* later = test::AddLine(t.doc, 8, CRect(0, 3000, 8000, 3000));
                      t.doc.m_people.front()->AddPlace(nullptr, later, FALSE);
                      t.view->m_peopleSelection = {t.doc.m_people.front().get()};
                  },
                  [](LimitFixture& t, bool past) {
                      t.AnswerAddPeople(past ? 3 : 2, dlg::CAddPeopleDlg::kIdInsertIntoShow);
                      t.view->RunCommand(ID_PEOPLE_ADD);
                  },
                  kFormationFullText, "Add People", nullptr},
        // On a formation with room to spare the IDs bound what is added: the dialog proposes
        // the IDs left, and the new members' IDs go up to 65535.
        LimitCase{"AddPeopleNumbers",
                  [](LimitFixture& t) {
                      t.doc.m_selection = {t.Line(100)};
                      t.Loose(kLastPersonId - 103);
                  },
                  [](LimitFixture& t, bool past) {
                      t.AnswerAddPeople(past ? 4 : 3);
                      t.view->RunCommand(ID_PEOPLE_ADD);
                  },
                  kNewIdLimitText, "Add People", "3",
                  [](const CKoDoc& show) { return show.MaxPersonNumber(); }},
        LimitCase{"Assign",
                  [](LimitFixture& t) {
                      t.doc.m_selection = {t.Line(kLimit - 2)};
                      t.loose = t.Loose(3);
                  },
                  [](LimitFixture& t, bool past) {
                      t.view->m_peopleSelection.assign(t.loose.begin(),
                                                       t.loose.begin() + (past ? 3 : 2));
                      t.view->RunCommand(ID_PEOPLE_ASSIGN);
                  },
                  kFormationFullText, "Assign Person", nullptr},
        // Paste Show with Preserve Person Assignments: the copied places of one formation
        // (one more than a formation holds made through the clipboard itself) on the pasted
        // copy.
        LimitCase{"PasteShow",
                  [](LimitFixture& t) { t.a = t.Line(kLimit); },
                  [](LimitFixture& t, bool past) {
                      t.dialogHost.PresetAs<dlg::CCopyShowDlg>(
                          [](dlg::CCopyShowDlg& d) { d.m_nFromStep = d.m_nToStep = 0; }, IDOK);
                      t.view->RunCommand(ID_EDIT_COPY_SHOW);
                      if (past) {
                          std::unique_ptr<CFormation> over(t.a->Clone(nullptr));
                          over->m_nStep = 0;
                          over->m_nPeople = kLimit + 1;
                          over->m_places = CFormation::NewPointerArray(kLimit + 1);
                          for (int i = 0; i <= kLimit; ++i) {
                              auto* place = new CPlace();
                              place->m_nSlot = i;
                              place->m_nPersonId = i + 1;
                              over->m_places[static_cast<size_t>(i)] = place;
                          }
                          FormationClipboard().RemoveAll();
                          FormationClipboard().AddTail(std::move(over));
                      }
                      t.dialogHost.PresetAs<dlg::CPasteShowDlg>(
                          [](dlg::CPasteShowDlg& d) {
                              d.m_nStep = 8;
                              d.m_bMergePeople = TRUE;
                              d.m_bPreserveAssignments = TRUE;
                          },
                          IDOK);
                      t.view->RunCommand(ID_EDIT_PASTE_SHOW);
                  },
                  kFormationFullText, "Paste Show", nullptr},
        // The full Maneuver with Merge puts every selected formation's members on one.
        LimitCase{"ManeuverMerge",
                  [](LimitFixture& t) {
                      t.a = t.Line(kLimit - 1);
                      t.b = t.Line(2, 3000);
                      t.c = t.Line(1, 4000);
                  },
                  [](LimitFixture& t, bool past) {
                      t.doc.m_selection = {t.a, past ? t.b : t.c};
                      t.AnswerMerge();
                      t.view->RunCommand(ID_FORMATION_MANEUVER);
                  },
                  kFormationFullText, "Maneuver", nullptr},
        // People > Maneuver puts the selected people on one new formation.
        LimitCase{"ManeuverPeople",
                  [](LimitFixture& t) {
                      t.Line(kLimit - 1);
                      t.Line(2, 3000);
                  },
                  [](LimitFixture& t, bool past) {
                      t.view->m_peopleSelection.clear();
                      for (const auto& p : t.doc.m_people)
                          t.view->m_peopleSelection.push_back(p.get());
                      if (!past) t.view->m_peopleSelection.pop_back();
                      t.dialogHost.PresetAs<CManeuverPeopleDlg>([](CManeuverPeopleDlg&) {}, IDOK);
                      t.view->RunCommand(ID_PEOPLE_MANEUVER);
                  },
                  kFormationFullText, "People Maneuver", nullptr}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ko
