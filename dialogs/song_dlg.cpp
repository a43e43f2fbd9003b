/*
 * Implements the Song dialog: a file name with Browse, plus a begin step and a number of steps
 * whose spins stop at 0. Leaving the file edit or clicking Browse reads the edits quietly. When
 * the injected counter then finds beats in the file, they replace the number of steps. On OK the
 * checks run in list order: the name is trimmed, then an empty name, an unreadable or beatless
 * file, a begin outside 0..kLastStep and a song running past kLastStep are each refused with their
 * own message.
 */
#include "dialogs/song_dlg.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/help_keywords.h"

namespace ko::dlg {

const char* const kSongResolutionNotice =
    "IMPORTANT: MIDI Files which have a resolution (ticks per beat) greater than 480, will be "
    "converted to 480 before playing.  For best results, check the settings on your MIDI editor "
    "and make your files with a resolution of 480 ticks per beat or less.";

// The Song List dialog shares this and trims the file before it builds a row.
std::string TrimSongFile(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

namespace {

constexpr const char* kMidiFilter = "MIDI File (*.MID;*.RMI)|*.MID;*.RMI|All Files (*.*)|*.*";

using S = CSongDlg;

const DialogTemplate kSongTemplate = [] {
    DialogTemplate t;
    t.templateId = S::IDD;
    t.caption = "Song";
    t.messageCaption = "MIDI Song";
    t.controls = {
        {0, Ctl::Label, kSongResolutionNotice, -1, kWrap},
        {S::kIdFile, Ctl::Edit, "Song &File Name", -1, 0, 40},
        {S::kIdBrowse, Ctl::Push, "&Browse", -1, kSameRow},
        {S::kIdBegin, Ctl::Edit, "Be&gin Step:", -1, 0, 6},
        {S::kIdBeginSpin, Ctl::Spin, "", -1, kSameRow, 0, S::kIdBegin},
        {S::kIdSteps, Ctl::Edit, "&Number Of Steps:", -1, 0, 6},
        {S::kIdStepsSpin, Ctl::Spin, "", -1, kSameRow, 0, S::kIdSteps},
    };
    t.spins = {{S::kIdBeginSpin, S::kIdBegin, SpinRule::IntFloor0},
               {S::kIdStepsSpin, S::kIdSteps, SpinRule::IntFloor0}};
    t.browseButtons = {{S::kIdBrowse, S::kIdFile, kMidiFilter, ".mid"}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kSongList;
    return t;
}();

}  // namespace

CSongDlg::CSongDlg(SongBeatCounter countBeats)
    : DialogBase(kSongTemplate), m_countBeats(std::move(countBeats)) {}

void CSongDlg::DeclareBindings(Bindings& b) {
    b.Text(kIdFile, m_strFile);
    b.Int(kIdBegin, m_nBeginStep);
    b.Int(kIdSteps, m_nSteps);
}

int CSongDlg::Beats(const std::string& path) const {
    int beats = 0;
    const std::string file = TrimSongFile(path);
    // A missing counter, an empty name and a failed read all give 0, and a negative count is
    // clamped to 0, so callers only test for a positive result.
    if (file.empty() || !m_countBeats || !m_countBeats(file, &beats)) return 0;
    return std::max(beats, 0);
}

void CSongDlg::TakeBeatsOfFile() {
    // When the quiet exchange fails, or the file has no beats, the steps already shown are kept.
    if (!UpdateDataQuietly()) return;
    if (const int beats = Beats(m_strFile); beats > 0) {
        m_nSteps = beats;
        UpdateData(false);
    }
}

void CSongDlg::OnNotify(int id, Event event) {
    if ((id == kIdFile && event == Event::KillFocus) || (id == kIdBrowse && event == Event::Clicked))
        TakeBeatsOfFile();
}

std::vector<OkCheck> CSongDlg::Checks() {
    return {
        OkCheck::Adjust([this] { m_strFile = TrimSongFile(m_strFile); }),
        OkCheck::Refuse([this] { return m_strFile.empty(); }, "Please enter a valid song file."),
        OkCheck::Refuse([this] { return Beats(m_strFile) == 0; },
                        "The file is not a valid MIDI file."),
        OkCheck::Refuse([this] { return m_nBeginStep < 0 || m_nBeginStep > kLastStep; },
                        "Please enter a valid begin step."),
        OkCheck::Refuse(
            [this] {
                // The sum is widened to 64 bits so it cannot overflow. Begin 9990 with 10 steps
                // ends on 10000 and passes; with 11 steps it reaches 10001 and is refused.
                return m_nSteps <= 0 || int64_t{m_nBeginStep} + m_nSteps > kLastStep;
            },
            "Please enter a valid number of steps."),
    };
}

}  // namespace ko::dlg
