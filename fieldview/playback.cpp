// The field view's playback: the animation timer, the animation step, and the hand-over to the
// songs of the show, whose beats move the show while one covers the current step.
#include <algorithm>
#include <climits>
#include <filesystem>

#include "fieldview/koview.h"
#include "midi/song_probe.h"
#include "model/document.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// Timer ticks counted near the end of a song's range, where the timer takes over from the beats.
int g_songEndTickCount = 0;
// The output device that would not open has been reported (until a device opens again).
bool g_deviceFailureReported = false;
// It is to be reported once the show animates by its timer.
bool g_deviceFailurePending = false;
// The begin compared when no song covers the step.
constexpr int kNoSongBegin = -1;

constexpr int kMinTempo = 10;
constexpr int kMaxTempo = 300;
constexpr int kMaxResolution = 480;
constexpr uint32_t kDefaultTempo = 500000;

// How a play that did not start was told to the user.
enum class PlayFailure { none, unreported, reported };
PlayFailure g_playFailure = PlayFailure::none;

// A song named without a folder (as the demo show names its song) is looked for beside the
// show when it is there.
std::string SongFile(const CKoDoc& doc, const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || fs::path(path).is_absolute() || doc.GetPathName().empty()) return path;
    std::error_code ec;
    const fs::path beside = fs::path(doc.GetPathName()).parent_path() / path;
    return fs::exists(beside, ec) ? beside.string() : path;
}

// A song that cannot be played stops the animation in every view.
void StopForSong(CKoView& view) {
    view.GetDocument()->SetAnimate(FALSE);
    view.RefreshTimeLine();
}

// Tells the user, once, that the output device would not open. Called with the animation timer
// running, as the no-audio notice below: the show goes on, its keys and menus with it, while
// the notice stands.
void SayDeviceFailure() {
    if (!g_deviceFailurePending) return;
    g_deviceFailurePending = false;
    Messages().Notice(
        "The MIDI output device cannot be opened.  The show plays without its songs.",
        "MIDI Device");
}

// Tells the user, once a run, that the output device plays nothing that can be heard. Called
// with the song and the animation timer running; the notice leaves the keyboard to the view, so
// Stop and the other keys of the show work while it stands.
void SaySongIsSilent(const CKoView& view) {
    CMidiObjects* midi = ViewHost().Midi();
    CMidiOut* out = view.MidiOut();
    if (!midi || !out || midi->m_bSilenceReported || out->Audio() != MidiAudio::silent) return;
    // Once a run: the show goes on, in silence.
    midi->m_bSilenceReported = true;
    Messages().Notice("No audio output: the song plays silently.", "MIDI Device");
}

}  // namespace

// The animation timer and its ticks, which reach the view's window and timer state.
struct CKoView::Playback {
    static void SetAnimationTimer(CKoView& view) {
        if (view.m_pWnd) view.m_pWnd->SetTimer(kAnimationTimer, view.m_nTimerInterval);
    }

    static void PostAnimationTick(CKoView& view) {
        // At most one step waits: a tick already posted stands for this one.
        if (view.m_bTickPending || !view.m_pWnd) return;
        view.m_bTickPending = true;
        view.m_pWnd->PostAnimationTick();
    }
};

CSongSync* CKoView::SongSync() const {
    CMidiObjects* midi = ViewHost().Midi();
    return midi ? midi->m_pSongSync.get() : nullptr;
}

CMidiOut* CKoView::MidiOut() const {
    CMidiObjects* midi = ViewHost().Midi();
    return midi ? midi->m_pMidiOut.get() : nullptr;
}

void CKoView::ForgetSongSync() {
    if (CSongSync* sync = SongSync(); sync && sync->m_pView == this) {
        sync->Stop();
        sync->m_pView = nullptr;
    }
}

void CKoView::FreeSongTracks() {
    for (auto& track : m_pSongTracks) track->Free();
    m_pSongTracks.clear();
    m_nSongTracks = 0;
}

void CKoView::CloseSong() {
    // The sync is stopped when it plays this show's song; another show's is left alone.
    CSongSync* sync = SongSync();
    if ((m_pDocument && m_pDocument->m_bSongPlaying) ||
        (sync && sync->m_pView == this && sync->IsRunning()))
        ViewHost().StopSongSync();
    if (m_pMidiFile) m_pMidiFile->Close();
    m_pMidiFile.reset();
    FreeSongTracks();
    if (m_pDocument) m_pDocument->m_bSongPlaying = 0;
}

void CKoView::OnPostedAnimationTick() {
    m_bTickPending = false;
    OnAnimationTick();
}

void CKoView::Animate() {
    if (m_pWnd) m_pWnd->KillTimer(kAnimationTimer);
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    if (!doc.m_bAnimating) {
        CloseSong();
        Invalidate(nullptr, false);
        return;
    }
    int begin = 0, steps = 0;
    const std::string path = doc.GetSongAtStep(doc.m_nCurrentStep, begin, steps);
    if (!path.empty()) {
        PlaySong(path, begin);
        // The song handed over (or reported as not playable) is not started again by the
        // first timer tick.
        doc.m_strPlayingSong = path;
        doc.m_nPlayingSongBegin = begin;
    }
    // A song that stopped the animation (it has no beats) leaves the timer off.
    if (!doc.m_bAnimating) return;
    Playback::SetAnimationTimer(*this);
    // Said once the song's clock and the timer run: the show goes on while the message stands.
    SayDeviceFailure();
    if (doc.m_bSongPlaying) SaySongIsSilent(*this);
}

void CKoView::OnTimer(int id) {
    if (id != kAnimationTimer || !m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    int begin = 0, steps = 0;

    // 1. The song has ended: every event was played and the sync has stopped.
    if (doc.m_bSongPlaying && SongSync() && g_syncClockRunning.load() == 0) {
        CloseSong();
        const std::string path = doc.GetSongAtStep(doc.m_nCurrentStep, begin, steps);
        if (!path.empty()) PlaySong(path, begin);
        if (!doc.m_bAnimating && m_pWnd) m_pWnd->KillTimer(kAnimationTimer);
        return;
    }

    // 2.
    if (m_pWnd) m_pWnd->KillTimer(kAnimationTimer);
    std::string path = doc.GetSongAtStep(doc.m_nCurrentStep, begin, steps);
    if (path.empty()) begin = kNoSongBegin;

    // 3.
    if (!doc.m_bAnimating) {
        if (!path.empty()) CloseSong();
        return;
    }

    // 4. The show has moved into another song's range, or out of the last one's.
    if (path != doc.m_strPlayingSong || begin != doc.m_nPlayingSongBegin) {
        if (!path.empty())
            PlaySong(path, begin);
        else
            CloseSong();
        doc.m_strPlayingSong = path;
        doc.m_nPlayingSongBegin = begin;
        if (!doc.m_bAnimating) return;
    }

    if (path.empty() || !doc.m_bSongPlaying) {
        // 5. No song moves the show: the timer does.
        Playback::PostAnimationTick(*this);
    } else {
        // 6. Near the end of the song's range the timer takes over, one step per six ticks.
        int nextBegin = 0, nextSteps = 0;
        if (doc.GetSongAtStep(doc.m_nCurrentStep + 3, nextBegin, nextSteps).empty() &&
            ++g_songEndTickCount > 5) {
            Playback::PostAnimationTick(*this);
            g_songEndTickCount = 0;
        }
    }
    // 7.
    Playback::SetAnimationTimer(*this);
    SayDeviceFailure();
    // A device that was still loading when the song started may have turned out silent.
    if (doc.m_bSongPlaying) SaySongIsSilent(*this);
}

void CKoView::OnAnimationTick() {
    if (!m_pDocument || !m_pDocument->m_bAnimating) return;
    CKoDoc& doc = *m_pDocument;
    doc.m_selection.clear();
    if (doc.m_bStepBeep) ViewHost().MessageBeep();
    bool advance = true;
    const bool nothingLater = doc.NextPictureStep(doc.m_nCurrentStep, FALSE) == -1;
    if (doc.m_bLoopAtEnd) {
        if (doc.m_nCurrentStep % 10 == 0 && nothingLater) doc.m_nCurrentStep = -1;
    } else if (doc.m_bStopAtEnd && nothingLater) {
        doc.SetAnimate(FALSE);
        Invalidate(nullptr, true);
        advance = false;
    }
    if (doc.m_bStopAtPicture && !m_bAnimationStarted && doc.m_nCurrentStep >= 0 &&
        doc.HasFormationAtStep(doc.m_nCurrentStep)) {
        doc.SetAnimate(FALSE);
        Invalidate(nullptr, true);
    } else if (advance) {
        doc.NextStep();
    }
    RefreshTimeLine();
    m_bAnimationStarted = false;
}

void CKoView::OnMidiBeat(int beatNumber) {
    if (m_bActive && m_pDocument && m_pDocument->m_bAnimating) {
        CKoDoc& doc = *m_pDocument;
        int begin = 0, steps = 0;
        if (!doc.GetSongAtStep(doc.m_nCurrentStep, begin, steps).empty()) {
            // At most to the step after the range, where the song's beats one by one take the
            // show: a song faster than a beat a period hands over many beats at once.
            const int64_t step = int64_t{begin} + std::min<int64_t>(beatNumber, steps);
            doc.SetCurrentStep(static_cast<int>(std::clamp<int64_t>(step, 0, INT_MAX)));
            UpdateStepStatus();
        }
    }
    Playback::PostAnimationTick(*this);
}

bool CKoView::PlaySong(const std::string& path, int begin) {
    const int offset = m_pDocument->m_nCurrentStep - begin;
    g_playFailure = PlayFailure::unreported;
    const bool played = PlayMidiFile(path, offset);
    if (!played && g_playFailure == PlayFailure::unreported)
        Messages().MessageBox(path + ": Song not found.", "MIDI Song", kIconNone, kButtonsOk);
    g_playFailure = PlayFailure::none;
    return played;
}

bool CKoView::PlayMidiFile(const std::string& path, int offset) {
    CKoDoc& doc = *m_pDocument;
    g_songStartTempo = 0;
    g_songStartReached = 0;
    if (!SongSync() && !CreateMidiObjects() && !SongSync()) {
        // No main frame: nothing can play.
        g_playFailure = PlayFailure::reported;
        return false;
    }
    CSongSync* sync = SongSync();
    CMidiOut* out = MidiOut();
    sync->m_pView = this;
    MidiInit();
    sync->Stop();
    FreeSongTracks();
    if (!m_pMidiFile) m_pMidiFile = std::make_unique<CMidiFile>();

    if (!out->IsOpen()) {
        // Nothing would sound and the song would end at once, again and again: the show
        // animates by its timer instead, and the user hears about it once.
        if (!g_deviceFailureReported) g_deviceFailurePending = true;
        g_deviceFailureReported = true;
        g_playFailure = PlayFailure::reported;
        return false;
    }
    if (!m_pMidiFile->Open(SongFile(doc, path), 'r', 1)) {
        StopForSong(*this);
        return false;
    }

    m_nSongTracks = m_pMidiFile->GetHeaderTracks();
    for (int i = 0; i < m_nSongTracks; ++i) {
        m_pSongTracks.push_back(std::make_unique<CMidiTrack>());
        m_pMidiFile->AddTrack(m_pSongTracks.back().get());
        out->AttachTrack(m_pSongTracks.back().get());
    }
    int division = m_pMidiFile->GetResolution() & 0xFFFF;
    g_songLengthTicks = 0;
    g_songStartTick = SongStartTick(division, offset);
    if (!m_pMidiFile->ReadAll()) {
        FreeSongTracks();
        StopForSong(*this);
        Messages().MessageBox("The current MIDI file is unloadable.", "MIDI File", kIconNone,
                              kButtonsOk);
        return false;
    }
    const int beats = SongBeats(g_songLengthTicks, division);
    LimitMidiResolution(division);
    // A song without a tempo before its start point plays at the standard tempo, not at the
    // last song's.
    sync->SetTempo(g_songStartTempo != 0 ? g_songStartTempo : kDefaultTempo);
    SetSongLengthFromMidi(beats);
    if (beats == 0) {
        // Reported; nothing is started.
        FreeSongTracks();
        g_playFailure = PlayFailure::reported;
        return false;
    }
    sync->m_nBeatCount = 0;
    sync->m_nBeatNumber = offset;
    sync->m_nSongBeats = beats;
    g_songEndTickCount = 0;
    // The output's queue is filled before the clock starts, so the first period finds music.
    out->Start();
    sync->Start();
    doc.m_bSongPlaying = 1;
    g_syncClockRunning.store(1);
    return true;
}

void CKoView::PrepareSongDevice() const {
    if (!m_pDocument || m_pDocument->m_songs.empty()) return;
    const int device = m_pDocument->m_nMidiDevice;
    MidiDevices().Prepare(device >= 0 && device < MidiDevices().Count() ? device : kMidiMapper);
}

void CKoView::LimitMidiResolution(int& division) {
    if (division <= kMaxResolution) return;
    // Absolute positions are rescaled, in 64 bits, so the tracks keep together.
    for (auto& track : m_pSongTracks) {
        uint64_t position = 0, scaledBefore = 0;
        for (int i = 0; i < track->GetCount(); ++i) {
            MidiEvent* event = track->GetEvent(i);
            position += event->time;
            const uint64_t scaled = position * kMaxResolution / static_cast<uint64_t>(division);
            event->time = static_cast<uint32_t>(std::min<uint64_t>(scaled - scaledBefore, UINT32_MAX));
            scaledBefore = scaled;
        }
    }
    division = kMaxResolution;
    if (CSongSync* sync = SongSync()) sync->SetResolution(kMaxResolution);
}

void CKoView::SetSongLengthFromMidi(int beats) {
    CKoDoc& doc = *m_pDocument;
    if (beats == 0) {
        doc.SetAnimate(FALSE);
        RefreshTimeLine();
        doc.m_selection.clear();
        Messages().MessageBox("The MIDI Player cannot find the current song.",
                              "MIDI Song Not Found", kIconNone, kButtonsOk);
        return;
    }
    int begin = 0, steps = 0;
    const std::string path = doc.GetSongAtStep(doc.m_nCurrentStep, begin, steps);
    if (!path.empty() && steps > beats) {
        SetSongEntry(begin, path, beats, begin);
        doc.SetModifiedFlag(TRUE);
    }
}

bool CKoView::CreateMidiObjects() {
    CMidiObjects* midi = ViewHost().Midi();
    if (!midi) return false;
    MidiInit();
    midi->m_pSongSync.reset();
    midi->m_pSongSync = std::make_unique<CSongSync>();
    midi->m_pSongSync->Create(midi->m_queue);
    midi->m_pSongSync->Open(0, 10);
    midi->m_pSongSync->m_pView = this;
    midi->m_pMidiOut.reset();
    midi->m_pMidiOut = std::make_unique<CMidiOut>();
    // The output's messages go to the main frame's queue, not to this view: they must reach it
    // after this view has closed.
    midi->m_pMidiOut->Create(midi->m_queue);
    midi->m_pMidiOut->SetSync(midi->m_pSongSync.get());
    FreeSongTracks();
    m_pMidiFile = std::make_unique<CMidiFile>();
    midi->m_pSongSync->SetResolution(kMaxResolution);
    midi->m_pSongSync->SetTempo(CMidiSync::BpmToTempo(120.0));
    return OpenMidiDevice(m_pDocument->m_nMidiDevice);
}

bool CKoView::OpenMidiDevice(int device) {
    CSongSync* sync = SongSync();
    if (!sync) return CreateMidiObjects();
    CMidiOut* out = MidiOut();
    sync->m_pView = this;
    out->Reset();
    out->Close();
    const int id = device != kMidiMapper && device >= 0 && device < MidiDevices().Count()
                       ? device
                       : kMidiMapper;
    out->Open(id, kProgramMidiOutFlags);
    out->Reset();
    out->Close();
    const bool opened = out->Open(id, kProgramMidiOutFlags);
    if (opened) g_deviceFailureReported = g_deviceFailurePending = false;
    return opened;
}

bool CKoView::CountMidiBeats(const std::string& path, int offset, int* beats) const {
    return CountSongBeats(m_pDocument ? SongFile(*m_pDocument, path) : path, offset, beats);
}

}  // namespace ko
