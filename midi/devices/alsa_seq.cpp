/*
 * Lists the ALSA sequencer's writable ports and opens sinks that send to them. CAlsaSequencer
 * keeps one output client, used only for listing. Open makes a fresh client for each sink, with
 * one readable port connected to the target, and the AlsaSink owns and closes that client.
 * SendShort turns a packed short message into a sequencer event sent straight to subscribers.
 */
#include "midi/devices/alsa_seq.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace ko {

namespace {

// ALSA writes its complaints about a missing sequencer to stderr; the program simply has no
// ports then.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Opens non-blocking, so a full buffer makes a send fail instead of waiting. Returns null when
// there is no sequencer.
snd_seq_t* OpenSequencer(int streams) {
    QuietAlsaErrors();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", streams, SND_SEQ_NONBLOCK) < 0) return nullptr;
    snd_seq_set_client_name(seq, "Ko");
    return seq;
}

// Sends to one destination port, direct (no queue) and never blocking: a full output buffer
// drops the message rather than hold up the song clock.
class AlsaSink : public IMidiSink {
public:
    AlsaSink(snd_seq_t* seq, int port) : m_pSeq(seq), m_nPort(port) {}
    ~AlsaSink() override {
        snd_seq_drop_output(m_pSeq);
        snd_seq_close(m_pSeq);
    }

    void SendShort(uint32_t message) override {
        // The status is the low byte, and the two data bytes follow in the next bytes, each cut to
        // seven bits.
        const int status = message & 0xFF;
        const int d1 = (message >> 8) & 0x7F;
        const int d2 = (message >> 16) & 0x7F;
        const int channel = status & 0x0F;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        switch (status & 0xF0) {
        case 0x80: snd_seq_ev_set_noteoff(&ev, channel, d1, d2); break;
        case 0x90: snd_seq_ev_set_noteon(&ev, channel, d1, d2); break;
        case 0xA0: snd_seq_ev_set_keypress(&ev, channel, d1, d2); break;
        case 0xB0: snd_seq_ev_set_controller(&ev, channel, d1, d2); break;
        case 0xC0: snd_seq_ev_set_pgmchange(&ev, channel, d1); break;
        case 0xD0: snd_seq_ev_set_chanpress(&ev, channel, d1); break;
        // ALSA takes a signed bend around zero, so the 14-bit centre (d1 0, d2 64, 8192) becomes
        // 0.
        case 0xE0: snd_seq_ev_set_pitchbend(&ev, channel, (d1 | (d2 << 7)) - 8192); break;
        // Only clock, start and stop are passed on. Any other system message, system reset
        // included, returns without sending.
        default:
            if (status == 0xF8)
                ev.type = SND_SEQ_EVENT_CLOCK;
            else if (status == 0xFA)
                ev.type = SND_SEQ_EVENT_START;
            else if (status == 0xFC)
                ev.type = SND_SEQ_EVENT_STOP;
            else
                return;
            break;
        }
        Send(ev);
    }

    void Reset() override {
        // Drops unsent output first. It then sends controllers 64, 120 and 123 (sustain, all sound
        // off, all notes off) with value 0 on each of the 16 channels, 48 events in all.
        snd_seq_drop_output(m_pSeq);
        for (int c = 0; c < 16; ++c) {
            for (int controller : {64, 120, 123}) {
                snd_seq_event_t ev;
                snd_seq_ev_clear(&ev);
                snd_seq_ev_set_controller(&ev, c, controller, 0);
                Send(ev);
            }
        }
    }

private:
    void Send(snd_seq_event_t& ev) {
        // Sends from this client's port to its subscribers, which is the one target Open
        // connected. The result of the send is ignored.
        snd_seq_ev_set_source(&ev, m_nPort);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        snd_seq_event_output_direct(m_pSeq, &ev);
    }

    snd_seq_t* m_pSeq;
    int m_nPort;
};

}  // namespace

void QuietAlsaErrors() {
    // A function-local static is initialized once even with concurrent callers, so the handler is
    // set only once.
    static const bool quiet = [] {
        snd_lib_error_set_handler(QuietAlsa);
        return true;
    }();
    (void)quiet;
}

CAlsaSequencer::CAlsaSequencer() : m_pSeq(OpenSequencer(SND_SEQ_OPEN_OUTPUT)) {}

CAlsaSequencer::~CAlsaSequencer() {
    if (m_pSeq) snd_seq_close(m_pSeq);
}

std::vector<AlsaPort> CAlsaSequencer::Ports() {
    std::vector<AlsaPort> ports;
    if (!m_pSeq) return ports;
    const int self = snd_seq_client_id(m_pSeq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_pSeq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(m_pSeq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            // The port must accept writes and subscriptions to them, and must not be marked as not
            // for export.
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            ports.push_back({id, snd_seq_port_info_get_port(port),
                             std::string(snd_seq_client_info_get_name(client)) + ": " +
                                 snd_seq_port_info_get_name(port)});
        }
    }
    // Gives a fixed (client, port) order whatever order the query returned.
    std::sort(ports.begin(), ports.end(), [](const AlsaPort& a, const AlsaPort& b) {
        return a.client != b.client ? a.client < b.client : a.port < b.port;
    });
    return ports;
}

std::unique_ptr<IMidiSink> CAlsaSequencer::Open(const AlsaPort& target) {
    snd_seq_t* seq = OpenSequencer(SND_SEQ_OPEN_OUTPUT);
    if (!seq) return nullptr;
    // Others may read from and subscribe to this port, so the connection can run from it to the
    // target.
    const int port = snd_seq_create_simple_port(
        seq, "Ko output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_to(seq, port, target.client, target.port) < 0) {
        // The half-made client is closed before returning null.
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<AlsaSink>(seq, port);
}

}  // namespace ko
