#include "midi/devices/pending_device.h"

#include <algorithm>
#include <vector>

namespace ko {

namespace {

constexpr int kControllerAllSoundOff = 120;
constexpr int kControllerAllNotesOff = 123;
constexpr uint32_t kSystemReset = 0xFF;

// What a channel message leaves behind on its channel: the key of the state it sets (status and
// controller), or -1 for a message that leaves none (notes, and controllers that only silence).
int StateKey(uint32_t message) {
    const uint32_t status = message & 0xFF;
    switch (status & 0xF0) {
    case 0xB0: {
        const int controller = static_cast<int>((message >> 8) & 0x7F);
        if (controller == kControllerAllSoundOff || controller == kControllerAllNotesOff)
            return -1;
        return static_cast<int>(status << 8) | controller;
    }
    case 0xC0:
    case 0xD0:
    case 0xE0: return static_cast<int>(status << 8);
    default: return -1;
    }
}

}  // namespace

class CPendingSink : public IMidiSink {
public:
    explicit CPendingSink(std::shared_ptr<CPendingDevice> device) : m_device(std::move(device)) {}

    void SendShort(uint32_t message) override {
        if (!m_bJoined && !Join())
            Keep(message);
        else if (m_pTarget)
            m_pTarget->SendShort(message);
    }
    void Reset() override {
        if ((m_bJoined || Join()) && m_pTarget) m_pTarget->Reset();
    }
    MidiAudio Audio() const override { return m_device->Audio(); }

private:
    // Once the making has ended, hands a ready device the kept state; false while it goes on.
    bool Join() {
        const CPendingDevice::State state = m_device->m_state.load(std::memory_order_acquire);
        if (state == CPendingDevice::kLoading) return false;
        m_bJoined = true;
        if (state == CPendingDevice::kReady) m_pTarget = m_device->m_sink.get();
        if (m_pTarget)
            for (const auto& kept : m_kept) m_pTarget->SendShort(kept.second);
        m_kept.clear();
        m_kept.shrink_to_fit();
        return true;
    }
    // The last message of each kind, in the order they came.
    void Keep(uint32_t message) {
        if ((message & 0xFF) == kSystemReset) {
            m_kept.clear();
            return;
        }
        const int key = StateKey(message);
        if (key < 0) return;
        m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                    [key](const auto& kept) { return kept.first == key; }),
                     m_kept.end());
        m_kept.emplace_back(key, message);
    }

    std::shared_ptr<CPendingDevice> m_device;
    // Touched only under the sync's lock, as every call of a sink is.
    bool m_bJoined = false;
    IMidiSink* m_pTarget = nullptr;  // the ready device, once joined
    std::vector<std::pair<int, uint32_t>> m_kept;
};

void CPendingDevice::Ready(std::shared_ptr<IMidiSink> sink) {
    if (!sink) return Failed();
    m_sink = std::move(sink);
    m_state.store(kReady, std::memory_order_release);
}

void CPendingDevice::Silent() { m_state.store(kSilent, std::memory_order_release); }

void CPendingDevice::Failed() { m_state.store(kFailed, std::memory_order_release); }

MidiAudio CPendingDevice::Audio() const {
    switch (m_state.load(std::memory_order_acquire)) {
    case kLoading: return MidiAudio::loading;
    case kReady: return MidiAudio::heard;
    default: return MidiAudio::silent;
    }
}

std::unique_ptr<IMidiSink> CPendingDevice::OpenSink(std::shared_ptr<CPendingDevice> device) {
    return std::make_unique<CPendingSink>(std::move(device));
}

}  // namespace ko
