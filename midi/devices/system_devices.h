// The program's output devices: 0 the built-in synthesizer, 1..n the ALSA sequencer's ports, and
// the mapper (kMidiMapper or -1), which always opens: the synthesizer, else the first port, else
// a silent device.
//
// The synthesizer takes a second or two to load its soundfont, so it is loaded on a thread of its
// own, from Prepare or the first open, and never on the caller's: until it is ready its devices
// are open but not yet heard, and the music joins in when it is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "midi/devices/alsa_seq.h"
#include "midi/devices/fluid_synth.h"
#include "midi/devices/pending_device.h"
#include "midi/output/midi_ports.h"

namespace ko {

extern const char* const kSynthesizerName;
extern const char* const kMapperName;

class CSystemMidiDevices : public IMidiDeviceCatalog {
public:
    // How the synthesizer is made (once, on the loading thread, then shared); tests give their
    // own.
    using SynthFactory = std::function<std::shared_ptr<CFluidSynth>()>;

    CSystemMidiDevices();
    explicit CSystemMidiDevices(SynthFactory synth);
    // Waits for a load in progress.
    ~CSystemMidiDevices() override;

    int Count() override;
    bool Name(int device, std::string& name) override;
    std::unique_ptr<IMidiSink> Open(int device) override;
    // Device 0 and the mapper: starts loading the synthesizer.
    void Prepare(int device) override;

    // The synthesizer, waiting for its load (started if need be); null when it cannot be made.
    std::shared_ptr<CFluidSynth> Synthesizer();

private:
    std::unique_ptr<IMidiSink> OpenPort(size_t index);
    void StartSynthesizer();

    SynthFactory m_makeSynth;
    // The synthesizer as a device: ready once its load has ended.
    std::shared_ptr<CPendingDevice> m_synthDevice = std::make_shared<CPendingDevice>();
    std::shared_ptr<CFluidSynth> m_synth;  // written by the loading thread, read after joining it
    bool m_bSynthStarted = false;
    std::thread m_loader;
    std::unique_ptr<CAlsaSequencer> m_seq;
    std::vector<AlsaPort> m_ports;  // as last counted
};

}  // namespace ko
