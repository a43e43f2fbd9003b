// What a show file holds in 16 bits bounds the list views' commands too: the formation list's
// Paste puts no more than 65535 members on a formation, and Add People and the people list's
// Paste number nobody past 65535. Each is driven one past (refused, the show unchanged, no undo
// step, the modified flag untouched) and up to the limit (the show saves and reopens as it is).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/enter_number_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "listviews/format_view.h"
#include "listviews/person_view.h"
#include "listviews/tests/list_fakes.h"
#include "listviews/tests/list_harness.h"
#include "model/document.h"
#include "model/show_limits.h"
#include "model/testing/show_fingerprint.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"

namespace ko {
namespace {

namespace fs = std::filesystem;

// Puts a formation list view on the harness and a people list view on a second recording window,
// both over the same show. It also creates a scratch directory that includes the process id and
// test name, so separate runs do not share files.
struct Fixture : test::ListViewHarness<CFormatView> {
    Fixture() {
        dir = fs::temp_directory_path() /
              ("ko-list-limits-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes any leftovers from an earlier run with the same process id and test name before
        // creating the directory again.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Fixture() { fs::remove_all(dir); }

    void Members(int count) {
        // Creates one line formation across a very wide rectangle, then hands it and count to the
        // people helper.
        CFormation* line = test::AddLine(doc, 0, CRect(-60000000, 2000, 60000000, 2000));
        test::AddPeople(doc, line, 1, count);
    }

    fs::path dir;
    test::FakeListWindow peopleWindow;
    CPersonView people{&doc, &peopleWindow};
};

// build prepares the show once, and run performs the command with past choosing one-past or
// exactly-at-limit. refusal and caption give the single message box expected for the one-past run,
// and reached reads the value that must come to 65535.
struct LimitCase {
    const char* name;
    std::function<void(Fixture&)> build;
    std::function<void(Fixture&, bool past)> run;
    const char* refusal;
    const char* caption;
    std::function<int(const CKoDoc&)> reached;  // the value taken up to 65535
};

// Lets the test framework name a case by its name in failure output.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ListLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ListLimitTest, OnePastIsRefusedAndTheLimitSavesAndReopens) {
    const LimitCase& c = GetParam();
    Fixture fx;
    c.build(fx);
    // Clears the flag only after build, so the refused run can be checked for leaving it unset.
    fx.doc.SetModifiedFlag(false);
    const std::vector<long long> before = test::MembersFingerprint(fx.doc);

    c.run(fx, true);
    // An assertion, not an expectation, because shown[0] is read on the next line.
    ASSERT_EQ(fx.messages.Texts(), std::vector<std::string>{c.refusal});
    EXPECT_EQ(fx.messages.shown[0].caption, c.caption);
    EXPECT_EQ(test::MembersFingerprint(fx.doc), before);
    EXPECT_FALSE(fx.doc.HasUndoSnapshot());
    EXPECT_FALSE(fx.doc.IsModified());

    // The refused run left the show unchanged, so the same setup serves the run at the limit; only
    // the messages are cleared so that run is checked on its own.
    fx.messages.shown.clear();
    c.run(fx, false);
    EXPECT_TRUE(fx.messages.shown.empty());
    EXPECT_EQ(c.reached(fx.doc), 65535);
    EXPECT_TRUE(fx.doc.IsModified());
    const std::string path = (fx.dir / "limit.sho").string();
    // Saving and reopening shows that the file holds the limit exactly as it is, not merely that
    // the show in memory reaches it.
    ASSERT_TRUE(fx.doc.OnSaveDocument(path));
    CKoDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(c.reached(reopened), 65535);
    EXPECT_EQ(test::MembersFingerprint(reopened), test::MembersFingerprint(fx.doc));
}

INSTANTIATE_TEST_SUITE_P(
    ListViews, ListLimitTest,
    ::testing::Values(
        // The formation list's Paste with Preserve Person Assignments: the copied formation's
        // members on the pasted one (one more made through the clipboard itself).
        LimitCase{"FormationListPaste",
                  [](Fixture& fx) {
                      // The selected formation is copied through the view's own Copy command, so
                      // the clipboard holds a formation carrying kMaxFormationPeople members.
                      fx.Members(kMaxFormationPeople);
                      fx.doc.m_formations.front()->m_bSelected = 1;
                      fx.view.RunCommand(ID_EDIT_COPY);
                  },
                  [](Fixture& fx, bool past) {
                      CFormation& copy = *fx.clipboards.formations.front();
                      if (past) {
                          // Adds one place with a person number past the maximum to the clipboard
                          // copy, keeping m_nPeople in step, so the paste would need one member
                          // too many.
                          auto* extra = new CPlace();
                          extra->m_nPersonId = kMaxFormationPeople + 1;
                          copy.m_places.push_back(extra);
                          ++copy.m_nPeople;
                      }
                      // Answers the paste dialog with OK and a step value of 8.
                      fx.dialogs.PresetAs<dlg::CPasteFormationsDlg>(
                          [](dlg::CPasteFormationsDlg& d) { d.m_nStep = 8; }, IDOK);
                      fx.view.RunCommand(ID_EDIT_PASTE);
                      // Takes the extra place off again, so the run at the limit pastes exactly
                      // kMaxFormationPeople. It also means the clipboard's destructor deletes
                      // every place only once.
                      if (past) {
                          delete copy.m_places.back();
                          copy.m_places.pop_back();
                          --copy.m_nPeople;
                      }
                  },
                  kFormationFullText, "Paste",
                  [](const CKoDoc& show) { return test::MostOnAFormation(show); }},
        LimitCase{"AddPeople",
                  [](Fixture& fx) { fx.Members(kLastPersonId - 3); },
                  [](Fixture& fx, bool past) {
                      fx.dialogs.PresetAs<dlg::CEnterNumberDlg>(
                          [past](dlg::CEnterNumberDlg& d) { d.m_nNumber = past ? 4 : 3; }, IDOK);
                      fx.view.RunCommand(ID_PEOPLE_ADD);
                  },
                  kNewIdLimitText, "Add People",
                  [](const CKoDoc& show) { return show.MaxPersonNumber(); }},
        // Copies of members the show has take the next free numbers.
        LimitCase{"PeopleListPaste",
                  [](Fixture& fx) { fx.Members(kLastPersonId - 2); },
                  [](Fixture& fx, bool past) {
                      // Starts each run from an empty people clipboard, so the refused run's
                      // copies do not carry into the run at the limit.
                      fx.clipboards.EmptyPeople();
                      for (int i = 0; i < (past ? 3 : 2); ++i) {
                          const CPerson& member = *fx.doc.m_people[static_cast<size_t>(i)];
                          std::unique_ptr<CPerson> copy = member.Duplicate();
                          // Each copy keeps the number of the member it came from, so the paste
                          // must give it a fresh number. With kLastPersonId - 2 members, two
                          // copies reach the limit and a third goes past it.
                          copy->m_nIdNumber = member.m_nIdNumber;
                          fx.clipboards.AddPerson(std::move(copy));
                      }
                      fx.people.RunCommand(ID_EDIT_PASTE);
                  },
                  kNewIdLimitText, "Paste",
                  [](const CKoDoc& show) { return show.MaxPersonNumber(); }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ko
