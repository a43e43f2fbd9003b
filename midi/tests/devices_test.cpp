// The system's output devices: the built-in synthesizer renders a song's notes (offline, into a
// buffer) and falls silent on reset; it loads on a thread of its own while its devices open at
// once, and the music joins in when it is ready; without audio output it is silent and says so
// once in the log; the ALSA ports when there is a sequencer; the numbering and the mapper's
// fallbacks.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "midi/devices/alsa_seq.h"
#include "midi/devices/fluid_synth.h"
#include "midi/devices/pending_device.h"
#include "midi/devices/recording_device.h"
#include "midi/devices/system_devices.h"
#include "midi/output/midi_engine.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

// True when any path that CFluidSynth::SoundFonts() lists exists on disk; the tests that need real
// sound skip without one.
bool HaveSoundFont() {
    for (const std::string& font : CFluidSynth::SoundFonts())
        if (std::filesystem::exists(font)) return true;
    return false;
}

// Audio is off, so the synthesizer is driven only by Render into a buffer. A failed Create is a
// non-fatal failure carrying the error text, and the null pointer is still returned, so the
// caller's ASSERT stops the test.
std::shared_ptr<CFluidSynth> OfflineSynth() {
    CFluidSynth::Options options;
    options.audio = false;
    std::string error;
    std::shared_ptr<CFluidSynth> synth = CFluidSynth::Create(options, &error);
    EXPECT_TRUE(synth) << error;
    return synth;
}

// The largest absolute sample value; an empty buffer gives 0, which also passes as silence under
// the 1e-4 threshold.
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
    // A baseline before any message: 4410 samples with nothing playing must stay under 1e-4.
    synth->Render(samples, 4410);
    EXPECT_LT(Peak(samples), 1e-4f);

    // Each SendShort word packs the status in the low byte, the first data byte in bits 8 to 15
    // and the second in bits 16 to 23, the layout Msg builds below.
    sink.SendShort(0xC0 | (0 << 8));           // program 0 (piano) on channel 0
    sink.SendShort(0x90 | (60 << 8) | (100 << 16));
    sink.SendShort(0x99 | (38 << 8) | (100 << 16));  // a snare on the drum channel
    EXPECT_GT(synth->ActiveVoices(), 0);
    synth->Render(samples, 4410);  // 0.1 s
    EXPECT_GT(Peak(samples), 0.01f);

    sink.SendShort(0xF8);  // clocks mean nothing to it
    sink.Reset();
    // A reset followed by a full second of rendering leaves no active voice, and the 0.1 s
    // rendered after that peaks under the silence threshold.
    synth->Render(samples, 44100);
    EXPECT_EQ(synth->ActiveVoices(), 0);
    synth->Render(samples, 4410);
    EXPECT_LT(Peak(samples), 1e-4f);
}

TEST(Synthesizer, AMissingSoundFontIsReported) {
    CFluidSynth::Options options;
    options.audio = false;
    // Create must fail and name the missing path in its error.
    options.soundFont = "/nonexistent/font.sf2";
    std::string error;
    EXPECT_FALSE(CFluidSynth::Create(options, &error));
    EXPECT_NE(error.find("/nonexistent/font.sf2"), std::string::npos);
}

TEST(Synthesizer, WithoutASoundCardItStillTakesMessages) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    std::string error;
    // Unlike OfflineSynth, audio is not switched off here, so this must hold whether or not an
    // audio driver opens: a note-on still starts a voice.
    std::unique_ptr<CFluidSynth> synth = CFluidSynth::Create({}, &error);
    ASSERT_TRUE(synth) << error;
    synth->SendShort(0x90 | (64 << 8) | (90 << 16));
    EXPECT_GT(synth->ActiveVoices(), 0);
    synth->Reset();
}

TEST(Synthesizer, ItsOwnComplaintsReachTheLogOncePerKind) {
    testing::RecordingLog log;
    // From here FluidSynth's own fluid_log calls go to the application log, which RecordingLog
    // captures.
    RouteFluidSynthLog();
    // What a synthesizer fed without an audio driver repeats thousands of times a song.
    for (int key = 60; key < 70; ++key)
        fluid_log(FLUID_WARN, "Failed to allocate a synthesis process. (chan=%d,key=%d)", 0, key);
    for (int i = 0; i < 3; ++i) fluid_log(FLUID_ERR, "Ringbuffer full, try increasing synth.polyphony!");
    fluid_log(FLUID_INFO, "Using a sample rate of %d", 44100);
    fluid_log(FLUID_DBG, "a debug message");
    // Ten warnings that differ only in key, and three identical errors, leave one line each: the
    // first of their kind, prefixed with "FluidSynth: ". The info and debug messages add nothing
    // to Warnings().
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "FluidSynth: Failed to allocate a synthesis process. (chan=0,key=60)",
                  "FluidSynth: Ringbuffer full, try increasing synth.polyphony!"}));
}

// Packs a short message as SendShort takes it: Msg(0xB0, 7, 100) is 0x6407B0.
uint32_t Msg(uint32_t status, uint32_t d1 = 0, uint32_t d2 = 0) {
    return status | (d1 << 8) | (d2 << 16);
}

// While the device loads, the sink keeps only the last message of each kind of channel state, per
// channel. It drops notes, poly pressure, controllers 120 and 123, clocks, and anything before a
// system reset. The kept state goes to the real sink ahead of the first message after Ready, in
// the order each was last seen.
TEST(PendingDevice, TheMusicJoinsInWithEachChannelsState) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<uint32_t> sentWhileLoading;
        Lines handedOver;
    };
    // In the first case the volume of 100 is overtaken by 80 (0x50) and the note-on is dropped,
    // leaving five lines. In the third case, channel 0's program 7 comes after channel 1's program
    // 6.
    for (const Case& c : std::vector<Case>{
             {"the last of each kind, in the order they came",
              {Msg(0xC0, 5), Msg(0xB0, 7, 100), Msg(0x90, 60, 64), Msg(0xB0, 7, 80), Msg(0xE0, 0, 80),
               Msg(0xB0, 10, 32), Msg(0xD0, 20)},
              {"C0 05", "B0 07 50", "E0 00 50", "B0 0A 20", "D0 14"}},
             {"notes and silencing leave nothing",
              {Msg(0x90, 60, 64), Msg(0x80, 60), Msg(0xA0, 60, 16), Msg(0xB0, 120), Msg(0xB0, 123),
               Msg(0xF8)},
              {}},
             {"channels apart", {Msg(0xC0, 5), Msg(0xC1, 6), Msg(0xC0, 7)}, {"C1 06", "C0 07"}},
             {"a system reset forgets", {Msg(0xC0, 5), Msg(0xFF), Msg(0xC1, 7)}, {"C1 07"}},
         }) {
        auto log = std::make_shared<testing::MidiLog>();
        auto device = std::make_shared<CPendingDevice>();
        std::unique_ptr<IMidiSink> sink = CPendingDevice::OpenSink(device);
        EXPECT_EQ(sink->Audio(), MidiAudio::loading) << c.name;
        for (uint32_t message : c.sentWhileLoading) sink->SendShort(message);
        // A reset before the device is ready reaches nothing: the log is still empty after Ready.
        sink->Reset();  // nothing sounds yet
        device->Ready(std::make_shared<testing::RecordingSink>(log));
        EXPECT_EQ(sink->Audio(), MidiAudio::heard) << c.name;
        EXPECT_TRUE(log->Lines().empty()) << c.name;  // handed over with the next message
        // Note 62 (0x3E) at velocity 64 (0x40) is the first message after Ready, and it carries
        // the held state out ahead of it.
        sink->SendShort(Msg(0x90, 62, 64));
        Lines expected = c.handedOver;
        expected.push_back("90 3E 40");
        EXPECT_EQ(log->Lines(), expected) << c.name;
        sink->Reset();
        EXPECT_EQ(log->Lines().back(), "reset") << c.name;
    }
}

// Silent and Failed both leave the sink silent; only HasFailed tells them apart, and later
// messages and a reset are still accepted.
TEST(PendingDevice, ADeviceThatNeverComesIsSilent) {
    for (bool failed : {false, true}) {
        auto device = std::make_shared<CPendingDevice>();
        std::unique_ptr<IMidiSink> sink = CPendingDevice::OpenSink(device);
        sink->SendShort(Msg(0xC0, 5));
        failed ? device->Failed() : device->Silent();
        EXPECT_EQ(sink->Audio(), MidiAudio::silent);
        EXPECT_EQ(device->HasFailed(), failed);
        sink->SendShort(Msg(0x90, 60, 64));
        sink->Reset();
    }
}

// Whichever call comes first, the load runs once, on a thread other than the test's, and the later
// Prepare and Open calls do not start another.
TEST(SystemDevices, TheSynthesizerIsNeverLoadedOnTheCallersThread) {
    struct Case {
        const char* name;
        std::function<void(CSystemMidiDevices&)> ask;
    };
    for (const Case& c : std::vector<Case>{
             {"prepared as device 0", [](CSystemMidiDevices& d) { d.Prepare(0); }},
             {"prepared as the mapper", [](CSystemMidiDevices& d) { d.Prepare(kMidiMapper); }},
             {"opened as device 0", [](CSystemMidiDevices& d) { d.Open(0); }},
             {"opened as the mapper", [](CSystemMidiDevices& d) { d.Open(kMidiMapper); }},
             {"asked for", [](CSystemMidiDevices& d) { d.Synthesizer(); }},
         }) {
        std::thread::id loader;
        int made = 0;
        {
            // The loader records its thread and its count, and yields no synthesizer: a load that
            // fails.
            CSystemMidiDevices devices([&] {
                loader = std::this_thread::get_id();
                ++made;
                return std::shared_ptr<CFluidSynth>();
            });
            c.ask(devices);
            devices.Synthesizer();  // waits for the load
            devices.Prepare(0);
            devices.Open(kMidiMapper);
        }
        // The devices are destroyed before these checks; Synthesizer() above already waited for
        // the load to end.
        EXPECT_EQ(made, 1) << c.name;
        EXPECT_NE(loader, std::this_thread::get_id()) << c.name;
    }
    int made = 0;
    {
        CSystemMidiDevices devices([&made] {
            ++made;
            return std::shared_ptr<CFluidSynth>();
        });
        devices.Prepare(1);  // a sequencer port needs no synthesizer
    }
    // Only a sequencer port was prepared, so the loader never ran.
    EXPECT_EQ(made, 0);
}

TEST(SystemDevices, AnOpenDoesNotWaitForTheSynthesizer) {
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    // An open that waited for the load would wait here for half a minute, and find it over.
    CSystemMidiDevices devices([go] {
        // Holds the load back until release is set, for at most 30 s.
        go.wait_for(std::chrono::seconds(30));
        return std::shared_ptr<CFluidSynth>();
    });
    std::unique_ptr<IMidiSink> zero = devices.Open(0);
    ASSERT_TRUE(zero);
    // Open(0) returns at once with a sink that is still loading.
    EXPECT_EQ(zero->Audio(), MidiAudio::loading);
    // A message sent while loading is taken and held, not sent anywhere yet.
    zero->SendShort(Msg(0xC0, 5));
    release.set_value();
    // Synthesizer() waits for the released load, which gives null, and device 0's sink then
    // reports silent.
    EXPECT_FALSE(devices.Synthesizer());
    EXPECT_EQ(zero->Audio(), MidiAudio::silent);  // it never came
    zero->SendShort(Msg(0x90, 60, 64));
}

TEST(SystemDevices, ASynthesizerWithoutAudioOutputIsSilentAndIsSentNothing) {
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    testing::RecordingLog log;  // the audio drivers' complaints, where the machine has none
    CSystemMidiDevices devices([] {
        std::string error;
        std::shared_ptr<CFluidSynth> synth = CFluidSynth::Create({}, &error);
        EXPECT_TRUE(synth) << error;
        return synth;
    });
    std::unique_ptr<IMidiSink> zero = devices.Open(0);
    ASSERT_TRUE(zero);
    std::shared_ptr<CFluidSynth> synth = devices.Synthesizer();
    ASSERT_TRUE(synth);
    zero->SendShort(Msg(0x90, 60, 100));
    // Where no audio driver opens, the sink reports silent and the note never reaches the
    // synthesizer, so no voice starts; otherwise it is heard and the note sounds.
    if (synth->AudioFailed()) {
        EXPECT_EQ(zero->Audio(), MidiAudio::silent);
        EXPECT_EQ(synth->ActiveVoices(), 0);
    } else {
        EXPECT_EQ(zero->Audio(), MidiAudio::heard);
        EXPECT_GT(synth->ActiveVoices(), 0);
    }
    zero->Reset();
}

TEST(AlsaPorts, AreNamedAndOrdered) {
    CAlsaSequencer seq;
    if (!seq.IsAvailable()) GTEST_SKIP() << "no ALSA sequencer on this machine";
    const std::vector<AlsaPort> ports = seq.Ports();
    // Every port has a nonzero client and a name containing ": ", and the list ascends strictly by
    // client, then port, so no pair repeats.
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
    // Device 0 is the synthesizer and each ALSA port adds one, so with p ports the numbers run
    // from 0 to p, and 1 + p has no name.
    EXPECT_EQ(devices.Count(), 1 + ports);
    std::string name;
    ASSERT_TRUE(devices.Name(0, name));
    EXPECT_EQ(name, kSynthesizerName);
    ASSERT_TRUE(devices.Name(kMidiMapper, name));
    EXPECT_EQ(name, kMapperName);
    // -1 is named as well as kMidiMapper; Name fails only past the last port.
    ASSERT_TRUE(devices.Name(-1, name));
    EXPECT_FALSE(devices.Name(1 + ports, name));
}

TEST(SystemDevices, TheMapperAlwaysOpens) {
    // No synthesizer: once its load has failed device 0 fails, the mapper falls back to a port
    // or to silence.
    CSystemMidiDevices devices([] { return std::shared_ptr<CFluidSynth>(); });
    devices.Count();
    // The loader gives null, so Synthesizer() is empty and device 0 refuses to open, yet the
    // mapper still gives a sink that takes a note and a reset.
    EXPECT_FALSE(devices.Synthesizer());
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
    // Registered as the global devices for this test and cleared at its end.
    SetMidiDevices(&devices);
    std::unique_ptr<IMidiSink> zero = devices.Open(0);
    std::unique_ptr<IMidiSink> mapper = devices.Open(kMidiMapper);
    ASSERT_TRUE(zero && mapper);
    ASSERT_TRUE(devices.Synthesizer());  // loaded
    // Two opens, one load.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(mapper->Audio(), MidiAudio::heard);
    mapper->SendShort(0x90 | (60 << 8) | (100 << 16));
    EXPECT_GT(devices.Synthesizer()->ActiveVoices(), 0);
    // A reset through device 0 silences the note sent through the mapper, which shows both drive
    // one synthesizer; after a second of rendering, no voice is left.
    zero->Reset();
    std::vector<float> samples;
    devices.Synthesizer()->Render(samples, 44100);
    EXPECT_EQ(devices.Synthesizer()->ActiveVoices(), 0);
    SetMidiDevices(nullptr);
}

}  // namespace
}  // namespace ko
