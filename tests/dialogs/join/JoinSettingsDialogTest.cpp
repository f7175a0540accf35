// The Join settings panel on its own: its step table, the rows Randomize adds and the height it
// takes, the chips a press finds, Min and Max kept in order, the keys it takes and what it draws.
#include "dialogs/join/JoinSettingsDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::JoinSettingsDialog;
using test::ComponentBench;

namespace
{
// Clicks a JoinSettingsDialog through ComponentBench and reads the outcome from its fields and
// from counters raised by its callbacks. The fixed length lives outside the dialog, which gets a
// pointer to the fixture's fixedLength and writes chosen chips through it, while the Min and Max
// lengths are the dialog's own. The preferences, theme and shortcuts are the shared instances, so
// the accent is looked up and not assumed.
struct JoinDialogFixture : ::testing::Test
{
    JoinSettingsDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance() };
    ComponentBench bench { dialog };
    double fixedLength = 0.5;
    int changes = 0, applies = 0, cancels = 0, reseeds = 0;

    JoinDialogFixture()
    {
        dialog.transitionLength = &fixedLength;
        dialog.canApply = true;
        dialog.onChange = [this] { ++changes; };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.onReseed = [this] { ++reseeds; };
        dialog.setBounds (0, 0, 420, 300);
        dialog.setVisible (true);
    }

    juce::Point<int> chipCentre (int index, int rowY)
    {
        // Scans 70 pixels down from the row with the dialog's own hit test and stops at the first
        // point that belongs to the chip. That point is near its top left corner, so 6 is added
        // each way to land inside, which is not the exact centre.
        for (int y = rowY; y < rowY + 70; ++y)
            for (int x = 0; x < dialog.getWidth(); x += 2)
                if (dialog.lengthChipAt ({ (float) x, (float) y }, (float) rowY) == index)
                    return { x + 6, y + 6 };
        // No chip found gives (0, 0), and the checks after the click then fail.
        return {};
    }
};
} // namespace

TEST_F (JoinDialogFixture, TheStepTableLabelsAndNearestSteps)
{
    struct Case
    {
        double beats;
        int index;
    };
    // Lengths beyond the ends of the table take the end step: 0.0 gives index 0 and 100.0 gives
    // index 7, the chip for 4 beats.
    for (const auto& c : { Case { 0.0, 0 }, Case { 0.01, 0 }, Case { 0.04, 1 }, Case { 0.09375, 1 }, Case { 0.3, 3 }, Case { 3.0, 6 }, Case { 100.0, 7 } })
    {
        SCOPED_TRACE (c.beats);
        EXPECT_EQ (JoinSettingsDialog::nearestTransitionIndex (c.beats), c.index);
    }
    EXPECT_EQ (JoinSettingsDialog::transitionLabel (0), "Inst");
    EXPECT_EQ (JoinSettingsDialog::transitionLabel (7), "4");
    // An index outside 0..7 gets a placeholder label instead of a read past the table.
    EXPECT_EQ (JoinSettingsDialog::transitionLabel (8), "?");
    EXPECT_EQ (JoinSettingsDialog::transitionLabel (-1), "?");
}

TEST_F (JoinDialogFixture, RandomizeAddsTheMinAndMaxRowsAndKeepsThemInOrder)
{
    EXPECT_EQ (dialog.getHeight(), 300);
    bench.click (dialog.onRect.getCentre().toInt());
    EXPECT_TRUE (dialog.randomize);
    // The panel sets its own height with the switch: 300 becomes 296 here and 300 again once
    // Randomize is off.
    EXPECT_EQ (dialog.getHeight(), 296);
    EXPECT_GT (dialog.maxRowY, dialog.minRowY);
    EXPECT_EQ (changes, 1);

    bench.click (chipCentre (6, dialog.minRowY)); // Min above Max: Max follows
    EXPECT_EQ (dialog.minIndex, 6);
    EXPECT_EQ (dialog.maxIndex, 6);
    bench.click (chipCentre (2, dialog.maxRowY)); // Max below Min: Min follows
    EXPECT_EQ (dialog.maxIndex, 2);
    EXPECT_EQ (dialog.minIndex, 2);
    // The lengths move with the indices, and one click on Max has set both: step 2 is 0.125 beats.
    EXPECT_DOUBLE_EQ (dialog.minLength, 0.125);
    EXPECT_DOUBLE_EQ (dialog.maxLength, 0.125);

    bench.click (dialog.seedRect.getCentre().toInt());
    EXPECT_EQ (reseeds, 1);
    bench.click (dialog.offRect.getCentre().toInt());
    EXPECT_FALSE (dialog.randomize);
    EXPECT_EQ (dialog.getHeight(), 300);
    bench.click (dialog.seedRect.getCentre().toInt()); // hidden with Randomize off
    EXPECT_EQ (reseeds, 1);
}

TEST_F (JoinDialogFixture, TheGridWritesTheFixedLengthAndTheVoicesSwitch)
{
    bench.click (chipCentre (0, dialog.lengthChipsY));
    // The "Inst" chip stores 0.01 and not 0.
    EXPECT_DOUBLE_EQ (fixedLength, 0.01);
    bench.click (chipCentre (7, dialog.lengthChipsY));
    EXPECT_DOUBLE_EQ (fixedLength, 4.0);
    bench.click (dialog.smartRect.getCentre().toInt());
    EXPECT_TRUE (dialog.smartVoices);
    bench.click (dialog.plainRect.getCentre().toInt());
    EXPECT_FALSE (dialog.smartVoices);
    // Two length chips and two voice clicks, each reported once.
    EXPECT_EQ (changes, 4);
}

TEST_F (JoinDialogFixture, ReturnAndEscapeAnswerAndOtherKeysPassOn)
{
    EXPECT_TRUE (bench.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (bench.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Shift makes it a different key press from plain Return, so it is passed on and applies stays
    // at 1.
    EXPECT_FALSE (bench.pressKey (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (bench.pressKey (juce::KeyPress ('j')));
    EXPECT_EQ (applies, 1);
    EXPECT_EQ (cancels, 1);
}

TEST_F (JoinDialogFixture, TheChipOfTheFixedLengthIsLitInTheAccent)
{
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto litness = [&] (int index) {
        const auto image = bench.render();
        const auto c = chipCentre (index, dialog.lengthChipsY);
        // Undoes the offset from chipCentre: the 8 by 8 sample starts at the column of the first
        // hit and 4 pixels below it.
        const juce::Rectangle<int> area (c.x - 6, c.y - 2, 8, 8);
        // Matches by hue so that shades of the accent count too. The saturation and brightness
        // floors drop greys and near blacks, whose hue says little.
        return ComponentBench::countPixels (image, area, [&] (juce::Colour p) {
            return std::abs (p.getHue() - accent.getHue()) < 0.08f && p.getSaturation() > 0.3f && p.getBrightness() > 0.15f;
        });
    };
    fixedLength = 0.5; // "1/2"
    EXPECT_GT (litness (4), 10);
    EXPECT_EQ (litness (5), 0);
    fixedLength = 1.0;
    // The value was changed through the fixture's variable, which tells the dialog nothing, so the
    // repaint is asked for here.
    dialog.repaint();
    EXPECT_EQ (litness (4), 0);
    EXPECT_GT (litness (5), 10);
}
