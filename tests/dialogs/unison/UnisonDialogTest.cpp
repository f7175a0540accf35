// The detuned-unison dialog: voice count and detune typed or slid, the cents display, the detent
// snap, and the voices handed to the owner.
#include "dialogs/unison/UnisonDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::UnisonDialog;

namespace
{
// Each test gets a fresh dialog with a note of two beats on key 60. `previews` gathers every set
// of voices the dialog hands to its owner, so `previews.back()` is the latest state and
// `previews.size()` counts the announcements.
struct UnisonDialogFixture : ::testing::Test
{
    UnisonDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance() };
    test::ComponentBench bench { dialog };
    std::vector<std::vector<model::NoteData>> previews;

    UnisonDialogFixture()
    {
        dialog.note.noteNumber = 60;
        dialog.note.lengthBeats = 2.0;
        // Recording starts before the dialog is sized and shown, so neither step may announce
        // voices: the first test expects exactly one entry after its own `notifyChanged`.
        dialog.onChange = [this] (std::vector<model::NoteData> v) { previews.push_back (std::move (v)); };
        dialog.setBounds (0, 0, 420, 352);
        dialog.setVisible (true);
    }
};
} // namespace

TEST_F (UnisonDialogFixture, BuildsTheVoicesOfTheNote)
{
    // The fixture asked for 352, so the dialog has to cut its own height down to what its layout
    // uses.
    EXPECT_EQ (dialog.getHeight(), 349) << "at scale 1 the layout fits 349 pixels";
    dialog.notifyChanged();
    ASSERT_EQ (previews.size(), 1u);
    ASSERT_EQ (previews.back().size(), 3u);
    // With the starting three voices and a detune of 2 semitones, the voices spread evenly at -2,
    // 0 and +2. The last check reads the second pitch point, so the offset has to hold past the
    // start of the note.
    EXPECT_DOUBLE_EQ (previews.back()[0].pitchPoints[0].pitch, -2.0);
    EXPECT_DOUBLE_EQ (previews.back()[1].pitchPoints[0].pitch, 0.0);
    EXPECT_DOUBLE_EQ (previews.back()[2].pitchPoints[1].pitch, 2.0);

    // A synchronous notification runs the label's listeners before `setText` returns, so the next
    // line can already read the result. The number is taken from the text and the word after it is
    // ignored.
    dialog.voicesValueLabel.setText ("7 voices", juce::sendNotificationSync);
    EXPECT_EQ (dialog.voices(), 7);
    EXPECT_EQ (previews.back().size(), 7u);
    // A voice count outside the range is refused and 7 stays, unlike the detune below, where 99 is
    // pulled back to the limit of 12.
    dialog.voicesValueLabel.setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (dialog.voices(), 7) << "out of range changes nothing";

    dialog.detuneValueLabel.setText ("3.5 wide", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 3.5);
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "3.50 st");
    dialog.detuneValueLabel.setText ("99", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 12.0);
    // The text without a number is also replaced: the label goes back to the value still in force.
    dialog.detuneValueLabel.setText ("wide", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 12.0) << "no digit: nothing";
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "12.00 st");
}

TEST_F (UnisonDialogFixture, CentsKeepTheWidthAndTheSliderSnapsWhileDragged)
{
    // The toggle changes the unit, not the width: 2 semitones read as 200 cents, and the slider's
    // top goes from 12 to 1200 with it.
    bench.click (dialog.centsToggleBounds.getCentre().toInt());
    EXPECT_TRUE (dialog.centsMode);
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "200 c");
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 2.0);
    EXPECT_DOUBLE_EQ (dialog.detuneSlider.getMaximum(), 1200.0);
    // In cents mode a typed number is read as cents, so 25 becomes 25 / 100 = 0.25 semitones.
    dialog.detuneValueLabel.setText ("25", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 0.25);
    bench.click (dialog.semitonesToggleBounds.getCentre().toInt());
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "0.25 st");

    auto& slider = dialog.detuneSlider;
    // A dragged value snaps to a whole semitone only when close: 2.07 is 0.07 away and snaps, 2.15
    // is 0.15 away and stays.
    EXPECT_DOUBLE_EQ (slider.snapValue (2.07, juce::Slider::absoluteDrag), 2.0);
    EXPECT_DOUBLE_EQ (slider.snapValue (2.15, juce::Slider::absoluteDrag), 2.15);
    EXPECT_DOUBLE_EQ (slider.snapValue (2.07, juce::Slider::notDragging), 2.07) << "typed values never snap";
    dialog.setCentsMode (true);
    // The detents scale with the unit: 295 lies 5 cents from 300 and snaps, 285 lies 15 away and
    // stays.
    EXPECT_DOUBLE_EQ (slider.snapValue (295.0, juce::Slider::absoluteDrag), 300.0);
    EXPECT_DOUBLE_EQ (slider.snapValue (285.0, juce::Slider::absoluteDrag), 285.0);
}

TEST_F (UnisonDialogFixture, ThePreviewShowsTheSpreadItsCentreCapsAndEveryLabelThatFits)
{
    // Five voices at 2 semitones stand far enough apart for all five labels.
    dialog.voicesValueLabel.setText ("5", juce::sendNotificationSync);
    const auto image = bench.render();
    test::writeReviewPicture (image, "unison-preview-5-voices.png");
    const float s = 1.0f;
    // These values restate the preview's geometry and must follow any change in how the dialog
    // paints it. At a width of 420, `pw` is 396, the centre `cx` is 210 and the half width `hw` is
    // about 166.
    const float px = 12.0f * s, py = (float) dialog.previewTop, pw = (float) dialog.getWidth() - 24.0f * s;
    const float ph = (float) dialog.previewHeight;
    const float cx = px + pw / 2.0f, yb = py + ph - 20.0f * s, hw = 0.42f * pw;
    // The axis reaches 8 percent past the detune, so the outermost voices stand at 2 / 2.16, about
    // 0.93 of the half width, and not on its edge.
    const double G = 2.0 * 1.08;
    const auto brightness = [&image] (float x, float y) { return image.getPixelAt ((int) x, (int) y).getPerceivedBrightness(); };
    // A sample near the preview's upper left corner. The thresholds below are set against it, so
    // they don't depend on the theme's absolute brightness.
    const float background = brightness (px + 4.0f, py + 8.0f);

    EXPECT_GT (brightness (cx, yb - 2.0f * s), background + 0.08f) << "the centre tick";
    // A quarter of the half width is about 42 pixels right of the centre, while the next voice
    // stands about 77 pixels out, so this sample misses both bars.
    EXPECT_GT (brightness (cx + 0.25f * hw, py + 10.0f * s), background + 0.02f) << "the spread's glow between the voices";
    // Voice 2 (-1 semitone): its cap above its bar, and its label under the baseline.
    const float nx = (float) (-1.0 / G) * hw + cx;
    // Bars get shorter away from the centre. This voice is at half the detune, so its bar has 1 -
    // 0.25 * 0.5 = 0.875 of the full height.
    const float top = yb - ((yb - py) - 22.0f * s) * (1.0f - 0.25f * 0.5f);
    EXPECT_GT (brightness (nx, top - 1.5f * s), brightness (nx, top + 6.0f * s)) << "the cap is brighter than the bar under it";
    float label = 0.0f;
    // Where the strokes of the digits fall depends on the font, so the brightest pixel in a window
    // of 41 by 10 stands for the whole label.
    for (float x = nx - 20.0f; x <= nx + 20.0f; x += 1.0f)
        for (float y = yb + 6.0f * s; y <= yb + 15.0f * s; y += 1.0f)
            label = juce::jmax (label, brightness (x, y));
    EXPECT_GT (label, background + 0.3f) << "an inner voice's label shows when all of them fit";
}
