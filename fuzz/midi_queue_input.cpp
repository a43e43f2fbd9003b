#include "fuzz/midi_queue_input.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "midi/devices/recording_device.h"
#include "midi/midi_file.h"
#include "midi/output/midi_out.h"
#include "midi/output/sync_timer.h"

namespace ko::fuzz {
namespace {

// The most timer periods a song plays for (10 ms each: 8 seconds).
constexpr int kMaxPeriods = 800;
// The most tracks attached: a header may claim 65535.
constexpr int kMaxTracks = 64;

struct NoBeats : IMidiBeatTarget {
    void OnMidiBeat(int) override {}
};

// The objects as the field view makes them, on one queue, destroyed in the field view's order.
struct Player {
    CManualTimerService timers;
    testing::RecordingCatalog devices{1};
    CPostQueue queue;
    NoBeats view;
    std::unique_ptr<CSongSync> sync = std::make_unique<CSongSync>();
    std::unique_ptr<CMidiOut> out = std::make_unique<CMidiOut>();
    CMidiFile file;
    std::vector<std::unique_ptr<CMidiTrack>> tracks;

    ~Player() {
        tracks.clear();
        sync.reset();
        out.reset();
        PrepareSongRead(0);
        g_syncClockRunning.store(0);
    }
};

const char* BatchWithinSize(const CMidiOut& out) {
    if (out.MergedCount() < 0 || out.MergedCount() > CMidiOut::kBatch) return "a batch past its size";
    return nullptr;
}

// One timer period and what it posted; the device is sent at most one beat's clocks.
const char* Period(Player& p) {
    p.devices.log->Clear();
    p.timers.Fire();
    const std::vector<std::string> sent = p.devices.log->Lines();
    if (std::count(sent.begin(), sent.end(), "F8") > static_cast<long>(kMaxClocksPerPeriod))
        return "more clocks in a period than a beat's";
    p.queue.Dispatch();
    return nullptr;
}

}  // namespace

const char* CheckMidiQueueInput(const uint8_t* data, size_t size) {
    Player p;
    p.sync->Create(p.queue);
    if (!p.sync->Open(0, 10)) return "the sync clock did not open";
    p.sync->m_pView = &p.view;
    p.out->Create(p.queue);
    p.out->SetSync(p.sync.get());
    if (!p.out->Open(0, kProgramMidiOutFlags)) return "the output did not open";
    if (!p.file.OpenMemory(std::vector<uint8_t>(data, data + size), 'r', 1)) return nullptr;
    const int count = std::clamp(p.file.GetHeaderTracks(), 0, kMaxTracks);
    for (int i = 0; i < count; ++i) {
        p.tracks.push_back(std::make_unique<CMidiTrack>());
        p.file.AddTrack(p.tracks.back().get());
        p.out->AttachTrack(p.tracks.back().get());
    }
    PrepareSongRead(0);
    if (!p.file.ReadAll()) return nullptr;
    p.out->Start();
    if (const char* problem = BatchWithinSize(*p.out)) return problem;
    p.sync->Start();
    for (int i = 0; i < kMaxPeriods && p.sync->IsRunning(); ++i) {
        if (const char* problem = Period(p)) return problem;
        if (const char* problem = BatchWithinSize(*p.out)) return problem;
    }
    p.sync->Stop();
    p.queue.Dispatch();
    if (p.sync->IsRunning()) return "the clock runs after Stop";
    // Played again from the start after the stop, as Rewind and Play do.
    p.out->Start();
    p.sync->Start();
    for (int i = 0; i < 20 && p.sync->IsRunning(); ++i) {
        if (const char* problem = Period(p)) return problem;
    }
    p.sync->Stop();
    p.queue.Dispatch();
    return nullptr;
}

}  // namespace ko::fuzz
