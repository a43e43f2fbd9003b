// The Animate menu of the field view: start and stop, the step and picture commands, the song
// and comment navigation, and the show's comment and song entries they read.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/animation_options_dlg.h"
#include "dialogs/midi_out_device_dlg.h"
#include "dialogs/song_dlg.h"
#include "dialogs/song_list_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "midi/output/midi_engine.h"
#include "model/document.h"
#include "model/show_entries.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr int kMinTempo = 10;
constexpr int kMaxTempo = 300;
// Navigation looks no further than this step.
constexpr int kLastNavigableStep = 50000;
// A number of steps that keeps an entry's own (SetSongEntry).
constexpr int kKeepSteps = 1000;

// The step of a comment entry that has text after its number; false for one that has none.
bool CommentedStep(const std::string& entry, int& step) {
    size_t used = 0;
    step = ParseInt(entry, &used);
    if (used == 0) return false;
    return entry.find_first_not_of(" \t\r\n", used) != std::string::npos;
}

// The step found by a walk over entries: the nearest after `from` (at most kLastNavigableStep),
// or the nearest before it; later entries win ties. -1 when none.
template <class StepOf>
int NearestStep(const std::vector<std::string>& entries, int from, bool forward, StepOf stepOf) {
    int found = -1;
    for (const std::string& entry : entries) {
        int step = 0;
        if (!stepOf(entry, step)) continue;
        if (forward) {
            if (step > from && step <= kLastNavigableStep && (found == -1 || step <= found))
                found = step;
        } else if (step < from && step >= 0 && (found == -1 || step >= found)) {
            found = step;
        }
    }
    return found;
}

bool SongBegin(const std::string& entry, int& begin) {
    const SongEntry song = ParseSongText(entry);
    begin = song.begin;
    return song.valid && !song.path.empty();
}

// The output devices as the MIDI Output Device dialog lists them.
class MidiDeviceNames : public dlg::IMidiDeviceNames {
public:
    int Count() override { return MidiDevices().Count(); }
    bool Describe(int device, std::string& name) override {
        return GetMidiOutDescription(device, name);
    }
};

// Whether there is a song or comment to go to, later or earlier than the current step.
bool CanNextSong(const CKoDoc* doc) { return doc && !doc->m_songs.empty(); }
bool CanPreviousSong(const CKoDoc* doc) { return CanNextSong(doc) && doc->m_nCurrentStep > 0; }
bool CanNextComment(const CKoDoc* doc) { return doc && !doc->m_comments.empty(); }
bool CanPreviousComment(const CKoDoc* doc) {
    return CanNextComment(doc) && doc->m_nCurrentStep > 0;
}

// After the commands of the Animate menu: the step shown in every view.
void ShowStep(CKoView& view, int step) {
    CKoDoc& doc = *view.GetDocument();
    doc.m_nCurrentStep = step;
    doc.ParkPeople(&view);
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    if (view.m_bActive) view.UpdateStepStatus();
}

// Next/Previous Song and Comment: to the nearest entry's step; with no entries the text.
void NavigateEntries(CKoView& view, const std::vector<std::string>& entries, bool forward,
                     bool songs, const char* emptyText, const char* emptyCaption) {
    CKoDoc& doc = *view.GetDocument();
    doc.SetAnimate(FALSE);
    if (entries.empty()) {
        if (emptyText) Messages().MessageBox(emptyText, emptyCaption, kIconNone, kButtonsOk);
    } else if (int step = songs ? NearestStep(entries, doc.m_nCurrentStep, forward, SongBegin)
                                : NearestStep(entries, doc.m_nCurrentStep, forward, CommentedStep);
               step != -1) {
        doc.m_selection.clear();
        ShowStep(view, step);
    }
    view.RefreshTimeLine();
}

// What the song dialogs measure files with.
std::function<bool(const std::string&, int*)> SongMeasure(const CKoView& view) {
    return [&view](const std::string& file, int* beats) {
        return view.CountMidiBeats(file, 0, beats);
    };
}

}  // namespace

void CKoView::RegisterAnimateCommands() {
    OnCommand(ID_ANIMATE_SONG_AT_STEP, [this] { EditSongAtStep(m_pDocument->m_nCurrentStep); });
    OnCommand(ID_ANIMATE_SONG_LIST, [this] { OnSongList(); });
    OnCommand(ID_ANIMATE_MIDI_DEVICE, [this] { OnMidiOutputDevice(); });
    OnCommand(ID_ANIMATE_OPTIONS, [this] { OnAnimationOptions(); });
    OnCommand(ID_ANIMATE_START, [this] { OnAnimateStart(); });
    OnUpdateCommand(ID_ANIMATE_START, [this](CCmdUI& ui) { ui.Enable(CanAnimateStart()); });
    OnCommand(ID_ANIMATE_STOP, [this] { OnAnimateStop(); });
    OnCommand(ID_ANIMATE_REWIND, [this] { OnAnimateRewind(); });
    OnCommand(ID_ANIMATE_NEXT_STEP, [this] { OnAnimateNextStep(); });
    OnCommand(ID_ANIMATE_PREVIOUS_STEP, [this] { OnAnimatePreviousStep(); });
    OnUpdateCommand(ID_ANIMATE_PREVIOUS_STEP,
                    [this](CCmdUI& ui) { ui.Enable(CanAnimatePreviousStep()); });
    OnCommand(ID_ANIMATE_NEXT_PICTURE, [this] { OnNextPicture(); });
    OnUpdateCommand(ID_ANIMATE_NEXT_PICTURE, [this](CCmdUI& ui) { ui.Enable(CanNextPicture()); });
    OnCommand(ID_ANIMATE_PREVIOUS_PICTURE, [this] { OnPreviousPicture(); });
    OnCommand(ID_ANIMATE_GOTO_END, [this] { OnGoToEnd(); });
    OnCommand(ID_ANIMATE_GOTO_STEP, [this] { OnGoToStep(); });
    OnCommand(ID_ANIMATE_NEXT_SONG, [this] { OnNextSong(); });
    OnUpdateCommand(ID_ANIMATE_NEXT_SONG,
                    [this](CCmdUI& ui) { ui.Enable(CanNextSong(m_pDocument)); });
    OnCommand(ID_ANIMATE_PREVIOUS_SONG, [this] { OnPreviousSong(); });
    OnUpdateCommand(ID_ANIMATE_PREVIOUS_SONG,
                    [this](CCmdUI& ui) { ui.Enable(CanPreviousSong(m_pDocument)); });
    OnCommand(ID_ANIMATE_NEXT_COMMENT, [this] { OnNextComment(); });
    OnUpdateCommand(ID_ANIMATE_NEXT_COMMENT,
                    [this](CCmdUI& ui) { ui.Enable(CanNextComment(m_pDocument)); });
    OnCommand(ID_ANIMATE_PREVIOUS_COMMENT, [this] { OnPreviousComment(); });
    OnUpdateCommand(ID_ANIMATE_PREVIOUS_COMMENT,
                    [this](CCmdUI& ui) { ui.Enable(CanPreviousComment(m_pDocument)); });
}

// ---- Start and stop

bool CKoView::CanAnimateStart() const { return m_pDocument && !m_pDocument->m_bAnimating; }

void CKoView::OnAnimateStart() {
    CKoDoc& doc = *m_pDocument;
    doc.UpdateAllViews(nullptr, hintAll, nullptr);
    doc.m_selection.clear();
    m_peopleSelection.clear();
    // A damaged show can hold any tempo: the timer keeps to the tempos a show can be given.
    m_nTimerInterval = 60000 / std::clamp(doc.m_nTempo, kMinTempo, kMaxTempo);
    m_bAnimationStarted = true;
    doc.SetAnimate(TRUE);
    RefreshTimeLine();
}

void CKoView::OnAnimateStop() {
    m_pDocument->SetAnimate(FALSE);
    RefreshTimeLine();
}

// ---- Steps and pictures

void CKoView::OnAnimateRewind() {
    m_pDocument->m_selection.clear();
    m_pDocument->SetAnimate(FALSE);
    ShowStep(*this, 0);
    RefreshTimeLine();
}

void CKoView::OnAnimateNextStep() {
    m_pDocument->m_selection.clear();
    m_pDocument->SetAnimate(FALSE);
    m_pDocument->NextStep();
    RefreshTimeLine();
}

bool CKoView::CanAnimatePreviousStep() const {
    return m_pDocument && (m_pDocument->m_nCurrentStep != 0 || m_pDocument->m_bAnimating);
}

void CKoView::OnAnimatePreviousStep() {
    m_pDocument->m_selection.clear();
    m_pDocument->PreviousStep();
    RefreshTimeLine();
}

bool CKoView::CanNextPicture() const {
    return m_pDocument && m_pDocument->NextPictureStep(m_pDocument->m_nCurrentStep, FALSE) != -1;
}

void CKoView::OnNextPicture() {
    CKoDoc& doc = *m_pDocument;
    doc.m_selection.clear();
    doc.SetAnimate(FALSE);
    const int next = doc.NextPictureStep(doc.m_nCurrentStep, FALSE);
    if (next != -1) ShowStep(*this, next);
    RefreshTimeLine();
}

void CKoView::OnPreviousPicture() {
    CKoDoc& doc = *m_pDocument;
    doc.m_selection.clear();
    int step = doc.m_nCurrentStep;
    while (step >= 1) {
        --step;
        if (doc.HasFormationAtStep(step)) break;
    }
    doc.SetAnimate(FALSE);
    ShowStep(*this, std::max(step, 0));
    RefreshTimeLine();
}

void CKoView::OnGoToEnd() {
    m_pDocument->m_selection.clear();
    m_pDocument->GoToEnd();
    RefreshTimeLine();
}

void CKoView::OnGoToStep() {
    m_pDocument->m_selection.clear();
    m_pDocument->DoGoToStep();
    RefreshTimeLine();
}

// ---- Songs and comments

void CKoView::OnNextSong() {
    NavigateEntries(*this, m_pDocument->m_songs, true, true, "No songs.", "Next Song");
}

void CKoView::OnPreviousSong() {
    NavigateEntries(*this, m_pDocument->m_songs, false, true, "No songs.", "Next Song");
}

void CKoView::OnNextComment() {
    NavigateEntries(*this, m_pDocument->m_comments, true, false, "No comments.", "Next Comment");
}

void CKoView::OnPreviousComment() {
    NavigateEntries(*this, m_pDocument->m_comments, false, false, nullptr, nullptr);
}

std::string CKoView::GetCommentAtStep(int step) const {
    return m_pDocument ? m_pDocument->GetStepComment(step) : std::string();
}

void CKoView::SetCommentAtStep(int step, const std::string& entry) {
    for (std::string& comment : m_pDocument->m_comments) {
        int commentStep = 0;
        if (ReadCommentStep(comment, commentStep) && commentStep == step) {
            comment = entry;
            return;
        }
    }
    m_pDocument->m_comments.push_back(entry);
}

void CKoView::SetSongEntry(int step, const std::string& path, int steps, int begin) {
    if (begin == -1) begin = step;
    for (std::string& song : m_pDocument->m_songs) {
        const SongEntry entry = ParseSongText(song);
        if (!entry.valid || entry.begin != step) continue;
        const int kept = steps == kKeepSteps ? entry.steps : steps;
        song = FormatSongRow(begin, kept, path);
        return;
    }
    m_pDocument->m_songs.push_back(FormatSongEntry(begin, steps, path));
}

// ---- The song dialogs and the options

bool CKoView::EditSongAtStep(int step) {
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "MIDI Song");
    int steps = 0;
    const std::string path = doc.FindSong(step, steps);
    dlg::CSongDlg dialog(SongMeasure(*this));
    dialog.m_strFile = path;
    dialog.m_nBeginStep = step;
    dialog.m_nSteps = path.empty() ? kKeepSteps : steps;
    if (dialog.DoModal() != IDOK) return false;
    const std::string file = dlg::TrimSongFile(dialog.m_strFile);
    if (!file.empty()) {
        cmd.BeginChange();
        SetSongEntry(step, file, dialog.m_nSteps, dialog.m_nBeginStep);
        doc.m_nLastStep = std::max<int64_t>(doc.m_nLastStep,
                                            int64_t{dialog.m_nBeginStep} + dialog.m_nSteps);
        PrepareSongDevice();
        cmd.FinishRedraw();
    } else {
        // No file names no song: the show, its undo snapshot and its modified flag stay as they
        // were; the views are repainted all the same.
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
    }
    RefreshTimeLine();
    return true;
}

void CKoView::OnSongList() {
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "MIDI Song List");
    dlg::CSongListDlg dialog(SongMeasure(*this));
    dialog.m_nCurrentStep = doc.m_nCurrentStep;
    dialog.m_songs = doc.m_songs;
    if (dialog.DoModal() != IDOK) return;
    doc.m_nLastStep = std::max(doc.m_nLastStep, dialog.m_nMaxEndStep);
    doc.ParkPeople(this);
    doc.UpdateAllViews(nullptr, hintRepaint, nullptr);
    // The songs are no part of what Undo restores: no snapshot.
    doc.m_songs = dialog.m_songs;
    cmd.FinishModifiedOnly();
    RefreshTimeLine();  // the new songs' spans and the last step
    if (!doc.m_songs.empty() && !doc.m_bPlaySongs &&
        Messages().MessageBox("MIDI Play is not enabled for this show.  Do you want to enable "
                              "it?\r\n\r\n(If no sound is heard, choose a different MIDI "
                              "device.)",
                              "MIDI Song List", kIconNone, kButtonsYesNo) == IDYES)
        doc.m_bPlaySongs = 1;
    PrepareSongDevice();
}

void CKoView::OnMidiOutputDevice() {
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "MIDI Output Device");
    MidiDeviceNames names;
    dlg::CMidiOutDeviceDlg dialog(names);
    dialog.m_nDevice = doc.m_nMidiDevice;
    if (dialog.DoModal() != IDOK) return;
    // The device is stored in the show. (No undo snapshot: undo restores formations and people,
    // and a snapshot here would only take the place of the user's last one.)
    const bool changed = dialog.m_nDevice != doc.m_nMidiDevice;
    doc.m_nMidiDevice = dialog.m_nDevice;
    PrepareSongDevice();
    OpenMidiDevice(doc.m_nMidiDevice);
    if (changed) cmd.FinishModifiedOnly();
}

void CKoView::OnAnimationOptions() {
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Animation Options");
    dlg::CAnimationOptionsDlg dialog;
    const std::string shownStepSize = FormatFixed(doc.m_dDefaultStepSize * 0.5, 2);
    dialog.m_strStepSize = shownStepSize;
    dialog.m_nTempo = doc.m_nTempo;
    dialog.m_bSaveStepsToMemory = doc.m_bSaveStepsToMemory;
    dialog.m_bLoopAtEnd = doc.m_bLoopAtEnd;
    dialog.m_bStopAtEnd = doc.m_bStopAtEnd;
    dialog.m_bStopAtPicture = doc.m_bStopAtPicture;
    dialog.m_bPlaySongs = doc.m_bPlaySongs;
    if (dialog.DoModal() != IDOK) return;
    // A step size left as it was shown keeps its exact value.
    const double stepSize = dialog.m_strStepSize != shownStepSize
                                ? ParseDouble(dialog.m_strStepSize) * 2.0
                                : doc.m_dDefaultStepSize;
    // Every option as it was: nothing to undo, and the show stays unmodified.
    if (stepSize == doc.m_dDefaultStepSize && dialog.m_nTempo == doc.m_nTempo &&
        dialog.m_bSaveStepsToMemory == doc.m_bSaveStepsToMemory &&
        dialog.m_bLoopAtEnd == doc.m_bLoopAtEnd && dialog.m_bStopAtEnd == doc.m_bStopAtEnd &&
        dialog.m_bStopAtPicture == doc.m_bStopAtPicture &&
        dialog.m_bPlaySongs == doc.m_bPlaySongs)
        return;
    cmd.BeginChange();
    doc.m_dDefaultStepSize = stepSize;
    doc.m_nTempo = dialog.m_nTempo;
    doc.m_bSaveStepsToMemory = dialog.m_bSaveStepsToMemory;
    doc.m_bLoopAtEnd = dialog.m_bLoopAtEnd;
    doc.m_bStopAtEnd = dialog.m_bStopAtEnd;
    doc.m_bStopAtPicture = dialog.m_bStopAtPicture;
    doc.m_bPlaySongs = dialog.m_bPlaySongs;
    cmd.FinishModifiedOnly();
}

}  // namespace ko
