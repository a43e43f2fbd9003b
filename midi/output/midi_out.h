// The program's MIDI objects over the engine: `CMidiOut` plays the tracks of a song on an
// output device, merging them into time order in batches and keeping the device queue filled;
// `CMidiSync` owns the sync clock; `CSongSync` turns each beat of the song into a show step.
//
// Both receive their posted messages through a CPostQueue that the main frame owns; each
// registers itself with the queue when created and leaves it (dropping what is pending for it)
// when destroyed. Everything here runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "midi/midi_file.h"
#include "midi/output/midi_engine.h"
#include "platform/base/post_queue.h"

namespace ko {

class CMidiSync;

class CMidiOut : public IMidiTrackOutput, public IPostReceiver {
public:
    // Events merged and queued at a time.
    static constexpr int kBatch = 512;

    CMidiOut() = default;
    // Closes the device, detaches every track.
    ~CMidiOut() override;
    CMidiOut(const CMidiOut&) = delete;
    CMidiOut& operator=(const CMidiOut&) = delete;

    // Registers with the queue that delivers refill requests.
    void Create(CPostQueue& queue) { m_window.Register(queue, this); }
    void SetSync(CMidiSync* sync) { m_pSync = sync; }
    CMidiSync* GetMidiSync() const { return m_pSync; }

    // Opens the device (kept closed on failure: false).
    bool Open(int device, uint32_t flags);
    void Close();
    void Reset();
    bool IsOpen() const { return m_bOpen; }
    // Whether the open device is heard (a closed output is silent).
    MidiAudio Audio() const { return m_bOpen ? MidiOutAudio(m_hMidiOut) : MidiAudio::silent; }
    int GetDevice() const { return m_nDevice; }
    const std::string& GetName() const { return m_strName; }
    MidiOutState* GetHandle() const { return m_hMidiOut; }

    void AttachTrack(CMidiTrack* track);
    // IMidiTrackOutput
    void DetachTrack(CMidiTrack* track) override;
    IMidiSyncResolution* GetSync() const override;
    int GetTrackCount() const { return static_cast<int>(m_tracks.size() - m_nDetached); }

    // Merges the next batch of the tracks' events into time order (deltas). The number merged.
    int MergeTracks();
    // From the start of every track: merges and queues until the queue is full.
    void Start();
    // The queue asked for more.
    int OnRefill();
    // Called after every refill.
    virtual void OnAfterRefill() {}

    // The merged batch (deltas), for checks.
    const std::vector<MidiEvent>& Merged() const { return m_merged; }
    int MergedCount() const { return m_nMerged; }

    void OnPosted(int message, uintptr_t lparam) override;

private:
    struct Entry {
        CMidiTrack* track = nullptr;  // null once detached, until the list is compacted
        // The track's next events with absolute times, taken kBatch at a time and kept from
        // one batch to the next until used up.
        std::vector<MidiEvent> copy;
        int copied = 0;
        int next = 0;                 // next event in the copy
        int position = 0;             // track index of the copy's first event
        uint64_t timeAtPosition = 0;  // absolute time of the events before `position`
        bool sysexLock = false;
    };

    // Queues merged events until the queue refuses one or the tracks are used up.
    void QueueEvents();
    void SetExhausted(bool exhausted);
    // Drops the detached entries, keeping the others in their order.
    void CompactTracks();
    // The next event of every track that has one, as (time, place in the list).
    void RebuildHeads();

    MidiOutState* m_hMidiOut = nullptr;
    uint32_t m_nFlags = 0;
    int m_nDevice = 0;
    bool m_bOpen = false;
    std::string m_strName;
    CPostRegistration m_window;
    CMidiSync* m_pSync = nullptr;
    // In the order attached: events at the same time go out earlier track first.
    std::vector<Entry> m_tracks;
    size_t m_nDetached = 0;
    std::unordered_map<const CMidiTrack*, size_t> m_trackIndex;  // place in m_tracks
    // A min-heap of the tracks' next events by (time, place in m_tracks); rebuilt after the
    // list changes.
    std::vector<std::pair<uint32_t, uint32_t>> m_heads;
    bool m_bHeadsValid = false;
    std::vector<MidiEvent> m_merged;
    int m_nMerged = 0;
    int m_nNext = 0;
    uint64_t m_lastAbsTime = 0;
};

class CMidiSync : public IMidiSyncResolution, public IPostReceiver {
public:
    CMidiSync() = default;
    // Stops and destroys the sync clock; pending beats are dropped.
    ~CMidiSync() override;
    CMidiSync(const CMidiSync&) = delete;
    CMidiSync& operator=(const CMidiSync&) = delete;

    void Create(CPostQueue& queue) { m_window.Register(queue, this); }
    // Starts the clock's timer (false when the timer service refuses: every later call does
    // nothing).
    bool Open(int mode, int period);
    void Start();
    void Stop();
    bool SetTempo(uint32_t microsecondsPerQuarter);
    void SetResolution(int ticksPerQuarter) override;
    static uint32_t BpmToTempo(double bpm);

    bool IsOpen() const { return m_bOpen; }
    bool IsRunning() const { return m_bRunning; }
    SyncState* GetHandle() const { return m_hSync; }

    // `beats` whole beats have passed since the last call: 1, unless the song runs faster than
    // a beat a period.
    virtual void OnBeat(int beats) {}
    virtual void OnSyncEnd() {}

    void OnPosted(int message, uintptr_t lparam) override;

private:
    SyncState* m_hSync = nullptr;
    bool m_bOpen = false;
    int m_nMode = 0;
    int m_nPeriod = 10;
    CPostRegistration m_window;
    bool m_bRunning = false;
};

// What takes the beats of a song: the field view.
class IMidiBeatTarget {
public:
    virtual ~IMidiBeatTarget() = default;
    virtual void OnMidiBeat(int beatNumber) = 0;
};

class CSongSync : public CMidiSync {
public:
    // Beat count and beat number + the beats, the number up to the song's length, then the view
    // takes the beat number (a sync whose view has gone takes the beat and tells no one). A
    // beat past the song's last is not handed over.
    void OnBeat(int beats) override;
    // The song has ended: the sync stops.
    void OnSyncEnd() override;

    int m_nBeatCount = 0;
    int m_nBeatNumber = 0;
    int m_nSongBeats = 0;  // the song's length in beats, the most the number counts (0: any)
    IMidiBeatTarget* m_pView = nullptr;  // cleared by the view when it goes
    int m_nReserved = 0;
};

// The program's one sync and one output, and the queue their posted messages arrive by; the main
// frame owns them from the first use of MIDI until it is destroyed.
class CMidiObjects {
public:
    CMidiObjects() = default;
    ~CMidiObjects() { Destroy(); }
    CMidiObjects(const CMidiObjects&) = delete;
    CMidiObjects& operator=(const CMidiObjects&) = delete;

    // Deletes the objects, the sync first (its timer stops), then the output (the device closes).
    void Destroy() {
        m_pSongSync.reset();
        m_pMidiOut.reset();
    }

    CPostQueue m_queue;  // declared first: the receivers leave it before it goes
    std::unique_ptr<CSongSync> m_pSongSync;
    std::unique_ptr<CMidiOut> m_pMidiOut;
    // The user has been told that the songs play silently (once a run).
    bool m_bSilenceReported = false;
};

}  // namespace ko
