// What a press on a note or on empty grid sounds on the preview channel, observed as the roll
// posts it to a real processor.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/LocalPlayback.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace pressaudition
{
const juce::ModifierKeys ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

// Turns a message into short text so that whole sequences can be compared as lists. Controllers
// and pressure leave out their values, so a test matching "cc10" says nothing about the amount. A
// note-on with velocity 0 reads as "off", as JUCE counts it as a note-off by default.
juce::String describe (const juce::MidiMessage& m)
{
    if (m.isNoteOn())
        return "on " + juce::String (m.getNoteNumber()) + " v" + juce::String (m.getVelocity());
    if (m.isNoteOff())
        return "off " + juce::String (m.getNoteNumber());
    if (m.isPitchWheel())
        return "bend " + juce::String (m.getPitchWheelValue());
    if (m.isController())
        return "cc" + juce::String (m.getControllerNumber());
    if (m.isChannelPressure())
        return "pressure";
    return "other";
}

// Keeps the posted order, which the tests compare, and drops the other channels, since the preview
// sounds on channel 16.
juce::StringArray onChannel16 (const std::vector<juce::MidiMessage>& messages)
{
    juce::StringArray out;
    for (const auto& m : messages)
        if (m.getChannel() == 16)
            out.add (describe (m));
    return out;
}

TEST (PressAudition, APressOnANoteSoundsItWithItsExpressionAndTheReleaseSilencesIt)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (2.0, 60.0);
    bench.addNote (60, 4.0, 1.0);
    // Each call hands over what was posted since the last one, so calling it here clears the
    // setup's messages out of the exact comparison below.
    bench.postedMidi();
    bench.pressOnNote (4.3, 60.0);
    // The order matters: bend, controllers and pressure come before the note-on, so the note
    // starts with its expression already in place. 8192 is the centre of the 14-bit bend, meaning
    // no bend.
    EXPECT_EQ (onChannel16 (bench.postedMidi()),
               juce::StringArray ({ "bend 8192", "cc10", "cc74", "pressure", "on 60 v80" }));
    bench.release();
    // The release ends the preview and silences its channel: all sound off, all notes off.
    EXPECT_EQ (onChannel16 (bench.postedMidi()), juce::StringArray ({ "bend 8192", "off 60", "cc120", "cc123" }));
}

TEST (PressAudition, APointDragWhileTheSketchPlaysLeavesThePreviewChannelUnsilenced)
{
    for (const bool playing : { false, true })
    {
        SCOPED_TRACE (playing ? "playing" : "stopped");
        RollBench bench ({ 1000, 600, 1.0f, true });
        bench.showAround (2.0, 60.0);
        const int id = bench.addNote (60, 4.0, 2.0);
        std::vector<glimmerkey::model::PitchPoint> points (3);
        // Halfway through a two-beat note from beat 4 is beat 5, and two semitones above 60 is
        // pitch 62, which is where the press below lands.
        points[1].time = 0.5;
        points[1].pitch = 2.0;
        points[2].time = 1.0;
        bench.sequence().setPitchPoints (id, points);
        bench.tick();
        // The flag is set by hand, so the test needs no running playback.
        bench.processor()->localPlayback().playing = playing;
        bench.pressOnGrid (5.0, 62.0); // on the middle point
        bench.dragTo (5.0, 63.0);
        const auto pressed = onChannel16 (bench.postedMidi());
        ASSERT_TRUE (pressed.contains ("on 60 v80")) << "the point drag sounds its preview";
        bench.release();
        const auto released = onChannel16 (bench.postedMidi());
        // Joined into one string because contains() on the list matches whole entries, and here
        // any note number will do.
        EXPECT_TRUE (released.joinIntoString (" ").contains ("off ")) << "the preview ends either way";
        // While stopped, both silencing controllers must be there; while playing, they must not
        // both appear.
        EXPECT_EQ (released.contains ("cc120") && released.contains ("cc123"), ! playing);
        bench.processor()->localPlayback().playing = false;
    }
}

TEST (PressAudition, APointPressedWithThePointToolBendsThePreviewAndSaturatesPastTheBendRange)
{
    struct Case
    {
        double value;
        const char* bend;
    };
    // The processor bends 48 semitones each way.
    for (const auto& c : { Case { 2.0, "bend 8533" }, Case { 50.0, "bend 16383" }, Case { -50.0, "bend 0" } })
    {
        SCOPED_TRACE (c.value);
        RollBench bench ({ 1000, 600, 1.0f, true });
        bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
        const int id = bench.addNote (60, 4.0, 2.0);
        std::vector<glimmerkey::model::PitchPoint> points (3);
        points[1].time = 0.5;
        points[1].pitch = c.value;
        points[2].time = 1.0;
        bench.sequence().setPitchPoints (id, points);
        // The view follows the point, which at 50 semitones lies at pitch 110 or 10, so that the
        // press can reach it.
        bench.showAround (4.0, 60.0 + c.value);
        bench.postedMidi();
        bench.pressOnGrid (5.0, 60.0 + c.value);
        const auto pressed = onChannel16 (bench.postedMidi());
        EXPECT_TRUE (pressed.contains (c.bend)) << pressed.joinIntoString (", ");
        // Being last, the note-on comes after the bend. On an empty list JUCE returns an empty
        // string for this index, so the check fails without reading out of bounds.
        EXPECT_EQ (pressed[pressed.size() - 1], "on 60 v80") << "the note's own key, bent";
        bench.release();
    }
}

TEST (PressAudition, TheRollHiddenWhileThePressSoundsSilencesIt)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (2.0, 60.0);
    bench.addNote (60, 4.0, 1.0);
    // JUCE ignores setVisible when the state does not change, so the roll is made visible first
    // for the later hiding to take effect.
    bench.roll().setVisible (true);
    bench.pressOnNote (4.3, 60.0);
    bench.postedMidi();
    bench.roll().setVisible (false); // the window switched to another view with the button down
    // Hiding ends the note and centres the bend, but sends no cc120 or cc123, unlike a release
    // while stopped.
    EXPECT_EQ (onChannel16 (bench.postedMidi()), juce::StringArray ({ "bend 8192", "off 60" }));
    bench.release();
    // The preview has already ended, so letting go of the button must not post a second note-off.
    EXPECT_TRUE (onChannel16 (bench.postedMidi()).isEmpty());
}

TEST (PressAudition, TheNextPressEndsThePreviousPreviewFirstAndANewNoteSoundsToo)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (2.0, 60.0);
    bench.postedMidi();
    bench.pressOnGrid (4.0, 62.0);
    const auto first = onChannel16 (bench.postedMidi());
    ASSERT_FALSE (first.isEmpty());
    EXPECT_EQ (first[first.size() - 1], "on 62 v80");
    // The drag to another row sounds the new row after silencing the old.
    bench.dragTo (4.0, 65.0);
    const auto moved = onChannel16 (bench.postedMidi());
    EXPECT_TRUE (moved.contains ("off 62"));
    EXPECT_TRUE (moved.contains ("on 65 v80"));
    // indexOf gives -1 for a missing entry, which would pass this comparison for "off 62"; the
    // contains checks above rule that out.
    EXPECT_LT (moved.indexOf ("off 62"), moved.indexOf ("on 65 v80"));
    bench.release();
    // The note-off follows the row that last sounded, 65, and not the 62 of the press.
    EXPECT_TRUE (onChannel16 (bench.postedMidi()).contains ("off 65"));
}

TEST (PressAudition, APressOnOneOfSeveralSelectedNotesSoundsNothing)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (2.0, 60.0);
    bench.addNote (60, 4.0, 1.0);
    bench.addNote (64, 4.0, 1.0);
    // The Ctrl drag spans beats 3.5 to 5.5 and pitches 66 to 58, so its band takes in both notes.
    bench.pressOnGrid (3.5, 66.0, ctrlLeft);
    bench.dragTo (5.5, 58.0, ctrlLeft);
    bench.release();
    bench.postedMidi();
    bench.pressOnNote (4.3, 64.0);
    EXPECT_TRUE (onChannel16 (bench.postedMidi()).isEmpty());
    bench.release();
}

TEST (PressAudition, WithoutAProcessorTheGestureIsArmedAllTheSame)
{
    // The bench is built without the last flag that the other tests pass, so there is no processor
    // to post to; the note going from 60 to 61 shows that the press still starts a drag.
    RollBench bench ({ 1000, 600 });
    bench.showAround (2.0, 60.0);
    const int id = bench.addNote (60, 4.0, 1.0);
    bench.pressOnNote (4.3, 60.0);
    bench.dragNoteBodyTo (61.0);
    bench.release();
    EXPECT_EQ (bench.note (id)->noteNumber, 61);
}
} // namespace pressaudition
