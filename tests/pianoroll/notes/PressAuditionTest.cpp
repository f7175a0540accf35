// What a press on a note or on empty grid sounds on the preview channel, observed as the roll
// posts it to a real processor.
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace pressaudition
{
const juce::ModifierKeys ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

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
    bench.postedMidi();
    bench.pressOnNote (4.3, 60.0);
    EXPECT_EQ (onChannel16 (bench.postedMidi()),
               juce::StringArray ({ "bend 8192", "cc10", "cc74", "pressure", "on 60 v80" }));
    bench.release();
    EXPECT_EQ (onChannel16 (bench.postedMidi()), juce::StringArray ({ "bend 8192", "off 60" }));
}

TEST (PressAudition, TheRollHiddenWhileThePressSoundsSilencesIt)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (2.0, 60.0);
    bench.addNote (60, 4.0, 1.0);
    bench.roll().setVisible (true);
    bench.pressOnNote (4.3, 60.0);
    bench.postedMidi();
    bench.roll().setVisible (false); // the window switched to another view with the button down
    EXPECT_EQ (onChannel16 (bench.postedMidi()), juce::StringArray ({ "bend 8192", "off 60" }));
    bench.release();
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
    EXPECT_LT (moved.indexOf ("off 62"), moved.indexOf ("on 65 v80"));
    bench.release();
    EXPECT_TRUE (onChannel16 (bench.postedMidi()).contains ("off 65"));
}

TEST (PressAudition, APressOnOneOfSeveralSelectedNotesSoundsNothing)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (2.0, 60.0);
    bench.addNote (60, 4.0, 1.0);
    bench.addNote (64, 4.0, 1.0);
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
    RollBench bench ({ 1000, 600 });
    bench.showAround (2.0, 60.0);
    const int id = bench.addNote (60, 4.0, 1.0);
    bench.pressOnNote (4.3, 60.0);
    bench.dragNoteBodyTo (61.0);
    bench.release();
    EXPECT_EQ (bench.note (id)->noteNumber, 61);
}
} // namespace pressaudition
