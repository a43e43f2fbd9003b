/*
 * Turns queued track events into device messages, driven by a sync whose periodic timer advances a
 * song tick from tempo and resolution. OpenMidiOut opens a catalogue device and gives it a ring
 * queue; PutMidiOut fills the ring, and each SyncTick plays the events whose delta times have
 * passed, sends clocks, and posts beats, refill requests and the song's end to windows. An output
 * attached to a sync shares the sync's lock, so puts and ticks never interleave; one without a
 * sync plays each event as it is put.
 */
#include "midi/output/midi_engine.h"

#include <algorithm>
#include <new>

namespace ko {

// Raised at each tick and lowered only by a tick of a sync that is not running.
std::atomic<uint8_t> g_syncClockRunning{0};

namespace {

// The message-queue size MidiInit records; system-exclusive buffers are capped at half of it.
int g_nMessageQueueSize = 64;

constexpr uint16_t kSizeTable[] = {64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};

// Indices past the table give its last size: 3 gives 512, 12 gives 32768.
uint16_t SizeFromIndex(uint32_t index) {
    return kSizeTable[std::min<uint32_t>(index, std::size(kSizeTable) - 1)];
}

// The silent default: no devices, a mapper that opens to nothing.
class SilentSink : public IMidiSink {
public:
    void SendShort(uint32_t) override {}
    void Reset() override {}
    MidiAudio Audio() const override { return MidiAudio::silent; }
};

// Used whenever no catalogue is installed: it has no numbered devices, and only the mapper ids
// name or open anything.
class SilentCatalog : public IMidiDeviceCatalog {
public:
    int Count() override { return 0; }
    bool Name(int device, std::string& name) override {
        if (!IsMidiMapperId(device)) return false;
        name = "MIDI Mapper";
        return true;
    }
    std::unique_ptr<IMidiSink> Open(int device) override {
        if (!IsMidiMapperId(device)) return nullptr;
        return std::make_unique<SilentSink>();
    }
};

SilentCatalog g_silentCatalog;
IMidiDeviceCatalog* g_catalog = &g_silentCatalog;

// Packs the kind as the status byte with the data bytes above it: kind 0x90 with data 3C 40 00
// gives 0x00403C90.
uint32_t ShortMessage(const MidiEvent& e) {
    return uint32_t{e.kind} | (uint32_t{e.data[0]} << 8) | (uint32_t{e.data[1]} << 16) |
           (uint32_t{e.data[2]} << 24);
}

// Sends a channel or system message and keeps the note mask. Lock held.
void SendShortTracked(MidiOutState* out, const MidiEvent& e) {
    if (out->device) out->device->SendShort(ShortMessage(e));
    const uint8_t type = e.kind & 0xF0;
    const int channel = e.kind & 0x0F;
    const int note = e.data[0] & 0x7F;
    // A note-on with velocity 0 counts as a note-off. Example: 0x93 note 60 velocity 64 sets bit 3
    // of noteMask[60]; 0x83, or 0x93 with velocity 0, clears it.
    if (type == 0x90 && e.data[1] > 0)
        out->noteMask[note] |= static_cast<uint16_t>(1u << channel);
    else if (type == 0x80 || type == 0x90)
        out->noteMask[note] &= static_cast<uint16_t>(~(1u << channel));
}

// Plays one event by its kind. Lock held.
void PlayEvent(MidiOutState* out, const MidiEvent& e) {
    if (e.kind == kMidiKindTempo) {
        const uint32_t tempo = MidiEventTempo(e);
        // A tempo of 0 is ignored because SyncTick divides by tempo256; it is stored scaled by 256
        // to match the sync's numerator.
        if (tempo != 0 && out->sync) out->sync->tempo256 = uint64_t{tempo} << 8;
    } else if (e.kind < 0x80) {
        // Meta events go to the window as WM_MIDIOUT_META plus their type, their three data bytes
        // read big-endian.
        out->window.Post(WM_MIDIOUT_META + e.kind, MidiEventTempo(e));
    } else if (e.kind == kMidiKindSysex) {
        // System-exclusive data is never sent by this program.
    } else {
        SendShortTracked(out, e);
    }
}

void SendByte(MidiOutState* out, uint8_t status) {
    if (out->device) out->device->SendShort(status);
}

// Removes the event at the head. Lock held.
void PopHead(MidiOutState* out) {
    // The ring has length + 1 slots, so indices wrap modulo length + 1: with length 64, head 64
    // wraps to 0.
    out->head = (out->head + 1) % (uint32_t{out->length} + 1);
    --out->count;
}

}  // namespace

IMidiDeviceCatalog& MidiDevices() { return *g_catalog; }
void SetMidiDevices(IMidiDeviceCatalog* catalog) {
    // Passing null restores the silent catalogue, so MidiDevices always has one to return.
    g_catalog = catalog ? catalog : &g_silentCatalog;
}

// An output attached to a sync uses the sync's lock, so its queue and the sync's ticks are guarded
// by one mutex; otherwise its own.
std::recursive_mutex& MidiOutState::Lock() { return sync ? sync->lock : ownLock; }

int MidiInit() {
    g_nMessageQueueSize = 64;
    return 315;
}

bool GetMidiOutDescription(int device, std::string& name) {
    IMidiDeviceCatalog& devices = MidiDevices();
    // Mapper ids are passed on as kMidiMapper; other devices must be below Count, which for the
    // system catalogue also refreshes the ports Name reads.
    if (IsMidiMapperId(device)) return devices.Name(kMidiMapper, name);
    if (device < 0 || device >= devices.Count()) return false;
    return devices.Name(device, name);
}

uintptr_t OpenMidiOut(PostTarget window, int device, SyncState* sync, uint32_t flags) {
    IMidiDeviceCatalog& devices = MidiDevices();
    const bool mapper = IsMidiMapperId(device);
    // Mapper ids skip the range check, since Count does not include the mapper.
    if (!mapper && (device < 0 || device >= devices.Count())) return kMidiErrorDevice;
    MidiOutState* out = new (std::nothrow) MidiOutState;
    if (!out) return kMidiErrorMemory;
    out->device = devices.Open(mapper ? kMidiMapper : device);
    if (!out->device) {
        delete out;
        return kMidiErrorDevice;
    }
    out->window = window;
    out->deviceId = static_cast<uint16_t>(mapper ? kMidiMapper : device);
    // Bits 0-7 give the system-exclusive buffer count, capped at half the queue size, bits 8-11
    // that buffer's size index and bits 12-15 the ring length index. Example: 0x3210 gives 16
    // buffers of size 256 and a ring of 512 events in 513 slots.
    out->sysexBufferSize = SizeFromIndex((flags >> 8) & 0xF);
    out->sysexBuffers = static_cast<uint16_t>(
        std::min<uint32_t>(flags & 0xFF, static_cast<uint32_t>(g_nMessageQueueSize / 2)));
    out->length = SizeFromIndex((flags >> 12) & 0xF);
    try {
        out->ring.assign(size_t{out->length} + 1, MidiEvent{});
    } catch (const std::bad_alloc&) {
        delete out;
        return kMidiErrorMemory;
    }
    // No system-exclusive buffers are prepared: nothing in the program sends such data.
    out->flags = flags & 0xFFFFF;
    // The list entry and the back pointer are both set under the sync's lock, so a tick sees
    // neither or both.
    if (sync) {
        std::lock_guard<std::recursive_mutex> guard(sync->lock);
        sync->outputs.push_back(out);
        out->sync = sync;
    }
    return reinterpret_cast<uintptr_t>(out);
}

void AllNotesOff(MidiOutState* out) {
    if (!out) return;
    std::lock_guard<std::recursive_mutex> guard(out->Lock());
    for (int note = 0; note < 128; ++note) {
        const uint16_t channels = out->noteMask[note];
        if (channels == 0) continue;
        for (int c = 0; c < 16; ++c)
            if (channels & (1u << c)) {
                // Each sounding note gets a note-on with velocity 0: noteMask[60] = 0x0009 sends
                // 90 3C 00 and 93 3C 00.
                const uint32_t off = (0x90u + c) | (uint32_t(note) << 8);
                if (out->device) out->device->SendShort(off);
            }
        out->noteMask[note] = 0;
    }
    // Then All Notes Off on all 16 channels and a device reset, whatever the mask held.
    for (int c = 0; c < 16; ++c)
        if (out->device) out->device->SendShort((0xB0u + c) | (uint32_t{kControllerAllNotesOff} << 8));
    if (out->device) out->device->Reset();
}

void ResetMidiOut(MidiOutState* out) {
    if (!out) return;
    std::lock_guard<std::recursive_mutex> guard(out->Lock());
    // Every queued event is dropped before the sounding notes are silenced.
    out->count = 0;
    out->head = 0;
    out->tail = 0;
    AllNotesOff(out);
}

void CloseMidiOut(MidiOutState* out) {
    if (!out) return;
    // Reset runs while the output is still attached, under the sync's lock; the output then leaves
    // the sync's list before its device is released and it is deleted.
    ResetMidiOut(out);
    if (SyncState* sync = out->sync) {
        std::lock_guard<std::recursive_mutex> guard(sync->lock);
        auto& list = sync->outputs;
        list.erase(std::remove(list.begin(), list.end(), out), list.end());
        out->sync = nullptr;
    }
    out->device.reset();
    delete out;
}

int PutMidiOut(MidiOutState* out, const MidiEvent& event) {
    if (!out) return -1;
    std::lock_guard<std::recursive_mutex> guard(out->Lock());
    // A time of 0xFFFFFFFF plays the event at once, bypassing the queue and the clock;
    // system-exclusive events are dropped.
    if (event.time == 0xFFFFFFFF) {
        if (event.kind != kMidiKindSysex) PlayEvent(out, event);
        return 0;
    }
    // A full ring, count equal to length, refuses the event with -1 and keeps nothing.
    if (out->count >= out->length) return -1;
    out->ring[out->tail] = event;
    out->tail = (out->tail + 1) % (uint32_t{out->length} + 1);
    ++out->count;
    // Without a sync no tick drains the ring, so every queued event is played at once, in order,
    // ignoring its time.
    if (!out->sync) {
        while (out->count > 0) {
            const MidiEvent e = out->ring[out->head];
            PopHead(out);
            PlayEvent(out, e);
        }
    }
    return 0;
}

void SetMidiOutSourceExhausted(MidiOutState* out, bool exhausted) {
    if (!out) return;
    std::lock_guard<std::recursive_mutex> guard(out->Lock());
    out->sourceExhausted = exhausted;
}

int MidiOutQueued(MidiOutState* out) {
    if (!out) return 0;
    std::lock_guard<std::recursive_mutex> guard(out->Lock());
    return out->count;
}

MidiAudio MidiOutAudio(MidiOutState* out) {
    if (!out) return MidiAudio::silent;
    std::lock_guard<std::recursive_mutex> guard(out->Lock());
    return out->device ? out->device->Audio() : MidiAudio::silent;
}

// ---- Sync

uintptr_t CreateSync(SyncState* existing, PostTarget window, int mode, int period) {
    SyncState* sync = existing;
    if (sync) {
        // A reused sync has its timer stopped first so no tick runs while its fields are reset.
        sync->timer.reset();
    } else {
        sync = new (std::nothrow) SyncState;
        if (!sync) return kMidiErrorMemory;
    }
    IPeriodicTimerService& timers = SyncTimers();
    {
        std::lock_guard<std::recursive_mutex> guard(sync->lock);
        sync->window = window;
        // An out-of-range mode or period leaves the current value in place.
        if (mode >= 0 && mode < 0xFFFF) sync->mode = static_cast<uint16_t>(mode);
        if (period >= 0 && period < 0xFFFF) sync->period = static_cast<uint16_t>(period);
        sync->flags = 0;
        // Defaults: 480 ticks a quarter, 20 ticks a clock (480 / 24) and 500000 microseconds a
        // quarter, that is 120 quarters a minute.
        sync->resolution = 480;
        sync->ticksPerClock = 20;
        sync->tempo256 = uint64_t{500000} << 8;
        // The period the timer grants, so that the clock advances by the time that really passes.
        sync->period = static_cast<uint16_t>(std::max<int>(sync->period, timers.MinPeriod()));
        // The numerator is period ms × 1000 µs × resolution × 256, so dividing it by tempo256
        // gives the ticks of one period.
        sync->numerator = uint64_t{sync->period} * sync->resolution * 256000;
    }
    sync->timer = timers.Start(sync->period, [sync] { return SyncTimerProc(sync); });
    if (!sync->timer) {
        delete sync;
        return kMidiErrorTimer;
    }
    return reinterpret_cast<uintptr_t>(sync);
}

void DestroySync(SyncState* sync) {
    if (!sync) return;
    // Not under the lock: a period in progress must be able to finish.
    sync->timer.reset();
    {
        std::lock_guard<std::recursive_mutex> guard(sync->lock);
        // Detached outputs stay open and fall back to their own lock.
        for (MidiOutState* out : sync->outputs) out->sync = nullptr;
        sync->outputs.clear();
    }
    delete sync;
}

void StartSync(SyncState* sync) {
    if (!sync) return;
    std::lock_guard<std::recursive_mutex> guard(sync->lock);
    // Restarting zeroes the song position, the accumulators and every output's last event tick, so
    // delta times count again from tick 0.
    sync->songTick = 0;
    sync->beatAccumulator = 0;
    sync->clockAccumulator = 0;
    sync->remainder = 0;
    sync->msRun = 0;
    for (MidiOutState* out : sync->outputs) out->lastEventTick = 0;
    sync->flags = kSyncStarted;
    // Mode 0 runs at once and sends Start to clock-sending outputs; any other mode only marks the
    // sync started.
    if (sync->mode == 0) {
        sync->flags |= kSyncRunning;
        for (MidiOutState* out : sync->outputs)
            if (out->flags & kMidiOutSendClock) SendByte(out, kMidiStart);
    }
    if (sync->timer) sync->timer->Wake();
}

void StopSync(SyncState* sync) {
    if (!sync) return;
    std::lock_guard<std::recursive_mutex> guard(sync->lock);
    // Clearing the flags stops ticks from advancing; every output then loses its queue and its
    // notes.
    sync->flags = 0;
    if (sync->mode == 0)
        for (MidiOutState* out : sync->outputs)
            if (out->flags & kMidiOutSendClock) SendByte(out, kMidiStop);
    for (MidiOutState* out : sync->outputs) ResetMidiOut(out);
}

int SetSyncTempo(SyncState* sync, uint32_t microsecondsPerQuarter) {
    if (!sync) return static_cast<int>(kMidiErrorTempo);
    // A tempo of 0 would make SyncTick divide by zero, so it is refused.
    if (microsecondsPerQuarter == 0) return static_cast<int>(kMidiErrorTempo);
    std::lock_guard<std::recursive_mutex> guard(sync->lock);
    sync->tempo256 = uint64_t{microsecondsPerQuarter} << 8;
    return 0;
}

void SetSyncResolution(SyncState* sync, int ticksPerQuarter) {
    // A resolution of 0 would make every period a beat.
    if (!sync || ticksPerQuarter > 960 || ticksPerQuarter < 1) return;
    std::lock_guard<std::recursive_mutex> guard(sync->lock);
    sync->resolution = static_cast<uint16_t>(ticksPerQuarter);
    // 24 clocks a quarter: 480 gives 20, 96 gives 4, and below 24 it stays 1.
    sync->ticksPerClock = static_cast<uint16_t>(std::max(1, ticksPerQuarter / 24));
    // The numerator depends on the resolution, so it is recomputed here.
    sync->numerator = uint64_t{sync->period} * sync->resolution * 256000;
}

bool SyncTimerProc(SyncState* sync) {
    std::lock_guard<std::recursive_mutex> guard(sync->lock);
    // The recursive lock lets the same thread enter again; a tick already in progress is not run
    // twice, and true is returned.
    if (sync->flags & kSyncInTick) return true;
    SyncTick(sync);
    return (sync->flags & (kSyncStarted | kSyncRunning)) != 0;
}

void SyncTick(SyncState* sync) {
    std::lock_guard<std::recursive_mutex> guard(sync->lock);
    g_syncClockRunning.store(1);
    if (!(sync->flags & kSyncRunning)) {
        g_syncClockRunning.store(0);
        return;
    }
    sync->flags |= kSyncInTick;
    sync->msRun += sync->period;

    // Ticks come from the numerator plus the carried remainder. Example: period 10, resolution
    // 480, tempo 500000: 1,228,800,000 / 128,000,000 gives 9 ticks and carries 76,800,000, so five
    // periods give exactly 48 ticks.
    const uint64_t whole = sync->numerator + sync->remainder;
    const uint64_t ticks64 = whole / sync->tempo256;
    sync->remainder = whole % sync->tempo256;
    const uint32_t ticks = static_cast<uint32_t>(std::min<uint64_t>(ticks64, 0xFFFF));
    sync->songTick += ticks;
    sync->beatAccumulator += ticks;
    sync->clockAccumulator += ticks;

    // At most one beat a period, and at most the clocks of one beat: a song faster than one
    // beat a period (6,000 a minute at 10 ms) hands over every whole beat that passed in one
    // message, and its clock runs at that pace, the clocks past it dropped. Its events still go
    // out by its own clock.
    if (sync->beatAccumulator >= sync->resolution) {
        // Example: resolution 480 and 1000 accumulated ticks post 2 beats and keep 40.
        sync->window.Post(WM_SYNC_BEAT, sync->beatAccumulator / sync->resolution);
        sync->beatAccumulator %= sync->resolution;
    }
    uint32_t clocks = 0;
    if (sync->mode == 0) {
        // Clocks are only made in mode 0; leftover ticks below one clock carry into the next
        // period.
        clocks = std::min(sync->clockAccumulator / sync->ticksPerClock, kMaxClocksPerPeriod);
        sync->clockAccumulator %= sync->ticksPerClock;
    }

    bool busy = false;
    bool exhausted = true;
    for (MidiOutState* out : sync->outputs) {
        if ((out->flags & kMidiOutSendClock) && clocks > 0)
            for (uint32_t i = 0; i < clocks; ++i) SendByte(out, kMidiClock);
        // The end needs every output's source exhausted, so one output still being fed keeps the
        // song going.
        exhausted = exhausted && out->sourceExhausted;
        if (out->count == 0) continue;
        busy = true;
        while (out->count > 0) {
            const MidiEvent e = out->ring[out->head];
            // While a system-exclusive transfer is in flight, ordinary events wait behind it.
            if ((out->flags & kMidiOutSysexInFlight) && e.kind != kMidiKindSysex) break;
            // Event times are deltas: with lastEventTick 100 and songTick 130, a delta of 20 plays
            // and moves lastEventTick to 120, and a next delta of 15 waits for tick 135.
            if (e.time > sync->songTick - out->lastEventTick) break;
            out->lastEventTick += e.time;
            PlayEvent(out, e);
            // The refill request fires once as the count falls through a quarter of the ring: with
            // length 512, when a pop takes it from 128 to 127.
            const bool refill = out->count == out->length / 4;
            PopHead(out);
            if (refill) out->window.Post(WM_MIDIOUT_REFILL, reinterpret_cast<uintptr_t>(out));
        }
    }
    // The end is posted once, in a period when no output had queued events; StartSync clears the
    // flags so it can be posted again.
    if (!busy && exhausted && sync->sysexOut == 0 && !(sync->flags & kSyncEndPosted)) {
        sync->window.Post(WM_SYNC_END, reinterpret_cast<uintptr_t>(sync));
        sync->flags |= kSyncEndPosted;
    }
    sync->flags &= static_cast<uint16_t>(~kSyncInTick);
}

}  // namespace ko
