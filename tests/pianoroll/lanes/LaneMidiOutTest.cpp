// What a lane edit changes in what the engine sends: the note-on velocity after a velocity stroke,
// the controller values after a CC point drag, a note's pressure after its curve is dragged in the
// grid.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include "support/PlayingTransport.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace lanemidi
{
using PlayHead = glimmerkey::test::PlayingTransport;

// The bench is built with a processor, so an edit made with the pointer in the roll can be
// followed by playing the same sequence and reading the MIDI that comes out.
class LaneMidi : public ::testing::Test
{
protected:
    LaneMidi() : bench (RollBench::Options { 1000, 700, 1.0f, true })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    // Takes the play head away from the processor before the bench is destroyed.
    ~LaneMidi() override { bench.processor()->setPlayHead (nullptr); }

    /** Plays from beat 0 in blocks of 0.02 beats. */
    std::vector<juce::MidiMessage> playFromStart (int blocks)
    {
        PlayHead head;
        // The processor is given the address of a local object, so the play head has to be taken
        // away again before this method returns.
        bench.processor()->setPlayHead (&head);
        std::vector<juce::MidiMessage> all;
        for (int i = 0; i < blocks; ++i)
        {
            for (auto& m : bench.midiOut())
                all.push_back (m);
            // The position moves on after each block, so 40 blocks cover 0.8 beats and 110 cover
            // 2.2. Callers choose the count to reach past what they check.
            head.ppq += 0.02;
        }
        bench.processor()->setPlayHead (nullptr);
        // Runs a few blocks without a play head and drops their output, so that whatever is sent
        // on stopping does not turn up in the next playback.
        for (int i = 0; i < 4; ++i)
            bench.midiOut();
        return all;
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    juce::Point<int> at (float x, float y) { return { juce::roundToInt (x), juce::roundToInt (y) }; }
    juce::Rectangle<float> laneArea() { return bench.geometry().expressionLaneArea().toFloat(); }

    RollBench bench;
};

// Keeps the velocities in the order sent. Comparing the whole list also checks the number of
// note-ons, so a doubled or missing note fails.
std::vector<int> noteOnVelocities (const std::vector<juce::MidiMessage>& sent, int noteNumber)
{
    std::vector<int> out;
    for (const auto& m : sent)
        if (m.isNoteOn() && m.getNoteNumber() == noteNumber)
            out.push_back (m.getVelocity());
    return out;
}

TEST_F (LaneMidi, AVelocityStrokeChangesTheNoteOnTheEngineSends)
{
    bench.addNote (60, 0.2, 0.5);
    bench.state().panels.expression.laneKind = 0;
    bench.paintReport();
    const auto before = noteOnVelocities (playFromStart (40), 60);
    ASSERT_EQ (before, std::vector<int> { 100 });

    // A press and release without movement is enough for a stroke: it lands at the note's start,
    // at the height of velocity 40.
    bench.pressAt (at (bench.geometry().beatToX (0.2), pr::velocityToY (40, laneArea())));
    bench.release();
    EXPECT_EQ (noteOnVelocities (playFromStart (40), 60), std::vector<int> { 40 });
}

TEST_F (LaneMidi, ACcPointDragChangesTheControllerValuesSent)
{
    auto& seq = bench.sequence();
    const int id = seq.addCCLane (1, "Mod");
    seq.setCCLanePoints (id, { { 0.0, 0.2 }, { 2.0, 0.2 } });
    bench.roll().context().model.syncLanes();
    bench.addNote (60, 0.0, 2.0);
    auto& panel = bench.state().panels.expression;
    panel.laneKind = 4;
    panel.laneId = id;
    bench.paintReport();

    // Gives the last value sent for controller 1, or -1 when none was sent, which the ASSERT below
    // turns into a clear failure.
    const auto lastCc = [] (const std::vector<juce::MidiMessage>& sent) {
        int v = -1;
        for (const auto& m : sent)
            if (m.isController() && m.getControllerNumber() == 1)
                v = m.getControllerValue();
        return v;
    };
    const int before = lastCc (playFromStart (60));
    ASSERT_GE (before, 0) << "the lane sends its controller";
    // The lane is flat at 0.2, so the value is about 25 wherever playback stops.
    EXPECT_NEAR (before, 0.2 * 127, 2);

    // Drag the last point up to 0.9: the ramp now ends near 114.
    bench.pressAt (at (bench.geometry().beatToX (2.0), pr::expressionValueToY (0.2, laneArea())));
    // The x stays the same, so only the point's value changes and the ramp still ends at beat 2.
    bench.dragToPoint (at (bench.geometry().beatToX (2.0), pr::expressionValueToY (0.9, laneArea())));
    bench.release();
    // 110 blocks run to beat 2.2, past the last point. Stopping after 60, at beat 1.2, would catch
    // the ramp at 0.62, or about 79, instead of its end.
    const auto after = playFromStart (110);
    EXPECT_NEAR (lastCc (after), 0.9 * 127, 3);
}
TEST_F (LaneMidi, APressureDragInTheGridChangesThePressureTheNoteSends)
{
    bench.showAround (0.0, 60.0);
    const int id = bench.addNote (60, 0.0, 2.0);
    bench.sequence().setPressurePoints (id, { { 0.0, 0.2 }, { 1.0, 0.2 } });
    bench.tick();
    auto& selection = bench.state().selection;
    selection.notes = { id };
    selection.primaryId = id;
    // Pressure may go out as channel pressure or as aftertouch for a single note, so both are read
    // and the larger value is kept. -1 means that neither was sent.
    const auto highest = [] (const std::vector<juce::MidiMessage>& sent) {
        int v = -1;
        for (const auto& m : sent)
        {
            if (m.isChannelPressure())
                v = juce::jmax (v, m.getChannelPressureValue());
            if (m.isAftertouch())
                v = juce::jmax (v, m.getAfterTouchValue());
        }
        return v;
    };
    const int before = highest (playFromStart (90));
    ASSERT_GE (before, 0) << "the note sends its pressure";
    EXPECT_NEAR (before, 0.2 * 127, 2);

    // Pressure in the grid; the note's last pressure point dragged to the top of its lane.
    ASSERT_TRUE (bench.typeKey ("Alt+4"));
    const auto g = bench.geometry();
    const auto* note = bench.roll().context().model.notes().findById (id);
    ASSERT_NE (note, nullptr);
    // The 0 picks the pressure curve and the 1 its second point, the one at the note's end.
    const auto end = pr::gridlanes::pointPosition (g, *note, 0, 1);
    bench.pressAt (end.roundToInt());
    // Screen y grows downwards, so five row heights are subtracted from the baseline to reach the
    // top of the note's lane.
    bench.dragToPoint ({ juce::roundToInt (end.x), juce::roundToInt (pr::gridlanes::baselineY (g, *note) - 5.0f * g.rowHeight()) });
    bench.release();
    // The top is reached only at the note's end, and a block at beat 1.98 is still at about 126,
    // hence the tolerance. The highest value is used because the ramp rises during the whole note.
    EXPECT_NEAR (highest (playFromStart (110)), 127, 4) << "the ramp now climbs to the top";
}
} // namespace lanemidi
