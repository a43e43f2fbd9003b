/*
 * Wraps a FluidSynth synthesizer with a General MIDI soundfont. Create picks a soundfont, quiets
 * ALSA and routes the library's log, then makes the settings, the synth, the loaded font and an
 * optional audio driver, in that order. Each of these needs the one before, and the destructor
 * frees them in reverse. SendShort decodes a packed short message (status in the low byte) into
 * synth calls, and Render pulls interleaved samples when there is no driver.
 */
#include "midi/devices/fluid_synth.h"

#include "midi/devices/alsa_seq.h"

#include <fluidsynth.h>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/base/ports.h"

namespace ko {

namespace {

void QuietLog(int, const char*, void*) {}

// A synthesizer without an audio driver can repeat a complaint thousands of times a song.
void LogOncePerKind(int, const char* message, void*) {
    // The set is shared by all calls of the callback, which need not come from one thread, so it
    // is guarded. The warning itself is written outside the lock.
    static std::mutex lock;
    static std::set<std::string> kinds;
    const std::string text = message ? message : "";
    // The kind is the message with each run of digits replaced by one '#'. "voice 12 of 256" and
    // "voice 3 of 64" both become "voice # of #", so only the first of them is logged.
    std::string kind;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            kind += c;
        else if (kind.empty() || kind.back() != '#')
            kind += '#';
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!kinds.insert(kind).second) return;
    }
    Log().Warning("FluidSynth: " + text);
}

}  // namespace

void RouteFluidSynthLog() {
    // The log functions are global to the library: set once, before any synthesizer exists.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN})
            fluid_set_log_function(level, LogOncePerKind, nullptr);
        for (int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, QuietLog, nullptr);
    });
}

const std::vector<std::string>& CFluidSynth::SoundFonts() {
    static const std::vector<std::string> fonts = {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    return fonts;
}

std::unique_ptr<CFluidSynth> CFluidSynth::Create(const Options& options, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<CFluidSynth>();
    };
    std::string font = options.soundFont;
    if (font.empty()) {
        // The error_code overload makes an unreadable path count as missing instead of throwing.
        std::error_code ec;
        for (const std::string& candidate : SoundFonts())
            if (std::filesystem::exists(candidate, ec)) {
                font = candidate;
                break;
            }
    }
    if (font.empty()) return fail("no General MIDI soundfont is installed");

    // The caller gets the reason for a failure; FluidSynth's own words go to the log, and ALSA's
    // (a machine without sound has no audio device) nowhere.
    QuietAlsaErrors();
    RouteFluidSynthLog();

    // Each early failure returns null and lets this unique_ptr destroy the partial synthesizer.
    // The destructor frees only the parts that were made.
    std::unique_ptr<CFluidSynth> synth(new CFluidSynth);
    synth->m_pSettings = new_fluid_settings();
    if (!synth->m_pSettings) return fail("the synthesizer's settings cannot be made");
    fluid_settings_setnum(synth->m_pSettings, "synth.sample-rate", options.sampleRate);
    // Makes the library lock its own calls, which lets SendShort come from threads other than the
    // one rendering.
    fluid_settings_setint(synth->m_pSettings, "synth.threadsafe-api", 1);
    synth->m_pSynth = new_fluid_synth(synth->m_pSettings);
    if (!synth->m_pSynth) return fail("the synthesizer cannot be made");
    if (fluid_synth_sfload(synth->m_pSynth, font.c_str(), 1) == FLUID_FAILED)
        return fail("the soundfont " + font + " cannot be loaded");
    synth->m_bAudioWanted = options.audio;
    // A driver that cannot be opened leaves m_pDriver null without failing Create. AudioFailed
    // tells this apart from audio that was never asked for by using m_bAudioWanted.
    if (options.audio)
        synth->m_pDriver = new_fluid_audio_driver(synth->m_pSettings, synth->m_pSynth);
    return synth;
}

CFluidSynth::~CFluidSynth() {
    // Frees the driver first because it was made over the synth, then the synth, then the
    // settings.
    if (m_pDriver) delete_fluid_audio_driver(m_pDriver);
    if (m_pSynth) delete_fluid_synth(m_pSynth);
    if (m_pSettings) delete_fluid_settings(m_pSettings);
}

void CFluidSynth::SendShort(uint32_t message) {
    const int status = message & 0xFF;
    const int d1 = (message >> 8) & 0x7F;
    const int d2 = (message >> 16) & 0x7F;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(m_pSynth, channel, d1); break;
    case 0x90:
        // By MIDI convention, a note-on with velocity 0 is a note-off.
        if (d2 == 0)
            fluid_synth_noteoff(m_pSynth, channel, d1);
        else
            fluid_synth_noteon(m_pSynth, channel, d1, d2);
        break;
    case 0xA0: fluid_synth_key_pressure(m_pSynth, channel, d1, d2); break;
    case 0xB0: fluid_synth_cc(m_pSynth, channel, d1, d2); break;
    case 0xC0: fluid_synth_program_change(m_pSynth, channel, d1); break;
    case 0xD0: fluid_synth_channel_pressure(m_pSynth, channel, d1); break;
    // FluidSynth takes the raw 14-bit value, 0 to 16383 with 8192 as the centre, unlike the ALSA
    // path, which centres it on zero.
    case 0xE0: fluid_synth_pitch_bend(m_pSynth, channel, d1 | (d2 << 7)); break;
    default:
        // Clock, start and stop mean nothing to a synthesizer; a system reset does.
        if (status == 0xFF) fluid_synth_system_reset(m_pSynth);
        break;
    }
}

void CFluidSynth::Reset() {
    // -1 means every channel. Notes off lets the notes release, and sounds off then cuts any that
    // still sound.
    fluid_synth_all_notes_off(m_pSynth, -1);
    fluid_synth_all_sounds_off(m_pSynth, -1);
}

int CFluidSynth::ActiveVoices() const { return fluid_synth_get_active_voice_count(m_pSynth); }

void CFluidSynth::Render(std::vector<float>& stereo, int frames) {
    // Left samples go to even indices and right samples to odd ones (offsets 0 and 1, stride 2),
    // so 512 frames fill 1024 floats.
    stereo.assign(static_cast<size_t>(frames) * 2, 0.0f);
    fluid_synth_write_float(m_pSynth, frames, stereo.data(), 0, 2, stereo.data(), 1, 2);
}

}  // namespace ko
