/*
 * Presents the built-in synthesizer as device 0 and the sequencer's ports as devices 1 and up; the
 * mapper tries the synthesizer, then port 0, then a sink that drops everything. The synthesizer is
 * made once, by the factory on a thread started from Prepare, Open or Synthesizer, and that thread
 * reports to a pending device whose sinks are handed out at once. Count refreshes the port list
 * that Name and OpenPort index.
 */
#include "midi/devices/system_devices.h"

#include "platform/base/ports.h"

namespace ko {

const char* const kSynthesizerName = "Built-in Synthesizer";
const char* const kMapperName = "MIDI Mapper";

namespace {

// What the mapper opens when the synthesizer has failed and no port opens: it drops every message
// and reports silent.
class SilentSink : public IMidiSink {
public:
    void SendShort(uint32_t) override {}
    void Reset() override {}
    MidiAudio Audio() const override { return MidiAudio::silent; }
};

}  // namespace

CSystemMidiDevices::CSystemMidiDevices()
    : CSystemMidiDevices([]() -> std::shared_ptr<CFluidSynth> {
          std::string error;
          std::shared_ptr<CFluidSynth> synth = CFluidSynth::Create({}, &error);
          if (!synth) Log().Warning("the built-in synthesizer is not available: " + error);
          return synth;
      }) {}

CSystemMidiDevices::CSystemMidiDevices(SynthFactory synth) : m_makeSynth(std::move(synth)) {}

CSystemMidiDevices::~CSystemMidiDevices() {
    if (m_loader.joinable()) m_loader.join();
}

int CSystemMidiDevices::Count() {
    // The sequencer is made on the first count, and each count refreshes the port list, so Name
    // and OpenPort see the ports as they were then.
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
    // Device d names port d - 1: with three ports, devices 1..3 are valid and 4 is refused.
    if (device < 1 || static_cast<size_t>(device) > m_ports.size()) return false;
    name = m_ports[static_cast<size_t>(device) - 1].name;
    return true;
}

void CSystemMidiDevices::StartSynthesizer() {
    if (m_bSynthStarted) return;
    m_bSynthStarted = true;
    // The lambda holds its own copy of the pending device's pointer, and the destructor joins the
    // thread before any member is destroyed.
    m_loader = std::thread([this, device = m_synthDevice] {
        std::shared_ptr<CFluidSynth> synth = m_makeSynth ? m_makeSynth() : nullptr;
        m_synth = synth;
        if (!synth)
            device->Failed();
        else if (synth->AudioFailed())
            // Nothing would be heard: the synthesizer is sent nothing (fed without an audio
            // driver it would only fill its queues and complain).
            device->Silent();
        else
            device->Ready(std::make_shared<CFluidSynthSink>(std::move(synth)));
    });
}

void CSystemMidiDevices::Prepare(int device) {
    if (device == 0 || IsMidiMapperId(device)) StartSynthesizer();
}

std::shared_ptr<CFluidSynth> CSystemMidiDevices::Synthesizer() {
    StartSynthesizer();
    // Joining orders the thread's write of m_synth before this read; later calls find nothing to
    // join.
    if (m_loader.joinable()) m_loader.join();
    return m_synth;
}

std::unique_ptr<IMidiSink> CSystemMidiDevices::OpenPort(size_t index) {
    if (index >= m_ports.size()) return nullptr;
    return CAlsaSequencer::Open(m_ports[index]);
}

std::unique_ptr<IMidiSink> CSystemMidiDevices::Open(int device) {
    if (IsMidiMapperId(device)) {
        // The synthesizer while it may still come; once it has failed, the first port.
        if (!m_synthDevice->HasFailed()) {
            StartSynthesizer();
            return CPendingDevice::OpenSink(m_synthDevice);
        }
        // The mapper may open before any count, leaving the port list empty; counting fills it so
        // port 0 can be tried.
        if (m_ports.empty()) Count();
        if (std::unique_ptr<IMidiSink> port = OpenPort(0)) return port;
        return std::make_unique<SilentSink>();
    }
    if (device == 0) {
        // Unlike the mapper, device 0 has no fallback: once the load has failed, opening it fails.
        if (m_synthDevice->HasFailed()) return nullptr;
        StartSynthesizer();
        return CPendingDevice::OpenSink(m_synthDevice);
    }
    if (device < 1) return nullptr;
    return OpenPort(static_cast<size_t>(device) - 1);
}

}  // namespace ko
