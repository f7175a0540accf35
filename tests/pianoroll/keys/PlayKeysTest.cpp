/*
 * Checks what Space, the play button, Escape and transposing do to the plugin's own playback, the
 * count-in and the MIDI the roll sends out. Each test builds its own bench, sets tool, marker,
 * loop or recording state directly, sends keys, and then reads the processor's atomics, the
 * audition state or the posted MIDI. A key result of true means the roll took the key, and false
 * leaves it to the window. Time moves through tick() or by adding to the bench's clock, so timed
 * results need one of these between key and check.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "pianoroll/support/RollBench.h"
#include "processor/BlockTimeline.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

using glimmerkey::test::RollBench;

namespace
{
RollBench::Options withProcessor()
{
    RollBench::Options o;
    o.withProcessor = true;
    return o;
}

// Dereferences the processor without a null check, so the bench must be built with
// withProcessor().
bool pluginPlays (RollBench& bench) { return bench.processor()->localPlayback().playing.load(); }
} // namespace

TEST (PlayKeys, SpacePlaysFromTheMarkerAndStops)
{
    RollBench bench (withProcessor());
    bench.state().tool.markerBeat = 4.0;
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_TRUE (pluginPlays (bench));
    // Read before any tick, so the position is still exactly the start beat and can be compared
    // without a tolerance.
    EXPECT_DOUBLE_EQ (bench.processor()->localPlayback().position.load(), 4.0);
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_FALSE (pluginPlays (bench));
}

TEST (PlayKeys, SpaceWithOutputOffOnlyWarnsAndTheHostsSpaceIsLeftToTheWindow)
{
    RollBench bench (withProcessor());
    auto& settings = bench.processor()->processorSettings();
    settings.outputEnabled.store (false);
    // The key counts as taken even though nothing starts, because the roll answers it with the
    // warning.
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_FALSE (pluginPlays (bench));
    EXPECT_EQ (bench.state().panels.warning.title, "Output is disabled");
    // Output goes back on first, so the refusal below can come only from the Space setting and not
    // from the disabled output.
    settings.outputEnabled.store (true);

    bench.state().tool.spaceBarDrivesHost = true;
    EXPECT_FALSE (bench.typeKey ("Space"));
    EXPECT_FALSE (pluginPlays (bench));

    bench.state().tool.spaceBarDrivesHost = false;
    // hostTransport() returns a const reference; the cast lets the test set the flag that says the
    // host is playing.
    auto& host = const_cast<glimmerkey::processor::HostTransportReader&> (bench.processor()->hostTransport());
    host.hostPlaying.store (true);
    EXPECT_FALSE (bench.typeKey ("Space")); // the window stops the DAW
    EXPECT_EQ (bench.state().panels.warning.title, "Stopped your DAW");
    EXPECT_FALSE (pluginPlays (bench));
    host.hostPlaying.store (false);
    // Only hostPlaying has changed since the refused press, so that flag alone decides between
    // leaving Space to the window and playing here.
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_TRUE (pluginPlays (bench));
}

TEST (PlayKeys, PerformCountsInAndASecondSpaceCancels)
{
    RollBench bench (withProcessor());
    bench.state().tool.tool = glimmerkey::pianoroll::toolPerform;
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_TRUE (bench.state().audition.countInActive);
    EXPECT_FALSE (pluginPlays (bench));
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_FALSE (bench.state().audition.countInActive);

    bench.typeKey ("Space");
    // The limit of 200 ticks, about 6.6 s at 33 ms each, lets a count-in that never ends fail the
    // check below instead of hanging the run.
    for (int i = 0; i < 200 && ! pluginPlays (bench); ++i)
        bench.tick();
    EXPECT_TRUE (pluginPlays (bench));
}

TEST (PlayKeys, WithSpaceOnTheHostATakeCountsInAndThenHandsSpaceToTheHost)
{
    RollBench bench (withProcessor());
    // Goes up once for each Space handed to the host: 0 during the clicks, 1 after them, and still
    // 1 after a cancelled take.
    int forwarded = 0;
    bench.roll().onForwardSpaceToHost = [&forwarded] {
        ++forwarded;
        return true;
    };
    bench.state().tool.spaceBarDrivesHost = true;
    bench.state().tool.tool = glimmerkey::pianoroll::toolPerform;
    EXPECT_TRUE (bench.typeKey ("Space")) << "the roll keeps it for the count-in";
    EXPECT_TRUE (bench.state().audition.countInActive);
    EXPECT_EQ (forwarded, 0);
    // Waits on countInActive and not on pluginPlays, since the plugin's own playback does not
    // start when Space drives the host.
    for (int i = 0; i < 200 && bench.state().audition.countInActive; ++i)
        bench.tick();
    EXPECT_FALSE (bench.state().audition.countInActive);
    EXPECT_EQ (forwarded, 1) << "after the clicks the host's transport gets Space";
    EXPECT_FALSE (pluginPlays (bench));

    // A second Space during the clicks cancels them, and nothing reaches the host.
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_FALSE (bench.state().audition.countInActive);
    // Runs on well after the cancel, so a forward that was still pending would show up as a count
    // of 2.
    bench.tick (100);
    EXPECT_EQ (forwarded, 1);

    // With the host already playing, Space goes to it at once (it stops), with no clicks.
    auto& host = const_cast<glimmerkey::processor::HostTransportReader&> (bench.processor()->hostTransport());
    host.hostPlaying.store (true);
    EXPECT_FALSE (bench.typeKey ("Space"));
    EXPECT_FALSE (bench.state().audition.countInActive);
    host.hostPlaying.store (false);
    // Without a take to count in for, Space goes to the host at once.
    bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
    EXPECT_FALSE (bench.typeKey ("Space"));
    EXPECT_FALSE (bench.state().audition.countInActive);
}

TEST (PlayKeys, StampSpaceWithin200MsIsABounce)
{
    RollBench bench (withProcessor());
    bench.state().tool.tool = glimmerkey::pianoroll::toolStamp;
    // Each Space is let go again: the chord preview it starts lasts while Space is held.
    const auto tapSpace = [&bench] {
        const bool taken = bench.typeKey ("Space");
        bench.roll().keyStateChanged (false);
        return taken;
    };
    tapSpace();
    EXPECT_TRUE (pluginPlays (bench));
    // 100 ms after the start is inside the 200 ms window: the tap is taken, but playback goes on.
    bench.clock().ms += 100;
    EXPECT_TRUE (tapSpace());
    EXPECT_TRUE (pluginPlays (bench));
    // Now 250 ms after the start but only 150 ms after the ignored tap. Playback stops, so the
    // window runs from the tap that started it and a bounce does not extend it.
    bench.clock().ms += 150;
    tapSpace();
    EXPECT_FALSE (pluginPlays (bench));
}

TEST (PlayKeys, TranspositionAuditionsTheChordOnChannelsFromTwo)
{
    RollBench bench (withProcessor());
    auto& selection = bench.state().selection;
    for (int pitch : { 60, 64, 67 })
        selection.notes.insert (bench.addNote (pitch, 2.0, 1.0));
    selection.notes.insert (bench.addNote (72, 3.0, 1.0)); // starts later: not in the chord
    // Reading the posted MIDI also empties it, so this throws away whatever came before the key
    // under test.
    bench.postedMidi();
    bench.typeKey ("Shift+Up");
    std::vector<std::pair<int, int>> ons;
    for (const auto& m : bench.postedMidi())
        if (m.isNoteOn())
            ons.push_back ({ m.getNoteNumber(), m.getChannel() });
    // Asserted, not just expected, because the lines below index three elements.
    ASSERT_EQ (ons.size(), 3u);
    // Each pitch is one semitone up from the note added, and the channels rise from 2 in the order
    // the notes sound.
    EXPECT_EQ (ons[0], std::make_pair (61, 2));
    EXPECT_EQ (ons[1], std::make_pair (65, 3));
    EXPECT_EQ (ons[2], std::make_pair (68, 4));

    // Transposing again ends the first chord at once.
    bench.typeKey ("Shift+Up");
    int offs = 0;
    // No tick has run since the first chord, so these three note-offs come from the second key
    // press and not from the notes' lengths running out.
    for (const auto& m : bench.postedMidi())
        offs += m.isNoteOff() ? 1 : 0;
    EXPECT_EQ (offs, 3);
}

TEST (PlayKeys, EscapeSilencesThroughTheProcessor)
{
    RollBench bench (withProcessor());
    // With this on, letter keys play notes, so Z leaves a held note for Escape to end.
    bench.roll().state.audition.keyboardMidiOn = true;
    bench.typeKey ("Z");
    EXPECT_TRUE (bench.roll().hasHeldKeyboardNotes());
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_FALSE (bench.roll().hasHeldKeyboardNotes());
}

TEST (PlayKeys, EachAuditionedNoteEndsAfterItsOwnLengthHeldToFortyMilliseconds)
{
    RollBench bench (withProcessor());
    auto& selection = bench.state().selection;
    selection.notes.insert (bench.addNote (60, 2.0, 1.0 / 64.0)); // 7.8 ms at 120: held to 40 ms
    bench.postedMidi();
    bench.typeKey ("Shift+Up");
    // Each call empties the posted MIDI, so it counts the note-offs since the previous call, not a
    // running total.
    const auto offs = [&bench] {
        int n = 0;
        for (const auto& m : bench.postedMidi())
            n += m.isNoteOff() ? 1 : 0;
        return n;
    };
    EXPECT_EQ (offs(), 0);
    bench.tick(); // 33 ms
    // 33 ms is well past the note's own 7.8 ms but short of 40 ms, so silence here proves the
    // minimum length; the next tick passes it.
    EXPECT_EQ (offs(), 0);
    bench.tick(); // 66 ms
    EXPECT_EQ (offs(), 1);
}

TEST (PlayKeys, PlayStartsAtTheLoopStartWhileTheLoopIsOn)
{
    RollBench bench (withProcessor());
    auto& roll = bench.roll();
    // The marker lies outside the loop from 4 to 8, so the start position shows which of the two
    // was used.
    bench.state().tool.markerBeat = 9.0;
    roll.loopStartBeat = 4.0;
    roll.loopEndBeat = 8.0;
    roll.loopMarkerGhosted = false;
    roll.togglePlayback(); // the window's play button
    EXPECT_TRUE (pluginPlays (bench));
    EXPECT_DOUBLE_EQ (bench.processor()->localPlayback().position.load(), 4.0);
    // Playback has to be stopped before the next part, or the Space there would stop it instead of
    // starting it.
    roll.togglePlayback();
    EXPECT_FALSE (pluginPlays (bench));

    roll.loopMarkerGhosted = true; // loop off: the marker again
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_DOUBLE_EQ (bench.processor()->localPlayback().position.load(), 9.0);
}

TEST (PlayKeys, ArmedRecordingCountsInWhenTheCountInIsOnFromEitherPlayPath)
{
    struct Case
    {
        bool armed, countInPreference, byButton, countsIn;
    };
    // A count-in needs both recording armed and the preference on. The first two rows have both,
    // one for each play path; the last two each lack one and must play at once.
    const Case cases[] = {
        { true, true, false, true },   { true, true, true, true },
        { true, false, false, false }, { false, true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.armed ? "armed" : "not armed") + (c.countInPreference ? ", count-in on" : ", count-in off")
                      + (c.byButton ? ", play button" : ", Space"));
        RollBench bench (withProcessor());
        auto& prefs = *bench.roll().context().services.preferences;
        // Kept so the preference can be put back at the end of the pass; the EXPECT checks in
        // between do not leave the loop when they fail.
        const bool before = prefs.recordCountIn;
        prefs.recordCountIn = c.countInPreference;
        bench.processor()->processorSettings().recordingArmed.store (c.armed);
        if (c.byButton)
            bench.roll().togglePlayback();
        else
            bench.typeKey ("Space");
        EXPECT_EQ (bench.state().audition.countInActive, c.countsIn);
        // Just one of the two may start: either the clicks or playback, never both at once.
        EXPECT_EQ (pluginPlays (bench), ! c.countsIn);
        if (c.countsIn)
        {
            // The play button during the clicks ends them; nothing plays.
            bench.roll().togglePlayback();
            EXPECT_FALSE (bench.state().audition.countInActive);
            EXPECT_FALSE (pluginPlays (bench));
        }
        prefs.recordCountIn = before;
    }
}

TEST (PlayKeys, TransposingTheStampsRootNoteSoundsTheChordBuiltOnIt)
{
    RollBench bench (withProcessor());
    const int root = bench.addNote (60, 2.0, 1.0);
    auto& selection = bench.state().selection;
    selection.notes.insert (root);
    selection.primaryId = root;
    bench.state().tool.tool = glimmerkey::pianoroll::toolStamp;
    glimmerkey::pianoroll::stampStateOf (bench.roll().context()).rootNoteId = root;
    glimmerkey::pianoroll::stampStateOf (bench.roll().context()).chordPreviewOn = true;
    bench.postedMidi();
    bench.typeKey ("Shift+Up");
    EXPECT_EQ (bench.note (root)->noteNumber, 61);
    // A set, so one pitch struck twice still counts as one and cannot pass for a chord.
    std::set<int> pitches;
    for (const auto& m : bench.postedMidi())
        if (m.isNoteOn())
            pitches.insert (m.getNoteNumber());
    // The chord plays, through the processor's preview or from the roll; never the root alone.
    EXPECT_TRUE (bench.processor()->previewState().active.load() || pitches.size() > 1)
        << pitches.size() << " pitches sounded";
}

TEST (PlayKeys, ACountInInSixEightClicksEveryEighthAndPlaysAfterTheBar)
{
    RollBench bench (withProcessor()); // no host tempo: 120
    auto& time = bench.state().time;
    time.numerator = 6;
    time.denominator = 8;
    bench.state().tool.tool = glimmerkey::pianoroll::toolPerform;
    EXPECT_TRUE (bench.typeKey ("Space"));
    const auto& audition = bench.state().audition;
    EXPECT_DOUBLE_EQ (audition.countInIntervalMs, 250.0); // an eighth at 120
    bench.tick();
    // Six clicks make up the bar of 6/8, and one has sounded, which leaves five.
    EXPECT_EQ (audition.countInRemaining, 5); // the first click is out
    const auto firstClick = bench.clock().ms;
    // 3000 ms is twice the expected 1500 ms, so the loop ends even if playback never starts.
    while (! pluginPlays (bench) && bench.clock().ms - firstClick < 3000)
        bench.tick();
    EXPECT_TRUE (pluginPlays (bench));
    // Playback can begin only on a tick, so it may come up to one tick, 33 ms, after the exact
    // 1500 ms.
    EXPECT_NEAR ((double) (bench.clock().ms - firstClick), 6 * 250.0, 33.0); // six clicks, then play
}
