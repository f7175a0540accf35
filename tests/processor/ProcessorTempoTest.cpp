// The tempo the processor's block clock runs at: its own (the stand-alone app's) until the host
// reports one, then the host's.
#include "processor/BlockTimeline.h"
#include "processor/LiveRecordDisplay.h"
#include "processor/LocalPlayback.h"
#include "processor/Metronome.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorSettings.h"
#include "processor/recording/MidiRecorder.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using glimmerkey::testsupport::ProcessorHarness;
namespace testsupport = glimmerkey::testsupport;

namespace processortempo
{
/** What the stand-alone wrapper's player hands the processor: a position that carries only the
    time, never a tempo or a musical position. */
struct TimeOnlyPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (0);
        info.setTimeInSeconds (0.0);
        return info;
    }
};

TEST (ProcessorTempo, WithoutAHostTempoTheOwnTempoRunsPlaybackTheClicksAndTheWindowsClock)
{
    ProcessorHarness h; // 480-sample blocks at 48 kHz: 100 blocks a second
    TimeOnlyPlayHead standalone;
    h.processor.setPlayHead (&standalone);
    h.processor.processorSettings().tempoBpm.store (90.0);
    h.processor.getMainSequence().addNote (ProcessorHarness::note (62, 3.0, 0.5));
    h.processor.metronome().midiClickOn = true;
    h.processor.parameters().playTrigger().setValueNotifyingHost (1.0f);

    const auto events = h.runBlocks (250);
    // At 90 BPM a beat lasts 2/3 s: beat 3 sounds 2 s in, in block 200.
    const auto played = testsupport::noteOns (events, 62);
    ASSERT_EQ (played.size(), 1u);
    EXPECT_NEAR (played[0].block * 480 + played[0].sample, 96000, 480);
    EXPECT_NEAR (h.processor.localPlayback().position.load(), 250 * 0.01 * 1.5, 0.02) << "1.5 beats a second";
    EXPECT_DOUBLE_EQ (h.processor.timeline().windowTempo.load(), 90.0);
    // The clicks fall on beats 1, 2 and 3 (the clock starts in the second block).
    std::vector<int> clickSamples;
    for (const auto& e : testsupport::noteOns (events))
        if (e.message.getChannel() == 16)
            clickSamples.push_back (e.block * 480 + e.sample);
    ASSERT_GE (clickSamples.size(), 3u);
    EXPECT_NEAR (clickSamples[1] - clickSamples[0], 32000, 1);
    EXPECT_NEAR (clickSamples[2] - clickSamples[1], 32000, 1);

    // A host that reports a tempo leads from then on, even after it stops reporting one.
    testsupport::ScriptedPlayHead host;
    host.bpm = 140.0;
    h.processor.setPlayHead (&host);
    h.runBlock();
    EXPECT_DOUBLE_EQ (h.processor.timeline().windowTempo.load(), 140.0);
    h.processor.setPlayHead (&standalone);
    h.runBlock();
    EXPECT_DOUBLE_EQ (h.processor.timeline().windowTempo.load(), 140.0);
}

TEST (ProcessorTempo, AnOwnTempoTheClockCannotRunAtFallsBackOrIsHeldToItsRange)
{
    struct Case
    {
        const char* name;
        double own, runs;
    };
    const Case cases[] = {
        { "not a number", std::numeric_limits<double>::quiet_NaN(), 120.0 },
        { "infinite", std::numeric_limits<double>::infinity(), 120.0 },
        { "zero", 0.0, 120.0 },
        { "negative", -60.0, 120.0 },
        { "slower than 1 BPM", 0.25, 1.0 },
        { "faster than 999 BPM", 1.0e9, 999.0 },
        { "a fraction", 97.5, 97.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h;
        TimeOnlyPlayHead standalone;
        h.processor.setPlayHead (&standalone);
        h.processor.processorSettings().tempoBpm.store (c.own);
        h.runBlock();
        EXPECT_DOUBLE_EQ (h.processor.timeline().windowTempo.load(), c.runs);
    }
}

TEST (ProcessorTempo, ALiveTakeOnTheOwnClockPlacesItsNotesAtTheOwnTempo)
{
    ProcessorHarness h; // 480-sample blocks at 48 kHz
    TimeOnlyPlayHead standalone;
    h.processor.setPlayHead (&standalone);
    h.processor.processorSettings().tempoBpm.store (90.0);
    h.processor.midiRecorder().setRecording (true);
    h.processor.parameters().playTrigger().setValueNotifyingHost (1.0f);
    h.runBlocks (100);
    // A key goes down one second after the clock started: beat 1.5 at 90 BPM (2 at 120).
    h.midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 99), 0);
    h.runBlocks (16);
    const auto& view = h.processor.liveRecordDisplay().views[0];
    ASSERT_EQ (view.active, 1) << "the take holds the key";
    EXPECT_NEAR (view.startBeat, 1.5, 0.02);
    h.processor.midiRecorder().setRecording (false);
}
} // namespace processortempo
