// Animation Options, Song, Song List and MIDI Output Device: their rules and refusals, the
// rows of the song list, and the device list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/animation_options_dlg.h"
#include "dialogs/midi_out_device_dlg.h"
#include "dialogs/song_dlg.h"
#include "dialogs/song_list_dlg.h"
#include "dialogs/engine/fake_host.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using Texts = std::vector<std::string>;

// Files the Song dialog can measure: name -> beats (a name not listed is not a MIDI file).
SongBeatCounter Songs(std::map<std::string, int> files) {
    // The lambda holds its own copy of the map. beats is written only for a listed name; an
    // unlisted one returns false, which CSongDlg::Beats turns into 0.
    return [files](const std::string& path, int* beats) {
        auto it = files.find(path);
        if (it == files.end()) return false;
        *beats = it->second;
        return true;
    };
}

// ---- Animation Options

TEST(AnimationOptions, LoopAndTheStopsExcludeEachOther) {
    // Ticking Loop At End clears both stops, and ticking a stop clears Loop, so OK returns loop
    // off and stop at picture on.
    FakeDialogHost host;
    CAnimationOptionsDlg dlg;
    dlg.m_strStepSize = "22.50";
    dlg.m_nTempo = 120;
    dlg.m_bStopAtEnd = 1;
    dlg.m_bStopAtPicture = 1;
    DialogDriver d = host.Open(dlg);
    d.Click(CAnimationOptionsDlg::kIdLoopAtEnd);
    EXPECT_EQ(d.Check(CAnimationOptionsDlg::kIdStopAtEnd), 0);
    EXPECT_EQ(d.Check(CAnimationOptionsDlg::kIdStopAtPicture), 0);
    d.Click(CAnimationOptionsDlg::kIdStopAtPicture);
    EXPECT_EQ(d.Check(CAnimationOptionsDlg::kIdLoopAtEnd), 0);
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(dlg.m_bLoopAtEnd, 0);
    EXPECT_EQ(dlg.m_bStopAtPicture, 1);
}

TEST(AnimationOptions, StepSizeAndTempoChecks) {
    struct Case {
        const char* stepSize;
        const char* tempo;
        const char* message;  // null: accepted
        const char* caption;
    };
    // Each case opens a fresh dialog. The first is the accepted edge of 12 inches with tempo 300.
    // The step-size refusal appears under the March Options caption, while number, range and
    // length refusals use the program title. An empty step size is refused as too small, not as a
    // non-number.
    for (const Case& c : {Case{"12", "300", nullptr, nullptr},
                          Case{"11.99", "120", "Step size must be at least 12 inches.", "March Options"},
                          Case{"", "120", "Step size must be at least 12 inches.", "March Options"},
                          Case{"abc", "120", "Please enter a number.", kProgramTitle},
                          Case{"22.5", "301", "Please enter an integer between 10 and 300.", kProgramTitle},
                          Case{"22.5", "9", "Please enter an integer between 10 and 300.", kProgramTitle},
                          Case{"12345678901", "120", "Please enter no more than 10 characters.", kProgramTitle}}) {
        FakeDialogHost host;
        CAnimationOptionsDlg dlg;
        dlg.m_nTempo = 120;
        DialogDriver d = host.Open(dlg);
        d.Paste(CAnimationOptionsDlg::kIdStepSize, c.stepSize);
        d.Paste(CAnimationOptionsDlg::kIdTempo, c.tempo);
        d.ClickOk();
        if (!c.message) {
            EXPECT_TRUE(host.boxes.empty()) << c.stepSize;
            EXPECT_EQ(d.Result(), IDOK);
        } else {
            ASSERT_EQ(host.BoxTexts(), Texts{c.message}) << c.stepSize << " " << c.tempo;
            EXPECT_EQ(host.boxes[0].caption, c.caption);
            // A refusal keeps the dialog open.
            EXPECT_FALSE(d.Ended());
        }
    }
}

TEST(AnimationOptions, TheTempoSpinWrapsWithinItsRange) {
    FakeDialogHost host;
    CAnimationOptionsDlg dlg;
    dlg.m_strStepSize = "22.5";
    dlg.m_nTempo = 300;
    DialogDriver d = host.Open(dlg);
    // One spin direction takes 300 to 10, and the other takes 10 back to 300.
    d.Spin(CAnimationOptionsDlg::kIdTempoSpin, true);
    EXPECT_EQ(d.Text(CAnimationOptionsDlg::kIdTempo), "10");
    d.Spin(CAnimationOptionsDlg::kIdTempoSpin, false);
    EXPECT_EQ(d.Text(CAnimationOptionsDlg::kIdTempo), "300");
}

// ---- Song

TEST(SongDialog, TheNumberOfStepsFollowsTheFileOnFocusLossAndAfterBrowse) {
    FakeDialogHost host;
    // m_nSteps starts at 1000, so each change to the steps shows where a file's beats were taken.
    CSongDlg dlg(Songs({{"a.mid", 24}, {"b.mid", 40}, {"empty.mid", 0}}));
    dlg.m_nSteps = 1000;
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Focused(), CSongDlg::kIdFile);
    // Blanks around the name do not stop the match, since TrimSongFile removes them before the
    // file is measured.
    d.Type(CSongDlg::kIdFile, "  a.mid ");
    d.Leave(CSongDlg::kIdFile);
    EXPECT_EQ(d.Text(CSongDlg::kIdSteps), "24");
    d.Paste(CSongDlg::kIdFile, "nothing.txt");
    d.Leave(CSongDlg::kIdFile);
    EXPECT_EQ(d.Text(CSongDlg::kIdSteps), "24");  // not a song: nothing changes
    d.Paste(CSongDlg::kIdFile, "empty.mid");
    d.Leave(CSongDlg::kIdFile);
    // empty.mid reads but has 0 beats, which Beats treats as no song, so 24 stays.
    EXPECT_EQ(d.Text(CSongDlg::kIdSteps), "24");
    // The fake host answers the file prompt with b.mid. Browse then fills the edit and takes its
    // 40 beats, and the prompt carries the .mid default extension.
    host.AnswerFile("b.mid");
    d.Click(CSongDlg::kIdBrowse);
    EXPECT_EQ(d.Text(CSongDlg::kIdFile), "b.mid");
    EXPECT_EQ(d.Text(CSongDlg::kIdSteps), "40");
    ASSERT_EQ(host.filesAsked.size(), 1u);
    EXPECT_EQ(host.filesAsked[0].defaultExt, ".mid");
}

TEST(SongDialog, ChecksInOrder) {
    struct Case {
        const char* file;
        int begin;
        int steps;
        const char* message;  // null: accepted
    };
    // The cases use a.mid with 10 beats. 9990+10 ends exactly on step 10000 and is accepted, while
    // one more step is refused. The begin check runs before the steps check, so 10001+1 is refused
    // for its begin. The file-name cases give valid numbers, so only the file checks can refuse
    // them.
    for (const Case& c : {Case{"a.mid", 9990, 10, nullptr},
                          Case{"a.mid", 9990, 11, "Please enter a valid number of steps."},
                          Case{"a.mid", 10000, 0, "Please enter a valid number of steps."},
                          Case{"a.mid", 0, -1, "Please enter a valid number of steps."},
                          Case{"a.mid", 10001, 1, "Please enter a valid begin step."},
                          Case{"a.mid", -1, 1, "Please enter a valid begin step."},
                          Case{"   ", 0, 1, "Please enter a valid song file."},
                          Case{"x.mid", 0, 1, "The file is not a valid MIDI file."},
                          Case{"empty.mid", 0, 1, "The file is not a valid MIDI file."}}) {
        FakeDialogHost host;
        CSongDlg dlg(Songs({{"a.mid", 10}, {"empty.mid", 0}}));
        dlg.m_strFile = c.file;
        DialogDriver d = host.Open(dlg);
        // Leaving the file name takes its beats; the numbers are typed after that.
        d.Focus(CSongDlg::kIdBegin);
        d.Paste(CSongDlg::kIdBegin, std::to_string(c.begin));
        d.Paste(CSongDlg::kIdSteps, std::to_string(c.steps));
        d.ClickOk();
        if (!c.message) {
            EXPECT_TRUE(host.boxes.empty()) << c.begin << "+" << c.steps;
            EXPECT_EQ(d.Result(), IDOK);
            EXPECT_EQ(dlg.m_strFile, "a.mid");
        } else {
            EXPECT_EQ(host.BoxTexts(), Texts{c.message}) << c.file << " " << c.begin << "+" << c.steps;
            // Guards the index, so a missing box shows up as the failed text comparison above
            // rather than an out-of-range read.
            if (!host.boxes.empty()) {
                EXPECT_EQ(host.boxes[0].caption, "MIDI Song");
            }
        }
    }
}

// ---- Song List

struct SongListFixture : ::testing::Test {
    // Sets the rows and the current step before opening, because OnInitDialog builds the list from
    // m_songs.
    DialogDriver OpenWith(Texts songs, int currentStep = 0) {
        dlg.m_songs = std::move(songs);
        dlg.m_nCurrentStep = currentStep;
        return host.Open(dlg);
    }
    // The Song dialog that Add or Change opens answers with these values.
    void SongAnswers(std::string file, int begin, int steps) {
        // Each script records what the Song dialog opened with, as file|begin|steps, before it
        // answers.
        host.Script([=, this](DialogDriver& d) {
            seen.push_back(d.Text(CSongDlg::kIdFile) + "|" + d.Text(CSongDlg::kIdBegin) + "|" +
                           d.Text(CSongDlg::kIdSteps));
            d.Paste(CSongDlg::kIdFile, file);
            d.Paste(CSongDlg::kIdBegin, std::to_string(begin));
            d.Paste(CSongDlg::kIdSteps, std::to_string(steps));
            d.ClickOk();
        });
    }

    FakeDialogHost host;
    // The counter knows four files with these beats; any other name fails the Song dialog's MIDI
    // check.
    CSongListDlg dlg{Songs({{"a.mid", 100}, {"b.mid", 10}, {"c.mid", 200}, {"d.mid", 50}})};
    Texts seen;
};

TEST_F(SongListFixture, RowsAreSortedAndTheFirstIsSelected) {
    // Rows given out of order come back sorted, with index 0 selected.
    DialogDriver d = OpenWith({"0050    0010    b.mid", "0000    0100    a.mid"});
    EXPECT_EQ(d.ListItems(CSongListDlg::kIdList),
              (Texts{"0000    0100    a.mid", "0050    0010    b.mid"}));
    EXPECT_EQ(d.ListSelection(CSongListDlg::kIdList), 0);
}

TEST_F(SongListFixture, AddWithNoRowsStartsAtTheCurrentStepWith1000Steps) {
    DialogDriver d = OpenWith({}, 16);
    // A cancelled Song dialog leaves the list untouched.
    host.Script([](DialogDriver& song) { song.ClickCancel(); });
    d.Click(CSongListDlg::kIdAdd);
    EXPECT_TRUE(d.ListItems(CSongListDlg::kIdList).empty());
    host.Script([this](DialogDriver& song) {
        seen.push_back(song.Text(CSongDlg::kIdFile) + "|" + song.Text(CSongDlg::kIdBegin) + "|" +
                       song.Text(CSongDlg::kIdSteps));
        song.Paste(CSongDlg::kIdFile, "d.mid");
        // Moving focus off the file edit takes d.mid's 50 beats in place of the 1000 shown.
        song.Focus(CSongDlg::kIdBegin);
        song.ClickOk();
    });
    d.Click(CSongListDlg::kIdAdd);
    // With no rows, Add opens with an empty file, the current step 16 and 1000 steps.
    EXPECT_EQ(seen, (Texts{"|16|1000"}));
    EXPECT_EQ(d.ListItems(CSongListDlg::kIdList), (Texts{"0016    0050    d.mid"}));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SongListFixture, OverlapsWarnAndEqualBeginsAreRefused) {
    struct Case {
        Texts rows;
        int begin, steps;
        Texts said;
        size_t rowsAfter;
    };
    const std::string overlap =
        "Warning: one or more songs overlap.  (Songs will be shortened to their actual length "
        "when played)";
    // Against a row at 0 with 100 steps (steps 0..99), 50+10 overlaps, 100+50 starts just after
    // and gives no warning, and 99+1 shares step 99. In the 20+200 case the new song covers a
    // shorter row entirely. A begin of 40 that matches an existing row is refused and adds no row.
    for (const Case& c : {Case{{"0000    0100    a.mid"}, 50, 10, {overlap}, 2},
                          Case{{"0050    0010    b.mid"}, 20, 200, {overlap}, 2},
                          Case{{"0000    0100    a.mid"}, 100, 50, {}, 2},
                          Case{{"0000    0100    a.mid"}, 99, 1, {overlap}, 2},
                          Case{{"0040    0010    b.mid"}, 40, 5,
                               {"Two songs may not begin on the same step."}, 1}}) {
        FakeDialogHost h;
        CSongListDlg list(Songs({{"x.mid", 5}}));
        list.m_songs = c.rows;
        DialogDriver d = h.Open(list);
        // Each case's Song dialog answers with x.mid and the case's begin and steps.
        h.Script([&c](DialogDriver& song) {
            song.Paste(CSongDlg::kIdFile, "x.mid");
            song.Paste(CSongDlg::kIdBegin, std::to_string(c.begin));
            song.Paste(CSongDlg::kIdSteps, std::to_string(c.steps));
            song.ClickOk();
        });
        d.Click(CSongListDlg::kIdAdd);
        EXPECT_EQ(h.BoxTexts(), c.said) << c.begin << "+" << c.steps;
        // Every box, warning or refusal, carries the list's caption.
        for (const auto& box : h.boxes) EXPECT_EQ(box.caption, "MIDI Song List");
        EXPECT_EQ(d.ListItems(CSongListDlg::kIdList).size(), c.rowsAfter) << c.begin;
    }
}

TEST_F(SongListFixture, ChangeReplacesTheSelectedRowAndItMayKeepItsBegin) {
    DialogDriver d = OpenWith({"0000    0100    a.mid", "0200    0010    b.mid"}, 7);
    d.Select(CSongListDlg::kIdList, 1);
    SongAnswers("c.mid", 200, 30);
    d.Click(CSongListDlg::kIdChange);
    // Change opens with the selected row's own begin of 200, not the current step 7. The new row
    // keeps begin 200 and replaces the old one rather than clashing with it.
    EXPECT_EQ(seen, (Texts{"b.mid|200|10"}));
    EXPECT_EQ(d.ListItems(CSongListDlg::kIdList),
              (Texts{"0000    0100    a.mid", "0200    0030    c.mid"}));
    // The changed row stays selected at its sorted index.
    EXPECT_EQ(d.ListSelection(CSongListDlg::kIdList), 1);
    EXPECT_TRUE(host.boxes.empty());
    // Add takes the selected row's file and steps, and the current step.
    SongAnswers("d.mid", 300, 5);
    d.Click(CSongListDlg::kIdAdd);
    // The selection after Change is the c.mid row, so Add opens with its file and 30 steps and
    // begins at step 7.
    EXPECT_EQ(seen.back(), "c.mid|7|30");
}

TEST_F(SongListFixture, DeleteAndChangeNeedASelection) {
    DialogDriver d = OpenWith({"0000    0100    a.mid", "0200    0010    b.mid", "0300    0010    c.mid"});
    d.Select(CSongListDlg::kIdList, 2);
    d.Click(CSongListDlg::kIdDelete);
    // Deleting the last row selects the one above it.
    EXPECT_EQ(d.ListSelection(CSongListDlg::kIdList), 1);
    d.Select(CSongListDlg::kIdList, 0);
    d.Click(CSongListDlg::kIdDelete);
    EXPECT_EQ(d.ListItems(CSongListDlg::kIdList), (Texts{"0200    0010    b.mid"}));
    // Deleting the first row keeps the selection at 0.
    EXPECT_EQ(d.ListSelection(CSongListDlg::kIdList), 0);
    // With the selection cleared, Delete and Change each refuse with their own message.
    d.Select(CSongListDlg::kIdList, -1);
    d.Click(CSongListDlg::kIdDelete);
    d.Click(CSongListDlg::kIdChange);
    EXPECT_EQ(host.BoxTexts(),
              (Texts{"Please select a song to delete.", "Please select a song to change."}));
}

TEST_F(SongListFixture, OkGivesTheRowsAndTheLargestEndStep) {
    // Rows without zero padding still parse. The end step is the largest begin plus steps, 40 +
    // 300 = 340, and m_songs comes back in sorted order.
    DialogDriver d = OpenWith({"40 300 b.mid", "0 100 a.mid"});
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);
    EXPECT_EQ(dlg.m_nMaxEndStep, 340);
    EXPECT_EQ(dlg.m_songs, (Texts{"0 100 a.mid", "40 300 b.mid"}));
}

TEST_F(SongListFixture, OkRefusesTwoSongsOnOneStepAndCancelKeepsTheSongs) {
    DialogDriver d = OpenWith({"0 100 a.mid", "0 10 b.mid"});
    d.ClickOk();
    // Duplicate begins are caught only at OK, since OnInitDialog does not check the rows given in.
    EXPECT_EQ(host.BoxTexts(), Texts{"Two songs may not begin on the same step."});
    EXPECT_FALSE(d.Ended());
    d.Select(CSongListDlg::kIdList, 0);
    d.Click(CSongListDlg::kIdDelete);
    d.ClickCancel();
    // The delete changed only m_rows, and m_songs is written only by OK, so Cancel leaves both
    // rows given.
    EXPECT_EQ(dlg.m_songs.size(), 2u);
}

// ---- MIDI Output Device

struct Devices : IMidiDeviceNames {
    Devices(Texts names, bool mapper) : names(std::move(names)), mapper(mapper) {}
    int Count() override { return static_cast<int>(names.size()); }
    bool Describe(int device, std::string& name) override {
        // The mapper has its own id and is reported only when mapper is set, so the dialog can be
        // tested with and without it.
        if (device == kMidiMapperId) {
            name = "Mapper";
            return mapper;
        }
        if (device < 0 || device >= Count()) return false;
        name = names[static_cast<size_t>(device)];
        return true;
    }
    Texts names;
    bool mapper;
};

TEST(MidiDeviceDialog, TheMapperComesFirstAndTheChosenDeviceIsSelected) {
    struct Case {
        Texts names;
        bool mapper;
        int device;
        Texts rows;
        int selected;
    };
    // Device 1 ("Port") sits at row 2, after the mapper row. The mapper id and -1 both select row
    // 0, and without a mapper device 0 is row 0. An out-of-range device selects nothing, as does
    // device 0 when the mapper is the only row.
    for (const Case& c : {Case{{"Synth", "Port"}, true, 1, {"Mapper", "Synth", "Port"}, 2},
                          Case{{"Synth", "Port"}, true, kMidiMapperId, {"Mapper", "Synth", "Port"}, 0},
                          Case{{"Synth", "Port"}, true, -1, {"Mapper", "Synth", "Port"}, 0},
                          Case{{"Synth"}, false, 0, {"Synth"}, 0},
                          Case{{"Synth"}, true, 5, {"Mapper", "Synth"}, -1},
                          Case{{}, true, 0, {"Mapper"}, -1}}) {
        FakeDialogHost host;
        Devices devices(c.names, c.mapper);
        CMidiOutDeviceDlg dlg(devices);
        dlg.m_nDevice = c.device;
        DialogDriver d = host.Open(dlg);
        EXPECT_EQ(d.ListItems(CMidiOutDeviceDlg::kIdList), c.rows) << c.device;
        EXPECT_EQ(d.ListSelection(CMidiOutDeviceDlg::kIdList), c.selected) << c.device;
    }
}

TEST(MidiDeviceDialog, OkTakesTheSelectedDeviceOrAsksForOne) {
    FakeDialogHost host;
    Devices devices({"Synth", "Port"}, true);
    {
        CMidiOutDeviceDlg dlg(devices);
        dlg.m_nDevice = 0;
        DialogDriver d = host.Open(dlg);
        // Row 0 is the mapper, so OK stores kMidiMapperId rather than 0.
        d.Select(CMidiOutDeviceDlg::kIdList, 0);
        d.ClickOk();
        EXPECT_EQ(dlg.m_nDevice, kMidiMapperId);
        EXPECT_EQ(d.Caption(), "MIDI Output Device");
    }
    // With no devices and no mapper the list is empty, so OK asks for an item under the MIDI
    // Device caption and the dialog stays open.
    Devices none({}, false);
    CMidiOutDeviceDlg dlg(none);
    DialogDriver d = host.Open(dlg);
    EXPECT_TRUE(d.ListItems(CMidiOutDeviceDlg::kIdList).empty());
    d.ClickOk();
    EXPECT_EQ(host.BoxTexts(), Texts{"Please select an item"});
    EXPECT_EQ(host.boxes[0].caption, "MIDI Device");
    EXPECT_FALSE(d.Ended());
}

}  // namespace
}  // namespace ko::dlg
