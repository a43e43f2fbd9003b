// What the MIDI engine asks of the system: output devices that take short messages, and a
// periodic timer that calls the sync clock on a thread of its own. midi/devices/ has the real
// devices (the built-in synthesizer, the ALSA sequencer ports) and a recording device for tests;
// midi/output/sync_timer.h has the timer thread and a timer that tests fire by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ko {

// The device id that stands for the default output, which always opens. -1 means the same.
constexpr int kMidiMapper = 0xFFFF;

inline bool IsMidiMapperId(int device) { return device == kMidiMapper || device == -1; }

// Whether what a device is sent is heard.
enum class MidiAudio {
    heard,    // as far as the program can tell
    loading,  // not yet: the device is still being made ready, and joins in when it is
    silent,   // never: the device has no audio output
};

// An open output device. Called with the sync's lock held, from the timer thread or the
// user-interface thread; an implementation never blocks for long.
class IMidiSink {
public:
    virtual ~IMidiSink() = default;
    // One short message: the status byte in bits 0-7, data 1 in bits 8-15, data 2 in bits
    // 16-23 (no running status: every message carries its status).
    virtual void SendShort(uint32_t message) = 0;
    // Silences the device and returns it to its initial state.
    virtual void Reset() = 0;
    virtual MidiAudio Audio() const { return MidiAudio::heard; }
};

// The output devices: ids 0..Count()-1, and the mapper.
class IMidiDeviceCatalog {
public:
    virtual ~IMidiDeviceCatalog() = default;
    virtual int Count() = 0;
    // The device's name; false for an id that does not exist. The mapper's name for kMidiMapper.
    virtual bool Name(int device, std::string& name) = 0;
    // Opens a device; null when it cannot be opened. The mapper always opens. Never waits for
    // long: a device still being made ready opens at once and joins in when it is.
    virtual std::unique_ptr<IMidiSink> Open(int device) = 0;
    // Starts in the background whatever opening the device will need (the built-in
    // synthesizer's soundfont), so that it is ready when a song starts. Returns at once.
    virtual void Prepare(int device) {}
};

// The program-wide catalogue. Until the application installs the system's, there are no devices
// and the mapper is a silent device.
IMidiDeviceCatalog& MidiDevices();
void SetMidiDevices(IMidiDeviceCatalog* catalog);  // nullptr restores the default

// A running periodic timer; destroying it stops it, and once the destructor has returned the
// callback is not running and never runs again. A timer whose tick has returned false sleeps,
// without waking at all, until Wake().
class IPeriodicTimer {
public:
    virtual ~IPeriodicTimer() = default;
    // Ends the sleep: the ticks come again, the first one period from now. A Wake while a tick
    // runs keeps the timer awake whatever that tick returns.
    virtual void Wake() = 0;
};

class IPeriodicTimerService {
public:
    virtual ~IPeriodicTimerService() = default;
    // The shortest period granted, in milliseconds.
    virtual int MinPeriod() const = 0;
    // Calls `tick` every `periodMs` milliseconds until the timer is destroyed, except while it
    // sleeps: a tick that returns false puts it to sleep. Null when refused.
    virtual std::unique_ptr<IPeriodicTimer> Start(int periodMs, std::function<bool()> tick) = 0;
};

// The program-wide timer service; the default runs each timer on a thread of its own.
IPeriodicTimerService& SyncTimers();
void SetSyncTimers(IPeriodicTimerService* service);  // nullptr restores the default

}  // namespace ko
