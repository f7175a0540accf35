// The strum dialog driven as a user would: direction, amount chips and slider, end mode, curve
// presets and the time readout.
#include "dialogs/strum/StrumDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::StrumDialog;
using test::ComponentBench;

namespace
{
// Opens a dialog at a fixed size and counts its preview, apply and cancel callbacks while a bench
// presses its controls. Tests read the dialog's fields to see what a press did and the counters to
// see how often it was announced. Posted messages are run at the end of the set-up, so the opening
// preview is already counted when a test body begins.
struct StrumDialogFixture : ::testing::Test
{
    StrumDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance() };
    ComponentBench bench { dialog };
    int changes = 0, applies = 0, cancels = 0;

    StrumDialogFixture()
    {
        dialog.onChange = [this] { ++changes; };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.setBounds (0, 0, 480, 430);
        dialog.setVisible (true);
        test::runPostedMessages();
    }
};
} // namespace

TEST_F (StrumDialogFixture, OpensWithOnePreviewAndNoChipLit)
{
    EXPECT_EQ (changes, 1) << "the slider's first announcement previews";
    EXPECT_TRUE (dialog.amountIsCustom);
    EXPECT_DOUBLE_EQ (dialog.amountBeats, 0.125);
    // 0.125 beats at 120 bpm last 62.5 ms, which is shown rounded up to 63.
    EXPECT_EQ (dialog.timeLabel.getText(), "63ms");
    ASSERT_EQ (dialog.curveCanvas.points.size(), 2u);
    EXPECT_EQ (dialog.curveCanvas.points[0].pitch, -1.0);
}

TEST_F (StrumDialogFixture, TheTimeReadoutFollowsTheTempo)
{
    struct Case
    {
        double beats, bpm;
        const char* text;
    };
    // Readings change from milliseconds to seconds no later than 1.0 s, the last row. 25 beats at
    // 120 bpm give 25 * 60 / 120 = 12.5 s.
    for (const auto& c : { Case { 0.125, 120, "63ms" }, Case { 2.0, 60, "2.0s" }, Case { 1.5, 60, "1.5s" }, Case { 25.0, 120, "12.5s" },
                           Case { 1.0, 60, "1.0s" } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (StrumDialog::timeText (c.beats, c.bpm), c.text);
    }
}

TEST_F (StrumDialogFixture, PressesSetDirectionAmountAndEndMode)
{
    // Drops the opening preview, so the totals below count just the presses made here.
    changes = 0;
    bench.click (dialog.downRect.getCentre().toInt());
    EXPECT_EQ (dialog.direction, 1);
    const int seed = dialog.randomSeed;
    bench.click (dialog.randomRect.getCentre().toInt());
    EXPECT_EQ (dialog.direction, 2);
    EXPECT_NE (dialog.randomSeed, seed) << "each press on Random draws a new seed";

    const auto& chips = dialog.chipsRect;
    // The row is split into six equal chips, and 3.5 / 6 of its width is the middle of the fourth.
    bench.click ({ (int) (chips.getX() + chips.getWidth() * 3.5f / 6.0f), (int) chips.getCentreY() });
    EXPECT_DOUBLE_EQ (dialog.amountBeats, 0.25);
    EXPECT_FALSE (dialog.amountIsCustom);
    // The chip moves the slider too, yet the amount must not turn custom because of it.
    EXPECT_DOUBLE_EQ (dialog.amountSlider.getValue(), 0.25);

    dialog.amountSlider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (dialog.amountIsCustom) << "the slider lights no chip";
    bench.click (dialog.extendRect.getCentre().toInt());
    EXPECT_EQ (dialog.endMode, 1);
    // Down, Random, the chip, the slider and Extend make five. The chip counts once although it
    // also moved the slider.
    EXPECT_EQ (changes, 5);

    bench.click ({ dialog.getWidth() / 2, 10 });
    EXPECT_EQ (changes, 5) << "the title strip only moves the dialog";

    // Calls the button's handler directly, without going through the mouse.
    dialog.curvePresetButtons[1].onClick();
    EXPECT_EQ (dialog.curveCanvas.points.size(), 4u);
    EXPECT_TRUE (dialog.curvePresetButtons[1].selected);
    EXPECT_FALSE (dialog.curvePresetButtons[0].selected);
    EXPECT_EQ (changes, 6);

    bench.click (dialog.applyButton.getBounds().getCentre());
    bench.click (dialog.cancelButton.getBounds().getCentre());
    EXPECT_EQ (applies, 1);
    EXPECT_EQ (cancels, 1);
}
