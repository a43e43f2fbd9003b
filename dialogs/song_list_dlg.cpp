/*
 * Implements the Song List dialog over a sorted copy of the given rows: OnInitDialog inserts each
 * of m_songs into m_rows and selects the first row. Add and Change open a Song dialog seeded from
 * the selected row. They refuse a begin step that another row already has, warn when step ranges
 * overlap, and insert the new row at its sorted place. OK refuses duplicate begins, records the
 * largest end step in m_nMaxEndStep, and only then copies the rows back to m_songs, so a cancelled
 * dialog leaves the caller's list as given.
 */
#include "dialogs/song_list_dlg.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "dialogs/help_keywords.h"
#include "model/show_entries.h"

namespace ko::dlg {

namespace {


using L = CSongListDlg;

const DialogTemplate kSongListTemplate = [] {
    DialogTemplate t;
    t.templateId = L::IDD;
    t.caption = "Song List";
    t.messageCaption = "MIDI Song List";
    t.controls = {
        {0, Ctl::Label, kSongResolutionNotice, -1, kWrap},
        {0, Ctl::Label, "Begin step -  Number Of Steps - File Name"},
        {L::kIdList, Ctl::List, "", -1, 0, 60},
        {L::kIdAdd, Ctl::Push, "&Add"},
        {L::kIdDelete, Ctl::Push, "&Delete", -1, kSameRow},
        {L::kIdChange, Ctl::Push, "&Change", -1, kSameRow},
    };
    t.helpId = L::kIdHelpButton;
    t.helpKeyword = help::kSongList;
    return t;
}();

// The list box sorts without regard to case, as the platform's sorted list boxes do.
bool RowBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
            return std::tolower(x) < std::tolower(y);
        });
}

}  // namespace

CSongListDlg::CSongListDlg(SongBeatCounter countBeats)
    : DialogBase(kSongListTemplate), m_countBeats(std::move(countBeats)) {}

void CSongListDlg::DeclareBindings(Bindings& b) { b.List(kIdList, m_rows, m_nSelection); }

int CSongListDlg::Insert(const std::string& row) {
    // upper_bound places a new row after any rows that compare equal to it, and the returned index
    // lets the caller select it.
    const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), row, RowBefore);
    return static_cast<int>(m_rows.insert(at, row) - m_rows.begin());
}

bool CSongListDlg::OnInitDialog() {
    m_rows.clear();
    for (const std::string& song : m_songs) Insert(song);
    m_nSelection = m_rows.empty() ? -1 : 0;
    return DialogBase::OnInitDialog();
}

void CSongListDlg::OnNotify(int id, Event event) {
    if (event != Event::Clicked) return;
    if (id == kIdDelete) Delete();
    if (id == kIdAdd || id == kIdChange) AddOrChange(id == kIdChange);
}

void CSongListDlg::Delete() {
    if (!UpdateData(true)) return;
    if (m_nSelection < 0 || m_nSelection >= static_cast<int>(m_rows.size())) {
        MessageBox("Please select a song to delete.");
        return;
    }
    m_rows.erase(m_rows.begin() + m_nSelection);
    // Selects the row above the one removed, or row 0 when the first row was removed; deleting
    // index 2 of 3 selects index 1.
    m_nSelection = m_rows.empty() ? -1 : std::max(m_nSelection - 1, 0);
    UpdateData(false);
}

void CSongListDlg::AddOrChange(bool change) {
    if (!UpdateData(true)) return;
    const bool selected = m_nSelection >= 0 && m_nSelection < static_cast<int>(m_rows.size());
    if (change && !selected) {
        MessageBox("Please select a song to change.");
        return;
    }
    // With nothing selected the Song dialog opens with an empty file and 1000 steps. Add with a
    // row selected reuses that row's file and steps, but it always begins at m_nCurrentStep.
    SongEntry chosen{0, 1000, "", true};
    if (selected) chosen = ParseSongText(m_rows[static_cast<size_t>(m_nSelection)]);

    CSongDlg song(m_countBeats);
    song.m_strFile = chosen.path;
    song.m_nSteps = chosen.steps;
    song.m_nBeginStep = change ? chosen.begin : m_nCurrentStep;
    if (RunChild(song) != IDOK) return;

    bool overlap = false;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (change && i == m_nSelection) continue;
        const SongEntry other = ParseSongText(m_rows[static_cast<size_t>(i)]);
        if (other.begin == song.m_nBeginStep) {
            MessageBox("Two songs may not begin on the same step.");
            return;
        }
        // Ranges begin .. begin + steps - 1 that share a step.
        const int64_t lastA = int64_t{song.m_nBeginStep} + song.m_nSteps - 1;
        const int64_t lastB = int64_t{other.begin} + other.steps - 1;
        // Two inclusive ranges share a step when each begins no later than the other ends. A song
        // at 0 with 100 steps covers 0..99, so a song beginning at 99 overlaps it and one
        // beginning at 100 does not.
        if (song.m_nBeginStep <= lastB && other.begin <= lastA) overlap = true;
    }
    if (overlap)
        MessageBox(
            "Warning: one or more songs overlap.  (Songs will be shortened to their actual "
            "length when played)");
    const std::string file = TrimSongFile(song.m_strFile);
    if (file.empty()) return;
    // The old row is erased only after the Song dialog was accepted and no begin clashed, so a
    // cancelled or refused change keeps it.
    if (change) m_rows.erase(m_rows.begin() + m_nSelection);
    m_nSelection = Insert(FormatSongRow(song.m_nBeginStep, song.m_nSteps, file));
    UpdateData(false);
}

void CSongListDlg::OnOK() {
    if (!UpdateData(true)) return;
    m_nMaxEndStep = 0;
    std::vector<int> begins;
    for (const std::string& row : m_rows) {
        const SongEntry entry = ParseSongText(row);
        m_nMaxEndStep = std::max(m_nMaxEndStep, entry.EndStep());
        begins.push_back(entry.begin);
    }
    std::sort(begins.begin(), begins.end());
    // Sorting the begins puts any duplicates side by side, so adjacent_find finds them in one
    // pass.
    if (std::adjacent_find(begins.begin(), begins.end()) != begins.end()) {
        MessageBox("Two songs may not begin on the same step.");
        return;
    }
    m_songs = m_rows;
    BaseOK();
}

}  // namespace ko::dlg
