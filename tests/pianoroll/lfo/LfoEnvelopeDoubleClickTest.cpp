// A double-click in the box of the LFO whose envelope is edited adds a depth-envelope point there,
// on the envelope as it runs, as one undo step; an empty envelope first becomes flat at full depth.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollPointerRouters.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace lfoenvelopetest
{
TEST (LfoEnvelopeDoubleClick, AddsAPointToTheEditedLfosDepthEnvelope)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (1.0, 64.0);
    const int id = bench.sequence().addNote (glimmerkey::test::vibratoNote());
    bench.sequence().clearHistory();
    bench.tick();
    const auto& context = bench.roll().context();
    const auto& doubleClicks = bench.roll().registries().doubleClicks;
    const auto at = [&bench] (double beat, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier) {
        const auto p = bench.pointAt (beat, 64.0);
        return pr::RollPress { (float) p.x, (float) p.y, mods, 2 };
    };

    // Not while no LFO's envelope is edited, nor with Alt, nor outside the LFO's box.
    EXPECT_STRNE (doubleClicks.dispatch (context, at (4.0)), "activeLfoEnvelope");
    bench.state().lfo.envelopeEdit = { id, 0 };
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    EXPECT_STRNE (doubleClicks.dispatch (context, at (4.0, alt)), "activeLfoEnvelope");
    bench.state().lfo.envelopeEdit = { id, 0 };
    EXPECT_STRNE (doubleClicks.dispatch (context, at (2.2)), "activeLfoEnvelope");
    EXPECT_TRUE (bench.note (id)->pitchLfos[0].depthPoints.empty());
    const int undoBefore = bench.undoDepth();

    bench.state().lfo.envelopeEdit = { id, 0 };
    EXPECT_STREQ (doubleClicks.dispatch (context, at (4.0)), "activeLfoEnvelope");
    const auto points = bench.note (id)->pitchLfos[0].depthPoints;
    ASSERT_EQ (points.size(), 3u);
    EXPECT_NEAR (points[0].time, 0.0, 1e-12);
    EXPECT_NEAR (points[1].time, 0.5, 1e-9) << "beat 4 is the middle of the LFO over beats 3..5";
    EXPECT_NEAR (points[1].pitch, 1.0, 1e-9);
    EXPECT_NEAR (points[2].time, 1.0, 1e-12);
    EXPECT_EQ (bench.undoDepth(), undoBefore + 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (bench.note (id)->pitchLfos[0].depthPoints.empty());
}
} // namespace lfoenvelopetest
