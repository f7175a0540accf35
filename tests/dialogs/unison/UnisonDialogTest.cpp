// The detuned-unison dialog: voice count and detune typed or slid, the cents display, the detent
// snap, and the voices handed to the owner.
#include "dialogs/unison/UnisonDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::UnisonDialog;

namespace
{
struct UnisonDialogFixture : ::testing::Test
{
    UnisonDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance() };
    test::ComponentBench bench { dialog };
    std::vector<std::vector<model::NoteData>> previews;

    UnisonDialogFixture()
    {
        dialog.note.noteNumber = 60;
        dialog.note.lengthBeats = 2.0;
        dialog.onChange = [this] (std::vector<model::NoteData> v) { previews.push_back (std::move (v)); };
        dialog.setBounds (0, 0, 420, 352);
        dialog.setVisible (true);
    }
};
} // namespace

TEST_F (UnisonDialogFixture, BuildsTheVoicesOfTheNote)
{
    EXPECT_EQ (dialog.getHeight(), 349) << "at scale 1 the layout fits 349 pixels";
    dialog.notifyChanged();
    ASSERT_EQ (previews.size(), 1u);
    ASSERT_EQ (previews.back().size(), 3u);
    EXPECT_DOUBLE_EQ (previews.back()[0].pitchPoints[0].pitch, -2.0);
    EXPECT_DOUBLE_EQ (previews.back()[1].pitchPoints[0].pitch, 0.0);
    EXPECT_DOUBLE_EQ (previews.back()[2].pitchPoints[1].pitch, 2.0);

    dialog.voicesValueLabel.setText ("7 voices", juce::sendNotificationSync);
    EXPECT_EQ (dialog.voices(), 7);
    EXPECT_EQ (previews.back().size(), 7u);
    dialog.voicesValueLabel.setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (dialog.voices(), 7) << "out of range changes nothing";

    dialog.detuneValueLabel.setText ("3.5 wide", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 3.5);
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "3.50 st");
    dialog.detuneValueLabel.setText ("99", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 12.0);
    dialog.detuneValueLabel.setText ("wide", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 12.0) << "no digit: nothing";
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "12.00 st");
}

TEST_F (UnisonDialogFixture, CentsKeepTheWidthAndTheSliderSnapsWhileDragged)
{
    bench.click (dialog.centsToggleBounds.getCentre().toInt());
    EXPECT_TRUE (dialog.centsMode);
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "200 c");
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 2.0);
    EXPECT_DOUBLE_EQ (dialog.detuneSlider.getMaximum(), 1200.0);
    dialog.detuneValueLabel.setText ("25", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.detuneSemitones(), 0.25);
    bench.click (dialog.semitonesToggleBounds.getCentre().toInt());
    EXPECT_EQ (dialog.detuneValueLabel.getText(), "0.25 st");

    auto& slider = dialog.detuneSlider;
    EXPECT_DOUBLE_EQ (slider.snapValue (2.07, juce::Slider::absoluteDrag), 2.0);
    EXPECT_DOUBLE_EQ (slider.snapValue (2.15, juce::Slider::absoluteDrag), 2.15);
    EXPECT_DOUBLE_EQ (slider.snapValue (2.07, juce::Slider::notDragging), 2.07) << "typed values never snap";
    dialog.setCentsMode (true);
    EXPECT_DOUBLE_EQ (slider.snapValue (295.0, juce::Slider::absoluteDrag), 300.0);
    EXPECT_DOUBLE_EQ (slider.snapValue (285.0, juce::Slider::absoluteDrag), 285.0);
}
