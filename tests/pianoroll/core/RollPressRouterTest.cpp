/*
 * Sends mouse presses to a whole roll made by RollBench and checks who takes them. A ruler press
 * moves the playhead and stays the drag in progress until the release; a press on the keys holds a
 * note only when the bench has a processor. The tests go either through the simulated mouse or
 * straight to the press table's dispatch, which returns the name of the candidate that took the
 * press, or null.
 */
#include "pianoroll/gestures/SeekGesture.h"
#include "pianoroll/core/RollPressRouter.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

TEST (RulerAndKeysPress, APressOnTheRulerSeeksSnappedAndADragKeepsSeeking)
{
    RollBench bench ({ 1046, 688 });
    auto& roll = bench.roll();
    auto& grid = bench.state().grid;
    grid.gridSetting = 1; // whole beats
    const auto g = bench.geometry();
    // Five pixels above the grid's top edge, which is inside the ruler.
    const int rulerY = (int) g.noteGridArea().getY() - 5;
    // Rounds to a whole pixel, so a press is only close to the beat asked for. Snapped results can
    // still be compared exactly; the unsnapped one below needs a tolerance.
    const auto xOf = [&g] (double beat) { return (int) std::lround (g.beatToX (beat)); };

    // With whole beats 4.3 snaps down to 4, and the drag to 9.8 snaps up to 10.
    bench.input().mouseDown ({ xOf (4.3), rulerY });
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 4.0);
    EXPECT_TRUE (bench.state().audition.seeking);
    EXPECT_TRUE (bench.state().gesture.isKind (playStartDragKind)); // the seek is the drag in progress
    bench.input().mouseDrag ({ xOf (9.8), rulerY });
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 10.0);
    bench.input().mouseUp ({ xOf (9.8), rulerY });
    EXPECT_FALSE (bench.state().audition.seeking);
    EXPECT_FALSE (bench.state().gesture.isDragging());

    // Alt leaves the beat unsnapped; a press left of bar one lands on beat 0.
    bench.input().click ({ xOf (6.5), rulerY }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    EXPECT_NEAR (roll.playheadBeat.load(), 6.5, 0.05);
    bench.roll().restoreView (-8.0f, 40.0f, 2.0f, 5.12f);
    // The geometry is fetched again because g was taken before the view moved and would give the
    // old x. The pressed beat -3 is held at 0.
    bench.input().click ({ (int) std::lround (bench.geometry().beatToX (-3.0)), rulerY });
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 0.0);
}

TEST (RulerAndKeysPress, KeysWithoutAProcessorTakeNothingAndGridPressesEndInTheGrid)
{
    RollBench bench;
    const auto grid = bench.geometry().noteGridArea();
    // Ten pixels left of the grid is the key column. With no processor to sound a note, no
    // candidate takes the press.
    EXPECT_EQ (bench.roll().registries().presses.dispatch (bench.roll().context(),
                                                     { grid.getX() - 10.0f, grid.getCentreY(), juce::ModifierKeys::leftButtonModifier, 1 }),
               nullptr);
    EXPECT_STREQ (bench.roll().registries().presses.dispatch (bench.roll().context(),
                                                        { grid.getCentreX(), grid.getCentreY(), juce::ModifierKeys::leftButtonModifier, 1 }),
                  "noteGrid");
    // -1 means that no key is held; neither of the two presses may change it.
    EXPECT_EQ (bench.state().audition.pianoKeyHeld, -1);
}

TEST (RulerAndKeysPress, AKeyPressedWithTheMouseLightsWhileItSounds)
{
    RollBench::Options options;
    options.withProcessor = true;
    RollBench bench (options);
    const auto grid = bench.geometry().noteGridArea();
    const juce::Point<int> onKey { 3, (int) grid.getCentreY() };
    // The key's note number follows from the y of the press, and the same number must show up as
    // the held key.
    const int row = bench.geometry().yToNoteNumber ((float) onKey.y);
    // The colour at rest, read before the press. The later renders read the same pixel, so a
    // difference can come only from the key's state.
    const auto quiet = bench.render().getPixelAt (onKey.x, onKey.y);

    bench.input().mouseDown (onKey);
    ASSERT_EQ (bench.state().audition.pianoKeyHeld, row);
    EXPECT_NE (bench.render().getPixelAt (onKey.x, onKey.y), quiet) << "the sounding key is lit";
    bench.input().mouseUp (onKey);
    EXPECT_EQ (bench.render().getPixelAt (onKey.x, onKey.y), quiet) << "and goes out at the release";
}
