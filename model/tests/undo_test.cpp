// Undo: either snapshot, in memory or in a private file of its own, restores the formations, the
// people and the last step and nothing else; a snapshot is complete or absent, a damaged one
// changes nothing, and no view keeps a pointer to what a restore deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "model/document.h"
#include "model/filestore.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "model/undo_file.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

namespace fs = std::filesystem;
using test::AddMember;
using test::AddRect;
using test::FakeFieldView;

// Every scratch file of a test goes to a private folder of its own.
class UndoTest : public ::testing::Test {
protected:
    // Keeps the caller's XDG_RUNTIME_DIR, makes a new folder of its own, and points the variable
    // at it, so the undo scratch folder (checked below as ko-undo inside it) and its files belong
    // to this test alone.
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_oldRuntime = old;
        std::string tmpl = (fs::temp_directory_path() / "ko-undo-test-XXXXXX").string();
        // mkdtemp writes the real name over the XXXXXX in place, so tmpl holds the created folder
        // afterwards; a null return means no folder, and the assertion stops SetUp there.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_runtime = tmpl;
        ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    // Puts the variable back as it was, unset if it had no value, so tests that run later in the
    // same process see the environment unchanged.
    void TearDown() override {
        if (m_oldRuntime) {
            ::setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        // The error_code overload of remove_all does not throw, so a folder already partly gone
        // cannot fail the test during teardown.
        std::error_code ec;
        fs::remove_all(m_runtime, ec);
    }

    // A show with something in every part a file snapshot holds.
    static void FillShow(CKoDoc& doc, const std::string& tag) {
        // Two formations, at steps 0 and 8, the second with a rectangle of its own.
        CFormation* a = AddRect(doc, 0);
        CFormation* b = AddRect(doc, 8, CRect(2000, 400, 2720, 760));
        a->m_strName = tag + " opener";
        b->m_strLabel = "B";
        CPerson* p1 = AddMember(doc, 1, {a, b});
        CPerson* p2 = AddMember(doc, 2, {a, b});
        p1->m_strLabel = "T";
        p2->m_bAbsent = 1;
        // Member 1's place on the step-8 formation gets a mode other than the one AddMember gives,
        // so a restore that dropped place fields would show.
        p1->GetPlace(8)->m_nMode = modePivot;
        // The step count 4 is what the memory test reads back from the restored copy.
        p1->AddStepInst(3)->m_nSteps = 4;
        // The tag puts different text into each show, so two shows' saved bytes and snapshots can
        // be told apart.
        doc.m_comments = {"0 Set", "8 " + tag};
        doc.m_songs = {"0 16 /music/" + tag + ".mid"};
        doc.m_nTempo = 120;
        doc.m_strInfo[7] = tag;
        doc.m_strPicturePath[2] = "/pictures/" + tag + ".bmp";
        // Settle what loading computes (positions, parking, the last step), so that a show read
        // back from its own file is the same show byte for byte.
        doc.LoadShow(doc.SaveShow());
    }

    // Changes the formations and the people, what Undo brings back.
    static void EditShow(CKoDoc& doc) {
        // Field changes, a removed person, a removed formation and a new one at step 4: a restore
        // must bring back deleted objects, not only old values.
        doc.m_formations.front()->m_strName = "renamed";
        doc.m_people.front()->m_strLabel = "Z";
        doc.m_people.back()->m_bAbsent = 0;
        doc.RemovePerson(doc.m_people.front().get());
        doc.RemoveFormation(doc.m_formations.back().get());
        AddRect(doc, 4);
    }

    // Changes the comments, the songs and settings, which Undo leaves as they stand.
    static void EditSettings(CKoDoc& doc) {
        // Each of these lies outside the formations and people, so an Undo that still shows these
        // values afterwards has kept them.
        doc.m_comments = {"3 new"};
        doc.m_songs.push_back("40 8 other.mid");
        doc.m_nTempo = 200;
        doc.m_strInfo[7] = "changed";
        doc.m_strPicturePath[2].clear();
    }

    // Reads the whole file as raw bytes; a missing file gives an empty vector, because the failed
    // stream yields no characters.
    static std::vector<uint8_t> FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The per-test runtime folder, and the caller's value of the variable, empty when it had none.
    std::string m_runtime;
    std::optional<std::string> m_oldRuntime;
    // Records the messages the code under test shows; tests count its shown entries and read their
    // text.
    testing::ScriptedMessages m_messages;
};

// ---------------------------------------------------------------------------------------------
// File snapshots

TEST_F(UndoTest, FileUndoRestoresTheShowByteForByte) {
    CKoDoc doc;
    // Zero selects snapshots written to the scratch file instead of copies in memory.
    doc.m_bUndoToMemory = 0;
    FillShow(doc, "first");
    doc.SetModifiedFlag(false);
    // Taking a snapshot marks the show modified even though nothing changed since the flag was
    // cleared.
    doc.SaveUndo();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.HasUndoSnapshot());
    const std::string path = doc.m_undoFile.Path();
    const std::vector<uint8_t> snapshot = FileBytes(path);
    EXPECT_EQ(doc.SaveShow(), snapshot);  // the show-file format, nothing added

    EditShow(doc);
    // The snapshot is loaded into a separate show first and only its formations and people are
    // swapped in.
    doc.Undo();
    EXPECT_EQ(doc.SaveShow(), snapshot);
    EXPECT_EQ(doc.m_comments, (std::vector<std::string>{"0 Set", "8 first"}));  // two, not four
    EXPECT_EQ(doc.m_people.size(), 2u);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(m_messages.shown.empty());
    // The restored objects came from the temporary show they were loaded into, so each must now
    // point back at this document.
    for (const auto& f : doc.m_formations) EXPECT_EQ(f->m_pDocument, &doc);
    for (const auto& p : doc.m_people) EXPECT_EQ(p->m_pDocument, &doc);

    // The scratch file stays and can be restored again.
    EditShow(doc);
    // A file snapshot is not used up by a restore, unlike a memory one, which the memory test
    // shows is gone after one Undo.
    doc.Undo();
    EXPECT_EQ(doc.SaveShow(), snapshot);
}

TEST_F(UndoTest, TheScratchFileIsPrivateAndGoesWithItsShow) {
    std::string path;
    {
        // The block ends the show's life, so the check after it sees what its destruction did to
        // the scratch file.
        CKoDoc doc;
        doc.m_bUndoToMemory = 0;
        FillShow(doc, "private");
        doc.SaveUndo();
        path = doc.m_undoFile.Path();
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(m_runtime) / "ko-undo");
        // Not a single fixed name, so two shows never write to the same file.
        EXPECT_NE(fs::path(path).filename(), "ko.tmp");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Owner read and write only for the file, owner only for the folder.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(fs::path(path).parent_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(doc.GetPathName(), "");  // the show's own name is not the scratch file's
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(UndoTest, TwoShowsKeepSeparateSnapshots) {
    CKoDoc first, second;
    for (CKoDoc* doc : {&first, &second}) doc->m_bUndoToMemory = 0;
    FillShow(first, "first");
    FillShow(second, "second");
    first.SaveUndo();
    second.SaveUndo();
    const std::vector<uint8_t> firstBytes = first.SaveShow();
    const std::vector<uint8_t> secondBytes = second.SaveShow();
    EXPECT_NE(first.m_undoFile.Path(), second.m_undoFile.Path());

    EditShow(first);
    EditShow(second);
    const std::vector<uint8_t> secondEdited = second.SaveShow();
    // Restoring one show must leave the other's edits and its own snapshot alone.
    first.Undo();
    EXPECT_EQ(first.SaveShow(), firstBytes);
    EXPECT_EQ(second.SaveShow(), secondEdited);
    second.Undo();
    EXPECT_EQ(second.SaveShow(), secondBytes);
    EXPECT_EQ(first.SaveShow(), firstBytes);
}

TEST_F(UndoTest, ADamagedSnapshotLeavesTheShowAsItWas) {
    struct Case {
        const char* what;
        void (*damage)(const std::string& path);
    } cases[] = {
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"a class no show holds",
         [](const std::string& p) {
             std::vector<uint8_t> bytes = FileBytes(p);
             // The first class name of the formation list.
             const std::string name = "CDrawRect";
             // Changing the first letter of the first occurrence of the class name makes the load
             // meet a class it does not know.
             auto it = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
             ASSERT_NE(it, bytes.end());
             *it = 'X';
             std::ofstream(p, std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
         }},
        {"gone", [](const std::string& p) { fs::remove(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the check for exactly one message counts only this case's messages.
        m_messages.shown.clear();
        CKoDoc doc;
        doc.m_bUndoToMemory = 0;
        FakeFieldView view;
        doc.AddView(&view);
        FillShow(doc, "show");
        doc.SaveUndo();
        c.damage(doc.m_undoFile.Path());
        EditShow(doc);
        // Set after the edit, these point at live objects; since a failed load swaps nothing in,
        // they must survive it.
        view.peopleSelection = {doc.m_people.front().get()};
        doc.m_selection = {doc.m_formations.front().get()};
        const std::vector<uint8_t> edited = doc.SaveShow();

        // The load fails before ForgetShowObjects runs, so no view hears of a replaced show.
        doc.Undo();
        EXPECT_EQ(doc.SaveShow(), edited);
        ASSERT_EQ(m_messages.shown.size(), 1u);
        // For the missing file only the message count is checked, not its text.
        if (std::string(c.what) != "gone") {
            EXPECT_EQ(m_messages.shown[0].text, "Unexpected file format.");
        }
        EXPECT_EQ(view.showReplaced, 0);  // nothing was replaced, so nothing was forgotten
        EXPECT_EQ(view.peopleSelection.size(), 1u);
        EXPECT_EQ(doc.m_selection.size(), 1u);
        doc.RemoveView(&view);
    }
}

// A file store whose every save fails, as on a full disk.
class FailingStore : public PosixFileStore {
public:
    // Installs itself as the process's file store for its lifetime and clears that again when
    // destroyed, so only saves inside its scope fail.
    FailingStore() { SetFileStore(this); }
    ~FailingStore() override { SetFileStore(nullptr); }
    void ReplaceFile(const std::string& path, std::span<const uint8_t>) override {
        // SaveUndoFile catches this and shows the load-or-save error text instead of letting it
        // escape.
        throw CFileException(CFileException::diskFull, ENOSPC, path);
    }
};

TEST_F(UndoTest, AFailedSnapshotWriteIsNoSnapshot) {
    CKoDoc doc;
    doc.m_bUndoToMemory = 0;
    FillShow(doc, "show");
    doc.SaveUndo();  // a good snapshot of an earlier state
    ASSERT_TRUE(doc.HasUndoSnapshot());
    EditShow(doc);
    {
        FailingStore full;
        // The failed write also discards the good snapshot taken earlier.
        doc.SaveUndo();
    }
    ASSERT_EQ(m_messages.shown.size(), 1u);
    EXPECT_NE(m_messages.shown[0].text.find("Disk full while accessing"), std::string::npos);
    EXPECT_FALSE(doc.HasUndoSnapshot());
    EXPECT_TRUE(doc.IsModified());
    // Undo must not bring back the older snapshot, which would undo more than one edit.
    const std::vector<uint8_t> edited = doc.SaveShow();
    doc.Undo();
    EXPECT_EQ(doc.SaveShow(), edited);
}

TEST_F(UndoTest, WritingTheSnapshotDoesNotMoveTheCurrentStep) {
    CKoDoc doc;
    doc.m_bUndoToMemory = 0;
    AddRect(doc, 8);
    doc.m_nCurrentStep = 100;  // drawing beyond the last formation
    doc.m_nLastStep = 100;
    // Saving the show would clamp both steps to the formation at 8; SaveUndoFile keeps them and
    // writes them back after the save.
    doc.SaveUndo();
    EXPECT_EQ(doc.m_nCurrentStep, 100);
    EXPECT_EQ(doc.m_nLastStep, 100);
}

TEST_F(UndoTest, FileUndoClearsEveryReferenceToTheReplacedShow) {
    CKoDoc doc;
    doc.m_bUndoToMemory = 0;
    FakeFieldView field, other;
    doc.AddView(&field);
    doc.AddView(&other);
    FillShow(doc, "show");
    doc.SaveUndo();
    field.peopleSelection = {doc.m_people.front().get()};
    other.peopleSelection = {doc.m_people.back().get()};
    doc.m_selection = {doc.m_formations.front().get()};
    // The person shown in the step view is one more pointer into the show a restore replaces.
    doc.m_pStepViewPerson = doc.m_people.front().get();
    doc.Undo();
    // Each registered view is told once, through ForgetShowObjects.
    EXPECT_EQ(field.showReplaced, 1);
    EXPECT_EQ(other.showReplaced, 1);
    EXPECT_TRUE(field.peopleSelection.empty());
    EXPECT_TRUE(other.peopleSelection.empty());
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(doc.m_pStepViewPerson, nullptr);
    doc.RemoveView(&field);
    doc.RemoveView(&other);
}

TEST_F(UndoTest, FileUndoKeepsWhatTheShowFileDoesNotHold) {
    CKoDoc doc;
    doc.m_bUndoToMemory = 0;
    FillShow(doc, "show");
    doc.SaveUndo();
    doc.m_bPointMode = 1;
    doc.m_bLassoMode = 1;
    doc.m_strPlayingSong = "/music/show.mid";
    doc.m_nPlayingSongBegin = 16;
    // The file version and the path name are taken before the save and set back afterwards, so
    // neither follows the scratch file.
    doc.m_wFileVersion = 9;
    doc.SetPathName("/shows/show.sho");
    doc.Undo();
    EXPECT_EQ(doc.m_bPointMode, 1);
    EXPECT_EQ(doc.m_bLassoMode, 1);
    EXPECT_EQ(doc.m_strPlayingSong, "/music/show.mid");
    EXPECT_EQ(doc.m_nPlayingSongBegin, 16);
    EXPECT_EQ(doc.m_wFileVersion, 9);
    EXPECT_EQ(doc.GetPathName(), "/shows/show.sho");
    // The file snapshot survives its own restore.
    EXPECT_TRUE(doc.HasUndoSnapshot());
}

TEST_F(UndoTest, LeftoversOfEndedRunsAreRemovedAndNothingElse) {
    // Asking for the folder also creates it inside this test's runtime folder.
    const std::string folder = UndoScratchFile::Folder();
    // A process that has ended.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    // The parent of the test process is still running, so names carrying its id belong to a live
    // run.
    const std::string alive = std::to_string(::getppid());

    // A finished snapshot and a half-written one with a suffix, both carrying the dead process's
    // id.
    const std::vector<std::string> removed = {"undo-" + dead + "-abcdef.sho",
                                              ".undo-" + dead + "-abcdef.sho.XYZ123"};
    // A live id, foreign names, a shorter random part and a non-numeric id: files of these shapes
    // must be left alone.
    const std::vector<std::string> kept = {"undo-" + alive + "-abcdef.sho", "ko.tmp",
                                           "undo-" + dead + "-abc.sho", "notes.txt",
                                           "undo-x" + dead + "-abcdef.sho"};
    for (const auto& name : removed) std::ofstream(folder + "/" + name) << "x";
    for (const auto& name : kept) std::ofstream(folder + "/" + name) << "x";
    CKoDoc doc;
    doc.m_bUndoToMemory = 0;
    // This run's own scratch file carries a live id.
    doc.SaveUndo();  // this run's own file stays

    UndoScratchFile::RemoveLeftovers();
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(doc.m_undoFile.Path()));
}

TEST_F(UndoTest, AFolderThatOthersCouldEnterIsClosedFirst) {
    const std::string folder = m_runtime + "/ko-undo";
    // mkdir is narrowed by the umask, so chmod makes sure the folder really is open to everyone
    // before Folder is asked.
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ::chmod(folder.c_str(), 0777);
    // The same folder is kept, but its permissions are cut back to the owner.
    EXPECT_EQ(UndoScratchFile::Folder(), folder);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(UndoTest, ALinkInPlaceOfTheFolderIsNotFollowed) {
    const std::string elsewhere = m_runtime + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (m_runtime + "/ko-undo").c_str()), 0);
    // A symbolic link at the folder's name is not taken as the folder, so snapshots never land
    // where the link points.
    EXPECT_NE(UndoScratchFile::Folder(), m_runtime + "/ko-undo");
}

// ---------------------------------------------------------------------------------------------
// Memory snapshots

TEST_F(UndoTest, MemoryUndoRestoresFormationsAndPeopleAndNothingElse) {
    // No kind is set, so this test relies on a new show taking memory snapshots, as the emptied
    // lists checked in later tests also show.
    CKoDoc doc;
    FillShow(doc, "show");
    // The closing formation is removed by EditShow, so its name here must come back from the copy.
    doc.m_formations.back()->m_strName = "closer";
    doc.SetModifiedFlag(false);
    doc.SaveUndo();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.HasUndoSnapshot());

    EditShow(doc);
    EditSettings(doc);
    doc.Undo();
    // Two, although EditShow removed one formation and added another at step 4.
    ASSERT_EQ(doc.m_formations.size(), 2u);
    ASSERT_EQ(doc.m_people.size(), 2u);
    EXPECT_EQ(doc.m_formations[0]->m_strName, "show opener");
    EXPECT_EQ(doc.m_formations[1]->m_strName, "closer");
    EXPECT_EQ(doc.m_formations[1]->m_strLabel, "B");
    EXPECT_EQ(doc.m_formations[1]->m_nStep, 8);
    CPerson* p1 = doc.m_people[0].get();
    CPerson* p2 = doc.m_people[1].get();
    EXPECT_EQ(p1->m_nIdNumber, 1);
    EXPECT_EQ(p1->m_strLabel, "T");
    EXPECT_EQ(p2->m_bAbsent, 1);
    EXPECT_EQ(p1->GetPlace(8)->m_nMode, modePivot);
    ASSERT_EQ(p1->m_stepInsts.size(), 1u);
    EXPECT_EQ(p1->m_stepInsts[0]->m_nSteps, 4);

    // The places hang together again: every slot holds the place that names it.
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    for (const auto& f : doc.m_formations) {
        EXPECT_EQ(f->m_pDocument, &doc);
        // UndoFromMemory sizes each formation's slot array from m_nPeople before the places are
        // linked in again.
        ASSERT_EQ(f->m_nPeople, 2);
        for (int slot = 0; slot < f->m_nPeople; ++slot) {
            CPlace* place = f->m_places[slot];
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->m_pFormation, f.get());
            EXPECT_EQ(place->m_nSlot, slot);
            EXPECT_TRUE(place->m_pPerson == p1 || place->m_pPerson == p2);
        }
    }
    for (const auto& p : doc.m_people) {
        EXPECT_EQ(p->m_pDocument, &doc);
        for (const auto& place : p->m_places) EXPECT_EQ(place->m_pPerson, p.get());
    }

    // Comments, songs and settings changed after the snapshot stay changed.
    EXPECT_EQ(doc.m_comments, std::vector<std::string>{"3 new"});
    // The original song plus the one EditSettings added.
    EXPECT_EQ(doc.m_songs.size(), 2u);
    EXPECT_EQ(doc.m_nTempo, 200);
    EXPECT_EQ(doc.m_strInfo[7], "changed");

    // The snapshot is used up.
    EXPECT_FALSE(doc.HasUndoSnapshot());
    // With the snapshot used up, this second Undo finds nothing and leaves the new name.
    doc.m_formations.front()->m_strName = "again";
    doc.Undo();
    EXPECT_EQ(doc.m_formations.front()->m_strName, "again");
}

// Both kinds bring back the formations, the people and the last step of the snapshot, and leave
// what was changed of the show's settings since then as it stands.
TEST_F(UndoTest, BothKindsRestoreTheSameAndKeepTheSettings) {
    struct Case {
        const char* name;
        std::function<void(CKoDoc&)> change;
        // Only the song case raises it, to 120, because RecalcLastStep counts the songs the show
        // now holds and max keeps the larger of that and the snapshot's 16.
        int lastStep;  // after Undo
    };
    const Case cases[] = {
        {"DocumentInfoTitle", [](CKoDoc& d) { d.m_strInfo[7] = "Finale"; }, 16},
        {"FieldOptions",
         [](CKoDoc& d) {
             d.m_dFieldWidth = 6000.0;
             d.m_crField = RGB(0, 128, 0);
             d.m_bVertical4 = 1;
         },
         16},
        {"ThreeDEye",
         [](CKoDoc& d) {
             d.m_n3DHeight = 900;
             d.m_n3DDepth = 1300;
         },
         16},
        {"SongList", [](CKoDoc& d) { d.m_songs.push_back("40 80 /music/more.mid"); }, 120},
        {"MidiDevice", [](CKoDoc& d) { d.m_nMidiDevice = 3; }, 16},
        {"UndoToMemorySwitch", [](CKoDoc& d) { d.m_bUndoToMemory = !d.m_bUndoToMemory; }, 16},
        {"Comments", [](CKoDoc& d) { d.m_comments = {"3 new"}; }, 16},
    };
    // Every case is run once with memory snapshots and once with file snapshots; both must give
    // the same result.
    for (const int toMemory : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toMemory ? " from memory" : " from the file"));
            CKoDoc doc;
            doc.m_bUndoToMemory = toMemory;
            FillShow(doc, "show");
            doc.SetCurrentStep(8);
            // Saving and loading again settles the show at step 8, with its last step taken from
            // the formations and the song ending at 16.
            doc.LoadShow(doc.SaveShow());  // settled at step 8
            ASSERT_EQ(doc.m_nLastStep, 16);
            CKoDoc expected;
            // The expected show starts from the same bytes and gets the same change, so it is what
            // Undo should produce.
            expected.LoadShow(doc.SaveShow());
            doc.SaveUndo();

            EditShow(doc);
            // SettleRestoredShow recomputes the last step and takes the larger of that and the
            // snapshot's, so this 200 is not kept.
            doc.m_nLastStep = 200;  // played on past the end
            c.change(doc);
            c.change(expected);
            doc.Undo();
            EXPECT_EQ(doc.m_nLastStep, c.lastStep);
            // Step 8 is not beyond the settled last step, so the min in SettleRestoredShow leaves
            // it.
            EXPECT_EQ(doc.m_nCurrentStep, 8);
            EXPECT_TRUE(test::SlotArraysConsistent(doc));
            EXPECT_EQ(doc.SaveShow(), expected.SaveShow());
        }
    }
}

TEST_F(UndoTest, MemoryUndoClearsEveryReferenceToTheReplacedShow) {
    CKoDoc doc;
    FakeFieldView view;
    doc.AddView(&view);
    FillShow(doc, "show");
    doc.SaveUndo();
    view.peopleSelection = {doc.m_people.front().get()};
    doc.m_selection = {doc.m_formations.front().get()};
    doc.m_pStepViewPerson = doc.m_people.back().get();
    doc.Undo();
    EXPECT_EQ(view.showReplaced, 1);
    EXPECT_TRUE(view.peopleSelection.empty());
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(doc.m_pStepViewPerson, nullptr);
    doc.RemoveView(&view);
}

// A formation that cannot be copied, as when memory runs out half way through a snapshot.
class UncopyableRect : public CDrawRect {
public:
    UncopyableRect() : CDrawRect(CRect(0, 0, 100, 100)) {}
    // A null copy is treated by CopyFormations as memory running out.
    CFormation* Clone(CKoDoc*) const override { return nullptr; }
};

TEST_F(UndoTest, AMemorySnapshotIsCompleteOrAbsent) {
    CKoDoc doc;
    FillShow(doc, "show");
    doc.SaveUndo();
    ASSERT_TRUE(doc.HasUndoSnapshot());
    doc.AddFormationAtStep(new UncopyableRect, 4);
    doc.SaveUndo();  // the people are copied, a formation is not
    // The failed attempt clears both lists and the flag, so the good snapshot taken before is gone
    // as well.
    EXPECT_FALSE(doc.HasUndoSnapshot());
    EXPECT_TRUE(doc.m_undoPeople.empty());
    EXPECT_TRUE(doc.m_undoFormations.empty());
    const size_t formations = doc.m_formations.size();
    doc.Undo();  // nothing to restore: the show stays
    EXPECT_EQ(doc.m_formations.size(), formations);
    EXPECT_EQ(doc.m_people.size(), 2u);
}

TEST_F(UndoTest, UndoOffTakesAndRestoresNothing) {
    for (int toMemory : {0, 1}) {
        SCOPED_TRACE(toMemory);
        CKoDoc doc;
        doc.m_bUndoToMemory = toMemory;
        FillShow(doc, "show");
        // With undo off SaveUndo returns before anything else, so the modified flag stays clear.
        doc.m_bUndoEnabled = 0;
        doc.SetModifiedFlag(false);
        doc.SaveUndo();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.HasUndoSnapshot());
        EXPECT_TRUE(doc.m_undoFormations.empty());
        // A snapshot is taken while undo is on; once it is off again, Undo returns at once without
        // looking at it.
        doc.m_bUndoEnabled = 1;
        doc.SaveUndo();
        doc.m_bUndoEnabled = 0;
        EditShow(doc);
        EditSettings(doc);
        doc.Undo();
        EXPECT_EQ(doc.m_comments, std::vector<std::string>{"3 new"});
    }
}

}  // namespace
}  // namespace ko
