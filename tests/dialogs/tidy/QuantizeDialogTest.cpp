// The quantize dialog driven as a user would: pills, knobs, keys and tips, and what it draws.
#include "dialogs/tidy/QuantizeDialog.h"
#include "dialogs/tidy/TidyDialogKit.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::QuantizeDialog;
using engines::QuantizeSettings;
using test::ComponentBench;

namespace
{
// GoogleTest builds a new fixture for each test, so the dialog, the recorded changes and the
// counters start afresh. The preferences and the theme store are shared instances that outlive it.
// The dialog must stay declared before the bench, which is constructed from it.
struct QuantizeDialogFixture : ::testing::Test
{
    QuantizeDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    std::vector<QuantizeSettings> changes;
    int applies = 0, cancels = 0;
    // Converts between the dialog's unscaled layout units and real pixels. Rectangles read from
    // the dialog are unscaled, while clicks, drags and rendered images are in pixels, so one side
    // has to be multiplied by k before the two meet.
    float k = QuantizeDialog::scaleFactor (prefs::Preferences::instance());

    // The callbacks only record what arrives, so a test can check both the values and how often
    // they were sent. Several tests read rectangles without rendering first, which is why layOut()
    // runs here.
    QuantizeDialogFixture()
    {
        dialog.onChange = [this] (const QuantizeSettings& s) { changes.push_back (s); };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.setSize ((int) (568 * k), (int) (300 * k));
        dialog.layOut();
    }

    /** The pixel at the centre of a rectangle kept in unscaled units. */
    juce::Point<int> at (juce::Rectangle<float> unscaled) const { return (unscaled.getCentre() * k).roundToInt(); }
};
} // namespace

TEST_F (QuantizeDialogFixture, OpensWithTheFreshSettingsAndRingsTheInferredGrids)
{
    EXPECT_FLOAT_EQ (dialog.settings.startStrength, 0.8f);
    EXPECT_FLOAT_EQ (dialog.settings.endStrength, 0.0f);
    EXPECT_TRUE (dialog.settings.startGridAuto && dialog.settings.endGridAuto);
    EXPECT_EQ (dialog.settings.tupletMode, 0);
    EXPECT_FALSE (dialog.settings.anchorMid || dialog.settings.anchorEnd);

    // Has to be set before the render to show in the image. For 1/8 the pill index and the stored
    // grid are both 2, but they differ elsewhere: 1/32 is pill 4 and stores 8.
    dialog.inferredStartGrid = 2;
    const auto image = bench.render();
    test::writeReviewPicture (image, "quantize-dialog.png");
    // The selected pill ("Auto") is lit in the accent colour; the ringed one ("1/8") is not filled.
    const auto lit = [] (juce::Colour c) { return c.getBrightness() > 0.25f && c.getSaturation() > 0.2f; };
    // A strip inside the pill's face, clear of its outline and its label.
    const auto inside = [this] (juce::Rectangle<float> r) { return (juce::Rectangle<float> (r.getX() + 3.0f, r.getY() + 7.0f, 4.0f, 10.0f) * k).toNearestInt(); };
    // The strip covers 4 by 10 units, about 40 pixels at k = 1, so more than 20 lit pixels means
    // that over half of the face is filled.
    EXPECT_GT (ComponentBench::countPixels (image, inside (dialog.startPillBounds[0]), lit), 20);
    EXPECT_EQ (ComponentBench::countPixels (image, inside (dialog.startPillBounds[2]), lit), 0);
    // Here the whole pill rectangle is counted, outline included. Together with the zero count
    // inside the face, this tells a coloured ring from a filled pill.
    EXPECT_GT (ComponentBench::countPixels (image, (dialog.startPillBounds[2] * k).toNearestInt(),
                                            [] (juce::Colour c) { return c.getSaturation() > 0.2f && c.getBrightness() > 0.3f; }),
               10)
        << "the ring in the accent";
}

TEST_F (QuantizeDialogFixture, EveryPillSetsItsFieldAndPreviewsAtOnce)
{
    // The pill is a function, so its rectangle is read at the moment of the click and not when the
    // table is built. The same predicate checks both the reported settings and the dialog's own.
    struct Case
    {
        const char* name;
        std::function<juce::Rectangle<float>()> pill;
        std::function<bool (const QuantizeSettings&)> holds;
    };
    // The rows build on each other, so their order matters. "start Auto" expects the grid of 1
    // left by "start 1/4", which shows that Auto keeps the last explicit choice. "End" follows
    // "Middle" to show that the anchors exclude each other, and "None" then clears the one still
    // set.
    const Case cases[] = {
        { "start 1/8", [this] { return dialog.startPillBounds[2]; }, [] (const QuantizeSettings& s) { return ! s.startGridAuto && s.startGrid == 2; } },
        { "end 1/32", [this] { return dialog.endPillBounds[4]; }, [] (const QuantizeSettings& s) { return ! s.endGridAuto && s.endGrid == 8; } },
        { "start 1/4", [this] { return dialog.startPillBounds[1]; }, [] (const QuantizeSettings& s) { return s.startGrid == 1; } },
        { "start Auto", [this] { return dialog.startPillBounds[0]; }, [] (const QuantizeSettings& s) { return s.startGridAuto && s.startGrid == 1; } },
        { "Trip", [this] { return dialog.tupletPillBounds[1]; }, [] (const QuantizeSettings& s) { return s.tupletMode == 1; } },
        { "tuplet Auto", [this] { return dialog.tupletPillBounds[2]; }, [] (const QuantizeSettings& s) { return s.tupletMode == 2; } },
        { "Middle", [this] { return dialog.anchorPillBounds[1]; }, [] (const QuantizeSettings& s) { return s.anchorMid && ! s.anchorEnd; } },
        { "End", [this] { return dialog.anchorPillBounds[2]; }, [] (const QuantizeSettings& s) { return s.anchorEnd && ! s.anchorMid; } },
        { "None", [this] { return dialog.anchorPillBounds[0]; }, [] (const QuantizeSettings& s) { return ! s.anchorEnd && ! s.anchorMid; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = changes.size();
        bench.click (at (c.pill()));
        // One click must report exactly once. The assertion also stops the test before back()
        // could be called on an empty vector.
        ASSERT_EQ (changes.size(), before + 1);
        EXPECT_TRUE (c.holds (changes.back()));
        EXPECT_TRUE (c.holds (dialog.settings));
    }
    // Both counters only ever go up, so a sum of zero means that neither callback ran.
    EXPECT_EQ (applies + cancels, 0);
}

TEST_F (QuantizeDialogFixture, KnobsFollowTheDragAndStopAtTheirEnds)
{
    const auto start = at (dialog.knobBounds[0]);
    bench.mouseDown (start);
    // Screen y grows downwards, so subtracting from it drags the knob up and raises the value.
    bench.mouseDrag (start - juce::Point<int> (0, (int) std::round (12.5f * k)));
    // The knob moves 0.008 per unscaled unit. The mouse can only travel whole pixels, so the
    // expectation uses the rounded distance divided by k again: at k = 1, 12.5 rounds to 13 and
    // gives 0.8 + 13 * 0.008 = 0.904.
    EXPECT_NEAR (dialog.settings.startStrength, 0.8f + (float) std::round (12.5f * k) / k * 0.008f, 1.0e-4f);
    // 125 units are worth 1.0, far more than the 0.2 left above 80%, so the value has to be
    // clamped.
    bench.mouseDrag (start - juce::Point<int> (0, (int) std::round (125.0f * k)));
    EXPECT_FLOAT_EQ (dialog.settings.startStrength, 1.0f) << "from 80% it stops at 100%";
    // The button is released back at the press point, yet the last reported strength must still be
    // 1.0: the release must not restore the value that belongs to that position.
    bench.mouseUp (start);
    ASSERT_FALSE (changes.empty());
    EXPECT_FLOAT_EQ (changes.back().startStrength, 1.0f);

    const auto end = at (dialog.knobBounds[1]);
    // The end strength already starts at 0, so a long downward drag checks the lower limit.
    bench.drag (end, end + juce::Point<int> (0, 300));
    EXPECT_FLOAT_EQ (dialog.settings.endStrength, 0.0f);
    // 50 units * 0.008 = 0.4. The tolerance of 0.01 absorbs the rounding to whole pixels, at most
    // half a pixel or 0.004 at k = 1.
    bench.drag (end, end - juce::Point<int> (0, (int) std::round (50.0f * k)));
    EXPECT_NEAR (dialog.settings.endStrength, 0.4f, 0.01f);
    // A finished drag must leave no drag mode behind.
    EXPECT_EQ (dialog.dragMode, 0);
}

TEST_F (QuantizeDialogFixture, ButtonsAndKeysReachTheirCallbacksAndOtherKeysPassOn)
{
    bench.click (at (dialog.applyBounds));
    bench.click (at (dialog.cancelBounds));
    bench.click (at (dialog.closeBounds));
    EXPECT_EQ (applies, 1);
    // The Cancel button and the close box share one callback, hence two cancels against one apply.
    EXPECT_EQ (cancels, 2);

    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (applies, 2);
    EXPECT_EQ (cancels, 3);
    // Enter and Esc count only without modifiers. Returning false tells JUCE that the key was not
    // used, so it can be offered to other components.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('Q')));

    // Without callbacks the keys are still taken.
    dialog.onApply = nullptr;
    // With both callbacks cleared, the key press and the click below must get past them without a
    // call.
    dialog.onCancel = nullptr;
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    bench.click (at (dialog.cancelBounds));
}

TEST_F (QuantizeDialogFixture, TipsNameWhatEachControlDoes)
{
    // tooltipAt() takes unscaled points, so the centres are passed directly and not through at().
    EXPECT_EQ (dialog.tooltipAt (dialog.cancelBounds.getCentre()), "Close and restore everything (Esc)");
    EXPECT_EQ (dialog.tooltipAt (dialog.applyBounds.getCentre()), "Commit as one undo step (Enter)");
    EXPECT_EQ (dialog.tooltipAt (dialog.startPillBounds[3].getCentre()), "Pull note starts to 1/16 gridlines");
    EXPECT_EQ (dialog.tooltipAt (dialog.endPillBounds[1].getCentre()), "Pull note ends to 1/4 gridlines");
    EXPECT_TRUE (dialog.tooltipAt (dialog.endPillBounds[0].getCentre()).startsWith ("One division inferred for all ends"));
    EXPECT_EQ (dialog.tooltipAt (dialog.tupletPillBounds[0].getCentre()), "Straight subdivisions only");
    EXPECT_TRUE (dialog.tooltipAt (dialog.knobBounds[1].getCentre()).startsWith ("Additionally pulls the note's END"));
    EXPECT_TRUE (dialog.tooltipAt (dialog.anchorPillBounds[1].getCentre()).startsWith ("Anchor each note's midpoint"));
    EXPECT_TRUE (dialog.tooltipAt ({ 300.0f, 270.0f }).isEmpty());
}

TEST_F (QuantizeDialogFixture, TheTupletRowEndsAtTheRightEdgeOrAfterTheGridRow)
{
    // Brings the pixel width back to layout units, so that it can be compared with the pill
    // rectangles.
    const float W = (float) dialog.getWidth() / k;
    const auto& pills = dialog.tupletPillBounds;
    const float rowEnd = pills[2].getRight();
    const float gridEnd = dialog.startPillBounds[4].getRight();
    // Two placements are allowed: the row ends 16 units before the right edge, or it starts 76
    // units after the last start pill. The next check makes the second a lower limit, so a narrow
    // dialog cannot push the tuplets into the grid row.
    EXPECT_TRUE (std::abs (rowEnd - (W - 16.0f)) < 0.01f || std::abs (pills[0].getX() - (gridEnd + 76.0f)) < 0.01f);
    EXPECT_GE (pills[0].getX(), gridEnd + 76.0f - 0.01f) << "never into the start grid row";
}

TEST_F (QuantizeDialogFixture, APressOnEmptySpaceMovesTheDialogButKeepsItOnScreen)
{
    juce::Component parent;
    parent.setSize (1000, 700);
    parent.setVisible (true);
    parent.addAndMakeVisible (dialog);
    dialog.setTopLeftPosition (100, 100);
    // Events go through the parent here because its coordinates stay put while the dialog moves
    // under the mouse.
    ComponentBench parentBench (parent);
    // The point (300, 270) in the dialog, scaled and shifted by the dialog's position. It is the
    // same spot that shows no tooltip in the test above.
    const auto empty = juce::Point<int> (100 + (int) (300 * k), 100 + (int) (270 * k));
    parentBench.mouseDown (empty);
    parentBench.mouseDrag (empty + juce::Point<int> (50, 20));
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (150, 120));
    parentBench.mouseDrag (empty + juce::Point<int> (5000, 5000));
    parentBench.mouseUp (empty + juce::Point<int> (5000, 5000));
    // However far the drag goes, 60 pixels of the width and 40 of the height must remain inside
    // the 1000 by 700 parent, so that the dialog can be caught again.
    EXPECT_LE (dialog.getX(), 1000 - 60);
    EXPECT_LE (dialog.getY(), 700 - 40);
    EXPECT_TRUE (changes.empty());
}

TEST (TidyDialogKit, PercentReadingsRoundHalvesAwayFromZero)
{
    using dialogs::tidykit::percentText;
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and must become 13 and
    // -38. The sign follows the rounded number: 0.0004 is 0.04%, which reads "0%" without a plus.
    struct Case
    {
        double value;
        bool withSign;
        const char* text;
    } cases[] = { { 0.125, false, "13%" }, { 0.0, true, "0%" }, { 0.0004, true, "0%" }, { 0.125, true, "+13%" },
                  { -0.375, true, "-38%" }, { 1.5, true, "+150%" }, { -1.0, true, "-100%" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (percentText (c.value, c.withSign), c.text);
    }
}
