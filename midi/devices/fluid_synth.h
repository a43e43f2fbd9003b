// The built-in synthesizer: FluidSynth with a General MIDI soundfont. It plays through the
// system's audio when there is any; without a sound card it runs without an audio driver, and
// the program's device over it is silent (the song keeps its timing; nothing is heard).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/output/midi_ports.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace ko {

class CFluidSynth {
public:
    struct Options {
        // Empty: the first of kSoundFonts that exists.
        std::string soundFont;
        // False: never try the system's audio (for rendering into a buffer).
        bool audio = true;
        double sampleRate = 44100.0;
    };

    // The General MIDI soundfonts looked for, in order.
    static const std::vector<std::string>& SoundFonts();

    // Null when the synthesizer or its soundfont cannot be loaded (`error` says why).
    static std::unique_ptr<CFluidSynth> Create(const Options& options, std::string* error);
    ~CFluidSynth();
    CFluidSynth(const CFluidSynth&) = delete;
    CFluidSynth& operator=(const CFluidSynth&) = delete;

    // Thread-safe.
    void SendShort(uint32_t message);
    // All notes and all sounds off.
    void Reset();

    bool HasAudio() const { return m_pDriver != nullptr; }
    // The system's audio was asked for and could not be opened (no sound card, no audio server).
    bool AudioFailed() const { return m_bAudioWanted && !m_pDriver; }
    int ActiveVoices() const;
    // Renders interleaved stereo samples (only meaningful without audio).
    void Render(std::vector<float>& stereo, int frames);

private:
    CFluidSynth() = default;

    fluid_settings_t* m_pSettings = nullptr;
    fluid_synth_t* m_pSynth = nullptr;
    fluid_audio_driver_t* m_pDriver = nullptr;
    bool m_bAudioWanted = false;
};

// FluidSynth's own messages go to the program's log as warnings, each kind once a run (messages
// that differ only in their numbers are one kind); its information and debug messages go
// nowhere. Done by the first Create; idempotent.
void RouteFluidSynthLog();

// A device over a shared synthesizer.
class CFluidSynthSink : public IMidiSink {
public:
    explicit CFluidSynthSink(std::shared_ptr<CFluidSynth> synth) : m_synth(std::move(synth)) {}
    void SendShort(uint32_t message) override { m_synth->SendShort(message); }
    void Reset() override { m_synth->Reset(); }

private:
    std::shared_ptr<CFluidSynth> m_synth;
};

}  // namespace ko
