// A sketch saved by the processor plays through the CLAP plug-in: its state is loaded through the
// state extension and blocks with a moving transport come out as MIDI, or as CLAP notes with
// tuning and pressure expressions in the host that reads them. Every event carries its time
// inside its block, in order, so a note that ends mid-block ends there.
#include "ClapTestDriver.h"

#include "platform/AppFolders.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace clapdriver;

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t frames = 480; // 0.02 beats per block at 120 bpm
constexpr double beatsPerBlock = frames / rate * 2.0;
constexpr int blocksToPlay = 150;

// The sketch: one note whose pitch glides up two semitones while its pressure rises, from beat
// 0.5 to beat 2.5 (blocks 25 to 125), and a short plain note from beat 1 to beat 1.51, which ends
// half-way through block 75.
constexpr double glideStart = 0.5, glideLength = 2.0, glideSemitones = 2.0;
constexpr double pressureFrom = 0.25, pressureTo = 0.75;

std::vector<uint8_t> savedSketch()
{
    glimmerkey::test::TempFolder folder; // the processor's settings stay out of the user's
    glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
    std::vector<uint8_t> bytes;
    {
        GlimmerkeyAudioProcessor source;
        glimmerkey::model::NoteData glide;
        glide.noteNumber = 60;
        glide.startBeat = glideStart;
        glide.lengthBeats = glideLength;
        glide.pitchPoints = { { 0.0, 0.0 }, { 1.0, glideSemitones } };
        glide.pressurePoints = { { 0.0, pressureFrom }, { 1.0, pressureTo } };
        glide.pressureEdited = true;
        source.getMainSequence().addNote (glide);

        glimmerkey::model::NoteData plain;
        plain.noteNumber = 67;
        plain.startBeat = 1.0;
        plain.lengthBeats = 0.51;
        source.getMainSequence().addNote (plain);

        juce::MemoryBlock state;
        source.getStateInformation (state);
        const auto* p = static_cast<const uint8_t*> (state.getData());
        bytes.assign (p, p + state.getSize());
    }
    glimmerkey::platform::AppFolders::overrideRootForTesting ({});
    return bytes;
}

/** An event the plug-in sent, with the block it came in. */
struct SentEvent
{
    int block;
    std::vector<uint8_t> bytes;

    const clapabi::EventHeader& header() const { return *reinterpret_cast<const clapabi::EventHeader*> (bytes.data()); }
    template <typename Event>
    const Event& as() const { return *reinterpret_cast<const Event*> (bytes.data()); }
    double beat() const { return (block + header().time / (double) frames) * beatsPerBlock; }
};

/** Loads the sketch into a fresh instance in the named host and plays it from beat 0; the host
    resets the plug-in before block `resetBefore` when it is given. */
std::vector<SentEvent> playSketch (const char* hostName, const std::vector<uint8_t>& sketch, int blocks = blocksToPlay,
                                   int resetBefore = -1)
{
    ClapTestHost host (hostName);
    Instance instance (host);
    const auto* p = instance.plugin;
    EXPECT_TRUE (p != nullptr && p->init (p));
    if (p == nullptr || ::testing::Test::HasFailure())
        return {};

    Stream stream;
    stream.bytes = sketch;
    EXPECT_TRUE (instance.ext<clapabi::PluginState> (clapabi::extState)->load (p, &stream.in));
    for (int i = 0; i < 10; ++i)
        host.pumpFds (p); // jobs the state reader left for the message thread
    EXPECT_TRUE (p->activate (p, rate, 1, frames) && p->startProcessing (p));

    std::vector<SentEvent> sent;
    for (int b = 0; b < blocks; ++b)
    {
        if (b == resetBefore)
            p->reset (p);
        Block block (frames);
        block.setTransport (b * beatsPerBlock, 120.0, true);
        EXPECT_EQ (block.run (p), clapabi::processContinue);
        uint32_t previous = 0;
        for (const auto& e : block.out.events)
        {
            sent.push_back ({ b, e });
            const auto time = sent.back().header().time;
            EXPECT_LT (time, frames) << "an event timed past its block " << b;
            EXPECT_GE (time, previous) << "events out of time order in block " << b;
            previous = time;
        }
    }
    return sent;
}

std::vector<const SentEvent*> ofType (const std::vector<SentEvent>& sent, uint16_t type)
{
    std::vector<const SentEvent*> found;
    for (const auto& e : sent)
        if (e.header().type == type)
            found.push_back (&e);
    return found;
}

std::vector<const SentEvent*> midiWithStatus (const std::vector<SentEvent>& sent, uint8_t status)
{
    std::vector<const SentEvent*> found;
    for (const auto* e : ofType (sent, clapabi::eventMidi))
        if ((e->as<clapabi::MidiEvent>().data[0] & 0xf0) == status)
            found.push_back (e);
    return found;
}

/** Checks that a curve sent as values rises from about `from` to about `to` over the glide. */
void expectRisingCurve (const std::vector<double>& values, double from, double to, double tolerance)
{
    ASSERT_GE (values.size(), 10u) << "the curve should be sent as it moves";
    EXPECT_NEAR (values.front(), from, tolerance);
    EXPECT_NEAR (values.back(), to, tolerance);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_GE (values[i], values[i - 1] - 1e-9) << "at " << i;
}

struct ClapSketchPlayback : ::testing::Test
{
    static const std::vector<uint8_t>& sketch()
    {
        static const auto bytes = savedSketch();
        return bytes;
    }
};
} // namespace

TEST_F (ClapSketchPlayback, PlaysAsMidiWithBendsAndPressureInOtherHosts)
{
    const auto sent = playSketch ("Glimmerkey Test Host", sketch());
    ASSERT_FALSE (HasFailure());
    EXPECT_TRUE (ofType (sent, clapabi::eventNoteOn).empty());
    EXPECT_TRUE (ofType (sent, clapabi::eventNoteExpression).empty());

    int glideChannel = -1;
    for (const auto& [key, on, off] : { std::tuple { 60, glideStart, glideStart + glideLength }, std::tuple { 67, 1.0, 1.51 } })
    {
        SCOPED_TRACE (key);
        std::vector<const SentEvent*> ons, offs;
        for (const auto* e : midiWithStatus (sent, 0x90))
            (e->as<clapabi::MidiEvent>().data[2] > 0 ? ons : offs).push_back (e);
        for (const auto* e : midiWithStatus (sent, 0x80))
            offs.push_back (e);
        auto onKey = [key = key] (const SentEvent* e) { return e->as<clapabi::MidiEvent>().data[1] == key; };
        ons.erase (std::remove_if (ons.begin(), ons.end(), [&] (auto* e) { return ! onKey (e); }), ons.end());
        offs.erase (std::remove_if (offs.begin(), offs.end(), [&] (auto* e) { return ! onKey (e); }), offs.end());
        ASSERT_EQ (ons.size(), 1u);
        ASSERT_EQ (offs.size(), 1u);
        EXPECT_NEAR (ons[0]->beat(), on, 0.001);
        EXPECT_NEAR (offs[0]->beat(), off, 0.001);
        if (key == 60)
            glideChannel = ons[0]->as<clapabi::MidiEvent>().data[0] & 0x0f;
    }

    // The glide's channel carries its bend (48-semitone range) and pressure while it sounds.
    std::vector<double> bends, pressures;
    for (const auto* e : midiWithStatus (sent, 0xe0))
    {
        const auto& m = e->as<clapabi::MidiEvent>();
        if ((m.data[0] & 0x0f) == glideChannel && e->beat() >= glideStart && e->beat() < glideStart + glideLength)
            bends.push_back (((m.data[1] | (m.data[2] << 7)) - 8192) / 8192.0 * 48.0);
    }
    for (const auto* e : midiWithStatus (sent, 0xd0))
    {
        const auto& m = e->as<clapabi::MidiEvent>();
        if ((m.data[0] & 0x0f) == glideChannel && e->beat() >= glideStart && e->beat() < glideStart + glideLength)
            pressures.push_back (m.data[1] / 127.0);
    }
    expectRisingCurve (bends, 0.0, glideSemitones, 0.1);
    expectRisingCurve (pressures, pressureFrom, pressureTo, 0.03);
}

TEST_F (ClapSketchPlayback, PlaysAsClapNotesWithTuningAndPressureInTheHostThatReadsThem)
{
    const auto sent = playSketch ("Bitwig Studio", sketch());
    ASSERT_FALSE (HasFailure());

    // The switch to CLAP notes first ends whatever MIDI notes sounded, on every channel.
    int allNotesOff = 0;
    for (const auto* e : midiWithStatus (sent, 0xb0))
        allNotesOff += e->block == 0 && e->as<clapabi::MidiEvent>().data[1] == 123;
    EXPECT_EQ (allNotesOff, 16);
    EXPECT_TRUE (midiWithStatus (sent, 0x90).empty());
    EXPECT_TRUE (midiWithStatus (sent, 0xe0).empty()); // bends went out as tuning

    const auto ons = ofType (sent, clapabi::eventNoteOn);
    const auto offs = ofType (sent, clapabi::eventNoteOff);
    ASSERT_EQ (ons.size(), 2u);
    ASSERT_EQ (offs.size(), 2u);
    const auto& glideOn = ons[0]->as<clapabi::NoteEvent>();
    const auto& plainOn = ons[1]->as<clapabi::NoteEvent>();
    EXPECT_EQ (glideOn.key, 60);
    EXPECT_EQ (plainOn.key, 67);
    EXPECT_NE (glideOn.noteId, plainOn.noteId);
    EXPECT_NEAR (ons[0]->beat(), glideStart, 0.001);
    EXPECT_NEAR (ons[1]->beat(), 1.0, 0.001);
    EXPECT_NEAR (glideOn.velocity, 100 / 127.0, 1e-9);

    for (const auto* off : offs)
    {
        const auto& n = off->as<clapabi::NoteEvent>();
        SCOPED_TRACE (n.key);
        EXPECT_EQ (n.noteId, n.key == 60 ? glideOn.noteId : plainOn.noteId);
        EXPECT_NEAR (off->beat(), n.key == 60 ? glideStart + glideLength : 1.51, 0.001);
    }

    std::vector<double> tuning, pressure;
    for (const auto* e : ofType (sent, clapabi::eventNoteExpression))
    {
        const auto& x = e->as<clapabi::NoteExpressionEvent>();
        EXPECT_TRUE (x.noteId == glideOn.noteId || x.noteId == plainOn.noteId);
        if (x.noteId != glideOn.noteId)
            continue;
        EXPECT_EQ (x.key, 60);
        EXPECT_EQ (x.channel, glideOn.channel);
        if (x.expressionId == clapabi::expressionTuning)
            tuning.push_back (x.value);
        else if (x.expressionId == clapabi::expressionPressure)
            pressure.push_back (x.value);
    }
    expectRisingCurve (tuning, 0.0, glideSemitones, 0.1);
    expectRisingCurve (pressure, pressureFrom, pressureTo, 0.03);
}

TEST_F (ClapSketchPlayback, AHostResetSilencesTheSoundingNoteInEitherForm)
{
    // The glide sounds from block 25; the host resets in the middle of it.
    constexpr int resetBefore = 60;
    for (const char* hostName : { "Glimmerkey Test Host", "Bitwig Studio" })
    {
        SCOPED_TRACE (hostName);
        const auto sent = playSketch (hostName, sketch(), resetBefore + 5, resetBefore);
        ASSERT_FALSE (sent.empty());

        bool silenced = false;
        if (const auto ons = ofType (sent, clapabi::eventNoteOn); ! ons.empty())
        {
            const auto glideId = ons[0]->as<clapabi::NoteEvent>().noteId;
            for (const auto* off : ofType (sent, clapabi::eventNoteOff))
                silenced |= off->block >= resetBefore && off->as<clapabi::NoteEvent>().noteId == glideId;
        }
        else
        {
            int channel = -1;
            for (const auto* e : midiWithStatus (sent, 0x90))
                if (e->as<clapabi::MidiEvent>().data[1] == 60 && e->block < resetBefore)
                    channel = e->as<clapabi::MidiEvent>().data[0] & 0x0f;
            ASSERT_GE (channel, 0) << "the glide never started";
            for (const auto& e : sent)
            {
                if (e.block < resetBefore || e.header().type != clapabi::eventMidi)
                    continue;
                const auto& m = e.as<clapabi::MidiEvent>();
                if ((m.data[0] & 0x0f) != channel)
                    continue;
                const int status = m.data[0] & 0xf0;
                silenced |= (status == 0x80 || (status == 0x90 && m.data[2] == 0)) && m.data[1] == 60;
                silenced |= status == 0xb0 && (m.data[1] == 123 || m.data[1] == 120);
            }
        }
        EXPECT_TRUE (silenced) << "nothing ended the sounding note after the reset";
    }
}
