// The program's output devices: 0 the built-in synthesizer, 1..n the ALSA sequencer's ports, and
// the mapper (kMidiMapper or -1), which always opens: the synthesizer, else the first port, else
// a silent device.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/devices/alsa_seq.h"
#include "midi/devices/fluid_synth.h"
#include "midi/output/midi_ports.h"

namespace ko {

extern const char* const kSynthesizerName;
extern const char* const kMapperName;

class CSystemMidiDevices : public IMidiDeviceCatalog {
public:
    // How the synthesizer is made (on its first open, then shared); tests give their own.
    using SynthFactory = std::function<std::shared_ptr<CFluidSynth>()>;

    CSystemMidiDevices();
    explicit CSystemMidiDevices(SynthFactory synth);
    ~CSystemMidiDevices() override;

    int Count() override;
    bool Name(int device, std::string& name) override;
    std::unique_ptr<IMidiSink> Open(int device) override;

    // The synthesizer, made when first asked for; null when it cannot be made.
    std::shared_ptr<CFluidSynth> Synthesizer();

private:
    std::unique_ptr<IMidiSink> OpenPort(size_t index);

    SynthFactory m_makeSynth;
    std::shared_ptr<CFluidSynth> m_synth;
    bool m_bSynthTried = false;
    std::unique_ptr<CAlsaSequencer> m_seq;
    std::vector<AlsaPort> m_ports;  // as last counted
};

}  // namespace ko
