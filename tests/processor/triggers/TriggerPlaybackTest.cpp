// Trigger playback driven through the processor: keys on cues in, the engine's MIDI out.
#include "../ProcessorHarness.h"
#include "processor/engine/EngineTraceLog.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;
using glimmerkey::processor::TriggerCue;

namespace
{
/** A processor in trigger playback with the host stopped: 0.1 beat per block of 2400 samples. */
struct TriggerFixture : ::testing::Test
{
    // The harness owns the processor and p refers to it, so h has to be declared first: members
    // are initialised in this order.
    ProcessorHarness h { 48000.0, 2400 };
    GlimmerkeyAudioProcessor& p = h.processor;

    // Mode 1 is trigger playback. A test that builds its own harness has to set it again.
    TriggerFixture() { p.processorSettings().playbackMode.store (1); }

    static TriggerCue cue (int note, double beat, double endBeat)
    {
        TriggerCue c;
        c.note = note;
        c.beat = beat;
        c.endBeat = endBeat;
        return c;
    }

    void setCues (std::vector<TriggerCue> cues)
    {
        // Assigning the cues changes the editable list; publishing afterwards is what hands it
        // over to playback.
        p.triggers().cues() = std::move (cues);
        p.triggers().publishTriggerState();
    }

    void setNotes (std::vector<model::NoteData> notes) { p.getMainSequence().setNotesWithNewIds (notes); }

    void press (int key, int sample = 0, int channel = 1)
    {
        // Events gather in the harness's buffer until the next block runs, so several presses in a
        // row land in the same block.
        h.midi.addEvent (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100), sample);
    }
    void release (int key, int sample = 0, int channel = 1)
    {
        h.midi.addEvent (juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0), sample);
    }

    /** Note-ons of `note` that the engine sent (on its member channels) over `blocks` blocks. */
    std::vector<SentEvent> run (int blocks) { return h.runBlocks (blocks); }
};

int countOf (const std::vector<SentEvent>& events, bool on, int note)
{
    return (int) (on ? noteOns (events, note) : noteOffs (events, note)).size();
}
} // namespace

TEST_F (TriggerFixture, MonoCueStartsInTheHitBlockLoopsWhileHeldAndStopsOnRelease)
{
    // The window is one beat long and begins at beat 4, so note 72 opens it and note 74, at beat
    // 0, lies outside.
    setCues ({ cue (60, 4.0, 5.0) });
    setNotes ({ ProcessorHarness::note (72, 4.0, 0.5), ProcessorHarness::note (74, 0.0, 1.0) });

    press (60, 300);
    const auto hit = h.runBlock();
    ASSERT_EQ (countOf (hit, true, 72), 1);
    // The key arrives at sample 300, yet mono playback starts the cue at the beginning of the
    // block, so the note-on is expected at sample 0 or 1.
    EXPECT_LE (noteOns (hit, 72)[0].sample, 1);
    EXPECT_EQ (countOf (hit, true, 60), 0) << "the key that hit a cue is not passed through";
    EXPECT_EQ (p.triggerPlayback().heldKeyCount(), 1);
    EXPECT_TRUE (p.triggerPlayback().isTriggerActive());

    // A window of one beat: 72 again every 10 blocks; 74 lies outside the cue and never plays.
    const auto held = run (25);
    // The hit block played the first pass, and the following ones begin 10 and 20 blocks later,
    // both inside these 25.
    EXPECT_EQ (countOf (held, true, 72), 2);
    EXPECT_EQ (countOf (held, true, 74), 0);

    release (60, 10);
    run (1);
    EXPECT_FALSE (p.localPlayback().playing.load());
    EXPECT_EQ (p.triggerPlayback().heldKeyCount(), 0);
    // Fifteen blocks are more than one loop, so a cue that kept running would sound 72 again here.
    const auto after = run (15);
    EXPECT_EQ (countOf (after, true, 72), 0);
}

TEST_F (TriggerFixture, MonoRestartsOnlyForANewCueWhilePolyGivesEachKeyASlot)
{
    setCues ({ cue (60, 0.0, 2.0), cue (62, 4.0, 6.0) });
    setNotes ({ ProcessorHarness::note (72, 0.0, 2.0), ProcessorHarness::note (76, 4.0, 2.0) });

    // Mono: the second cue replaces the first.
    press (60);
    run (3);
    press (62);
    // Note 72 lasts two beats and is still sounding after three blocks, so the switch has to end
    // it in the same block that starts 76.
    const auto switched = h.runBlock();
    EXPECT_EQ (countOf (switched, false, 72), 1);
    EXPECT_EQ (countOf (switched, true, 76), 1);
    EXPECT_EQ (p.triggerPlayback().currentCueIndex(), 1);
    // Both keys are let go before the mode changes, so no mono state is carried into the poly
    // half.
    release (60);
    release (62);
    run (2);

    // Poly: both sound; releasing one key ends only its slot's voices, at the release sample.
    p.processorSettings().triggerPolyMode.store (1);
    press (60);
    run (3);
    press (62);
    const auto both = h.runBlock();
    EXPECT_EQ (countOf (both, true, 76), 1);
    // Here lies the difference from mono: the second key leaves the first key's voice alone.
    EXPECT_EQ (countOf (both, false, 72), 0);
    EXPECT_TRUE (p.triggerPlayback().publishedSlot (0).active.load());
    EXPECT_TRUE (p.triggerPlayback().publishedSlot (1).active.load());

    release (60, 700);
    const auto firstUp = h.runBlock();
    ASSERT_EQ (countOf (firstUp, false, 72), 1);
    // A poly release keeps its position inside the block, unlike the mono start above.
    EXPECT_EQ (noteOffs (firstUp, 72)[0].sample, 700);
    EXPECT_EQ (countOf (firstUp, false, 76), 0);
    EXPECT_FALSE (p.triggerPlayback().publishedSlot (0).active.load());
    // The play head runs on while one slot is still active and stops when the last one is
    // released.
    EXPECT_TRUE (p.localPlayback().playing.load());

    release (62);
    EXPECT_EQ (countOf (run (1), false, 76), 1);
    EXPECT_FALSE (p.localPlayback().playing.load());
}

TEST_F (TriggerFixture, NinthPolyKeyIsConsumedWithoutSounding)
{
    p.processorSettings().triggerPolyMode.store (1);
    setCues ({}); // no cues: every key starts cue 0
    setNotes ({ ProcessorHarness::note (72, 0.0, 4.0) });
    // Nine keys arrive in one block, one more than the eight slots can take.
    for (int key = 40; key < 49; ++key)
        press (key);
    const auto out = h.runBlock();
    EXPECT_EQ (countOf (out, true, 72), 8);
    // The key that found no slot is swallowed as well, so it does not reach the output as an
    // ordinary note.
    for (int key = 40; key < 49; ++key)
        EXPECT_EQ (countOf (out, true, key), 0);
}

TEST_F (TriggerFixture, LoopPassesAreCappedInALongBlock)
{
    // The block lasts one second, which is two beats. With a window of 0.25 beat that makes eight
    // passes, more than a single block may play. This harness is separate from the fixture's, so
    // mode, cues and notes are set up anew.
    ProcessorHarness big { 48000.0, 48000 }; // two beats per block
    auto& proc = big.processor;
    proc.processorSettings().playbackMode.store (1);
    proc.processorSettings().triggerPolyMode.store (1);
    proc.triggers().cues() = { cue (60, 0.0, 0.25) };
    proc.triggers().publishTriggerState();
    proc.getMainSequence().setNotesWithNewIds ({ ProcessorHarness::note (72, 0.0, 0.1) });

    test::TempFolder folder;
    auto& trace = processor::EngineTraceLog::instance();
    ASSERT_TRUE (trace.open ((folder / "trace.log")));
    big.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto out = big.runBlock();
    // The log is closed before its text is read below, so that what was written has reached the
    // file.
    trace.close();

    // Eight passes fall into the block; the first and five loop passes are played.
    EXPECT_EQ (countOf (out, true, 72), 6);
    const auto text = (folder / "trace.log").loadFileAsString();
    // Loop passes are numbered from 1, with the first pass outside this count: passes 1 to 5 plus
    // the first make the six note-ons.
    EXPECT_TRUE (text.contains ("TRIG window slot=0 kStart=1 kEnd=5")) << text;
    EXPECT_TRUE (text.contains ("<<< PASS CAP HIT"));
}

TEST_F (TriggerFixture, TieAtLoopHoldsANoteAcrossTheSeam)
{
    p.processorSettings().triggerPolyMode.store (1);
    setCues ({ cue (60, 0.0, 1.0) });
    // The note fills the whole window, so its end and its next start meet exactly at the seam.
    setNotes ({ ProcessorHarness::note (72, 0.0, 1.0) });

    for (const bool tie : { false, true })
    {
        SCOPED_TRACE (tie);
        p.processorSettings().triggerTieAtLoop.store (tie);
        press (60);
        // These blocks cover 3.5 beats, so passes begin at beats 0, 1, 2 and 3. Untied, each sends
        // a note-on; tied, the first one holds through.
        const auto held = run (35);
        EXPECT_EQ (countOf (held, true, 72), tie ? 1 : 4);
        // Letting go ends the cue before the next case, which would otherwise find the key still
        // held.
        release (60);
        run (2);
    }
}

TEST_F (TriggerFixture, WithoutLoopWhileHeldTheCuePlaysOnceAndEnds)
{
    p.processorSettings().triggerLoopWhileHeld.store (false);
    setCues ({ cue (60, 0.0, 1.0) });
    setNotes ({ ProcessorHarness::note (72, 0.0, 0.5) });

    press (60);
    // Three beats would hold three passes of this one-beat cue if it looped, so a single note-on
    // shows that it did not.
    const auto out = run (30);
    EXPECT_EQ (countOf (out, true, 72), 1);
    EXPECT_EQ (countOf (out, false, 72), 1);
    EXPECT_FALSE (p.localPlayback().playing.load()) << "stops 0.5 beat after the last note";
}

TEST_F (TriggerFixture, LeavingTriggerPlaybackReleasesHeldKeys)
{
    setCues ({ cue (60, 0.0, 4.0) });
    setNotes ({ ProcessorHarness::note (72, 0.0, 4.0) });
    press (60);
    run (3);

    // The key is still down when the mode changes. No note-off will end its cue, so the next block
    // has to clean up by itself.
    p.processorSettings().playbackMode.store (0);
    const auto left = h.runBlock();
    const bool allNotesOff = std::any_of (left.begin(), left.end(), [] (const SentEvent& e) {
        // Controller 123 is All Notes Off.
        return e.message.isControllerOfType (123) && e.message.getChannel() == 1;
    });
    EXPECT_TRUE (allNotesOff);
    EXPECT_EQ (p.triggerPlayback().heldKeyCount(), 0);
    EXPECT_FALSE (p.localPlayback().playing.load()) << "the cue's play head does not play on in normal mode";
    EXPECT_EQ (countOf (left, false, 72), 1);
}

TEST_F (TriggerFixture, ExpressionOnTheTriggerChannelDrivesRoutesAndLearn)
{
    setCues ({ cue (60, 0.0, 4.0) });
    setNotes ({ ProcessorHarness::note (72, 0.0, 4.0) });
    processor::TriggerModRoute route;
    route.source = (int) processor::RouteSource::pitchBend;
    route.target = (int) processor::RouteTarget::pitch;
    route.outMin = -2.0;
    route.outMax = 2.0;
    p.triggers().routes() = { route };
    // Routes need publishing just as cues do; setCues published before they were assigned.
    p.triggers().publishTriggerState();

    // The key is pressed on channel 3, which makes that the trigger channel for the wheel and the
    // controllers below.
    press (60, 0, 3);
    run (2);
    h.midi.addEvent (juce::MidiMessage::pitchWheel (3, 16383), 0);
    const auto bent = h.runBlock();
    // The wheel is taken by the route: +2 semitones on the voice, nothing passed through on channel 3.
    const int expected = 8192 + (int) std::lround (2.0 / 48.0 * 8192.0);
    bool voiceBent = false, passedThrough = false;
    for (const auto& e : bent)
        if (e.message.isPitchWheel())
        {
            voiceBent = voiceBent || std::abs (e.message.getPitchWheelValue() - expected) <= 1;
            passedThrough = passedThrough || e.message.getChannel() == 3;
        }
    EXPECT_TRUE (voiceBent);
    EXPECT_FALSE (passedThrough);

    // Route learn: a controller on the triggering channel names the source; CC74 counts as slide.
    auto& cues = p.triggerPlayback();
    cues.armRouteLearn();
    h.midi.addEvent (juce::MidiMessage::controllerEvent (3, 20, 64), 0);
    run (1);
    // Filled in by the call below; -1 is no controller number, so a call that left it untouched
    // would show.
    int controller = -1;
    EXPECT_EQ (cues.takeLearnedRouteSource (controller), (int) processor::RouteSource::controller);
    EXPECT_EQ (controller, 20);
    cues.armRouteLearn();
    // This event stands first in the block, so it would win the learning if its channel were not
    // checked.
    h.midi.addEvent (juce::MidiMessage::controllerEvent (2, 21, 64), 0); // not the triggering channel
    h.midi.addEvent (juce::MidiMessage::controllerEvent (3, 74, 64), 0);
    run (1);
    EXPECT_EQ (cues.takeLearnedRouteSource (controller), (int) processor::RouteSource::slide);
    // The controller that was learned also updates the live slide value.
    EXPECT_EQ (cues.routeInputs().slide, 64);
}

TEST_F (TriggerFixture, CueLearnReachesTheMessageThread)
{
    setCues ({ cue (60, 0.0, 1.0), cue (62, 1.0, 2.0) });
    auto& triggers = p.triggers();

    triggers.armCueLearn (1);
    // Key 64 belongs to no cue, so it can be learned without matching one first.
    press (64);
    run (1);
    // The block merely catches the key; the cue itself changes when this call is made. It also
    // ends the armed state, as the index of -1 shows.
    EXPECT_TRUE (triggers.applyPendingCueLearn());
    EXPECT_EQ (triggers.cues()[1].note, 64);
    EXPECT_EQ (triggers.armedCueIndex(), -1);

    // With no key from the host, a note waiting in the editor's ring is learned.
    triggers.armCueLearn (0);
    p.postEditorMidi (juce::MidiMessage::noteOn (16, 67, (juce::uint8) 90));
    run (1);
    EXPECT_TRUE (triggers.applyPendingCueLearn());
    EXPECT_EQ (triggers.cues()[0].note, 67);
    // The test does not publish here, so the learned note must have been published by the call
    // that applied it.
    EXPECT_EQ (triggers.currentCues()->cues[0].note, 67);
}

TEST_F (TriggerFixture, TriggerClipsStartAndEndCuesLikeKeys)
{
    setCues ({ cue (60, 4.0, 8.0) });
    // What playlist playback plays: a pattern whose clip puts key 72 on beat 4.
    auto& arrangement = p.arrangement();
    auto& lead = arrangement.addPattern ("Lead", 4.0);
    // The note sits at beat 0 of the pattern and the clip at beat 4 of the song, which puts the
    // note on the cue's first beat.
    lead.sequence()->addNote (ProcessorHarness::note (72, 0.0, 4.0));
    ASSERT_NE (arrangement.addClip (arrangement.addTrack ("Lead"), lead.id, 4.0, 4.0), nullptr);
    p.processorSettings().playlistPlayback.store (true);
    // The feed is updated after the pattern, the clip and the playback switch are in place, so
    // that playback sees them together.
    p.updatePlaybackFeed();
    model::NoteSequence clipSequence;
    clipSequence.setNotesWithNewIds ({ ProcessorHarness::note (60, 1.0, 1.0) });
    // An atomic cannot be copied, so the playback refers to this variable, which has to stay alive
    // while the blocks run.
    std::atomic<bool> clipsPresent { true };
    p.triggerPlayback().connectClipSource (clipSequence, clipsPresent);
    h.head.playing = true;

    // These blocks cover 2.5 beats, enough for the clip's note-on at beat 1 and its note-off at
    // beat 2.
    const auto out = run (25);
    ASSERT_EQ (countOf (out, true, 72), 1);
    EXPECT_EQ (noteOns (out, 72)[0].block, 10) << "the clip's note at beat 1 hits the cue";
    EXPECT_EQ (countOf (out, false, 72), 1) << "the clip's note-off at beat 2 ends it";
    // The clip's own note triggers the cue but is not itself sent out.
    EXPECT_EQ (countOf (out, true, 60), 0);
    h.head.playing = false;
    run (1);
}

TEST_F (TriggerFixture, TriggerBlocksDoNotAllocate)
{
    p.processorSettings().triggerPolyMode.store (1);
    setCues ({ cue (60, 0.0, 1.0), cue (62, 2.0, 2.5) });
    std::vector<model::NoteData> notes;
    // Starts are 0.05 beat apart and notes last 0.3, so several overlap and each block has voices
    // to start and to end.
    for (int i = 0; i < 64; ++i)
        notes.push_back (ProcessorHarness::note (60 + i % 12, i * 0.05, 0.3));
    setNotes (notes);
    processor::TriggerModRoute route;
    route.source = (int) processor::RouteSource::slide;
    route.target = (int) processor::RouteTarget::pressure;
    route.bind = 2;
    p.triggers().routes() = { route };
    p.triggers().publishTriggerState();

    juce::AudioBuffer<float> audio (2, h.samples);
    // A SysEx longer than a MidiMessage holds inline passes through with the notes.
    const juce::uint8 sysEx[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf7 };
    // Calls processBlock directly with one reused audio buffer, and clears the input afterwards so
    // that events do not pile up from block to block.
    auto block = [&] (int i) {
        h.midi.addEvent (sysEx, (int) sizeof (sysEx), 2);
        // Presses alternate between the two cue keys each 40 blocks, and each release follows 30
        // blocks later with the same key: on at 0 and off at 30 for key 60, on at 40 and off at 70
        // for key 62.
        if (i % 40 == 0)
            h.midi.addEvent (juce::MidiMessage::noteOn (2, i % 80 == 0 ? 60 : 62, (juce::uint8) 100), 5);
        if (i % 40 == 30)
            h.midi.addEvent (juce::MidiMessage::noteOff (2, i % 80 == 30 ? 60 : 62, (juce::uint8) 0), 9);
        h.midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, i % 128), 1);
        p.processBlock (audio, h.midi);
        h.midi.clear();
    };
    // These blocks include five full press and release cycles, so storage that grows on first use
    // is in place before counting begins.
    for (int i = 0; i < 200; ++i)
        block (i);

    // Built after the warm-up, so the count covers the 400 blocks below.
    const AllocationCounter counter;
    for (int i = 0; i < 400; ++i)
        block (i);
    EXPECT_EQ (counter.count(), 0);
}

TEST_F (TriggerFixture, SyncedCueStartsWhereTheHostIsInItsGrid)
{
    auto synced = cue (60, 0.0, 4.0);
    synced.sync = 2; // one bar
    setCues ({ synced });
    setNotes ({ ProcessorHarness::note (72, 0.0, 0.5), ProcessorHarness::note (74, 1.0, 0.5) });

    struct Case { double hostBeat; int sounding; int silent; };
    // The grid is one bar of four beats. Host beat 9 is one beat into its bar, so the cue starts
    // at beat 1 with note 74. Beat 11.95 is so close to the bar line at 12 that the cue starts
    // from its beginning with note 72.
    for (const auto& c : { Case { 9.0, 74, 72 }, Case { 11.95, 72, 74 } })
    {
        SCOPED_TRACE (c.hostBeat);
        h.head.ppq = c.hostBeat;
        h.head.playing = true;
        press (60);
        const auto hit = h.runBlock();
        EXPECT_EQ (countOf (hit, true, c.sounding), 1);
        EXPECT_EQ (countOf (hit, true, c.silent), 0);
        release (60);
        // The key is released and the host stopped before the next case, so that it starts from an
        // idle cue.
        h.head.playing = false;
        run (2);
    }
}

TEST_F (TriggerFixture, PolySlotsFollowTheLocalPlayHeadAcrossARangeWrap)
{
    // The "play_trigger" parameter runs the local play head through the playback range (0 to 16);
    // a slot started before the wrap carries on after it instead of waiting for its old beat.
    h.head.bpm = 150.0; // 0.125 beat per block: the wrap falls exactly on a block
    p.processorSettings().triggerPolyMode.store (1);
    setCues ({ cue (60, 0.0, 4.0) });
    setNotes ({ ProcessorHarness::note (74, 2.0, 1.0) });
    p.parameters().playTrigger().setValueNotifyingHost (1.0f);
    run (112); // beat 14
    press (60);
    // Sixteen blocks take the head from 14 to 16 and the slot from 0 to 2. Note 74 begins at
    // exactly 2, so its start belongs to the first block after the wrap.
    EXPECT_EQ (countOf (run (16), true, 74), 0);
    // One loop of four beats is 32 blocks, so 33 are needed to include both the first start and
    // its repeat.
    const auto afterWrap = run (33);
    ASSERT_EQ (countOf (afterWrap, true, 74), 2); // at local beat 0, then one loop later
    EXPECT_EQ (noteOns (afterWrap, 74)[0].block + 32, noteOns (afterWrap, 74)[1].block);
    p.parameters().playTrigger().setValueNotifyingHost (0.0f);
}

TEST_F (TriggerFixture, PerTriggerRoutesModulateOnlyTheirOwnSlot)
{
    p.processorSettings().triggerPolyMode.store (1);
    setCues ({ cue (60, 0.0, 4.0), cue (62, 4.0, 8.0) });
    setNotes ({ ProcessorHarness::note (72, 0.0, 4.0), ProcessorHarness::note (76, 4.0, 4.0) });
    processor::TriggerModRoute route; // the key's own pressure replaces the drawn pressure
    route.source = (int) processor::RouteSource::channelPressure;
    route.target = (int) processor::RouteTarget::pressure;
    route.override = true;
    route.outMin = 0.0;
    route.outMax = 127.0;
    // With this binding each slot follows the channel of its own key, so the two keys are pressed
    // on different channels.
    route.bind = 2;
    p.triggers().routes() = { route };
    p.triggers().publishTriggerState();

    press (60, 0, 2);
    press (62, 0, 3);
    const auto started = h.runBlock();
    ASSERT_EQ (countOf (started, true, 72), 1);
    ASSERT_EQ (countOf (started, true, 76), 1);
    // The output channel of a voice is assigned by the engine, so it is taken from the note-on
    // instead of being assumed.
    const int first = noteOns (started, 72)[0].message.getChannel();
    const int second = noteOns (started, 76)[0].message.getChannel();

    h.midi.addEvent (juce::MidiMessage::channelPressureChange (2, 100), 0);
    const auto pressed = run (2);
    // Stays at -1 if no pressure is sent on that voice's channel; otherwise the last value sent
    // counts.
    int firstPressure = -1, secondPressure = -1;
    for (const auto& e : pressed)
        if (e.message.isChannelPressure())
        {
            if (e.message.getChannel() == first)
                firstPressure = e.message.getChannelPressureValue();
            if (e.message.getChannel() == second)
                secondPressure = e.message.getChannelPressureValue();
        }
    EXPECT_EQ (firstPressure, 100);
    // The second voice may send other pressure or none at all; what matters is that the first
    // key's 100 does not reach it.
    EXPECT_NE (secondPressure, 100);
}
