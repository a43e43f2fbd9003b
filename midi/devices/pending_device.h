// A device that is still being made ready on another thread (the built-in synthesizer loads a
// soundfont of some 150 MB). It opens at once, so that a song starts without waiting, and the
// music joins in when the device is ready. What is sent before that is not heard, but the state
// of each channel (its program, controllers, pitch bend and pressure) is kept and handed over
// first, so that the song joins in with its own instruments.
#pragma once

#include <atomic>
#include <memory>

#include "midi/output/midi_ports.h"

namespace ko {

class CPendingDevice {
public:
    // Each called once at most, from any thread, when the making ends: the device plays through
    // `sink`; it opened but nothing it plays will be heard; it could not be made.
    void Ready(std::shared_ptr<IMidiSink> sink);
    void Silent();
    void Failed();

    MidiAudio Audio() const;
    bool HasFailed() const { return m_state.load(std::memory_order_acquire) == kFailed; }
    // A sink over the device, whatever its state.
    static std::unique_ptr<IMidiSink> OpenSink(std::shared_ptr<CPendingDevice> device);

private:
    friend class CPendingSink;
    enum State { kLoading, kReady, kSilent, kFailed };

    // Written before the state leaves kLoading, and never again.
    std::shared_ptr<IMidiSink> m_sink;
    std::atomic<State> m_state{kLoading};
};

}  // namespace ko
