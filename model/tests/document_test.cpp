// The show document: the show file record with its older versions, the steps around loading and
// saving, opening and saving files, and the document's lookups and upkeep.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "model/document.h"
#include "model/filestore.h"
#include "model/geometry.h"
#include "model/testing/invariants.h"
#include "model/testing/show_generator.h"
#include "model/tests/bytes.h"
#include "platform/base/file_size_signal.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

namespace fs = std::filesystem;

using test::Bytes;
using test::GenerateShow;

// The slot arrays agree with the people's places, and every formation belongs to the show.
void ExpectConsistentShow(const CKoDoc& doc) {
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    for (const auto& f : doc.m_formations) EXPECT_EQ(f->m_pDocument, &doc);
}

// A show file of the given version with no formations or people, distinct values everywhere
// and the version-gated items that the version has.
std::vector<uint8_t> SettingsFile(uint16_t version) {
    // The document under test reads every field of this file, so the call order here must follow
    // the loader's order exactly; one item out of place shifts everything after it.
    Bytes f;
    // A leading 1, then the version under test, which the branches below use to decide which items
    // the file carries.
    f.w(1).w(version);
    // The first and third values are the default step size and the snap distance that the test
    // checks. The middle value is written only to keep the layout.
    f.d(50.0).d(100.0).d(110.0);
    // Each colour repeats its one-based position in all three bytes, so a read from the wrong
    // place gives a visibly wrong value: the first is 0x010101 and the ninth is 0x090909.
    for (uint32_t c = 1; c <= 9; ++c) f.dw(0x010101 * c);  // selected .. people; lines8 = 0x060606
    // 38 WORDs: tempo 120, vertical 4 on, current step 0; the rest 1.
    for (int i = 0; i < 38; ++i) {
        // Every other word is 1, so each on/off item the loader reads from this block comes out
        // set, for example stop-at-picture.
        uint16_t v = 1;
        if (i == 1) v = 120;
        if (i == 17) v = 0;
        f.w(v);
    }
    // Because all four counts are zero, no formation, person, comment or song records follow, and
    // the picture paths come next.
    f.w(0).w(0).w(0).w(0);                  // formations, people, comments, songs
    for (int i = 0; i < 8; ++i) f.str("");    // picture paths
    // The MIDI device value 3 is written for every version, and the test expects to read it back
    // for every version.
    f.w(3);                                 // MIDI device
    // From version 2 on, the people size is 77. A version-1 file therefore leaves the new-show
    // default of 50.
    if (version >= 2) f.w(77);
    // From version 3 on, the control and shape handle sizes are 40 and 41. Older files get 24 for
    // both, not the 36 of a new show.
    if (version >= 3) f.w(40).w(41);
    // The zero added in version 4 is expected back as m_bHorizontal8 0. Files older than version 4
    // leave it at 1.
    if (version >= 4) f.w(0);
    // Version 5 adds eight distinct info strings. The test checks the last one, so reading too few
    // strings would also be caught.
    if (version >= 5)
        for (int i = 0; i < 8; ++i) f.str("info" + std::to_string(i));
    // From version 6 on, this people fill colour replaces the 0xFFFFFF default.
    if (version >= 6) f.dw(0x010203);
    // The loader reads this version-7 word, but the test expects it back only from version 9 on.
    if (version >= 7) f.w(1);
    // Version 8 adds the field width and height, 6000 and 3000, in place of 7200 and 3780.
    if (version >= 8) f.d(6000.0).d(3000.0);
    // Version 9 adds the two hash distances, the eight line-style flags, four colours and the
    // field preset 2. Every version-9 expectation depends on this whole block being read.
    if (version >= 9) {
        f.d(1000.0).d(2000.0);
        for (int i = 0; i < 8; ++i) f.w(1);
        f.dw(0x11).dw(0x22).dw(0x33).dw(0x44);
        f.w(2);
    }
    // Version 10 adds two zeros, which turn both hash lines off. Files older than version 10 show
    // them.
    if (version >= 10) f.w(0).w(0);
    if (version >= 11) f.w(1);
    // Versions 11 and 12 each add one word set to 1. The file builder adds nothing for version 13,
    // so a version-13 file has the same layout as a version-12 one.
    if (version >= 12) f.w(1);
    return f.v;
}

// Each version loads into a fresh document, so a default can only come from the document itself,
// never from the previous iteration.
TEST(DocumentVersions, EachVersionReadsItsItemsAndDefaultsTheRest) {
    for (uint16_t v = 1; v <= 13; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        CKoDoc doc;
        doc.LoadShow(SettingsFile(v));
        // Items of every version.
        EXPECT_EQ(doc.m_dDefaultStepSize, 50.0);
        EXPECT_EQ(doc.m_dSnapDistance, 110.0);
        EXPECT_EQ(doc.m_crSelected, 0x010101u);
        EXPECT_EQ(doc.m_crLines8, 0x060606u);
        EXPECT_EQ(doc.m_crPeople, 0x090909u);
        EXPECT_EQ(doc.m_nTempo, 120);
        EXPECT_EQ(doc.m_bStopAtPicture, 1);
        EXPECT_EQ(doc.m_nMidiDevice, 3);
        // After loading, the document holds version 12 whatever the file said, even 1 or 13, so a
        // later save writes the current layout.
        EXPECT_EQ(doc.m_wFileVersion, 12);

        // Each gated item takes the file's value from its version on and the new-show default
        // before it. For example, a version-1 file gives people size 50.
        EXPECT_EQ(doc.m_nPeopleSize, v >= 2 ? 77 : 50);
        EXPECT_EQ(doc.m_nControlHandleSize, v >= 3 ? 40 : 24);
        EXPECT_EQ(doc.m_nShapeHandleSize, v >= 3 ? 41 : 24);
        EXPECT_EQ(doc.m_bHorizontal8, v >= 4 ? 0 : 1);
        EXPECT_EQ(doc.m_strInfo[7], v >= 5 ? "info7" : "");
        EXPECT_EQ(doc.m_crPeopleFill, v >= 6 ? 0x010203u : 0xFFFFFFu);
        EXPECT_EQ(doc.m_bVertical1, v >= 9 ? 1 : 0);  // read from 7, cleared again below 9
        EXPECT_EQ(doc.m_dFieldWidth, v >= 8 ? 6000.0 : 7200.0);
        EXPECT_EQ(doc.m_dFieldHeight, v >= 8 ? 3000.0 : 3780.0);
        EXPECT_EQ(doc.m_dHash1, v >= 9 ? 1000.0 : 1260.0);
        EXPECT_EQ(doc.m_dHash2, v >= 9 ? 2000.0 : 2520.0);
        const int v9 = v >= 9 ? 1 : 0;
        EXPECT_EQ(doc.m_bVertical4, v9);  // read with the first items, cleared below 9
        for (int flag : {doc.m_bDotted8, doc.m_bDotted4, doc.m_bDotted2, doc.m_bDotted1,
                         doc.m_bHorizontal4, doc.m_bHorizontal1, doc.m_bVertical2,
                         doc.m_bHorizontal2})
            EXPECT_EQ(flag, v9);
        // Below version 9, lines4 and the hash colour take 0x060606, the lines8 colour read from
        // this file, not the new show's 0x414141. Lines2 and lines1 take fixed defaults.
        EXPECT_EQ(doc.m_crLines4, v >= 9 ? 0x11u : 0x060606u);
        EXPECT_EQ(doc.m_crLines2, v >= 9 ? 0x22u : 0x828282u);
        EXPECT_EQ(doc.m_crLines1, v >= 9 ? 0x33u : 0xC8C8C8u);
        EXPECT_EQ(doc.m_crHash, v >= 9 ? 0x44u : 0x060606u);
        EXPECT_EQ(doc.m_nFieldPreset, v >= 9 ? 2 : 0);
        // Version 10 stores zeros, so the hash lines are off from 10 on. Older files load with
        // both hash lines shown.
        EXPECT_EQ(doc.m_bShowHash1, v >= 10 ? 0 : 1);
        EXPECT_EQ(doc.m_bShowHash2, v >= 10 ? 0 : 1);
        EXPECT_EQ(doc.m_bBold8, v >= 11 ? 1 : 0);
        EXPECT_EQ(doc.m_bCenterHorizontal, v >= 12 ? 1 : 0);
    }
}

// This pins the exact bytes of a fresh document's save. Any change to a new-show default or to the
// field order fails this comparison.
TEST(DocumentVersions, SavingWritesVersionTwelveAndTheDefaultsOfANewShow) {
    CKoDoc doc;
    const std::vector<uint8_t> bytes = doc.SaveShow();
    Bytes f;
    // The saved version is 12, followed by the new show's three distances, 45, 90 and 90.
    f.w(1).w(12).d(45.0).d(90.0).d(90.0);
    for (uint32_t c : {0x00FF00u, 0xFFFFFFu, 0x969696u, 0x969696u, 0xFFFFFFu, 0u, 0u, 0u, 0u})
        f.dw(c);
    // These are the 38 words of a new show in file order: tempo 300 at index 1 and current step 0
    // at index 17.
    for (int w : {1, 300, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 3, 50, 1200, 1700,
                  1, 24, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0})
        f.w(static_cast<uint16_t>(w));
    f.w(0).w(0).w(0).w(0);
    for (int i = 0; i < 8; ++i) f.str("");
    // MIDI device 0, people size 50, both handle sizes 36, and the version-4 item 1.
    f.w(0).w(50).w(36).w(36).w(1);
    for (int i = 0; i < 8; ++i) f.str("");
    // The field size and hash distances written here equal the defaults that files older than
    // version 8 or 9 load with.
    f.dw(0xFFFFFF).w(0).d(7200.0).d(3780.0).d(1260.0).d(2520.0);
    for (int i = 0; i < 8; ++i) f.w(0);
    f.dw(0x414141).dw(0x828282).dw(0xC8C8C8).dw(0).w(0);
    // Versions 10 to 12 close the file: both hash lines on, bold off and centring off.
    f.w(1).w(1).w(0).w(0);
    EXPECT_EQ(bytes, f.v);
}

// ---------------------------------------------------------------------------------------------
// Generated shows

TEST(DocumentRoundTrip, GeneratedShowsSaveLoadAndSaveIdentically) {
    // The test saves each generated show, loads it, and saves it again. The second save must match
    // the first byte for byte, so loading has to restore everything saving writes.
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CKoDoc doc;
        // Only the seed varies from one iteration to the next; the other arguments stay the same.
        GenerateShow(doc, seed, 14, 25, 6);
        const std::vector<uint8_t> first = doc.SaveShow();
        CKoDoc loaded;
        loaded.LoadShow(first);
        ExpectConsistentShow(loaded);
        EXPECT_EQ(loaded.m_formations.size(), doc.m_formations.size());
        EXPECT_EQ(loaded.m_people.size(), doc.m_people.size());
        EXPECT_EQ(loaded.SaveShow(), first);
    }
}

// The six formations sit on steps 0 to 5, one each, so list order and step order agree.
TEST(DocumentRoundTrip, SavingNumbersFormationsByListPosition) {
    CKoDoc doc;
    for (int step = 0; step < 6; ++step)
        doc.AddFormationAtStep(new CDrawRect(CRect(0, 0, 100, 100)), step);
    CFormation* fifth = doc.m_formations[4].get();
    auto* person = new CPerson();
    person->m_pDocument = &doc;
    doc.m_people.emplace_back(person);
    // The fifth formation and its one place are both given the stored number 7 so the test can see
    // whether saving rewrites it.
    CPlace* place = person->AddPlace(nullptr, fifth, FALSE);
    fifth->m_nIdNumber = 7;
    place->m_nFormation = 7;
    CKoDoc loaded;
    loaded.LoadShow(doc.SaveShow());
    // The save renumbers the source document itself: the fifth formation in the list becomes 5,
    // and its place's stored number follows.
    EXPECT_EQ(fifth->m_nIdNumber, 5);
    EXPECT_EQ(place->m_nFormation, 5);
    EXPECT_EQ(loaded.m_people[0]->m_places[0]->m_nFormation, 5);
    // In the loaded show, the place resolves its number to the fifth loaded formation.
    EXPECT_EQ(loaded.m_people[0]->m_places[0]->m_pFormation, loaded.m_formations[4].get());
}

TEST(DocumentLoad, CurrentStepBeyondTheLastStepIsPulledBack) {
    CKoDoc doc;
    // The only formation is on step 16, so the last step is 16.
    doc.AddFormationAtStep(new CDrawRect(CRect(0, 0, 100, 100)), 16);
    doc.m_nCurrentStep = 900;
    CKoDoc loaded;
    std::vector<uint8_t> bytes;
    {
        // Saving clamps too, so write the out-of-range step into the stored bytes.
        bytes = doc.SaveShow();
        // Byte offset of the current step: two 2-byte leading items (4), three 8-byte doubles
        // (24), nine 4-byte colours (36), then the 17 words that precede it at index 17 (34),
        // giving 98.
        const size_t currentStepAt = 4 + 24 + 36 + 2 * 17;
        // The low byte is written first and the high byte after it.
        bytes[currentStepAt] = 900 & 0xFF;
        bytes[currentStepAt + 1] = 900 >> 8;
    }
    loaded.LoadShow(bytes);
    // The loader clamps a stored current step of 900 to the last step, 16.
    EXPECT_EQ(loaded.m_nLastStep, 16);
    EXPECT_EQ(loaded.m_nCurrentStep, 16);
}

TEST(DocumentLoad, NewDocumentGivesTheDefaults) {
    CKoDoc doc;
    GenerateShow(doc, 6, 3, 3, 2);
    // The document is marked modified so the test can check that a new document clears the flag.
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.m_formations.empty());
    EXPECT_TRUE(doc.m_songs.empty());
    EXPECT_EQ(doc.m_nTempo, 300);
    EXPECT_FALSE(doc.IsModified());
    // A new document must save exactly like a freshly constructed one, so no setting or list from
    // the generated show may survive.
    EXPECT_EQ(doc.SaveShow(), CKoDoc().SaveShow());
}

TEST(DocumentLoad, EmptyBytesGiveANewShow) {
    CKoDoc doc;
    GenerateShow(doc, 5, 3, 3, 2);
    // Empty input starts a new show without reporting an error. A file cut short is treated
    // differently and is reported.
    doc.LoadShow({});
    EXPECT_TRUE(doc.m_formations.empty());
    EXPECT_TRUE(doc.m_people.empty());
    EXPECT_EQ(doc.m_nTempo, 300);
    // Handle size 36 is the new-show default, not the 24 a pre-version-3 file would give, so empty
    // input counts as a new show rather than an old file.
    EXPECT_EQ(doc.m_nControlHandleSize, 36);
}

// ---------------------------------------------------------------------------------------------
// Relinking

struct TwoFormationShow {
    // Two people, numbered 1 and 2, each have a place on formation a (step 0) and formation b
    // (step 8), so every slot on both formations is taken.
    CKoDoc doc;
    CFormation* a;
    CFormation* b;
    CPerson* p1;
    CPerson* p2;
    TwoFormationShow() {
        a = new CDrawRect(CRect(0, 0, 720, 360));
        b = new CDrawRect(CRect(0, 0, 720, 360));
        doc.AddFormationAtStep(a, 0);
        doc.AddFormationAtStep(b, 8);
        p1 = AddPerson(1);
        p2 = AddPerson(2);
    }
    // Each person's document is set before any place is added. Places are added in step order: a,
    // then b.
    CPerson* AddPerson(int number) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = number;
        doc.m_people.emplace_back(p);
        p->AddPlace(nullptr, a, FALSE);
        p->AddPlace(nullptr, b, FALSE);
        return p;
    }
};

TEST(DocumentRelink, PlacesNamingNoFormationOrSlotAreAnUnexpectedFormat) {
    struct Case {
        const char* what;
        int formation;  // the stored formation number of the second member's place, or 0
        int slot;       // its stored slot
    };
    // With two formations and two people, valid formation numbers are 1 and 2 and valid slots are
    // 0 and 1. Each case sits just outside those ranges.
    const Case cases[] = {
        {"formation 0", 0, 0},
        {"formation past the last", 3, 0},
        {"slot equal to the people count", 2, 1},
        {"slot -1", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFormationShow show;
        // The place leaves the second formation's slots (so saving does not renumber it) and
        // keeps only what the case stores.
        CPlace* place = show.p2->GetPlaceOn(show.b);
        std::erase(show.b->m_places, place);
        // The count is lowered to match the one place left in b's array, so the saved count agrees
        // with the array.
        show.b->m_nPeople = 1;
        place->m_nFormation = c.formation;
        place->m_nSlot = c.slot;
        const std::vector<uint8_t> bytes = show.doc.SaveShow();
        CKoDoc loaded;
        try {
            // A badIndex CArchiveException is expected. If no exception is thrown, the next line
            // records a failure.
            loaded.LoadShow(bytes);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
        // The failed load leaves the target document with no formations: nothing is kept from a
        // partial read.
        EXPECT_TRUE(loaded.m_formations.empty());
    }
}

TEST(DocumentRelink, TwoPlacesClaimingOneSlotLoadIntoAConsistentShow) {
    TwoFormationShow show;
    show.p2->GetPlaceOn(show.a)->m_nSlot = 0;  // both members claim slot 0 of the first
    show.p1->GetPlaceOn(show.b)->m_nSlot = 1;  // both claim slot 1 of the second, none 0
    // Written as they stand: the formations' slot arrays are not what the file relies on.
    const std::vector<uint8_t> bytes = show.doc.SaveShow();
    CKoDoc loaded;
    loaded.LoadShow(bytes);
    // Loading assigns slots from the places themselves, so despite the duplicate claims each
    // formation ends with two distinct filled slots.
    ExpectConsistentShow(loaded);
    CFormation* a = loaded.m_formations[0].get();
    CFormation* b = loaded.m_formations[1].get();
    ASSERT_EQ(a->m_nPeople, 2);
    EXPECT_EQ(a->m_places[0]->m_pPerson, loaded.m_people[0].get());  // list order breaks the tie
    EXPECT_EQ(a->m_places[1]->m_pPerson, loaded.m_people[1].get());
    ASSERT_EQ(b->m_nPeople, 2);
    EXPECT_EQ(b->m_places[0]->m_pPerson, loaded.m_people[0].get());
    EXPECT_EQ(b->m_places[1]->m_pPerson, loaded.m_people[1].get());
}

TEST(DocumentRelink, PlacesOffTheirFormationsStepOrTwoOnOneStepAreRepaired) {
    TwoFormationShow show;
    // The place's stored step is set to 3, while its formation b sits on step 8.
    show.p1->GetPlaceOn(show.b)->m_nStep = 3;  // stored step differs from its formation's
    auto* c = new CDrawRect(CRect(0, 0, 720, 360));
    show.doc.AddFormationAtStep(c, 8);
    // Formation c also sits on step 8 and was added after b with a higher number, so it loads as
    // the third formation and b as the second.
    show.p2->AddPlace(nullptr, c, TRUE);  // a second place on step 8
    CKoDoc loaded;
    loaded.LoadShow(show.doc.SaveShow());
    ExpectConsistentShow(loaded);
    CPerson* p1 = loaded.m_people[0].get();
    CPerson* p2 = loaded.m_people[1].get();
    ASSERT_EQ(p1->m_places.size(), 2u);
    // The loader takes the step from the place's formation, 8, not the stored 3.
    EXPECT_EQ(p1->m_places[1]->m_nStep, 8);
    ASSERT_EQ(p2->m_places.size(), 2u);  // the first place of step 8 is kept
    EXPECT_EQ(p2->m_places[1]->m_pFormation, loaded.m_formations[1].get());
    // Because p2's second step-8 place is dropped, c keeps no places.
    EXPECT_EQ(loaded.m_formations[2]->m_nPeople, 0);
}

TEST(DocumentRelink, SlotsNobodyClaimsAreDropped) {
    TwoFormationShow show;
    // The stored count says 4, but only slots 0 and 1 hold places. Slots 2 and 3 are null.
    show.a->m_nPeople = 4;  // stored count larger than the places on it
    show.a->m_places.resize(4, nullptr);
    CKoDoc loaded;
    loaded.LoadShow(show.doc.SaveShow());
    ExpectConsistentShow(loaded);
    // The loaded count follows the places that actually claim slots on the formation.
    EXPECT_EQ(loaded.m_formations[0]->m_nPeople, 2);
}

// ---------------------------------------------------------------------------------------------
// Opening and saving files

// A field view that records what the document tells it.
class RecordingFieldView : public IDocView, public IFieldView {
public:
    // The view records each hint in order and ignores the sender and the hint object.
    void OnUpdate(IDocView*, int hint, const HintObject&) override { hints.push_back(hint); }
    IFieldView* AsFieldView() override { return this; }
    void RemoveFormation(CFormation* f) override { removedFormations.push_back(f); }
    void RemovePerson(CPerson* p) override { removedPeople.push_back(p); }
    // A person counts as selected only if a test has put it in `selected`.
    bool IsSelectedPerson(const CPerson* p) const override {
        return std::find(selected.begin(), selected.end(), p) != selected.end();
    }
    // The remaining overrides do nothing and report a view that is neither 3D nor active, so the
    // document's calls into them have no effect on the tests.
    void InvalObj(CFormation*) override {}
    void OnShowReplaced() override { ++showsReplaced; }
    bool Is3DMode() const override { return false; }
    bool IsActive() const override { return false; }
    void Animate() override {}
    void RescaleFormation(CFormation*) override {}

    // showsReplaced counts OnShowReplaced calls, so a test can check that opening or starting a
    // show tells each view exactly once.
    int showsReplaced = 0;
    std::vector<int> hints;
    std::vector<CFormation*> removedFormations;
    std::vector<CPerson*> removedPeople;
    std::vector<const CPerson*> selected;
};

class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so concurrent runs and separate
        // tests never share a folder.
        dir_ = fs::temp_directory_path() /
               ("ko-doc-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left by an earlier run under the same name is removed before the folder is
        // made.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The default file store is restored here, so a store a test installed cannot outlive that
        // test even if the test stopped early.
        SetFileStore(nullptr);
        // Owner permissions are restored first, because some tests make the folder read-only and
        // remove_all could not delete inside it otherwise.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A path that cannot be opened reads as empty bytes, so a comparison fails rather than
        // throwing.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // The listing includes dot-files, so a temporary file left by a save shows up in
        // comparisons.
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    // messages_ records the message boxes the document shows. The tests read them through shown
    // and Texts().
    testing::ScriptedMessages messages_;
};

TEST_F(DocumentFiles, SaveAndOpenAShow) {
    CKoDoc doc;
    GenerateShow(doc, 11, 8, 10, 4);
    // A successful save clears the modified flag.
    ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
    EXPECT_FALSE(doc.IsModified());
    CKoDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Path("show.sho")));
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(opened.GetPathName(), Path("show.sho"));
    // Saving the opened document must give exactly the bytes on disk, so opening loses nothing.
    EXPECT_EQ(opened.SaveShow(), Read(Path("show.sho")));
    // The folder holds only the show, so no temporary file outlives the save.
    EXPECT_EQ(Files(), std::vector<std::string>{"show.sho"});
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DocumentFiles, OpeningOrNewTellsTheViewsAndLeavesNothingToUndo) {
    // Both undo stores are tested: memory and file.
    for (int toMemory : {1, 0}) {
        SCOPED_TRACE(toMemory ? "undo to memory" : "undo to file");
        CKoDoc doc;
        GenerateShow(doc, 9, 4, 4, 2);
        ASSERT_TRUE(doc.OnSaveDocument(Path("other.sho")));
        RecordingFieldView view;
        doc.AddView(&view);
        doc.m_bUndoToMemory = toMemory;
        // A snapshot is taken first, so the test can check that opening discards it.
        doc.SaveUndo();
        ASSERT_TRUE(doc.HasUndoSnapshot());
        ASSERT_TRUE(doc.OnOpenDocument(Path("other.sho")));
        EXPECT_EQ(view.showsReplaced, 1);
        // The flag is set again after opening, so the check looks in the same undo store the
        // snapshot went to.
        doc.m_bUndoToMemory = toMemory;
        EXPECT_FALSE(doc.HasUndoSnapshot());
        doc.SaveUndo();
        ASSERT_TRUE(doc.HasUndoSnapshot());
        // A new show must also tell the view and discard the snapshot taken just before it.
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(view.showsReplaced, 2);
        doc.m_bUndoToMemory = toMemory;
        EXPECT_FALSE(doc.HasUndoSnapshot());
        doc.RemoveView(&view);
    }
}

TEST_F(DocumentFiles, AnEmptyFileOpensAsANewShow) {
    Write(Path("empty.sho"), {});
    CKoDoc doc;
    // A tempo of 99 would survive if the empty file were ignored instead of giving the new show's
    // 300.
    doc.m_nTempo = 99;
    ASSERT_TRUE(doc.OnOpenDocument(Path("empty.sho")));
    EXPECT_EQ(doc.m_nTempo, 300);
    EXPECT_TRUE(doc.m_formations.empty());
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DocumentFiles, AMissingFileIsNamed) {
    CKoDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("missing.sho")));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, Path("missing.sho") + " was not found.");
    // A missing file gets the exclamation icon.
    EXPECT_EQ(messages_.shown[0].icon, kIconExclamation);
}

TEST_F(DocumentFiles, FileNamesAreShownInTheMessagesEncoding) {
    CKoDoc doc;
    // The name is passed with a two-byte UTF-8 sequence. The message must carry the single byte
    // 0xE9 in its place.
    EXPECT_FALSE(doc.OnOpenDocument(Path("caf\xC3\xA9.sho")));
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{Path("caf\xE9.sho") + " was not found."});
}

TEST_F(DocumentFiles, ADeniedFileIsNamed) {
    // Through the file store, since the tests may run as root, who is denied nothing.
    class DeniedStore : public PosixFileStore {
    public:
        // Every read throws an access-denied file exception with EACCES, whatever the file's real
        // permissions.
        std::vector<uint8_t> ReadFile(const std::string& path) override {
            throw CFileException(CFileException::accessDenied, EACCES, path);
        }
    } denied;
    SetFileStore(&denied);
    CKoDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("locked.sho")));
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Access to " + Path("locked.sho") +
                                                          " was denied."});
}

TEST_F(DocumentFiles, ADeniedFolderIsNamedWhenSaving) {
    if (::geteuid() == 0) GTEST_SKIP() << "root is denied nothing";
    // Without write permission on the folder, no new file can be made in it. Read and exec remain.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    CKoDoc doc;
    EXPECT_FALSE(doc.OnSaveDocument(Path("show.sho")));
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Access to " + Path("show.sho") +
                                                          " was denied."});
}

TEST_F(DocumentFiles, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root is denied nothing";
    CKoDoc doc;
    ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
    const std::vector<uint8_t> old = Read(Path("show.sho"));
    // Only the file is made read-only; its folder stays writable. The save must still refuse and
    // leave the old bytes in place.
    fs::permissions(Path("show.sho"), fs::perms::owner_read);
    doc.m_nTempo = 100;
    EXPECT_FALSE(doc.OnSaveDocument(Path("show.sho")));
    EXPECT_EQ(Read(Path("show.sho")), old);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Access to " + Path("show.sho") +
                                                          " was denied."});
}

// A disk that fills up after some bytes.
class FullDisk : public PosixFileStore {
public:
    // room is the number of bytes the fake disk accepts in total across all writes.
    explicit FullDisk(size_t room) : room_(room) {}

protected:
    // While room lasts, a call writes at most what remains, so a large write comes back short.
    // Once room reaches 0, the call fails with ENOSPC. With 100 bytes of room, the first call
    // writes 100 and the next one fails.
    ssize_t WriteSome(int fd, const uint8_t* data, size_t size) override {
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min(size, room_);
        room_ -= n;
        return PosixFileStore::WriteSome(fd, data, n);
    }

private:
    size_t room_;
};

TEST_F(DocumentFiles, AFullDiskLeavesTheOldFileAsItWas) {
    CKoDoc doc;
    GenerateShow(doc, 3, 8, 10, 4);
    ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
    const std::vector<uint8_t> old = Read(Path("show.sho"));
    // Removing a person makes the show differ from the saved file, so a partial write would show
    // in the bytes.
    doc.RemovePerson(doc.m_people.front().get());  // a different show now
    doc.SetModifiedFlag();
    // Room 0 fails on the first write; room 100 fails after a partial write. Both must leave the
    // old file untouched.
    for (size_t room : {size_t{0}, size_t{100}}) {
        FullDisk full(room);
        SetFileStore(&full);
        EXPECT_FALSE(doc.OnSaveDocument(Path("show.sho")));
        // The default store is back before the file is read, so the check reads the disk directly.
        SetFileStore(nullptr);
        EXPECT_EQ(Read(Path("show.sho")), old);
        EXPECT_EQ(Files(), std::vector<std::string>{"show.sho"});  // no temporary left
        // A failed save keeps the modified flag, so the unsaved changes are still marked as
        // unsaved.
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>(2, "Disk full while accessing " + Path("show.sho") + "."));
}

// Under a file-size limit (`ulimit -f`) a save of a show larger than the limit fails as on a full
// disk, in a process that starts as Ko does from a shell that left the limit's signal at its
// default, which would end it: the program goes on with the show still to be saved, the old file
// keeps its bytes, nothing is left beside it, the message names the file, and a save within the
// limit then succeeds.
TEST_F(DocumentFiles, ASavePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
    // The generated show is asserted larger than twice this limit, so the write crosses the limit
    // well before it ends.
    constexpr rlim_t kLimit = 4096;
    const std::string path = Path("show.sho");
    {
        // A smaller show is saved first, so the later failed save has an existing file to
        // preserve.
        CKoDoc first;
        GenerateShow(first, 3, 8, 10, 4);
        ASSERT_TRUE(first.OnSaveDocument(path));
    }
    const std::vector<uint8_t> old = Read(path);
    CKoDoc doc;  // the same show, grown since
    GenerateShow(doc, 11, 40, 10, 4);
    doc.SetModifiedFlag();
    // These bytes are computed before the fork, so the parent can compare the final file against
    // them.
    const std::vector<uint8_t> bigger = doc.SaveShow();
    ASSERT_GT(bigger.size(), 2 * kLimit);

    int report[2];
    // The child reports its observations through the pipe, because its own failed expectations
    // cannot reach the parent's test result.
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();  // as Ko's start does
        struct rlimit unlimited {};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        struct rlimit limited = unlimited;
        // Only the soft limit is lowered. The hard limit stays, so the child can raise the soft
        // limit back before the second save.
        limited.rlim_cur = kLimit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        // The child records five results in order: whether the save refused, the last message, the
        // modified flag, whether the old bytes are intact, and the number of files.
        std::string out = doc.OnSaveDocument(path) ? "saved" : "refused";
        out += "\n" + (messages_.shown.empty() ? std::string() : messages_.shown.back().text);
        out += doc.IsModified() ? "\nmodified" : "\nnot modified";
        out += Read(path) == old ? "\nold bytes" : "\nchanged bytes";
        out += "\n" + std::to_string(Files().size()) + " files";
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // With the old limit back, the same document must save. This shows the failure left it
        // able to save again.
        out += doc.OnSaveDocument(path) ? "\nsaved again" : "\nrefused again";
        // The report is written in one call and the exit status records whether all of it went
        // through. _exit skips the destructors and exit handlers copied from the parent.
        const ssize_t written = ::write(report[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(report[1]);
    std::string said;
    char chunk[512];
    // Reading until end-of-file ends only because the parent closed its own write end before the
    // loop.
    for (ssize_t n; (n = ::read(report[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, size_t(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If a signal ended the child, its number is reported; otherwise the text the child wrote is
    // shown.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : said);
    EXPECT_EQ(said, "refused\nFile size limit exceeded while accessing " + path +
                        ".\nmodified\nold bytes\n1 files\nsaved again");
    // The child's second save reached the disk, so the parent finds the bigger show in the file.
    EXPECT_EQ(Read(path), bigger);
    EXPECT_EQ(Files(), std::vector<std::string>{"show.sho"});
}

// A program killed while it writes a show: after `room` bytes the write kills it.
class KilledMidway : public PosixFileStore {
public:
    // room is the number of bytes let through before the process is killed.
    explicit KilledMidway(size_t room) : room_(room) {}

protected:
    // Writes pass through, cut to the remaining room, until room reaches 0. The next call then
    // raises SIGKILL and does not return.
    ssize_t WriteSome(int fd, const uint8_t* data, size_t size) override {
        if (room_ == 0) ::raise(SIGKILL);
        const size_t n = std::min(size, room_);
        room_ -= n;
        return PosixFileStore::WriteSome(fd, data, n);
    }

private:
    size_t room_;
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Saves the show to `path` in a child process that is killed during the write.
void SaveAndGetKilled(CKoDoc& doc, const std::string& path) {
    // The bytes are made in the parent before the fork. The child only needs their size and the
    // write.
    const std::vector<uint8_t> bytes = doc.SaveShow();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The kill comes after half the show's bytes, so the save dies partway through.
        KilledMidway killed(bytes.size() / 2);
        try {
            // ReplaceFile is called directly on the store, so the save runs without the document
            // and without any message boxes.
            killed.ReplaceFile(path, bytes);
        } catch (...) {
        }
        ::_exit(0);  // not reached: the write kills the child
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died of SIGKILL, which shows the kill happened inside the write.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(DocumentFiles, ASaveRemovesTheLeftoversOfKilledSavesOfTheSameShowOnly) {
    CKoDoc doc;
    GenerateShow(doc, 5, 8, 10, 4);
    ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
    const std::vector<uint8_t> saved = Read(Path("show.sho"));
    auto leftovers = [&] {
        std::vector<std::string> out;
        for (const std::string& name : Files())
            if (name.rfind(".ko-save-", 0) == 0) out.push_back(name);
        return out;
    };
    SaveAndGetKilled(doc, Path("show.sho"));
    const std::vector<std::string> first = leftovers();
    ASSERT_EQ(first.size(), 1u);
    // A leftover name has the same length as this pattern: the prefix, eight characters, a dash
    // and six characters.
    EXPECT_EQ(first[0].size(), std::string(".ko-save-12345678-abcdef").size());
    // The next save, killed too, has removed the first one's file before it made its own.
    SaveAndGetKilled(doc, Path("show.sho"));
    const std::vector<std::string> second = leftovers();
    ASSERT_EQ(second.size(), 1u);
    // The second killed save has a different name, and the first save's file is gone.
    EXPECT_NE(second, first);
    EXPECT_EQ(Read(Path("show.sho")), saved);  // the killed saves left the show as it was
    // Dropping the last six characters leaves the part that all of this show's saves share.
    const std::string ofShow = second[0].substr(0, second[0].size() - 6);
    // A killed save of a different show leaves a leftover that the next save of show.sho must not
    // remove.
    SaveAndGetKilled(doc, Path("other.sho"));
    std::string ofOther;
    // The other show's leftover is the one name that is not show.sho's.
    for (const std::string& name : leftovers())
        if (name != second[0]) ofOther = name;
    ASSERT_FALSE(ofOther.empty());
    EXPECT_NE(ofOther.rfind(ofShow, 0), 0u);  // another show's tag
    // A save of the same show that is running: its file, made as the save makes it, is locked.
    const std::string live = Path(ofShow + "live00");
    Write(live, {1, 2, 3});
    const int liveFd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    // The lock is exclusive and held on this process's own open of the file. The save, running in
    // the same process, must still treat the file as in use.
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
    // A file of this show's name but no save's, and the leftover of a save of an earlier
    // version, which cannot be told from a running one.
    Write(Path(ofShow + "x"), {4});
    Write(Path(".ko-save-a1B2c3"), {5});

    doc.m_nTempo = 123;
    doc.SetModifiedFlag();
    // This save removes only the earlier killed leftover of the same show. The names kept are the
    // locked file, the non-matching name, the other show's file and the other-pattern file.
    ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
    EXPECT_EQ(leftovers(), Sorted({".ko-save-a1B2c3", ofShow + "live00", ofShow + "x", ofOther}));
    // The locked file's bytes are untouched.
    EXPECT_EQ(Read(live), (std::vector<uint8_t>{1, 2, 3}));
    CKoDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(Path("show.sho")));
    EXPECT_EQ(reopened.m_nTempo, 123);

    // Once that save's program is gone its file is a leftover too.
    ::close(liveFd);
    // Once the descriptor is closed, the lock is released, so this save removes the live00 file as
    // a leftover.
    ASSERT_TRUE(doc.OnSaveDocument(Path("show.sho")));
    EXPECT_EQ(leftovers(), Sorted({".ko-save-a1B2c3", ofShow + "x", ofOther}));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST(DamagedCoordinates, WhatAShowFileHoldsBeyondTheLimitLoadsWithinIt) {
    CKoDoc doc;
    GenerateShow(doc, 7, 14, 6, 3);
    int i = 0;
    for (auto& f : doc.m_formations) {
        // Odd and even formations alternate between two extreme skews and two pen-width pairs. The
        // checks cover both signs.
        f->m_dSkew = i % 2 ? 2.7e154 : -1e300;
        // Coordinates at INT_MIN and INT_MAX leave no headroom: any sum or difference on them
        // overflows unless loading first clamps them.
        f->m_rcPosition = CRect(INT_MIN, -400000000, INT_MAX, 400000000);
        f->m_ptPivot = {INT_MAX, INT_MIN};
        f->m_ptArcStart = {INT_MIN + 1, 5};
        // Each point is put just past plus or minus 400000000 by its index, so the points are all
        // distinct.
        for (int v = 0; v < f->m_nPoints; ++v) f->m_points[v] = {400000000, -400000000 - v};
        f->m_logpen.lopnWidth = i % 2 ? CPoint(INT_MAX, INT_MAX) : CPoint(INT_MIN, INT_MAX);
        ++i;
    }
    for (auto& p : doc.m_people) {
        p->m_rcPosition = CRect(INT_MAX - 600, INT_MIN, INT_MAX, INT_MIN + 600);
        p->m_ptPos = {INT_MIN, INT_MAX};
        p->m_logpen.lopnWidth = {INT_MAX, INT_MIN};
        for (auto& place : p->m_places) place->m_ptPos = {INT_MAX, 3};
    }
    CKoDoc loaded;
    // Every coordinate the loaded show holds must lie within kMaxCoordinate on each axis.
    loaded.LoadShow(doc.SaveShow());
    auto within = [](CPoint p) {
        return std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate;
    };
    for (const auto& f : loaded.m_formations) {
        EXPECT_TRUE(within(f->m_rcPosition.TopLeft()) && within(f->m_rcPosition.BottomRight()));
        EXPECT_TRUE(within(f->m_ptPivot) && within(f->m_ptArcStart) && within(f->m_ptArcEnd));
        for (int v = 0; v < f->m_nPoints; ++v) EXPECT_TRUE(within(f->m_points[v]));
        for (int s = 0; s < f->m_nSamples; ++s) EXPECT_TRUE(within(f->m_samples[s]));
        // Handles are numbered from 1 up to GetHandleCount.
        for (int h = 1; h <= f->GetHandleCount(); ++h) EXPECT_TRUE(within(f->GetHandle(h)));
        EXPECT_LE(f->GetMaxY(), kMaxCoordinate);
        EXPECT_GE(f->GetMinY(), -kMaxCoordinate);
        // Pen widths are clamped to magnitude kMaxCoordinate with their sign kept. The person's
        // {INT_MAX, INT_MIN} becomes {kMaxCoordinate, -kMaxCoordinate}.
        EXPECT_EQ(std::abs(f->m_logpen.lopnWidth.x), kMaxCoordinate);
        EXPECT_EQ(f->m_logpen.lopnWidth.y, kMaxCoordinate);
    }
    for (const auto& p : loaded.m_people) {
        EXPECT_TRUE(within(p->m_rcPosition.TopLeft()) && within(p->m_rcPosition.BottomRight()));
        EXPECT_TRUE(within(p->m_ptPos));
        for (const auto& place : p->m_places) EXPECT_TRUE(within(place->m_ptPos));
        EXPECT_EQ(p->m_logpen.lopnWidth, CPoint(kMaxCoordinate, -kMaxCoordinate));
    }
    // And it draws: every outline and marker, the pens' widths included, with no overflow.
    RecordingDC dc;
    // Every step from 0 to the last is made current and drawn, so each formation and marker is
    // drawn at least once.
    for (int step = 0; step <= loaded.m_nLastStep; ++step) {
        loaded.SetCurrentStep(step);
        loaded.Draw(&dc, nullptr);
    }
    EXPECT_FALSE(dc.OfKind(RecordingDC::kLine).empty());
    // What loaded so stores and loads again as it is.
    CKoDoc again;
    again.LoadShow(loaded.SaveShow());
    // Saving the clamped show and loading it again changes nothing, so the clamped values are
    // stable.
    EXPECT_EQ(again.SaveShow(), loaded.SaveShow());
}

TEST_F(DocumentFiles, ATruncatedFileIsAnUnexpectedFormatAndChangesNothing) {
    CKoDoc source;
    GenerateShow(source, 4, 8, 10, 4);
    std::vector<uint8_t> bytes = source.SaveShow();
    CKoDoc doc;
    GenerateShow(doc, 8, 2, 2, 2);
    // The target document's bytes are taken before any open, so each failed open can be compared
    // against them.
    const std::vector<uint8_t> before = doc.SaveShow();
    doc.SetModifiedFlag(false);
    // The cuts include 1 and 3 bytes, shorter than the file's fixed leading items, as well as one
    // byte short of the whole file.
    for (size_t cut : {size_t{1}, size_t{3}, size_t{100}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Write(Path("cut.sho"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_FALSE(doc.OnOpenDocument(Path("cut.sho")));
        // A failed open leaves the document's show unchanged, its modified flag clear and its
        // slots consistent.
        EXPECT_EQ(doc.SaveShow(), before);
        EXPECT_FALSE(doc.IsModified());
        ExpectConsistentShow(doc);
    }
    // One "Unexpected file format." message per cut. An empty file, in contrast, opens as a new
    // show without any message.
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>(5, "Unexpected file format."));
}

TEST_F(DocumentFiles, OtherFailuresGiveTheGeneralTexts) {
    CKoDoc doc;
    // A folder with a show's name fails to open. It gets neither the not-found nor the denied
    // text, but the general one.
    fs::create_directories(Path("folder.sho"));
    EXPECT_FALSE(doc.OnOpenDocument(Path("folder.sho")));
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Failed to open document."});
}

// What stands at a path, as far as a save could change it: its kind, where a link points and what
// stands there, a file's bytes, a device's number, a folder's entries.
std::string Describe(const std::string& path, int depth = 0) {
    struct stat st {};
    // lstat describes a link itself rather than what it points to, which is what the link checks
    // need.
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) {
        char to[PATH_MAX];
        // readlink does not terminate the text, so only the n bytes it returns are used.
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
        if (n < 0) return "unreadable link";
        // A relative target is resolved against the link's own folder. An absolute target replaces
        // the left side of the join.
        const fs::path target = fs::path(path).parent_path() / std::string(to, size_t(n));
        return "link to " + std::string(to, size_t(n)) +
               (depth < 3 ? " (" + Describe(target.string(), depth + 1) + ")" : "");
    }
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // Bytes are summarised by size and hash, so a comparison catches any change without
        // keeping the contents.
        return "file of " + std::to_string(bytes.size()) + " bytes, hash " +
               std::to_string(std::hash<std::string>{}(bytes));
    }
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode))
        return "character device " + std::to_string(major(st.st_rdev)) + ":" +
               std::to_string(minor(st.st_rdev));
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        std::string text = "folder";
        for (const std::string& name : names) text += " " + name;
        return text;
    }
    return "something else";
}

TEST_F(DocumentFiles, SavingWritesOnlyOverARegularFileOrANewName) {
    // A character device of the test's own where the tests may make one (as root); else the
    // system's null device, which only root could replace.
    const std::string device = ::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0
                                   ? Path("null")
                                   : std::string("/dev/null");
    // With ".sho" added, this name is 255 characters long.
    const std::string longName(251, 'n');
    struct Case {
        std::string name;  // saved to, in the test's folder (or the path itself)
        std::function<void()> make;
        std::string refusal;  // what the refusal says after the path; empty: it saves
    } cases[] = {
        {"fifo.sho", [&] { ASSERT_EQ(::mkfifo(Path("fifo.sho").c_str(), 0644), 0); },
         " is a named pipe, not a file."},
        {device, [] {}, " is a device, not a file."},
        {"device.sho", [&] { fs::create_symlink(device, Path("device.sho")); },
         " is a link to a device, not to a file."},
        {"fifo-link.sho",
         [&] {
             ASSERT_EQ(::mkfifo(Path("other-fifo").c_str(), 0644), 0);
             fs::create_symlink("other-fifo", Path("fifo-link.sho"));
         },
         " is a link to a named pipe, not to a file."},
        {"dangling.sho", [&] { fs::create_symlink("missing.sho", Path("dangling.sho")); },
         " is a link to a file that does not exist."},
        {"loop.sho",
         [&] {
             fs::create_symlink("loop2.sho", Path("loop.sho"));
             fs::create_symlink("loop.sho", Path("loop2.sho"));
         },
         " is a link that leads round in a loop."},
        {"folder.sho", [&] { fs::create_directory(Path("folder.sho")); },
         " is a folder, not a file."},
        {"folder2.sho/", [&] { fs::create_directory(Path("folder2.sho")); },
         " is a folder, not a file."},
        {"folder-link.sho",
         [&] {
             fs::create_directory(Path("folder3"));
             fs::create_symlink("folder3", Path("folder-link.sho"));
         },
         " is a link to a folder, not to a file."},
        // The longest names a folder holds, new or replaced.
        {std::string(244, 'n') + ".sho", [] {}, ""},
        {longName + ".sho", [&] { Write(Path(longName + ".sho"), {1, 2, 3}); }, ""},
        {"link.sho",
         [&] {
             Write(Path("real.sho"), {1, 2, 3});
             fs::create_symlink("real.sho", Path("link.sho"));
         },
         ""},
    };
    CKoDoc doc;
    GenerateShow(doc, 5, 4, 6, 2);
    const std::vector<uint8_t> show = doc.SaveShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its obstacle first. Names from earlier cases remain in the folder, which
        // is why the file list is taken afterwards.
        c.make();
        const std::string path = Path(c.name);
        const std::string before = Describe(path);
        // The device is described on every case, so a save through any path that leads to it would
        // show as a change.
        const std::string deviceBefore = Describe(device);
        std::vector<std::string> files = Files();
        messages_.shown.clear();
        // The flag is set before each save, so a refusal can be seen to keep it.
        doc.SetModifiedFlag();

        EXPECT_EQ(doc.OnSaveDocument(path), c.refusal.empty());
        EXPECT_EQ(Describe(device), deviceBefore);
        if (c.refusal.empty()) {
            EXPECT_TRUE(messages_.Texts().empty());
            EXPECT_EQ(Read(path), show);
            // After saving, the path is a link exactly when it was one before; a link is written
            // through and kept.
            EXPECT_EQ(fs::is_symlink(path), before.rfind("link to ", 0) == 0);
            // A save to a new name adds exactly one entry. Replacing an existing file adds none.
            if (before == "nothing") files.push_back(c.name);
            std::sort(files.begin(), files.end());
        } else {
            EXPECT_EQ(messages_.Texts(), std::vector<std::string>{path + c.refusal});
            // A refused save leaves the path as it was, down to a link's target and a folder's
            // entries.
            EXPECT_EQ(Describe(path), before);
            EXPECT_TRUE(doc.IsModified());
        }
        EXPECT_EQ(Files(), files);  // no temporary left behind
    }
}

TEST_F(DocumentFiles, SavingKeepsASymbolicLinkAndThePermissions) {
    CKoDoc doc;
    ASSERT_TRUE(doc.OnSaveDocument(Path("real.sho")));
    // The file is set to owner read and write only. A save that made a new file with default
    // permissions would show here.
    fs::permissions(Path("real.sho"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(Path("real.sho"), Path("link.sho"));
    doc.m_nTempo = 100;
    // Saving through a link with an absolute target must write into real.sho.
    ASSERT_TRUE(doc.OnSaveDocument(Path("link.sho")));
    EXPECT_TRUE(fs::is_symlink(Path("link.sho")));
    EXPECT_EQ(Read(Path("real.sho")), doc.SaveShow());
    EXPECT_EQ(fs::status(Path("real.sho")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// ---------------------------------------------------------------------------------------------
// Lookups and upkeep

TEST(DocumentFormations, NumbersAreTheLowestFreeFromTheCountOnAndTheListStaysOrdered) {
    CKoDoc doc;
    // The three formations go to step 8, and the third is then renumbered 4, leaving 3 unused.
    for (int i = 0; i < 3; ++i) doc.AddFormationAtStep(new CDrawRect(CRect(0, 0, 10, 10)), 8);
    doc.m_formations[2]->m_nIdNumber = 4;  // numbers 1, 2, 4
    doc.SetModifiedFlag(false);
    auto* added = new CDrawRect(CRect(0, 0, 10, 10));
    doc.m_nCurrentStep = 8;
    doc.m_crFormationLine = 0x123456;
    doc.m_dDefaultInterval = 45.0;
    // AddFormation takes the current step 8, the formation line colour and the default interval
    // from the document. It also marks the document modified.
    doc.AddFormation(added);
    // With four formations after the add, the search starts at 4. That number is taken, so the new
    // formation gets 5, not the unused 3.
    EXPECT_EQ(added->m_nIdNumber, 5);
    EXPECT_EQ(added->m_nStep, 8);
    EXPECT_EQ(added->m_logpen.lopnColor, 0x123456u);
    EXPECT_EQ(added->m_dInterval, 45.0);
    EXPECT_EQ(added->m_pDocument, &doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_formations.back().get(), added);

    // An earlier step goes in front; on an equal step a lower number goes before a higher one.
    auto* early = new CDrawRect(CRect(0, 0, 10, 10));
    // Five formations, numbered 1, 2, 4 and 5 on step 8, so the search starts at 5; that is taken,
    // so this one gets 6 and goes first as the only step-4 formation.
    doc.AddFormationAtStep(early, 4);
    EXPECT_EQ(doc.m_formations.front().get(), early);
    doc.m_formations[3]->m_nIdNumber = 9;  // step 8: 1, 2, 9, 5
    auto* middle = new CDrawRect(CRect(0, 0, 10, 10));
    doc.AddFormationAtStep(middle, 8);  // six formations: number 7
    EXPECT_EQ(middle->m_nIdNumber, 7);
    // It goes in before the first step-8 formation with a higher number, 9, ahead of 9 and 5. The
    // list is not fully re-sorted.
    EXPECT_EQ(doc.m_formations[3].get(), middle);
    EXPECT_EQ(doc.m_nLastStep, 8);
    doc.AddFormationAtStep(new CDrawRect(CRect(0, 0, 10, 10)), 30);
    EXPECT_EQ(doc.m_nLastStep, 30);
    EXPECT_EQ(doc.FindFormation(7), middle);
    // No formation carries number 3, so the lookup returns null.
    EXPECT_EQ(doc.FindFormation(3), nullptr);
}

TEST(DocumentPeople, NumbersLookupsAndRenumbering) {
    CKoDoc doc;
    EXPECT_EQ(doc.NextFreePersonNumber(), 1);
    EXPECT_EQ(doc.MaxPersonNumber(), 0);
    for (int n : {4, 5, 6}) {
        auto* p = new CPerson();
        p->m_nIdNumber = n;
        doc.m_people.emplace_back(p);
    }
    // With members 4, 5 and 6, the next free number is 7, not the unused 1.
    EXPECT_EQ(doc.NextFreePersonNumber(), 7);
    EXPECT_EQ(doc.MaxPersonNumber(), 6);
    EXPECT_EQ(doc.FindPerson(5), doc.m_people[1].get());
    // Renumbering gives 1, 2 and 3 in list order, so the next free number becomes 4.
    doc.RenumberPeople();
    EXPECT_EQ(doc.NextFreePersonNumber(), 4);
    EXPECT_EQ(doc.m_people[2]->m_nIdNumber, 3);
}

TEST(DocumentPeople, NumbersForManyNewMembersAreThoseTakenOneAtATime) {
    // The sets cover an empty show, duplicates, gaps, zero and negative numbers, and 65535.
    const std::vector<int> shows[] = {
        {},          {1, 2, 3},         {5, 6, 7},           {2, 4, 6, 8, 10, 12},
        {3, 3, 3},   {1, 3, 4, 5, 9},   {7, 8, 9, 10, 11},   {65535, 1},
        {0, -4, 2},  {4, 5, 6, 12, 13}, {20, 21, 22, 23, 2}, {2, 3, 4, 5, 6, 7, 8, 9},
    };
    auto member = [](int number) {
        auto p = std::make_unique<CPerson>();
        p->m_nIdNumber = number;
        return p;
    };
    for (const std::vector<int>& numbers : shows)
        for (const int count : {0, 1, 4, 25}) {
            CKoDoc doc;
            for (const int n : numbers) doc.m_people.push_back(member(n));
            const std::vector<int> atOnce = doc.NextFreePersonNumbers(count);
            std::vector<int> oneByOne;
            // Each number taken one at a time is added as a member before the next is taken, so
            // the batch call must account for the numbers it has already handed out.
            for (int i = 0; i < count; ++i) {
                oneByOne.push_back(doc.NextFreePersonNumber());
                doc.m_people.push_back(member(oneByOne.back()));
            }
            EXPECT_EQ(atOnce, oneByOne) << numbers.size() << " members, " << count << " new";
        }
}

TEST(DocumentPeople, AnIndexFindsWhatFindPersonFinds) {
    CKoDoc doc;
    for (const int n : {4, 9, 4, 0, 7}) {
        auto* p = new CPerson();
        p->m_nIdNumber = n;
        doc.m_people.emplace_back(p);
    }
    // The index is built from the five members at this point. Later members reach it only through
    // Add.
    PersonIndex index(doc);
    auto* late = new CPerson();
    late->m_nIdNumber = 11;
    doc.m_people.emplace_back(late);
    index.Add(late);
    // Adding a second member with number 4 must leave the index on the earlier one, just as
    // FindPerson returns the first in list order.
    index.Add(doc.m_people[2].get());  // a second 4 keeps the first
    // The numbers cover absent values on both sides of the members' range and must agree with
    // FindPerson for every one of them.
    for (int n = -1; n <= 12; ++n) EXPECT_EQ(index.Find(n), doc.FindPerson(n)) << n;
}

TEST(DocumentPeople, SortsKeepTheOrderOfEqualKeys) {
    CKoDoc doc;
    const int numbers[] = {3, 1, 2, 1, 3};
    const int rows[] = {500, 100, 500, 300, 100};
    // Every member stands on the current step, so parking leaves them where they are.
    auto* f = new CDrawRect(CRect(0, 0, 720, 360));
    doc.AddFormationAtStep(f, 0);
    for (int i = 0; i < 5; ++i) {
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = numbers[i];
        doc.m_people.emplace_back(p);
        // x holds the member's original list position, so the final order reads directly as those
        // positions.
        p->AddPlace(nullptr, f, FALSE)->m_ptPos = {i, rows[i]};  // x tells the original position
        p->m_ptPos = {i, rows[i]};
    }
    auto xs = [&] {
        std::vector<int> out;
        for (auto& p : doc.m_people) out.push_back(p->m_ptPos.x);
        return out;
    };
    doc.SortPeopleByRow(nullptr);
    // The rows sort as 100, 100, 300, 500, 500. The equal rows keep their order: positions 1 then
    // 4 at row 100, and 0 then 2 at row 500.
    EXPECT_EQ(xs(), (std::vector<int>{1, 4, 3, 0, 2}));
    doc.SortPeopleByNumber();
    // The numbers in the current order are 1, 3, 1, 3, 2. A stable sort gives 1, 1, 2, 3, 3 as
    // positions 1, 3, 2, 4, 0.
    EXPECT_EQ(xs(), (std::vector<int>{1, 3, 2, 4, 0}));
}

TEST(DocumentRemove, RemovingAFormationTakesItsPlacesAwayWhateverTheViewsDid) {
    TwoFormationShow show;
    CKoDoc& doc = show.doc;
    auto* c = new CDrawRect(CRect(0, 0, 720, 360));
    doc.AddFormationAtStep(c, 16);
    show.p1->AddPlace(nullptr, c, FALSE)->m_nMode = modePivot;
    show.p2->AddPlace(nullptr, c, FALSE)->m_nMode = modeXY;
    RecordingFieldView view;
    doc.AddView(&view);
    // Both the removed formation and a survivor are selected, so the test can check that only the
    // removed one leaves the selection.
    doc.m_selection = {show.b, c};
    doc.SetModifiedFlag(false);

    // The view records the call but does nothing else; the document itself must remove the places
    // on step 8.
    doc.RemoveFormation(show.b);
    EXPECT_EQ(view.removedFormations, std::vector<CFormation*>{show.b});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_formations.size(), 2u);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{c});
    for (CPerson* p : {show.p1, show.p2}) {
        EXPECT_EQ(p->GetPlace(8), nullptr);
        EXPECT_EQ(p->GetPlace(16)->m_nMode, modeFloat);  // the next place marches in Float
    }
    // The last step stays 16, since c at 16 is still the highest.
    EXPECT_EQ(doc.m_nLastStep, 16);
    ExpectConsistentShow(doc);
    doc.RemoveView(&view);
}

TEST(DocumentRemove, FormationsRemovedTogetherGoAsEachWouldGoAlone) {
    TwoFormationShow show;
    CKoDoc& doc = show.doc;
    auto* c = new CDrawRect(CRect(0, 0, 720, 360));
    auto* d = new CDrawRect(CRect(0, 0, 720, 360));
    doc.AddFormationAtStep(c, 16);
    doc.AddFormationAtStep(d, 24);
    for (CPerson* p : {show.p1, show.p2}) {
        p->AddPlace(nullptr, c, FALSE)->m_nMode = modePivot;
        p->AddPlace(nullptr, d, FALSE)->m_nMode = modeXY;
    }
    RecordingFieldView view;
    doc.AddView(&view);
    doc.m_selection = {c, show.a};
    doc.SetModifiedFlag(false);

    // Given out of list order, and one of them twice: the views hear of each once, in list order.
    doc.RemoveFormations({d, show.b, d});
    EXPECT_EQ(view.removedFormations, (std::vector<CFormation*>{show.b, d}));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.m_formations.size(), 2u);
    EXPECT_EQ(doc.m_formations[0].get(), show.a);
    EXPECT_EQ(doc.m_formations[1].get(), c);
    // The selection loses nothing here, because neither removed formation was selected, and keeps
    // its order.
    EXPECT_EQ(doc.m_selection, (std::vector<CFormation*>{c, show.a}));
    for (CPerson* p : {show.p1, show.p2}) {
        ASSERT_EQ(p->m_places.size(), 2u);
        EXPECT_EQ(p->GetPlace(16)->m_nMode, modeFloat);  // the next place after a removed one
    }
    EXPECT_EQ(doc.m_nLastStep, 16);
    ExpectConsistentShow(doc);
    // An empty list removes nothing and tells the views nothing.
    doc.RemoveFormations({});
    EXPECT_EQ(view.removedFormations.size(), 2u);
    doc.RemoveView(&view);
}

TEST(DocumentAdd, FormationsAppendedTogetherKeepTheirStepsAndNumbersInShowOrder) {
    TwoFormationShow show;
    CKoDoc& doc = show.doc;
    doc.m_crFormationLine = 0x123456;
    doc.m_dDefaultInterval = 77.0;
    std::vector<std::unique_ptr<CFormation>> more;
    // The pairs arrive out of step order. Number 1 repeats a's number, and (8, 1) comes after a's
    // step.
    for (const auto& [step, number] : {std::pair{8, 3}, {0, 5}, {40, 4}, {8, 1}}) {
        auto f = std::make_unique<CDrawRect>(CRect(0, 0, 720, 360));
        f->m_nStep = step;
        f->m_nIdNumber = number;
        more.push_back(std::move(f));
    }
    // The null entry is skipped: six formations result, a, b and four new ones.
    more.push_back(nullptr);  // a copy that could not be made
    doc.SetModifiedFlag(false);
    doc.AppendFormations(std::move(more));
    std::vector<std::pair<int, int>> order;
    for (const auto& f : doc.m_formations) {
        order.emplace_back(f->m_nStep, f->m_nIdNumber);
        EXPECT_EQ(f->m_pDocument, &doc);
    }
    // a is formation 1 on step 0 and b formation 2 on step 8.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 1}, {0, 5}, {8, 1}, {8, 2}, {8, 3}, {40, 4}}));
    // The appended formations take the document's current line colour and default interval.
    EXPECT_EQ(doc.m_formations[1]->m_logpen.lopnColor, 0x123456u);
    EXPECT_EQ(doc.m_formations[1]->m_dInterval, 77.0);
    EXPECT_EQ(doc.m_nLastStep, 40);
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentRemove, RemovingAPersonClosesItsSlots) {
    TwoFormationShow show;
    CKoDoc& doc = show.doc;
    RecordingFieldView view;
    doc.AddView(&view);
    doc.m_pStepViewPerson = show.p1;
    doc.SetModifiedFlag(false);
    // The document alone must close p1's slots on both formations.
    doc.RemovePerson(show.p1);  // without removing its places first
    EXPECT_EQ(view.removedPeople, std::vector<CPerson*>{show.p1});
    EXPECT_TRUE(doc.IsModified());
    // The step view person is cleared, since it named the removed member.
    EXPECT_EQ(doc.m_pStepViewPerson, nullptr);
    ASSERT_EQ(doc.m_people.size(), 1u);
    EXPECT_EQ(show.a->m_nPeople, 1);
    EXPECT_EQ(show.a->m_places[0]->m_pPerson, show.p2);
    // p2 moves down from slot 1 to slot 0, so the slots stay contiguous.
    EXPECT_EQ(show.a->m_places[0]->m_nSlot, 0);
    ExpectConsistentShow(doc);
    doc.RemoveView(&view);
}

TEST(DocumentGap, APersonIsFoundBetweenTwoUnselectedNeighbours) {
    TwoFormationShow show;
    CKoDoc& doc = show.doc;
    auto* p3 = show.AddPerson(3);
    // Slot positions on the first formation: (100, 100), (300, 100), (300, 300).
    show.p1->GetPlaceOn(show.a)->m_ptPos = {100, 100};
    show.p2->GetPlaceOn(show.a)->m_ptPos = {300, 100};
    p3->GetPlaceOn(show.a)->m_ptPos = {300, 300};
    // The pair's rectangle grows by the shape size (24): 76..324 by 76..124.
    RecordingFieldView view;
    // The point lies midway between p1 and p2 on the row y = 100, so p2, the second of the pair,
    // is returned.
    EXPECT_EQ(doc.FindGapAt({200, 100}, &view, show.a), show.p2);
    EXPECT_EQ(doc.FindGapAt({77, 100}, &view, show.a), show.p2);
    EXPECT_EQ(doc.FindGapAt({76, 100}, &view, show.a), nullptr);   // left < x fails
    // With a right edge of 324, x + 1 < 324 holds at 322, so the point still counts as inside.
    EXPECT_EQ(doc.FindGapAt({322, 100}, &view, nullptr), show.p2);
    // The pair p2–p3 grows to 276..324 by 76..324, and (300, 200) lies inside it.
    EXPECT_EQ(doc.FindGapAt({300, 200}, &view, nullptr), p3);      // the second pair
    EXPECT_EQ(doc.FindGapAt({323, 200}, &view, show.a), nullptr);  // x + 1 < right fails
    view.selected = {show.p2};
    // When p2 is selected, a pair that includes it no longer gives a gap.
    EXPECT_EQ(doc.FindGapAt({200, 100}, &view, show.a), nullptr);
    EXPECT_EQ(doc.FindGapAt({200, 100}, &view, show.b), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Pictures

class FakePictures : public IPictureLoader {
public:
    // The fake installs itself as the picture loader for its lifetime and removes itself on
    // destruction, so no test leaves it installed.
    FakePictures() { SetPictureLoader(this); }
    ~FakePictures() override { SetPictureLoader(nullptr); }
    std::unique_ptr<CTransparentBitmap> LoadFile(const std::string& path) override {
        // Only "good.bmp" loads. Any other path returns null, as a missing file would.
        if (path != "good.bmp") return nullptr;
        return std::make_unique<CTransparentBitmap>(0, path);
    }
    std::unique_ptr<CTransparentBitmap> LoadBuiltIn(int id) override {
        return std::make_unique<CTransparentBitmap>(id, "built-in");
    }
};

TEST(DocumentPictures, EachGroupGetsItsFileOrItsBuiltInPicture) {
    FakePictures fake;
    CKoDoc doc;
    const int builtIn[8] = {153, 147, 151, 149, 148, 147, 150, 146};
    for (int g = 0; g < 8; ++g) EXPECT_EQ(doc.m_pictures[g]->BuiltInId(), builtIn[g]);
    // A document using only built-in pictures reports no custom pictures.
    EXPECT_EQ(doc.m_bCustomPictures, 0);

    doc.m_strPicturePath[2] = "good.bmp";
    doc.m_strPicturePath[6] = "missing.bmp";
    doc.LoadBitmaps();
    // The file picture loaded into group 2, and the custom flag is set.
    EXPECT_EQ(doc.m_bCustomPictures, 1);
    EXPECT_EQ(doc.m_pictures[2]->BuiltInId(), 0);
    EXPECT_EQ(doc.m_pictures[2]->Path(), "good.bmp");
    // The missing file leaves group 6 on its built-in picture, and no message is shown.
    EXPECT_EQ(doc.m_pictures[6]->BuiltInId(), 150);  // falls back silently

    doc.FreeBitmaps();
    // After freeing, every group holds null.
    for (const auto& p : doc.m_pictures) EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(doc.UseBitmaps());
    doc.m_bShowBitmaps = 1;
    // Pictures are used only while m_bShowBitmaps is set and no animation runs.
    EXPECT_TRUE(doc.UseBitmaps());
    doc.m_bAnimating = 1;
    EXPECT_FALSE(doc.UseBitmaps());
}

TEST(DocumentPictures, TheDefaultLoaderTakesOnlyRegularFiles) {
    EXPECT_EQ(PictureLoader().LoadFile("/nonexistent/x.bmp"), nullptr);
    // A path to a folder loads nothing, just like a missing path.
    EXPECT_EQ(PictureLoader().LoadFile("/"), nullptr);
    // A built-in picture resolves to a path of the form people/<id>.bmp.
    EXPECT_EQ(PictureLoader().LoadBuiltIn(147)->Path(), "people/147.bmp");
}

}  // namespace
}  // namespace ko
