#include "pianoroll/press/RollPressRouter.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

TEST (RollPressRouter, TheFirstCandidateThatTakesThePressEndsItAndModalsComeFirst)
{
    RollBench bench;
    RollPressRouter router;
    juce::StringArray asked;
    const auto record = [&asked] (const char* name, bool takes) {
        return [&asked, name, takes] (const RollContext&, const RollPress&) {
            asked.add (name);
            return takes;
        };
    };
    // Binding reports whether the name is a known candidate, so a misspelt one fails here instead
    // of never being asked.
    EXPECT_FALSE (router.bind ("noSuchCandidate", record ("x", true)));
    ASSERT_TRUE (router.bind ("scrub", record ("scrub", false)));
    ASSERT_TRUE (router.bind ("hover", record ("hover", false)));
    ASSERT_TRUE (router.bind ("inRollModals", record ("inRollModals", true)));
    ASSERT_TRUE (router.bind ("rulerAndKeys", record ("rulerAndKeys", true)));

    const RollPress press { 300.0f, 200.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    // The result names the candidate that took the press. The ruler handler would take it too, but
    // comes later and is not asked.
    EXPECT_STREQ (router.dispatch (bench.roll().context(), press), "inRollModals");
    EXPECT_EQ (asked.joinIntoString (","), "scrub,hover,inRollModals");
    EXPECT_EQ (bench.state().hover.lastPointer, press.point());

    // With a modal open, the panels and tools between free transform and the help overlay
    // never see the press.
    asked.clear();
    bench.state().panels.modals.preferences = true;
    // A stale hovered note: with the modal open the hover candidate is skipped, and dispatch
    // itself must reset this to -1.
    bench.state().hover.hoveredNoteId = 7;
    router.dispatch (bench.roll().context(), press);
    EXPECT_EQ (asked.joinIntoString (","), "scrub,inRollModals");
    EXPECT_EQ (bench.state().hover.hoveredNoteId, -1);

    // Nothing takes it: nothing happens.
    RollPressRouter empty;
    EXPECT_EQ (empty.dispatch (bench.roll().context(), press), nullptr);
}

TEST (RulerAndKeysPress, APressOnTheRulerSeeksSnappedAndADragKeepsSeeking)
{
    RollBench bench ({ 1046, 688 });
    auto& roll = bench.roll();
    auto& grid = bench.state().grid;
    grid.gridSetting = 1; // whole beats
    const auto g = bench.geometry();
    // Five pixels above the grid's top edge lies within the ruler.
    const int rulerY = (int) g.noteGridArea().getY() - 5;
    const auto xOf = [&g] (double beat) { return (int) std::lround (g.beatToX (beat)); };

    bench.input().mouseDown ({ xOf (4.3), rulerY });
    // Whole-beat snapping takes 4.3 down to 4, and the drag to 9.8 below up to 10.
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 4.0);
    EXPECT_TRUE (bench.state().audition.seeking);
    EXPECT_EQ (bench.state().gesture.dragMode, 1); // the seek is the drag in progress
    bench.input().mouseDrag ({ xOf (9.8), rulerY });
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 10.0);
    bench.input().mouseUp ({ xOf (9.8), rulerY });
    EXPECT_FALSE (bench.state().audition.seeking);
    EXPECT_EQ (bench.state().gesture.dragMode, 0);

    // Alt leaves the beat unsnapped; a press left of bar one lands on beat 0.
    bench.input().click ({ xOf (6.5), rulerY }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    // The click lands on a whole pixel, so the beat can be slightly off 6.5.
    EXPECT_NEAR (roll.playheadBeat.load(), 6.5, 0.05);
    bench.roll().restoreView (-8.0f, 40.0f, 2.0f, 5.12f);
    // The view has just moved, so the geometry is fetched again; g still describes the old one.
    // Beat -3 is now on screen and clamps to 0.
    bench.input().click ({ (int) std::lround (bench.geometry().beatToX (-3.0)), rulerY });
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 0.0);
}

TEST (RulerAndKeysPress, KeysWithoutAProcessorAndPressesInTheGridAreLeftToOthers)
{
    RollBench bench;
    const auto grid = bench.geometry().noteGridArea();
    // Ten pixels left of the grid is on the piano keys, and this bench was built without a
    // processor.
    EXPECT_EQ (bench.roll().pressRouter().dispatch (bench.roll().context(),
                                                     { grid.getX() - 10.0f, grid.getCentreY(), juce::ModifierKeys::leftButtonModifier, 1 }),
               nullptr);
    EXPECT_EQ (bench.roll().pressRouter().dispatch (bench.roll().context(),
                                                     { grid.getCentreX(), grid.getCentreY(), juce::ModifierKeys::leftButtonModifier, 1 }),
               nullptr);
    EXPECT_EQ (bench.state().audition.pianoKeyHeld, -1);
}
