// The ramp generator dialog: depth, time chips and slider, Start/End, the options and the points
// it builds for its reference note.
#include "dialogs/ramp/RampDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "uikit/UiFonts.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::RampDialog;

namespace
{
// Builds a live dialog on the shared preferences, theme and shortcut instances and presses it
// through a bench, for a note of length 1.0. The point lists sent through onChange collect in
// previews, so tests can compare the latest one with the dialog's own fields; the two drawing
// tests render the dialog and measure pixels instead. The dialog is declared ahead of the bench
// because the bench is built from it. Posted messages are run before a test body starts, so
// previews already holds the opening entry.
struct RampDialogFixture : ::testing::Test
{
    RampDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance() };
    test::ComponentBench bench { dialog };
    std::vector<std::vector<model::PitchPoint>> previews;

    RampDialogFixture()
    {
        dialog.noteLength = 1.0;
        dialog.onChange = [this] (std::vector<model::PitchPoint> p) { previews.push_back (std::move (p)); };
        dialog.setBounds (0, 0, 448, 450);
        dialog.setVisible (true);
        test::runPostedMessages();
    }
};
} // namespace

TEST_F (RampDialogFixture, OpensWithOnePreviewOfTheDefaultRise)
{
    ASSERT_EQ (previews.size(), 1u);
    const auto& points = previews.back();
    ASSERT_EQ (points.size(), 2u);
    EXPECT_DOUBLE_EQ (points[0].pitch, -3.5);
    EXPECT_DOUBLE_EQ (points[1].time, 0.25);
    EXPECT_DOUBLE_EQ (points[1].pitch, 0.0);
    // The label shows the span on either side of zero, half of depth(): 3.5 here goes with a depth
    // of 7, just as typing 2 in the next test gives 4.0.
    EXPECT_EQ (dialog.depthValueLabel.getText(), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + "3.5");
    EXPECT_EQ (dialog.curveCanvas.gridRows, 14);
    // 0.25 beats last 0.25 * 60 / 120 = 0.125 s, so this reading also pins the opening tempo at
    // 120 bpm.
    EXPECT_EQ (dialog.timeValueLabel.getText(), "125ms");
    struct Case
    {
        double beats, bpm;
        const char* text;
    };
    // Seconds are beats * 60 / bpm, so 4.0 beats at 20 bpm make 12.0 s. One decimal is kept even
    // for whole seconds, and a second one appears when the value needs it, as in 1.25.
    for (const auto& c : { Case { 2.0, 60, "2.0s" }, Case { 1.5, 60, "1.5s" }, Case { 4.0, 20, "12.0s" }, Case { 1.25, 60, "1.25s" } })
        EXPECT_EQ (RampDialog::timeText (c.beats, c.bpm), c.text) << c.text;
}

TEST_F (RampDialogFixture, ChipsSideAndDepthChangeThePoints)
{
    bench.click (dialog.timeChipBounds[4].getCentre().toInt());
    EXPECT_DOUBLE_EQ (dialog.timeBeats, 0.5);
    EXPECT_FALSE (dialog.timeIsFree);
    EXPECT_DOUBLE_EQ (previews.back()[1].time, 0.5);
    // The synchronous notification runs the slider's listeners inside the call, so the next line
    // can check their effect without pumping messages.
    dialog.timeSlider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_TRUE (dialog.timeIsFree);

    bench.click (dialog.endBounds.getCentre().toInt());
    EXPECT_TRUE (dialog.atEnd);
    // With End chosen the ramp starts at note length minus ramp time: 1.0 - 0.75 = 0.25.
    EXPECT_DOUBLE_EQ (previews.back().front().time, 0.25) << "the ramp takes the last 0.75 of the note";
    // Plain auto copies the points. A reference would follow the second press and compare the
    // curve with itself.
    const auto mirrored = dialog.curveCanvas.points;
    bench.click (dialog.endBounds.getCentre().toInt());
    EXPECT_EQ (dialog.curveCanvas.points.size(), mirrored.size());
    EXPECT_DOUBLE_EQ (dialog.curveCanvas.points.front().pitch, mirrored.front().pitch) << "End twice mirrors once";

    dialog.depthValueLabel.setText ("2", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.depth(), 4.0);
    // Typed text is doubled before the limit is applied. The result, 60, is refused outright
    // rather than clamped to 48, so the depth stays at 4.0.
    dialog.depthValueLabel.setText ("30", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.depth(), 4.0) << "60 is beyond 48";
    dialog.depthSlider.setValue (48.0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.curveCanvas.gridRows, 24);

    bench.click (dialog.randomDepthBounds.getCentre().toInt());
    EXPECT_TRUE (dialog.randomDepth);
    // Stops here if the reseed button has no area, because the centre of an empty rectangle would
    // send the press below somewhere else.
    ASSERT_FALSE (dialog.reseedBounds.isEmpty());
    const int seed = dialog.randomSeed;
    bench.click (dialog.reseedBounds.getCentre().toInt());
    EXPECT_NE (dialog.randomSeed, seed);
    bench.click (dialog.extendMidiBounds.getCentre().toInt());
    EXPECT_TRUE (dialog.extendMidi);
}

TEST_F (RampDialogFixture, AHintTooWideForTheTitleLineShowsOnALineOfItsOwn)
{
    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    const float titleHeight = titleFont.getHeight(), hintHeight = uikit::uiFont (11.0f).getHeight();
    const auto litPixelsIn = [] (const juce::Image& image, juce::Rectangle<int> band) {
        return test::ComponentBench::countPixels (image, band, [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
    };
    // Right of the title, up to the grip: where the hint sits when it fits.
    const int titleEnd = (int) std::ceil (titleFont.getStringWidthFloat ("Ramp Generator") + 26.0f);
    // Takes the width as a parameter so that the same band can be measured at both dialog sizes.
    const auto besideTitle = [&] (int width) {
        return juce::Rectangle<int> (titleEnd, 8, width - 44 - titleEnd, (int) titleHeight);
    };
    const auto wide = bench.render();
    test::writeReviewPicture (wide, "ramp-dialog-wide.png");
    EXPECT_GT (litPixelsIn (wide, besideTitle (dialog.getWidth())), 20) << "the hint fits beside the title";

    dialog.setSize (300, dialog.getHeight());
    const auto narrow = bench.render();
    test::writeReviewPicture (narrow, "ramp-dialog-narrow.png");
    // Exactly zero, because even a shortened hint or an ellipsis would leave some lit pixels.
    EXPECT_EQ (litPixelsIn (narrow, besideTitle (300)), 0) << "no cut-off hint beside the title";
    // The band keeps a 14 px margin on both sides of the 300 px dialog: 300 - 2 * 14 = 272.
    const auto ownLine = juce::Rectangle<float> (14.0f, titleHeight + 12.0f, 272.0f, hintHeight).toNearestInt();
    EXPECT_GT (litPixelsIn (narrow, ownLine), 20) << "the hint is drawn on its own line";
    EXPECT_GE (dialog.curveCanvas.getY(), (int) (titleHeight + 12.0f + 2.0f * hintHeight)) << "and the content moves down for it";
}

TEST_F (RampDialogFixture, SegmentedControlsSitOnAShadowAndTheLitSegmentHasADarkFoot)
{
    const auto image = bench.render();
    const auto accent = prefs::ThemeStore::instance().accent();
    // Start is lit: a darker strip runs along its bottom, left of its label.
    const auto start = dialog.startBounds;
    const auto foot = test::ComponentBench::pixel (image, { (int) start.getX() + 5, (int) start.getBottom() - 1 });
    // The limit is a fraction of the theme's current accent, so the check does not depend on which
    // accent is set.
    EXPECT_LT (foot.getBrightness(), 0.62f * accent.getBrightness());

    // The chip row casts a shadow just below it; the panel beside it has none.
    const auto chips = dialog.timeChipBounds.front().getUnion (dialog.timeChipBounds.back());
    const int y = (int) chips.getBottom() + 1;
    const auto shaded = test::ComponentBench::pixel (image, { (int) chips.getCentreX(), y });
    // Sampled in the same row as the shaded pixel, so a background that changes with height cannot
    // account for the difference.
    const auto bare = test::ComponentBench::pixel (image, { (int) chips.getX() - 4, y });
    EXPECT_LT (shaded.getBrightness(), 0.85f * bare.getBrightness());
}
