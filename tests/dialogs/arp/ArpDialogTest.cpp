// The arpeggiator dialog driven as a user would: knobs and chips fill the settings, every change
// hands a fresh arpeggio to the owner.
#include "dialogs/arp/ArpDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace glimmerkey;
using dialogs::ArpDialog;
using test::ComponentBench;

namespace
{
// The velocity of 90 differs from the 100 that the Fixed chip gives, so the test can tell whether
// that chip took effect.
model::NoteData held (int pitch, double start, double length)
{
    model::NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = 90;
    return n;
}

// The bench refers to the dialog and so is declared after it. The callbacks only record what the
// dialog reports, and each test reads the lists and counters afterwards.
struct ArpDialogFixture : ::testing::Test
{
    ArpDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    std::vector<std::vector<model::NoteData>> previews;
    int applies = 0, cancels = 0;

    ArpDialogFixture()
    {
        // A three-note chord, two beats long from beat 0. Expected pitches and counts in the tests
        // follow from it.
        dialog.setSourceNotes (std::make_shared<const std::vector<model::NoteData>> (
            std::vector<model::NoteData> { held (60, 0.0, 2.0), held (64, 0.0, 2.0), held (67, 0.0, 2.0) }));
        dialog.onPreview = [this] (std::vector<model::NoteData> notes) { previews.push_back (std::move (notes)); };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        // Taller than the rows need, so the first test can see the dialog shrink to its content.
        dialog.setBounds (0, 0, 460, 420);
        dialog.setVisible (true);
    }

    // An index with no chip fails the test instead of reading past the end; a negative one turns
    // into a huge size_t and fails as well. The assertion leaves only this helper, not the calling
    // test.
    void clickChip (const std::vector<juce::Rectangle<float>>& chips, int index)
    {
        ASSERT_LT ((size_t) index, chips.size());
        bench.click (chips[(size_t) index].getCentre().toInt());
    }
};
} // namespace

TEST_F (ArpDialogFixture, TheDefaultsArpeggiateInEighthsUpOneOctave)
{
    const auto s = dialog.settings();
    EXPECT_DOUBLE_EQ (s.rateBeats, 0.5);
    EXPECT_DOUBLE_EQ (s.gate, 0.8);
    EXPECT_DOUBLE_EQ (s.glide, 0.35);
    EXPECT_EQ (s.pattern, 0);
    EXPECT_EQ (s.expression, 1);
    EXPECT_EQ (s.octaves, 1);
    EXPECT_EQ (s.seed, 42u);
    EXPECT_EQ (dialog.rateValueLabel.getText(), "1/8");
    // Setting the notes, sizing and showing the dialog have all happened by now, and none of them
    // may report. The first arpeggio comes from the explicit updatePreview call.
    EXPECT_TRUE (previews.empty()) << "nothing is reported before the owner asks";
    dialog.updatePreview();
    ASSERT_EQ (previews.size(), 1u);
    const auto& notes = previews.back();
    ASSERT_EQ (notes.size(), 4u) << "two beats in eighths";
    // Two beats at 0.5 a step make four notes, so the three-note chord starts over on the fourth.
    // Each sounds for 0.5 * 0.8 = 0.4 beats, the step times the gate.
    const int expected[] = { 60, 64, 67, 60 };
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ (notes[i].noteNumber, expected[i]);
        EXPECT_NEAR (notes[i].startBeat, 0.5 * (double) i, 1e-9);
        EXPECT_NEAR (notes[i].lengthBeats, 0.4, 1e-9);
    }
    EXPECT_LT (dialog.getHeight(), 420) << "the dialog fits its height to its rows";
}

// The steps build on one another: each chip stays chosen while the next is clicked, so their order
// matters to the expected values.
TEST_F (ArpDialogFixture, ChipsAndKnobsChangeTheArpeggio)
{
    clickChip (dialog.patternChipRects, 1);
    ASSERT_FALSE (previews.empty());
    EXPECT_EQ (previews.back().front().noteNumber, 67) << "Down starts at the top";
    clickChip (dialog.octChipRects, 1);
    EXPECT_EQ (dialog.octaves, 2);
    // The pattern is still Down, so the first note is the chord's top an octave higher: 67 + 12 =
    // 79.
    EXPECT_EQ (previews.back().front().noteNumber, 79);
    clickChip (dialog.velChipRects, 1);
    EXPECT_EQ (previews.back().front().velocity, 100) << "Fixed";
    clickChip (dialog.exprChipRects, 3);
    EXPECT_EQ (previews.back().size(), 1u) << "Glide makes one gliding note";
    clickChip (dialog.typeChipRects, 2);
    EXPECT_EQ (dialog.tuplet, 2);

    const int seedBefore = dialog.seed;
    clickChip (dialog.patternChipRects, 5);
    EXPECT_NE (dialog.seed, seedBefore) << "Rand draws a new seed";

    dialog.rateKnob.setValue (0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.rateValueLabel.getText(), "1 Bar");
    // Set directly, with no knob moved: settings() works out the length of a bar when it is
    // called, so the rate of one bar becomes 3 beats at once.
    dialog.barBeats = 3.0;
    EXPECT_DOUBLE_EQ (dialog.settings().rateBeats, 3.0) << "a 3/4 bar";
    dialog.gateKnob.setValue (50, juce::sendNotificationSync);
    EXPECT_EQ (dialog.gateValueLabel.getText(), "50%");

    bench.click (dialog.applyButton.getBounds().getCentre());
    bench.click (dialog.cancelButton.getBounds().getCentre());
    EXPECT_EQ (applies, 1);
    EXPECT_EQ (cancels, 1);
}

TEST_F (ArpDialogFixture, PaintsTheSelectedPatternChipLit)
{
    const auto image = bench.render();
    // For people reviewing a change: GK_SCREENSHOTS names a folder to keep the picture in.
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("arp-dialog.png"));
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    // Asks for both brightness and saturation, so that pale grey text does not count as lit.
    // Taking 4 pixels off each side keeps the chips' borders out of the count.
    const auto bright = [] (juce::Colour c) { return c.getBrightness() > 0.4f && c.getSaturation() > 0.3f; };
    const int up = ComponentBench::countPixels (image, dialog.patternChipRects[0].toNearestInt().reduced (4), bright);
    const int down = ComponentBench::countPixels (image, dialog.patternChipRects[1].toNearestInt().reduced (4), bright);
    EXPECT_GT (up, down);
}
