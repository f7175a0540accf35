// The point-count simplify dialog: the slider's ends and steps, the options, keys, and a move
// that never leaves the parent.
#include "dialogs/tidy/SimplifyDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::SimplifyDialog;
using test::ComponentBench;

namespace
{
// Rectangles are used as pixels directly in this fixture, with no scale factor between layout and
// mouse. Each test starts from a target of 8 out of at most 20 points, with nothing recorded yet.
struct SimplifyDialogFixture : ::testing::Test
{
    SimplifyDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    std::vector<int> changes;
    int applies = 0, cancels = 0;

    SimplifyDialogFixture()
    {
        dialog.onChange = [this] (int target) { changes.push_back (target); };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.setSize (340, 196);
        dialog.maxPoints = 20;
        dialog.targetPoints = 8;
        // The tests aim at the slider, option and button rectangles without painting first, so the
        // layout runs here, after the size is set.
        dialog.layOut();
    }
};
} // namespace

TEST_F (SimplifyDialogFixture, TheSliderEndsGiveTwoAndTheMaximum)
{
    const float y = dialog.sliderRect.getCentreY();
    // One pixel inside the left end must already round to 2, the smallest target, and one pixel
    // inside the right end to the maximum of 20.
    bench.mouseDown ({ (int) dialog.sliderRect.getX() + 1, (int) y });
    EXPECT_EQ (dialog.targetPoints, 2);
    bench.mouseDrag ({ (int) dialog.sliderRect.getRight() - 1, (int) y });
    EXPECT_EQ (dialog.targetPoints, 20);
    // Past the right end the position is clamped to 20 again. As the target does not change,
    // neither this move nor the release may add an entry to the changes.
    bench.mouseDrag ({ (int) dialog.sliderRect.getRight() + 2, (int) y });
    bench.mouseUp ({ (int) dialog.sliderRect.getRight() + 2, (int) y });
    EXPECT_EQ (changes, std::vector<int> ({ 2, 20 })) << "only a new rounded target fires";
}

TEST_F (SimplifyDialogFixture, AMaximumOfTwoKeepsEveryPositionAtTwo)
{
    dialog.maxPoints = 2;
    dialog.targetPoints = 2;
    // With a maximum of 2 the range from 2 to 2 has no width. The left edge, middle and right edge
    // of the dialog must all map to 2 without a change being reported.
    for (float x : { 0.0f, 170.0f, 340.0f })
        dialog.setTargetFromMouse (x);
    EXPECT_EQ (dialog.targetPoints, 2);
    EXPECT_TRUE (changes.empty());
}

TEST_F (SimplifyDialogFixture, OptionsToggleAndFireWithTheSameTarget)
{
    bench.click (dialog.removeBeziersRect.getCentre().roundToInt());
    bench.click (dialog.roundToSemitoneRect.getCentre().roundToInt());
    EXPECT_TRUE (dialog.removeBeziers);
    EXPECT_TRUE (dialog.roundToSemitone);
    // Toggling an option reports even though the target is still 8, because the result depends on
    // the options too. The slider, in contrast, reports only a new target.
    EXPECT_EQ (changes, std::vector<int> ({ 8, 8 }));
    test::writeReviewPicture (bench.render(), "point-simplify-dialog.png");
}

TEST_F (SimplifyDialogFixture, ButtonsKeysAndTheSubtitle)
{
    bench.click (dialog.applyRect.getCentre().roundToInt());
    bench.click (dialog.cancelRect.getCentre().roundToInt());
    bench.click (dialog.closeRect.getCentre().roundToInt());
    EXPECT_EQ (applies, 1);
    // Cancel and the close box both lead to onCancel, so two clicks make two cancels.
    EXPECT_EQ (cancels, 2);
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (applies, 2);
    // The subtitle is worked out from the two counts on each call, so setting the fields is
    // enough. A single note reads "on 1 note", several read "across 3 notes".
    dialog.noteCount = 1;
    dialog.totalPoints = 9;
    EXPECT_EQ (dialog.subtitle(), "9 points on 1 note");
    dialog.noteCount = 3;
    EXPECT_EQ (dialog.subtitle(), "9 points across 3 notes");
}

TEST_F (SimplifyDialogFixture, MovingByTheTitleStaysInsideTheParent)
{
    juce::Component parent;
    parent.setSize (800, 500);
    parent.setVisible (true);
    parent.addAndMakeVisible (dialog);
    dialog.setTopLeftPosition (200, 200);
    ComponentBench parentBench (parent);
    // With the dialog at (200, 200) this press lands 100 pixels right and 20 down inside it, on
    // the title. The events go through the parent, whose coordinates do not move with the dialog.
    parentBench.mouseDown ({ 300, 220 });
    parentBench.mouseDrag ({ 320, 230 });
    parentBench.mouseDrag ({ 5000, -4000 });
    parentBench.mouseUp ({ 5000, -4000 });
    // The whole dialog must stay inside: x stops at 800 - 340 = 460, where its right edge meets
    // the parent's, and y stops at 0.
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (800 - 340, 0));
    EXPECT_TRUE (changes.empty());
}
