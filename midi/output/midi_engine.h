// The MIDI output engine: output records with their event queues and note masks, and the sync
// record whose periodic timer advances the song clock, sends MIDI clock and the events that have
// come due, and posts each beat, queue refill and the end of the song to the user-interface
// thread.
//
// Handles are pointers to records; a value below 33 is an error code instead (kMidiErrorDevice,
// kMidiErrorTimer, kMidiErrorMemory, kMidiErrorTempo). Every call ignores an error handle.
//
// Threads: SyncTick runs on the timer's thread and holds the sync's lock for its whole period;
// every other call runs on the user-interface thread and takes the same lock while it touches the
// sync or one of its outputs. The lock is re-entrant (StopSync resets every output, which
// silences its notes, each taking the lock again).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/midi_event.h"
#include "midi/output/midi_ports.h"
#include "platform/base/post_queue.h"

namespace ko {

// Error handles.
constexpr uintptr_t kMidiErrorDevice = 2;   // bad or unopenable device
constexpr uintptr_t kMidiErrorTimer = 4;    // timer service refused
constexpr uintptr_t kMidiErrorMemory = 7;   // out of memory
constexpr uintptr_t kMidiErrorTempo = 30;   // tempo 0
inline bool IsMidiError(uintptr_t handle) { return handle < 33; }

// Posted messages.
constexpr int WM_SYNC_BEAT = 0x5452;       // lparam: the number of beats (1 but for a song
                                           // faster than a beat a period)
constexpr int WM_SYNC_END = 0x5457;
constexpr int WM_MIDIOUT_REFILL = 0x5453;  // lparam: the output record
constexpr int WM_MIDIOUT_META = 0x546D;    // + the meta type; lparam: the three data bytes

// MidiOutFlags: bits 0-7 system-exclusive buffers, 8-11 index of their size, 12-15 index of the
// queue length (into 64, 128, ... 32768), then these bits.
constexpr uint32_t kMidiOutPrepareSysex = 0x10000;
constexpr uint32_t kMidiOutSendClock = 0x20000;
constexpr uint32_t kMidiOutSysexInFlight = 0x200000;
// What the program opens its output with: 32 buffers of 512 bytes, a queue of 512 events, system
// exclusive and MIDI clock on.
constexpr uint32_t kProgramMidiOutFlags = 0x33320;

// SyncFlags.
constexpr uint16_t kSyncStarted = 0x1;
constexpr uint16_t kSyncRunning = 0x2;
constexpr uint16_t kSyncInTick = 0x8;
constexpr uint16_t kSyncEndPosted = 0x40;
constexpr uint16_t kSyncStartPending = 0x80;

// Transport and channel messages the engine sends itself.
constexpr uint8_t kMidiClock = 0xF8;
constexpr uint8_t kMidiStart = 0xFA;
constexpr uint8_t kMidiStop = 0xFC;
constexpr uint8_t kControllerAllNotesOff = 123;

// The most MIDI clocks a period sends each clocked output: one beat's 24.
constexpr uint32_t kMaxClocksPerPeriod = 24;

struct SyncState;

struct MidiOutState {
    PostTarget window;                  // receives refill and meta messages
    std::unique_ptr<IMidiSink> device;
    SyncState* sync = nullptr;          // null: events are sent as they are put
    uint16_t deviceId = 0;
    uint32_t flags = 0;
    uint16_t sysexBufferSize = 0;
    uint16_t sysexBuffers = 0;
    // The event ring: length + 1 slots.
    uint32_t tail = 0;
    uint32_t head = 0;
    std::vector<MidiEvent> ring;
    uint16_t length = 0;
    uint16_t count = 0;
    // Bit c of entry n is set while note n sounds on channel c.
    std::array<uint16_t, 128> noteMask{};
    uint32_t lastEventTick = 0;  // song tick of the last event sent
    // The owner has put everything it has to play (set by default; an owner that feeds the
    // queue in batches clears it while more is to come). The end of a song is posted only when
    // every output's source is exhausted.
    bool sourceExhausted = true;
    // The lock of an output without a sync.
    std::recursive_mutex ownLock;

    std::recursive_mutex& Lock();
};

struct SyncState {
    PostTarget window;            // receives beat and end messages
    uint16_t mode = 0;
    uint16_t period = 10;         // ms
    uint16_t flags = 0;
    std::unique_ptr<IPeriodicTimer> timer;
    uint32_t songTick = 0;
    uint32_t beatAccumulator = 0;
    uint64_t tempo256 = 500000ull << 8;  // microseconds per quarter note, shifted left by 8
    uint16_t resolution = 480;
    uint64_t numerator = 0;       // period x resolution x 256000
    uint64_t remainder = 0;
    std::vector<MidiOutState*> outputs;
    uint16_t ticksPerClock = 20;
    uint32_t clockAccumulator = 0;
    uint16_t sysexOut = 0;
    uint32_t msRun = 0;
    std::recursive_mutex lock;
};

// Set by every sync period: 1 while the sync runs, 0 from the first period that finds it stopped.
extern std::atomic<uint8_t> g_syncClockRunning;

// Records the message-queue size (64) and returns 315.
int MidiInit();
// A device's name (kMidiMapper or -1: the mapper's); false for an id that does not exist.
bool GetMidiOutDescription(int device, std::string& name);

uintptr_t OpenMidiOut(PostTarget window, int device, SyncState* sync, uint32_t flags);
// Empties the queue and silences every sounding note.
void ResetMidiOut(MidiOutState* out);
// Note-on velocity 0 for every sounding note, controller 123 on all 16 channels, device reset.
void AllNotesOff(MidiOutState* out);
// Resets, leaves the sync's list and frees the record.
void CloseMidiOut(MidiOutState* out);
// 0 queued (or sent), -1 refused (queue full, or an error handle).
int PutMidiOut(MidiOutState* out, const MidiEvent& event);
// The owner says whether more is to come (see MidiOutState::sourceExhausted).
void SetMidiOutSourceExhausted(MidiOutState* out, bool exhausted);
// Under the lock: the number of queued events.
int MidiOutQueued(MidiOutState* out);
// Under the lock: whether the output's device is heard.
MidiAudio MidiOutAudio(MidiOutState* out);

// With `existing`, that record is reused (its timer stopped first). Mode and period are taken
// when below 0xFFFF. Starts the periodic timer, which runs until DestroySync: asleep from the
// first period that finds the sync stopped until the next StartSync.
uintptr_t CreateSync(SyncState* existing, PostTarget window, int mode, int period);
// Stops the timer (waiting for a period in progress), unlinks the outputs, frees the record.
void DestroySync(SyncState* sync);
// Zeroes the clock and runs it; wakes the timer.
void StartSync(SyncState* sync);
// MIDI stop to clocked outputs, then every output reset.
void StopSync(SyncState* sync);
// 0, or kMidiErrorTempo for 0 (tempo unchanged).
int SetSyncTempo(SyncState* sync, uint32_t microsecondsPerQuarter);
// Ignored above 960.
void SetSyncResolution(SyncState* sync, int ticksPerQuarter);

// The timer's callback: SyncTick unless a period is still in progress. False once the sync is
// stopped (its timer sleeps until the next start).
bool SyncTimerProc(SyncState* sync);
// One period.
void SyncTick(SyncState* sync);

inline MidiOutState* AsMidiOut(uintptr_t handle) {
    return IsMidiError(handle) ? nullptr : reinterpret_cast<MidiOutState*>(handle);
}
inline SyncState* AsSync(uintptr_t handle) {
    return IsMidiError(handle) ? nullptr : reinterpret_cast<SyncState*>(handle);
}

}  // namespace ko
