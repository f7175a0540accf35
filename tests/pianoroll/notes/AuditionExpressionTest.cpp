// The expression an audition sends to the instrument ahead of its note, observed as the roll
// posts it to a real processor: a note's own curves at a position, the new-note expression on a
// channel, and what a press on a note sends.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/AuditionExpression.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace ae = glimmerkey::pianoroll::auditionexpression;

namespace auditionexpressiontest
{
struct Sent
{
    int channel, pan, slide, pressure;
};

/** The CC 10, CC 74 and channel pressure values of one triple, in that order; -1 when the
    messages are not that triple. */
Sent triple (const std::vector<juce::MidiMessage>& m, size_t at = 0)
{
    if (m.size() < at + 3 || ! m[at].isControllerOfType (10) || ! m[at + 1].isControllerOfType (74) || ! m[at + 2].isChannelPressure())
        return { -1, -1, -1, -1 };
    return { m[at].getChannel(), m[at].getControllerValue(), m[at + 1].getControllerValue(), m[at + 2].getChannelPressureValue() };
}

std::vector<glimmerkey::model::AutomationPoint> ramp (double from, double to)
{
    glimmerkey::model::AutomationPoint a, b;
    a.time = 0.0;
    a.value = from;
    b.time = 1.0;
    b.value = to;
    return { a, b };
}

class AuditionExpression : public ::testing::Test
{
protected:
    AuditionExpression() : bench ({ 1000, 600, 1.0f, true })
    {
        bench.showAround (2.0, 60.0);
        id = bench.addNote (60, 4.0, 2.0);
        auto& seq = bench.sequence();
        seq.setPressurePoints (id, ramp (0.0, 1.0));
        seq.setSlidePoints (id, ramp (1.0, 0.0));
        bench.tick();
        bench.postedMidi();
    }
    const glimmerkey::pianoroll::RollContext& context() { return bench.roll().context(); }

    RollBench bench;
    int id = -1;
};

TEST_F (AuditionExpression, ANotesCurvesAreReadAtThePositionClampedToTheNote)
{
    ae::sendNoteAt (context(), id, 1.5);
    auto s = triple (bench.postedMidi());
    EXPECT_EQ (s.channel, 16);
    EXPECT_EQ (s.pressure, 127);
    EXPECT_EQ (s.slide, 0);
    EXPECT_EQ (s.pan, 64); // an empty pan curve plays 0.5: round (63.5)

    ae::sendNoteAt (context(), id, -0.2);
    s = triple (bench.postedMidi());
    EXPECT_EQ (s.pressure, 0);
    EXPECT_EQ (s.slide, 127);

    ae::sendNoteAt (context(), id + 1000, 0.5);
    EXPECT_TRUE (bench.postedMidi().empty());
}

TEST_F (AuditionExpression, TheDefaultsGoOnTheChannelLimitedToSixteen)
{
    ae::sendDefaults (context(), 0);
    auto s = triple (bench.postedMidi());
    EXPECT_EQ (s.channel, 1);
    // Auto with nothing edited yet.
    EXPECT_EQ (s.pressure, 127);
    EXPECT_EQ (s.slide, 64);
    EXPECT_EQ (s.pan, 64);
    ae::sendDefaults (context(), 20);
    EXPECT_EQ (triple (bench.postedMidi()).channel, 16);

    // Manual: the fixed values.
    auto& e = bench.state().look.newNoteExpression;
    e.mode = 1;
    e.fixed[0] = 0.25;
    e.fixed[1] = 1.0;
    e.fixed[2] = 0.0;
    ae::sendDefaultsLast (context());
    s = triple (bench.postedMidi());
    EXPECT_EQ (s.channel, 16);
    EXPECT_EQ (s.pressure, 32);
    EXPECT_EQ (s.slide, 127);
    EXPECT_EQ (s.pan, 0);
}

TEST_F (AuditionExpression, APressOnANoteSendsItsExpressionAndMakesItTheLastEdited)
{
    bench.pressOnNote (4.5, 60.0);
    const auto sent = bench.postedMidi();
    ASSERT_GE (sent.size(), 5u);
    EXPECT_TRUE (sent[0].isPitchWheel());
    const auto s = triple (sent, 1);
    EXPECT_EQ (s.channel, 16);
    EXPECT_EQ (s.pressure, 0);  // the first pressure point
    EXPECT_EQ (s.slide, 127);   // the first slide point
    EXPECT_EQ (s.pan, 64);      // no pan curve
    EXPECT_TRUE (sent[4].isNoteOn());
    bench.release();
    const auto& inherited = bench.state().look.newNoteExpression.inherited;
    EXPECT_DOUBLE_EQ (inherited[0], 0.0);
    EXPECT_DOUBLE_EQ (inherited[1], 1.0);
    EXPECT_DOUBLE_EQ (inherited[2], 0.5);
}

TEST_F (AuditionExpression, APitchPointDraggedIntoAnotherKeySoundsThatKeyWithItsExpression)
{
    glimmerkey::model::PitchPoint a, b, c;
    a.time = 0.0;
    b.time = 0.5;
    c.time = 1.0;
    bench.sequence().setPitchPoints (id, { a, b, c });
    bench.tick();
    bench.postedMidi();
    bench.pressAt (bench.pointAt (5.0, 60.0));
    bench.postedMidi();

    // Within the key the drag bends it and sends the note's expression at the point.
    bench.dragTo (5.0, 60.3, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), 1);
    auto sent = bench.postedMidi();
    for (const auto& m : sent)
        EXPECT_FALSE (m.isNoteOnOrOff()) << "still the pressed key";
    EXPECT_EQ (triple (sent).pressure, 64) << "the pressure ramp halfway";

    // Three semitones up: the old key ends, the new one starts from its own bend with the
    // new-note expression, then the note's own expression follows.
    bench.dragTo (5.0, 63.0, juce::ModifierKeys::leftButtonModifier, 1);
    sent = bench.postedMidi();
    ASSERT_GE (sent.size(), 9u);
    EXPECT_TRUE (sent[0].isNoteOff() && sent[0].getNoteNumber() == 60);
    ASSERT_TRUE (sent[1].isPitchWheel());
    EXPECT_EQ (sent[1].getPitchWheelValue(), 8192) << "the new key itself";
    const auto defaults = triple (sent, 2);
    EXPECT_EQ (defaults.channel, 16);
    EXPECT_TRUE (sent[5].isNoteOn() && sent[5].getNoteNumber() == 63 && sent[5].getVelocity() == 80);
    EXPECT_EQ (triple (sent, 6).pressure, 64);
    bench.release();
    bool ended = false;
    for (const auto& m : bench.postedMidi())
        ended = ended || (m.isNoteOff() && m.getNoteNumber() == 63);
    EXPECT_TRUE (ended) << "the release ends the key that sounds";
}

TEST (AuditionExpressionValues, SevenBitsRoundsAndLimits)
{
    EXPECT_EQ (ae::sevenBits (0.5), 64);
    EXPECT_EQ (ae::sevenBits (-1.0), 0);
    EXPECT_EQ (ae::sevenBits (3.0), 127);
    EXPECT_EQ (ae::sevenBits (std::nan ("")), 0);
}
} // namespace auditionexpressiontest
