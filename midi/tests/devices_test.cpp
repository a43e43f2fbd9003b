// The system's output devices: the built-in synthesizer renders a song's notes (offline, into a
// buffer) and falls silent on reset; the ALSA ports when there is a sequencer; the numbering and
// the mapper's fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "midi/devices/alsa_seq.h"
#include "midi/devices/fluid_synth.h"
#include "midi/devices/system_devices.h"
#include "midi/output/midi_engine.h"

namespace ko {
namespace {

bool HaveSoundFont() {
    for (const std::string& font : CFluidSynth::SoundFonts())
        if (std::filesystem::exists(font)) return true;
    return false;
}

std::shared_ptr<CFluidSynth> OfflineSynth() {
    CFluidSynth::Options options;
    options.audio = false;
    std::string error;
    std::shared_ptr<CFluidSynth> synth = CFluidSynth::Create(options, &error);
    EXPECT_TRUE(synth) << error;
    return synth;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(Synthesizer, RendersNotesAndIsSilentAfterAReset) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    std::shared_ptr<CFluidSynth> synth = OfflineSynth();
    ASSERT_TRUE(synth);
    CFluidSynthSink sink(synth);
    std::vector<float> samples;
    synth->Render(samples, 4410);
    EXPECT_LT(Peak(samples), 1e-4f);

    sink.SendShort(0xC0 | (0 << 8));           // program 0 (piano) on channel 0
    sink.SendShort(0x90 | (60 << 8) | (100 << 16));
    sink.SendShort(0x99 | (38 << 8) | (100 << 16));  // a snare on the drum channel
    EXPECT_GT(synth->ActiveVoices(), 0);
    synth->Render(samples, 4410);  // 0.1 s
    EXPECT_GT(Peak(samples), 0.01f);

    sink.SendShort(0xF8);  // clocks mean nothing to it
    sink.Reset();
    synth->Render(samples, 44100);
    EXPECT_EQ(synth->ActiveVoices(), 0);
    synth->Render(samples, 4410);
    EXPECT_LT(Peak(samples), 1e-4f);
}

TEST(Synthesizer, AMissingSoundFontIsReported) {
    CFluidSynth::Options options;
    options.audio = false;
    options.soundFont = "/nonexistent/font.sf2";
    std::string error;
    EXPECT_FALSE(CFluidSynth::Create(options, &error));
    EXPECT_NE(error.find("/nonexistent/font.sf2"), std::string::npos);
}

TEST(Synthesizer, WithoutASoundCardItStillTakesMessages) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    std::string error;
    std::unique_ptr<CFluidSynth> synth = CFluidSynth::Create({}, &error);
    ASSERT_TRUE(synth) << error;
    synth->SendShort(0x90 | (64 << 8) | (90 << 16));
    EXPECT_GT(synth->ActiveVoices(), 0);
    synth->Reset();
}

TEST(AlsaPorts, AreNamedAndOrdered) {
    CAlsaSequencer seq;
    if (!seq.IsAvailable()) GTEST_SKIP() << "no ALSA sequencer on this machine";
    const std::vector<AlsaPort> ports = seq.Ports();
    for (size_t i = 0; i < ports.size(); ++i) {
        EXPECT_NE(ports[i].client, 0);
        EXPECT_NE(ports[i].name.find(": "), std::string::npos) << ports[i].name;
        if (i > 0) {
            EXPECT_TRUE(std::make_pair(ports[i - 1].client, ports[i - 1].port) <
                        std::make_pair(ports[i].client, ports[i].port));
        }
    }
}

TEST(SystemDevices, NumberingAndNames) {
    CSystemMidiDevices devices([] { return std::shared_ptr<CFluidSynth>(); });
    CAlsaSequencer seq;
    const int ports = seq.IsAvailable() ? static_cast<int>(seq.Ports().size()) : 0;
    EXPECT_EQ(devices.Count(), 1 + ports);
    std::string name;
    ASSERT_TRUE(devices.Name(0, name));
    EXPECT_EQ(name, kSynthesizerName);
    ASSERT_TRUE(devices.Name(kMidiMapper, name));
    EXPECT_EQ(name, kMapperName);
    ASSERT_TRUE(devices.Name(-1, name));
    EXPECT_FALSE(devices.Name(1 + ports, name));
}

TEST(SystemDevices, TheMapperAlwaysOpens) {
    // No synthesizer: device 0 fails, the mapper falls back to a port or to silence.
    CSystemMidiDevices devices([] { return std::shared_ptr<CFluidSynth>(); });
    devices.Count();
    EXPECT_FALSE(devices.Open(0));
    std::unique_ptr<IMidiSink> mapper = devices.Open(kMidiMapper);
    ASSERT_TRUE(mapper);
    mapper->SendShort(0x90 | (60 << 8) | (1 << 16));
    mapper->Reset();
}

TEST(SystemDevices, DeviceZeroAndTheMapperPlayTheSameSynthesizer) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    int made = 0;
    CSystemMidiDevices devices([&made] {
        ++made;
        return OfflineSynth();
    });
    SetMidiDevices(&devices);
    std::unique_ptr<IMidiSink> zero = devices.Open(0);
    std::unique_ptr<IMidiSink> mapper = devices.Open(kMidiMapper);
    ASSERT_TRUE(zero && mapper);
    EXPECT_EQ(made, 1);
    mapper->SendShort(0x90 | (60 << 8) | (100 << 16));
    EXPECT_GT(devices.Synthesizer()->ActiveVoices(), 0);
    zero->Reset();
    std::vector<float> samples;
    devices.Synthesizer()->Render(samples, 44100);
    EXPECT_EQ(devices.Synthesizer()->ActiveVoices(), 0);
    SetMidiDevices(nullptr);
}

}  // namespace
}  // namespace ko
