#include "midi/devices/system_devices.h"

#include <cstdio>

namespace ko {

const char* const kSynthesizerName = "Built-in Synthesizer";
const char* const kMapperName = "MIDI Mapper";

namespace {

class SilentSink : public IMidiSink {
public:
    void SendShort(uint32_t) override {}
    void Reset() override {}
};

}  // namespace

CSystemMidiDevices::CSystemMidiDevices()
    : CSystemMidiDevices([]() -> std::shared_ptr<CFluidSynth> {
          std::string error;
          std::shared_ptr<CFluidSynth> synth = CFluidSynth::Create({}, &error);
          if (!synth) std::fprintf(stderr, "Ko: the built-in synthesizer is not available: %s\n",
                                   error.c_str());
          return synth;
      }) {}

CSystemMidiDevices::CSystemMidiDevices(SynthFactory synth) : m_makeSynth(std::move(synth)) {}

CSystemMidiDevices::~CSystemMidiDevices() = default;

int CSystemMidiDevices::Count() {
    if (!m_seq) m_seq = std::make_unique<CAlsaSequencer>();
    m_ports = m_seq->Ports();
    return 1 + static_cast<int>(m_ports.size());
}

bool CSystemMidiDevices::Name(int device, std::string& name) {
    if (IsMidiMapperId(device)) {
        name = kMapperName;
        return true;
    }
    if (device == 0) {
        name = kSynthesizerName;
        return true;
    }
    if (device < 1 || static_cast<size_t>(device) > m_ports.size()) return false;
    name = m_ports[static_cast<size_t>(device) - 1].name;
    return true;
}

std::shared_ptr<CFluidSynth> CSystemMidiDevices::Synthesizer() {
    if (!m_bSynthTried) {
        m_bSynthTried = true;
        if (m_makeSynth) m_synth = m_makeSynth();
    }
    return m_synth;
}

std::unique_ptr<IMidiSink> CSystemMidiDevices::OpenPort(size_t index) {
    if (index >= m_ports.size()) return nullptr;
    return CAlsaSequencer::Open(m_ports[index]);
}

std::unique_ptr<IMidiSink> CSystemMidiDevices::Open(int device) {
    if (IsMidiMapperId(device)) {
        if (std::shared_ptr<CFluidSynth> synth = Synthesizer())
            return std::make_unique<CFluidSynthSink>(std::move(synth));
        if (m_ports.empty()) Count();
        if (std::unique_ptr<IMidiSink> port = OpenPort(0)) return port;
        return std::make_unique<SilentSink>();
    }
    if (device == 0) {
        std::shared_ptr<CFluidSynth> synth = Synthesizer();
        if (!synth) return nullptr;
        return std::make_unique<CFluidSynthSink>(std::move(synth));
    }
    if (device < 1) return nullptr;
    return OpenPort(static_cast<size_t>(device) - 1);
}

}  // namespace ko
