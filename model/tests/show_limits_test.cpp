// What a show file holds in 16 bits: a save checks, before it writes, that the show fits, and
// a file that puts more places on a formation than one can hold does not open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/show_limits.h"
#include "model/testing/show_generator.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

namespace fs = std::filesystem;

constexpr int kPast = kLastWordValue + 1;

class ShowLimits : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ko-limits-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir_;
    testing::ScriptedMessages messages_;
};

// Each value the file would not give back, made through the model: the save says what is too
// large, writes nothing (the file keeps its bytes, no temporary is left) and the show stays
// modified.
TEST_F(ShowLimits, ASaveOfAValuePastTheFileIsRefusedAndTheFileKeepsItsBytes) {
    const std::string most = ", and a formation can hold at most 65535.";
    const struct Case {
        const char* name;
        std::function<void(CKoDoc&)> pass;
        std::string message;
    } cases[] = {
        {"MembersOnAFormation",
         [](CKoDoc& doc) {
             CFormation* f = test::AddLine(doc, 4, CRect(-60000000, 2000, 60000000, 2000));
             test::AddPeople(doc, f, 1000, kPast);
         },
         "This show cannot be saved: formation 3 on step 4 holds 65536 people, and a formation "
         "can hold at most 65535."},
        {"Vertices",
         [](CKoDoc& doc) {
             std::vector<CPoint> points(kPast);
             for (int i = 0; i < kPast; ++i) points[static_cast<size_t>(i)] = {i, i % 2};
             test::AddPoly(doc, kindPolygon, points, 4);
         },
         "This show cannot be saved: formation 3 on step 4 has 65536 vertices, and a formation "
         "can have at most 65535."},
        {"Step",
         [](CKoDoc& doc) { doc.m_formations.back()->m_nStep = kPast; },
         "This show cannot be saved: formation 2 stands on step 65536, and the last step a show "
         "file can hold is 65535."},
        {"Id",
         [](CKoDoc& doc) { doc.m_people.back()->m_nIdNumber = kPast; },
         "This show cannot be saved: a member has the ID 65536, and the highest ID a show can "
         "have is 65535."},
        {"Setting",
         [](CKoDoc& doc) { doc.m_n3DHeight = kPast; },
         "This show cannot be saved: the 3-D height is 65536, and a show file can hold at most "
         "65535."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.shown.clear();
        CKoDoc doc;
        test::GenerateShow(doc, 7, 2, 6, 2);
        ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
        const std::vector<uint8_t> old = Read(Path("show.sho"));
        c.pass(doc);
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OnSaveDocument(Path("show.sho")));
        EXPECT_EQ(messages_.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Read(Path("show.sho")), old);
        EXPECT_EQ(Files(), std::vector<std::string>{"show.sho"});
        EXPECT_TRUE(doc.IsModified());
    }
}

// Two places claiming one slot are put in slots of their own when a file is read; where that
// would give a formation more members than a file can hold, the file is not a show.
TEST_F(ShowLimits, AFileWithMorePlacesOnAFormationThanItHoldsDoesNotOpen) {
    CKoDoc doc;
    CFormation* f = test::AddLine(doc, 0, CRect(0, 2000, 8000, 2000));
    test::AddPeople(doc, f, 1, kPast);
    f->m_nPeople = 1;  // the file gives it one slot, which all of them claim
    for (CPlace* place : f->m_places) place->m_nSlot = 0;
    const std::vector<uint8_t> bytes = doc.SaveShow();
    {
        std::ofstream out(Path("claims.sho"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    CKoDoc opened;
    EXPECT_FALSE(opened.OnOpenDocument(Path("claims.sho")));
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Unexpected file format."});
    EXPECT_TRUE(opened.m_formations.empty());
}

}  // namespace
}  // namespace ko
