// Output devices for tests: each records what it is sent, in order, as text ("90 3C 40" for a
// note-on, "F8" for a clock, "reset" for a device reset), and the catalogue can refuse opens and
// say whether its devices are heard.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/midi_event.h"
#include "midi/output/midi_ports.h"

namespace ko::testing {

// A short message as text: the status byte and its data bytes in hex.
inline std::string MidiText(uint32_t message) {
    const uint8_t status = message & 0xFF;
    char buf[16];
    switch (MidiDataBytes(status)) {
    case 0: std::snprintf(buf, sizeof buf, "%02X", status); break;
    case 1: std::snprintf(buf, sizeof buf, "%02X %02X", status, (message >> 8) & 0xFF); break;
    default:
        std::snprintf(buf, sizeof buf, "%02X %02X %02X", status, (message >> 8) & 0xFF,
                      (message >> 16) & 0xFF);
    }
    return buf;
}

// What every device of a catalogue was sent, in order ("2: 90 3C 40" names the device when the
// log is shared and asked to).
class MidiLog {
public:
    void Add(std::string line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    // The lines without clocks ("F8"), which most checks do not care about.
    std::vector<std::string> WithoutClocks() const {
        std::vector<std::string> out;
        for (const std::string& line : Lines())
            if (line != "F8") out.push_back(line);
        return out;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

class RecordingSink : public IMidiSink {
public:
    using AudioState = std::atomic<MidiAudio>;

    explicit RecordingSink(std::shared_ptr<MidiLog> log,
                           std::shared_ptr<const AudioState> audio = nullptr)
        : m_log(std::move(log)), m_audio(std::move(audio)) {}
    void SendShort(uint32_t message) override { m_log->Add(MidiText(message)); }
    void Reset() override { m_log->Add("reset"); }
    MidiAudio Audio() const override { return m_audio ? m_audio->load() : MidiAudio::heard; }

private:
    std::shared_ptr<MidiLog> m_log;
    std::shared_ptr<const AudioState> m_audio;
};

// `devices` recording devices named "Device 0", "Device 1", ... and a mapper named "Mapper"
// (none when `mapper` is false), all writing to one log. Installs itself as the program's
// catalogue for its lifetime.
class RecordingCatalog : public IMidiDeviceCatalog {
public:
    explicit RecordingCatalog(int devices = 1, bool mapper = true)
        : m_nDevices(devices), m_bMapper(mapper) {
        SetMidiDevices(this);
    }
    ~RecordingCatalog() override { SetMidiDevices(nullptr); }
    RecordingCatalog(const RecordingCatalog&) = delete;
    RecordingCatalog& operator=(const RecordingCatalog&) = delete;

    int Count() override { return m_nDevices; }
    bool Name(int device, std::string& name) override {
        if (IsMidiMapperId(device)) {
            if (!m_bMapper) return false;
            name = "Mapper";
            return true;
        }
        if (device < 0 || device >= m_nDevices) return false;
        name = "Device " + std::to_string(device);
        return true;
    }
    std::unique_ptr<IMidiSink> Open(int device) override {
        opened.push_back(device);
        if (device == m_nRefused) return nullptr;
        if (!IsMidiMapperId(device) && (device < 0 || device >= m_nDevices)) return nullptr;
        return std::make_unique<RecordingSink>(log, m_audio);
    }
    void Prepare(int device) override { prepared.push_back(device); }

    // Opens of this device fail.
    void Refuse(int device) { m_nRefused = device; }
    // Whether what the devices are sent is heard, from now on (also for those already open).
    void SetAudio(MidiAudio audio) { m_audio->store(audio); }

    std::shared_ptr<MidiLog> log = std::make_shared<MidiLog>();
    std::vector<int> prepared;
    std::vector<int> opened;

private:
    int m_nDevices;
    bool m_bMapper;
    int m_nRefused = -2;
    std::shared_ptr<RecordingSink::AudioState> m_audio =
        std::make_shared<RecordingSink::AudioState>(MidiAudio::heard);
};

}  // namespace ko::testing
