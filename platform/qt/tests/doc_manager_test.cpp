/*
 * Runs CDocManager with a fake document against a real frame window, with message boxes and file
 * dialogs answered by scripted ports. Those ports hand out queued answers in order and record each
 * question asked. The tests cover the numbering of new shows, reopening an open file, a failed
 * open, the save prompt on close, several frames on one document, read-only files, SaveAllModified
 * and command routing through the frame. FakeDoc::alive counts the live documents, so a test can
 * check that closing deleted them.
 */
#include "platform/qt/doc_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QMdiArea>

#include "model/docview.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

// A document with the class library's interface; files are "shows" when they exist.
struct FakeDoc : CDocument {
    // Static and never reset, so a check for 0 also counts documents that earlier tests left
    // alive.
    static inline int alive = 0;
    FakeDoc() { ++alive; }
    ~FakeDoc() override { --alive; }
    bool OnNewDocument() { return true; }
    // A missing file fails the open after ShowMessage, which the fixture's scripted messages
    // record.
    bool OnOpenDocument(const std::string& path) {
        if (!std::filesystem::exists(path)) {
            ShowMessage(path + " was not found.");
            return false;
        }
        return true;
    }
    // Writes a real file so that a later open finds it, and clears the modified flag so the saved
    // document is not asked about again.
    bool OnSaveDocument(const std::string& path) {
        std::ofstream(path) << "show";
        saved.push_back(path);
        SetModifiedFlag(false);
        return true;
    }
    std::vector<std::string> saved;
};

struct FakeView : CView {
    explicit FakeView(FakeDoc& d) : doc(d) {}
    FakeDoc& doc;
};

// Newline-separated parts, the first one empty. The document name "Korvell " keeps its trailing
// space, and new titles put their number after it. The filter and the extension go to the file
// dialogs.
constexpr const char* kDocString =
    "\nKorvell \nKorvell Document\nKorvell Files (*.sho)\n.sho\nKorvl.Document\nKorvell Document";

struct DocFixture : testing::QtTest {
    DocFixture() { testing::TestApp(); }
    void SetUp() override {
        // One folder per process id keeps runs that overlap apart. TearDown removes it.
        dir = std::filesystem::temp_directory_path() / ("ko-docs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        frame.SetAppTitle("Korvell");
        frame.resize(800, 600);
        frame.show();
        manager.AddDocTemplate(&tmpl);
        // Additions to the recent-file list are captured here, so tests can check which paths were
        // remembered.
        manager.onAddToRecentFileList = [this](const std::string& p) { recent.push_back(p); };
    }
    void TearDown() override {
        // The documents are closed before their folder is removed.
        manager.CloseAllDocuments();
        std::filesystem::remove_all(dir);
    }
    std::string MakeShow(const std::string& name) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << "show";
        return path;
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (FakeDoc* d : manager.Documents()) out.push_back(d->GetTitle());
        return out;
    }

    std::filesystem::path dir;
    testing::ScriptedMessages messages;
    testing::ScriptedFileChooser files;
    CMDIFrameWnd frame;
    CDocTemplate<FakeDoc> tmpl{3, kDocString, nullptr,
                               [](FakeDoc& d) { return new FakeView(d); }};
    CDocManager<FakeDoc> manager{&frame};
    std::vector<std::string> recent;
};

TEST_F(DocFixture, DocStringParts) {
    EXPECT_EQ(tmpl.GetDocString(docName), "Korvell ");
    EXPECT_EQ(tmpl.GetDocString(filterName), "Korvell Files (*.sho)");
    EXPECT_EQ(tmpl.GetDocString(filterExt), ".sho");
    EXPECT_EQ(tmpl.GetDocString(regFileTypeId), "Korvl.Document");
    EXPECT_EQ(tmpl.GetDocString(regFileTypeName), "Korvell Document");
    EXPECT_EQ(tmpl.GetDocString(9), "");
}

TEST_F(DocFixture, NewShowsAreNumberedAndTheCountNeverGoesBack) {
    manager.OnFileNew();
    manager.OnFileNew();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Korvell 1", "Korvell 2"}));
    // The frame's title carries the active document's title.
    EXPECT_EQ(frame.windowTitle(), "Korvell - Korvell 2");
    // Closing "Korvell 2" does not free its number, so the next new show is 3.
    manager.CloseDocument(*manager.Documents()[1]);
    manager.OnFileNew();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Korvell 1", "Korvell 3"}));
    // A template without a document name makes "Untitled" documents.
    CDocTemplate<FakeDoc> plain(3, "", nullptr, nullptr);
    EXPECT_EQ(plain.DefaultTitle(), "Untitled");
    // New shows have no file, so nothing went to the recent list.
    EXPECT_TRUE(recent.empty());
}

TEST_F(DocFixture, OpeningAnOpenShowActivatesIt) {
    const std::string a = MakeShow("a.sho");
    const std::string b = MakeShow("b.sho");
    FakeDoc* docA = manager.OpenDocumentFile(&a);
    FakeDoc* docB = manager.OpenDocumentFile(&b);
    ASSERT_TRUE(docA && docB);
    EXPECT_EQ(manager.GetActiveDocument(), docB);
    // The same file written with "." and "x/..". The manager returns and activates the document
    // already open instead of opening a second one.
    const std::string again = (dir / "." / "x" / ".." / "a.sho").string();
    EXPECT_EQ(manager.OpenDocumentFile(&again), docA);
    EXPECT_EQ(manager.Documents().size(), 2u);
    EXPECT_EQ(manager.GetActiveDocument(), docA);
    // An opened file's title is its file name, and its path stays as it was given at the first
    // open.
    EXPECT_EQ(docA->GetTitle(), "a.sho");
    EXPECT_EQ(docA->GetPathName(), a);
    // Each successful open is remembered, and the reopen adds nothing.
    EXPECT_EQ(recent, (std::vector<std::string>{a, b}));
}

TEST_F(DocFixture, MissingFileIsReportedAndNotRemembered) {
    const std::string missing = (dir / "gone.sho").string();
    EXPECT_EQ(manager.OpenDocumentFile(&missing), nullptr);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{missing + " was not found."}));
    EXPECT_TRUE(manager.Documents().empty());
    EXPECT_TRUE(recent.empty());
    // The document made for the failed open is deleted again, and no child frame stays.
    EXPECT_EQ(FakeDoc::alive, 0);
    EXPECT_TRUE(frame.ChildFrames().empty());
}

TEST_F(DocFixture, ClosingAChangedShowAsksToSave) {
    FakeDoc* doc = manager.OnFileNew();
    doc->SetModifiedFlag(true);

    // Cancel at the prompt keeps the show open, and OnFileClose answers false.
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(manager.OnFileClose(*doc));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Save changes to Korvell 1?");
    EXPECT_EQ(messages.shown[0].buttons, kButtonsYesNoCancel);
    EXPECT_EQ(manager.Documents().size(), 1u);

    // Yes with no file: Save As, offered the title as the file name; cancelling it keeps the
    // show open.
    messages.Answer(IDYES);
    // std::nullopt answers the file dialog as if it were cancelled.
    files.Answer(std::nullopt);
    EXPECT_FALSE(manager.OnFileClose(*doc));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(files.asked[0].save);
    // An untitled document suggests its title plus the template's extension.
    EXPECT_EQ(files.asked[0].suggested, "Korvell 1.sho");
    EXPECT_EQ(files.asked[0].filter, "Korvell Files (*.sho)");
    EXPECT_EQ(manager.Documents().size(), 1u);

    const std::string target = (dir / "saved.sho").string();
    messages.Answer(IDYES);
    files.Answer(target);
    // Yes with a file chosen saves there, remembers the path, then closes and deletes the
    // document.
    EXPECT_TRUE(manager.OnFileClose(*doc));
    EXPECT_TRUE(manager.Documents().empty());
    EXPECT_EQ(recent, (std::vector<std::string>{target}));
    EXPECT_EQ(FakeDoc::alive, 0);
}

TEST_F(DocFixture, NoClosesWithoutSavingAndNamesTheFile) {
    const std::string a = MakeShow("named.sho");
    FakeDoc* doc = manager.OpenDocumentFile(&a);
    doc->SetModifiedFlag(true);
    messages.Answer(IDNO);
    EXPECT_TRUE(manager.OnFileClose(*doc));
    // A document with a file is named in the prompt by its full path, not by its title.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Save changes to " + a + "?"}));
    EXPECT_TRUE(manager.Documents().empty());
    EXPECT_TRUE(files.asked.empty());
}

TEST_F(DocFixture, ClosingTheLastFrameAsksAndOtherFramesDoNot) {
    FakeDoc* doc = manager.OnFileNew();
    // A second frame on the same document. While a document has several frames, each title gets
    // ":n" after it.
    CMDIChildWnd* second = manager.CreateNewFrame(*doc, tmpl);
    ASSERT_NE(second, nullptr);
    const auto frames = manager.FramesOf(*doc);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle(), "Korvell 1:1");
    EXPECT_EQ(frames[1]->windowTitle(), "Korvell 1:2");
    doc->SetModifiedFlag(true);

    // Closing one of two frames asks nothing and keeps the document, and the remaining frame drops
    // its ":1". The frame is deleted later, so posted deletions are flushed before the frames are
    // counted.
    EXPECT_TRUE(second->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(manager.FramesOf(*doc).size(), 1u);
    EXPECT_EQ(manager.FramesOf(*doc)[0]->windowTitle(), "Korvell 1");

    messages.Answer(IDCANCEL);
    // Only the last frame asks. Cancel refuses the close, so close() answers false.
    EXPECT_FALSE(manager.FramesOf(*doc)[0]->close());
    EXPECT_EQ(messages.shown.size(), 1u);
    messages.Answer(IDNO);
    EXPECT_TRUE(manager.FramesOf(*doc)[0]->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(manager.Documents().empty());
    EXPECT_EQ(FakeDoc::alive, 0);
}

TEST_F(DocFixture, SavingAReadOnlyFileAsksForAnotherName) {
    const std::string locked = MakeShow("locked.sho");
    // Read-only for everyone, so the save cannot go to this file.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    FakeDoc* doc = manager.OpenDocumentFile(&locked);
    ASSERT_NE(doc, nullptr);
    const std::string other = (dir / "copy.sho").string();
    files.Answer(other);
    // Saving offers Save As with the locked path suggested. The document then saves to the new
    // file and takes its name.
    EXPECT_TRUE(manager.DoFileSave(*doc));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].suggested, locked);
    EXPECT_EQ(doc->saved, (std::vector<std::string>{other}));
    EXPECT_EQ(doc->GetTitle(), "copy.sho");
}

TEST_F(DocFixture, SaveAllModifiedStopsAtCancel) {
    FakeDoc* one = manager.OnFileNew();
    FakeDoc* two = manager.OnFileNew();
    FakeDoc* three = manager.OnFileNew();
    one->SetModifiedFlag(true);
    three->SetModifiedFlag(true);
    (void)two;
    // The unmodified second show is never asked about. No for the first and Cancel for the third
    // make the whole call false.
    messages.Answer(IDNO);
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(manager.SaveAllModified());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Save changes to Korvell 1?",
                                                          "Save changes to Korvell 3?"}));
}

TEST_F(DocFixture, DocumentCommandsRunThroughTheFrame) {
    FakeDoc* doc = manager.OnFileNew();
    const std::string target = (dir / "routed.sho").string();
    files.Answer(target);
    // The command goes from the frame to the active document, and an untitled one asks for a file
    // first.
    EXPECT_TRUE(frame.SendCommand(ID_FILE_SAVE));
    EXPECT_EQ(doc->saved, (std::vector<std::string>{target}));
    EXPECT_EQ(doc->GetTitle(), "routed.sho");
    EXPECT_EQ(frame.windowTitle(), "Korvell - routed.sho");
    // Save again goes to the same file without asking.
    EXPECT_TRUE(frame.SendCommand(ID_FILE_SAVE));
    EXPECT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(frame.SendCommand(ID_FILE_CLOSE));
    EXPECT_TRUE(manager.Documents().empty());
    // With no show open the document's commands are disabled.
    EXPECT_FALSE(frame.UpdateCommand(ID_FILE_SAVE).m_bEnabled);
    EXPECT_FALSE(frame.SendCommand(ID_FILE_CLOSE));
}

}  // namespace
}  // namespace ko
