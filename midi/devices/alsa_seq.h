// The ALSA sequencer's ports that accept output (synthesizers, MIDI interfaces, other programs),
// each as an output device named "client: port", in (client, port) order. Without a sequencer
// (no /dev/snd/seq, as on machines without sound) there are none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/output/midi_ports.h"

typedef struct _snd_seq snd_seq_t;

namespace ko {

struct AlsaPort {
    int client = 0;
    int port = 0;
    std::string name;  // "client: port"
};

// Keeps ALSA's own error reports off stderr (a machine without sound has no sequencer and no
// audio device, and the program says so in its own way).
void QuietAlsaErrors();

class CAlsaSequencer {
public:
    CAlsaSequencer();
    ~CAlsaSequencer();
    CAlsaSequencer(const CAlsaSequencer&) = delete;
    CAlsaSequencer& operator=(const CAlsaSequencer&) = delete;

    bool IsAvailable() const { return m_pSeq != nullptr; }
    // The ports that accept output and subscriptions, other than the system's (client 0) and
    // this program's own, in (client, port) order.
    std::vector<AlsaPort> Ports();
    // A device sending to the port; null when it cannot be connected.
    static std::unique_ptr<IMidiSink> Open(const AlsaPort& port);

private:
    snd_seq_t* m_pSeq = nullptr;
};

}  // namespace ko
