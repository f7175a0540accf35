// Where play starts: a click or drag in the ruler sets it, Space plays from it, Paste lands on it,
// the ruler draws its marker there, and the Pencil's hover knows the marker's line in the grid.

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/LocalPlayback.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// The Space test needs a processor, because the position that play starts from is read from its
// localPlayback().
RollBench::Options playingRoll()
{
    RollBench::Options o;
    o.withProcessor = true;
    return o;
}

struct PlayStartRoll
{
    RollBench bench;

    explicit PlayStartRoll (RollBench::Options options = {}) : bench (options)
    {
        bench.showAround (0.0, 60.0);
        // Set after showAround, which would otherwise decide the scroll. Beat 0 now lies on the
        // grid's left edge, so low beats are on screen and a drag further left has somewhere to
        // go.
        bench.state().view.scrollX = 0.0f;
        bench.render();
    }

    float xOf (double beat) { return bench.geometry().beatToX (beat); }
    float gridTop() { return bench.geometry().noteGridArea().getY(); }
    // Six pixels above the grid is inside the ruler. The x is rounded to a whole pixel, so the
    // beat under the pointer can differ slightly from `beat`.
    juce::Point<int> onRuler (double beat) { return { (int) std::lround (xOf (beat)), (int) gridTop() - 6 }; }
    // Offsets count from where the marker's line meets the top of the grid: a negative dy is up in
    // the ruler, a positive one down in the grid.
    bool hits (float dx, float dy)
    {
        return hitsRollCursor (bench.roll().context(), xOf (playStartBeat (bench.state())) + dx, gridTop() + dy);
    }
};
} // namespace

TEST (PlayStartMarker, ARulerClickMovesWhereSpacePlaysFromAndAltLeavesItUnsnapped)
{
    PlayStartRoll r (playingRoll());
    auto& bench = r.bench;
    // The press alone would give 3; the drag ends at 5.1, and the start follows it to 5.
    bench.pressAt (r.onRuler (3.1));
    bench.dragToPoint (r.onRuler (5.1));
    EXPECT_TRUE (bench.state().marks.markerDragging) << "drawn brighter while dragged";
    bench.release();
    EXPECT_FALSE (bench.state().marks.markerDragging);
    EXPECT_DOUBLE_EQ (playStartBeat (bench.state()), 5.0) << "snapped to the grid";
    EXPECT_EQ (bench.undoDepth(), 0) << "moving the start is not an edit";

    ASSERT_TRUE (bench.typeKey ("Space"));
    EXPECT_DOUBLE_EQ (bench.processor()->localPlayback().position.load(), 5.0);
    bench.typeKey ("Space");

    bench.pressAt (r.onRuler (2.1), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    bench.release();
    // The expected beat is worked back from the rounded pixel, since 2.1 itself may fall between
    // two pixels. The check after it rules out a start that was snapped to 2 all the same.
    const double unsnapped = bench.geometry().xToBeat ((float) r.onRuler (2.1).x);
    EXPECT_NEAR (playStartBeat (bench.state()), unsnapped, 1.0e-9);
    EXPECT_GT (std::abs (playStartBeat (bench.state()) - 2.0), 0.01);

    // Dragged off the grid's left edge, the marker stays at beat 0.
    bench.pressAt (r.onRuler (2.0));
    // Thirty pixels left of the grid's edge would be a negative beat, so the start has to be held
    // at 0.
    bench.dragToPoint ({ bench.geometry().keyboardWidth() - 30, (int) r.gridTop() - 6 });
    bench.release();
    EXPECT_GE (playStartBeat (bench.state()), 0.0);
    EXPECT_LT (playStartBeat (bench.state()), 0.01);
}

TEST (PlayStartMarker, PasteLandsWhereTheRulerPutTheStartAndTheMarkerIsDrawnThere)
{
    PlayStartRoll r;
    auto& bench = r.bench;
    const int source = bench.addNote (60, 1.0, 1.0);
    bench.tick();
    // Beat 1.5 is the middle of the note from 1 to 2. The click selects it, which gives the copy
    // something to take.
    bench.pressOnNote (1.5, 60);
    bench.release();
    bench.typeKey ("Ctrl+C");

    // Renders anew on each call, so the two readings show the roll before and after the click. The
    // pixel lies 2 px above the grid, where the marker's head is drawn once the start is at beat
    // 6.
    const auto markerPixel = [&] {
        const auto image = bench.render();
        return image.getPixelAt ((int) std::lround (r.xOf (6.0)), (int) r.gridTop() - 2);
    };
    const auto before = markerPixel();
    bench.pressAt (r.onRuler (6.0));
    bench.release();
    const auto after = markerPixel();
    const juce::Colour playhead (bench.state().look.playheadColour);
    EXPECT_NE (before, after) << "the marker's head moved to beat 6";
    // Only the brightness is compared, and loosely, so the head may be a shade of the playhead
    // colour and need not equal it.
    EXPECT_LT (std::abs (after.getPerceivedBrightness() - playhead.getPerceivedBrightness()), 0.15f);

    ASSERT_TRUE (bench.typeKey ("Ctrl+V"));
    const int pasted = bench.state().selection.primaryId;
    ASSERT_GE (pasted, 0);
    // A different id shows that the selection moved to the pasted copy; otherwise the source note
    // would be checked against itself.
    ASSERT_NE (pasted, source);
    EXPECT_DOUBLE_EQ (bench.note (pasted)->startBeat, 6.0);
}

TEST (PlayStartMarker, TheMarkerIsCaughtByItsHeadInTheRulerAndItsLineInTheGrid)
{
    PlayStartRoll r;
    setPlayStartBeat (r.bench.state(), 4.0);
    struct Case
    {
        float dx, dy;
        bool hit;
    };
    // The line catches within 3 px to either side at whatever depth in the grid is tried here. The
    // head is wider, 7 px to either side, and reaches from 10 px above the grid's top to 4 px
    // below it. At dx 5 the head alone can catch, so dy 4 hits and dy 4.5 misses.
    const Case cases[] = {
        { 0.0f, 40.0f, true },   { 3.0f, 40.0f, true },   { -3.0f, 200.0f, true }, { 3.5f, 40.0f, false },
        { 7.0f, -10.0f, true },  { -7.0f, 4.0f, true },   { 7.5f, -5.0f, false },  { 0.0f, -10.5f, false },
        { 5.0f, 4.0f, true },    { 5.0f, 4.5f, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (r.hits (c.dx, c.dy), c.hit) << "dx " << c.dx << ", dy " << c.dy;

    // Scrolled out of the grid's span (left of the keys' edge), it is never hit.
    r.bench.state().view.scrollX = 12.0f;
    r.bench.render();
    // Makes sure that the scroll really took beat 4 behind the keys before the two misses are
    // tested.
    ASSERT_LT (r.xOf (4.0), (float) r.bench.geometry().keyboardWidth());
    EXPECT_FALSE (r.hits (0.0f, 40.0f));
    EXPECT_FALSE (r.hits (0.0f, -5.0f));
}

TEST (PlayStartMarker, ThePencilHoverOnTheMarkersLineShowsTheObjectCursorAndNoHint)
{
    PlayStartRoll r;
    auto& bench = r.bench;
    bench.state().tool.tool = toolPencil;
    setPlayStartBeat (bench.state(), 4.0);
    const float y = bench.geometry().pitchToY (60.0);

    // Two pixels beside the line is within its 3 px reach; the 12 px used further down is clear of
    // both line and head.
    bench.moveToPoint ({ (int) std::lround (r.xOf (4.0)) + 2, (int) y });
    EXPECT_EQ (bench.roll().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    EXPECT_TRUE (bench.state().hover.hoverHelp.isEmpty());

    bench.moveToPoint ({ (int) std::lround (r.xOf (4.0)) + 12, (int) y });
    EXPECT_TRUE (bench.state().hover.hoverHelp.contains ("Click: Place note")) << bench.state().hover.hoverHelp;

    // Over a note's body the marker's line comes first (its points, handles and edges would not).
    bench.addNote (60, 3.0, 2.0);
    bench.tick();
    bench.moveToPoint ({ (int) std::lround (r.xOf (4.0)), (int) std::lround (bench.geometry().pitchToY (60.0) + 2.0f) });
    EXPECT_TRUE (bench.state().hover.hoverHelp.isEmpty()) << bench.state().hover.hoverHelp;
}
