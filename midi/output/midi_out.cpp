/*
 * Plays a song's tracks through the MIDI engine. CMidiOut keeps, for each attached track, a copy
 * of its next events with absolute times, and merges them through a min-heap into batches of
 * deltas. It feeds each batch to PutMidiOut until the queue refuses an event, and each refill
 * message resumes from the refused event. CMidiSync wraps a sync handle and turns posted beat and
 * end messages into OnBeat and OnSyncEnd. CSongSync counts those beats, caps the beat number at
 * the song's length and stops when the song ends.
 */
#include "midi/output/midi_out.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace ko {

// ---- CMidiOut

CMidiOut::~CMidiOut() {
    Close();
    // Only tracks that still point at this output are cleared; a track already attached elsewhere
    // keeps its output.
    for (Entry& entry : m_tracks)
        if (entry.track && entry.track->GetOutput() == this) entry.track->SetOutput(nullptr);
    m_tracks.clear();
    m_trackIndex.clear();
}

bool CMidiOut::Open(int device, uint32_t flags) {
    // The name is refreshed even when the output is already open, and an unknown id leaves it
    // empty.
    if (!GetMidiOutDescription(device, m_strName)) m_strName.clear();
    if (m_bOpen) return true;
    SyncState* sync = m_pSync ? m_pSync->GetHandle() : nullptr;
    // The sync is bound only here, so a SetSync after opening does not reach the engine record.
    const uintptr_t handle = OpenMidiOut(m_window.Target(), device, sync, flags);
    if (IsMidiError(handle)) return false;
    m_hMidiOut = AsMidiOut(handle);
    m_nDevice = device;
    m_nFlags = flags;
    m_bOpen = true;
    return true;
}

void CMidiOut::Close() {
    if (!m_bOpen) return;
    ResetMidiOut(m_hMidiOut);
    CloseMidiOut(m_hMidiOut);
    m_hMidiOut = nullptr;
    m_bOpen = false;
}

void CMidiOut::Reset() {
    if (m_bOpen) ResetMidiOut(m_hMidiOut);
}

void CMidiOut::AttachTrack(CMidiTrack* track) {
    if (!track) return;
    Entry entry;
    entry.track = track;
    m_trackIndex[track] = m_tracks.size();
    m_tracks.push_back(std::move(entry));
    m_bHeadsValid = false;
    track->SetOutput(this);
}

void CMidiOut::DetachTrack(CMidiTrack* track) {
    // Found through the index and only marked: a song's tracks leave one after another, and
    // closing up the list for each would cost the square of their number.
    const auto it = m_trackIndex.find(track);
    if (it == m_trackIndex.end()) return;
    // An empty entry keeps every other entry's place, so the index stays valid without shifting
    // the list.
    m_tracks[it->second] = Entry{};
    m_trackIndex.erase(it);
    ++m_nDetached;
    m_bHeadsValid = false;
    // Compacts once more than half are detached: with 10 entries, the 6th detach gives 12 > 10.
    if (m_nDetached * 2 > m_tracks.size()) CompactTracks();
    if (track->GetOutput() == this) track->SetOutput(nullptr);
}

void CMidiOut::CompactTracks() {
    std::erase_if(m_tracks, [](const Entry& e) { return e.track == nullptr; });
    m_nDetached = 0;
    m_trackIndex.clear();
    // Compacting renumbers the places, so the index is rebuilt from scratch.
    for (size_t i = 0; i < m_tracks.size(); ++i) m_trackIndex[m_tracks[i].track] = i;
}

IMidiSyncResolution* CMidiOut::GetSync() const { return m_pSync; }

void CMidiOut::SetExhausted(bool exhausted) {
    if (m_bOpen) SetMidiOutSourceExhausted(m_hMidiOut, exhausted);
}

namespace {

// A copy used up is followed by the track's next events; false when there are none.
template <typename Entry>
bool RefillCopy(Entry& entry, int batch) {
    // A copy with events left is kept as it is.
    if (entry.next < entry.copied) return true;
    if (entry.copied > 0) {
        // The last copied event's absolute time becomes the base for the next copy, which starts
        // just after it.
        entry.timeAtPosition = entry.copy[entry.copied - 1].time;
        entry.position += entry.copied;
    }
    int n = batch;
    entry.copy = entry.track->CopyEvents(entry.position, n, entry.timeAtPosition);
    // n goes in as the batch asked for and comes back as the number copied.
    entry.copied = n;
    entry.next = 0;
    return n > 0;
}

using Head = std::pair<uint32_t, uint32_t>;  // (time, place in the list)
// Pairs compare time first, then place, so events at equal times leave in attach order.
constexpr std::greater<Head> kLaterHead;     // std::*_heap keep the smallest head on top

}  // namespace

void CMidiOut::RebuildHeads() {
    m_heads.clear();
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        Entry& entry = m_tracks[i];
        if (entry.track && RefillCopy(entry, kBatch))
            m_heads.emplace_back(entry.copy[entry.next].time, static_cast<uint32_t>(i));
    }
    std::make_heap(m_heads.begin(), m_heads.end(), kLaterHead);
    m_bHeadsValid = true;
}

int CMidiOut::MergeTracks() {
    if (m_merged.empty()) m_merged.resize(kBatch);
    if (!m_bHeadsValid) RebuildHeads();
    // Always the earliest next event of all tracks, at equal times the earlier track's.
    int count = 0;
    while (count < kBatch && !m_heads.empty()) {
        std::pop_heap(m_heads.begin(), m_heads.end(), kLaterHead);
        const uint32_t index = m_heads.back().second;
        m_heads.pop_back();
        Entry& best = m_tracks[index];
        m_merged[count++] = best.copy[best.next++];
        if (RefillCopy(best, kBatch)) {
            m_heads.emplace_back(best.copy[best.next].time, index);
            std::push_heap(m_heads.begin(), m_heads.end(), kLaterHead);
        }
    }
    // Deltas are taken from the back, so each event subtracts a predecessor that is still
    // absolute. For example, 100, 100, 130 after a last time of 90 become 10, 0, 30; a time below
    // its predecessor becomes 0.
    if (count > 0) {
        const uint64_t lastAbs = m_merged[count - 1].time;
        for (int i = count - 1; i >= 1; --i) {
            const uint32_t prev = m_merged[i - 1].time;
            m_merged[i].time = m_merged[i].time >= prev ? m_merged[i].time - prev : 0;
        }
        m_merged[0].time = m_merged[0].time >= m_lastAbsTime
                               ? static_cast<uint32_t>(m_merged[0].time - m_lastAbsTime)
                               : 0;
        // The batch's last absolute time is saved before the conversion; it is the base for the
        // next batch's first delta.
        m_lastAbsTime = lastAbs;
    }
    m_nMerged = count;
    m_nNext = 0;
    return count;
}

void CMidiOut::QueueEvents() {
    for (;;) {
        // An event the queue refused is not passed over, so it goes first on the next refill.
        while (m_nNext < m_nMerged) {
            if (m_bOpen && PutMidiOut(m_hMidiOut, m_merged[m_nNext]) != 0) return;
            ++m_nNext;
        }
        if (MergeTracks() == 0) {
            // With no events left, the source is marked exhausted, which lets the engine post the
            // song's end.
            SetExhausted(true);
            return;
        }
    }
}

void CMidiOut::Start() {
    // Every copy is cleared so the tracks play from position 0; the heap is rebuilt by the next
    // merge.
    m_bHeadsValid = false;
    for (Entry& entry : m_tracks) {
        entry.copy.clear();
        entry.copied = 0;
        entry.next = 0;
        entry.position = 0;
        entry.timeAtPosition = 0;
        entry.sysexLock = false;
    }
    m_lastAbsTime = 0;
    m_nMerged = 0;
    m_nNext = 0;
    if (GetTrackCount() == 0) {
        SetExhausted(true);
        return;
    }
    // Cleared before queueing, so the end cannot be posted while the queue is still filling.
    SetExhausted(false);
    MergeTracks();
    QueueEvents();
}

int CMidiOut::OnRefill() {
    // A request from a song that has been stopped since is stale.
    const bool stale = m_pSync && !m_pSync->IsRunning();
    if (GetTrackCount() > 0 && !stale) QueueEvents();
    OnAfterRefill();
    return 0;
}

void CMidiOut::OnPosted(int message, uintptr_t) {
    if (message == WM_MIDIOUT_REFILL) OnRefill();
}

// ---- CMidiSync

CMidiSync::~CMidiSync() {
    if (m_bOpen) {
        StopSync(m_hSync);
        DestroySync(m_hSync);
    }
}

bool CMidiSync::Open(int mode, int period) {
    if (m_bOpen) return true;
    const uintptr_t handle = CreateSync(nullptr, m_window.Target(), mode, period);
    if (IsMidiError(handle)) return false;
    m_hSync = AsSync(handle);
    m_nMode = mode;
    m_nPeriod = period;
    m_bOpen = true;
    return true;
}

void CMidiSync::Start() {
    if (!m_bOpen) return;
    StartSync(m_hSync);
    m_bRunning = true;
}

void CMidiSync::Stop() {
    if (!m_bOpen) return;
    StopSync(m_hSync);
    m_bRunning = false;
}

bool CMidiSync::SetTempo(uint32_t microsecondsPerQuarter) {
    return m_bOpen && SetSyncTempo(m_hSync, microsecondsPerQuarter) == 0;
}

void CMidiSync::SetResolution(int ticksPerQuarter) {
    if (m_bOpen) SetSyncResolution(m_hSync, ticksPerQuarter);
}

uint32_t CMidiSync::BpmToTempo(double bpm) {
    // A non-positive or NaN bpm falls back to 120, giving 500000; a tiny bpm saturates at the
    // uint32 maximum.
    if (!(bpm > 0.0)) bpm = 120.0;
    const double tempo = std::trunc(60000000.0 / bpm);
    if (tempo >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(tempo);
}

void CMidiSync::OnPosted(int message, uintptr_t lparam) {
    if (message == WM_SYNC_BEAT)
        OnBeat(static_cast<int>(std::min<uintptr_t>(lparam, INT_MAX)));
    else if (message == WM_SYNC_END)
        OnSyncEnd();
}

// ---- CSongSync

void CSongSync::OnBeat(int beats) {
    // Adds with saturation at `most`. For example, with 8 song beats, number 7 and 3 beats, the
    // number becomes 8; later calls return at the check and only grow the count.
    const auto add = [beats](int& counter, int64_t most) {
        counter = static_cast<int>(std::min<int64_t>(int64_t{counter} + beats, most));
    };
    add(m_nBeatCount, INT_MAX);
    // The song's last beat is handed over once: what the clock of a song faster than a beat a
    // period counts past the song's end is none of its beats.
    if (m_nSongBeats > 0 && m_nBeatNumber >= m_nSongBeats) return;
    add(m_nBeatNumber, m_nSongBeats > 0 ? m_nSongBeats : INT_MAX);
    if (m_pView) m_pView->OnMidiBeat(m_nBeatNumber);
}

void CSongSync::OnSyncEnd() { Stop(); }

}  // namespace ko
