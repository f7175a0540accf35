// The pitch simplify dialog driven as a user would: mode, presets, strength, the ADVANCED
// section's quantize, time snap and reach, keys, and the texts it shows.
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::PitchSimplifyDialog;
using test::ComponentBench;

namespace
{
// Drives a dialog whose ADVANCED section is opened and closed by a static flag, advancedShown,
// shared by all instances of the class. The fixture closes the section before and after a test,
// then sizes the dialog and lays it out so that its rectangles can be pressed. Presses and keys
// change the settings and raise the preview, apply and cancel counters. Other tests fill in fields
// directly and check the texts or slider positions derived from them.
struct PitchSimplifyDialogFixture : ::testing::Test
{
    PitchSimplifyDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    int changes = 0, applies = 0, cancels = 0;

    PitchSimplifyDialogFixture()
    {
        // Must come before the sizing below, because preferredHeight is static and its result
        // depends on this flag.
        PitchSimplifyDialog::advancedShown = false;
        dialog.onChange = [this] { ++changes; };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.setSize (440, PitchSimplifyDialog::preferredHeight (prefs::Preferences::instance().uiScaleFactor()));
        dialog.layOut();
    }
    // Closes the section again, so that an open state does not carry over into whichever test runs
    // next in the process.
    ~PitchSimplifyDialogFixture() override { PitchSimplifyDialog::advancedShown = false; }

    static juce::Point<int> centre (juce::Rectangle<float> r) { return r.getCentre().roundToInt(); }

    // The press flips the section and the layout then gives its controls their rectangles, which
    // are empty while it is closed.
    void openAdvanced()
    {
        bench.click (centre (dialog.advancedRect));
        dialog.layOut();
    }
};
} // namespace

TEST_F (PitchSimplifyDialogFixture, StartsWithTheDefaultsAndAClosedSummary)
{
    EXPECT_EQ (dialog.settings.mode, 0);
    EXPECT_DOUBLE_EQ (dialog.settings.strength, 0.5);
    EXPECT_TRUE (dialog.settings.curveFit);
    EXPECT_DOUBLE_EQ (dialog.settings.timeGridBeats, 0.25);
    // A reach of 0 is what makes time snap read as off here, although a grid of 0.25 is already
    // stored.
    EXPECT_DOUBLE_EQ (dialog.settings.reachBeats, 0.0);
    EXPECT_EQ (dialog.advancedSummary(), "Quantize off" + juce::String::charToString ((juce::juce_wchar) 0x00b7) + " Time snap off");
    EXPECT_EQ (dialog.litPreset(), 1) << "BALANCED";
    EXPECT_TRUE (dialog.quantizeRects[0].isEmpty()) << "hidden controls cannot be hit";
    EXPECT_TRUE (dialog.reachTrack.isEmpty());
    test::writeReviewPicture (bench.render(), "pitch-simplify-dialog.png");
}

TEST_F (PitchSimplifyDialogFixture, PillsTogglesAndPresetsChangeTheSettingsAndPreview)
{
    bench.click (centre (dialog.modeRects[1]));
    EXPECT_EQ (dialog.settings.mode, 1);
    bench.click (centre (dialog.curveFitRect));
    EXPECT_FALSE (dialog.settings.curveFit) << "stored also in GEOMETRIC mode";
    bench.click (centre (dialog.presetRects[0]));
    EXPECT_DOUBLE_EQ (dialog.settings.strength, 0.85);
    bench.click (centre (dialog.presetRects[2]));
    EXPECT_DOUBLE_EQ (dialog.settings.strength, 0.2);
    // One preview for each of the four presses: mode, curve fit and two presets.
    EXPECT_EQ (changes, 4);

    // The strength slider follows the press across its track.
    const auto track = dialog.strengthTrack;
    bench.mouseDown ({ (int) track.getX(), (int) track.getCentreY() });
    // A tolerance is needed because the track's edge is cut to whole pixels, so the press may land
    // slightly off it.
    EXPECT_NEAR (dialog.settings.strength, 0.0, 0.01);
    // Ends 40 px beyond the track: the drag stays with the slider, and the strength stops at
    // exactly 1.0.
    bench.mouseDrag ({ (int) track.getRight() + 40, (int) track.getCentreY() });
    bench.mouseUp ({ (int) track.getRight() + 40, (int) track.getCentreY() });
    EXPECT_DOUBLE_EQ (dialog.settings.strength, 1.0);
    EXPECT_EQ (dialog.strengthText(), "8.0" + juce::String::charToString ((juce::juce_wchar) 0x00a2) + " tolerance");
}

TEST_F (PitchSimplifyDialogFixture, TimeSnapAndReachNeverPassHalfAGridStep)
{
    openAdvanced();
    EXPECT_EQ (changes, 0) << "opening ADVANCED previews nothing";
    EXPECT_EQ (dialog.getHeight(), PitchSimplifyDialog::preferredHeight (prefs::Preferences::instance().uiScaleFactor()));
    bench.click (centre (dialog.timeSnapRects[3]));
    EXPECT_DOUBLE_EQ (dialog.settings.timeGridBeats, 0.5);
    // Reach is the slider's fraction of half a grid step. The slider starts at 0.5, so a grid of
    // 0.5 gives 0.5 * 0.25 = 0.125.
    EXPECT_DOUBLE_EQ (dialog.settings.reachBeats, 0.125);
    EXPECT_EQ (dialog.reachText(), "up to 0.125 beats");
    const auto track = dialog.reachTrack;
    // Starts one pixel inside, because the right edge itself lies outside the rectangle and the
    // press has to hit the track.
    bench.mouseDown ({ (int) track.getRight() - 1, (int) track.getCentreY() });
    bench.mouseDrag ({ (int) track.getRight() + 30, (int) track.getCentreY() });
    bench.mouseUp ({ (int) track.getRight() + 30, (int) track.getCentreY() });
    // A full slider gives half the 0.5 grid. Points further than that from one grid line are
    // nearer to the next.
    EXPECT_DOUBLE_EQ (dialog.settings.reachBeats, 0.25);

    // With time snap off the slider moves but the reach stays 0.
    bench.click (centre (dialog.timeSnapRects[0]));
    bench.mouseDown ({ (int) track.getX(), (int) track.getCentreY() });
    bench.mouseUp ({ (int) track.getX(), (int) track.getCentreY() });
    // The slider's position is kept apart from the stored reach, so it can move while the reach is
    // held at 0.
    EXPECT_NEAR (dialog.reachFraction, 0.0, 0.01);
    EXPECT_DOUBLE_EQ (dialog.settings.reachBeats, 0.0);
    EXPECT_EQ (dialog.reachText(), "time snap off");
}

TEST_F (PitchSimplifyDialogFixture, QuantizeChoicesAndTheGridPill)
{
    openAdvanced();
    EXPECT_TRUE (dialog.quantizeRects[5].isEmpty()) << "no GRID on 12 steps";
    bench.click (centre (dialog.quantizeRects[3]));
    EXPECT_DOUBLE_EQ (dialog.settings.quantizeStep, 1.0);
    bench.click (centre (dialog.levelsRect));
    EXPECT_TRUE (dialog.settings.levelsOnly);
    dialog.gridAvailable = true;
    dialog.gridStep = 12.0 / 19.0;
    // The GRID pill gets its rectangle only in a new layout, once gridAvailable is set.
    dialog.layOut();
    bench.click (centre (dialog.quantizeRects[5]));
    // The roll's own step is stored unrounded: 12 semitones over 19 steps, about 0.63.
    EXPECT_DOUBLE_EQ (dialog.settings.quantizeStep, 12.0 / 19.0);
    EXPECT_EQ (dialog.quantizeIndex(), 5);
    PitchSimplifyDialog::advancedShown = false;
    EXPECT_TRUE (dialog.advancedSummary().startsWith ("Quantize grid (levels)"));
}

TEST_F (PitchSimplifyDialogFixture, RememberedSettingsBringTheirTimeSnapBack)
{
    struct Case
    {
        double grid, reach;
        int index;
        double fraction;
    };
    // The fraction is reach / (grid / 2): 0.125 / 0.25 = 0.5 and 1.0 / 1.0 = 1.0. A grid of 0.3
    // matches no choice and a reach of 0 means off, so both rows fall back to index 0 with the
    // slider at its middle.
    const Case cases[] = { { 0.5, 0.125, 3, 0.5 }, { 2.0, 1.0, 5, 1.0 }, { 0.3, 0.1, 0, 0.5 }, { 0.25, 0.0, 0, 0.5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.grid);
        // A new dialog for each row, so a fraction left by the row before cannot pass for a
        // computed one.
        PitchSimplifyDialog d { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
        d.settings.timeGridBeats = c.grid;
        d.settings.reachBeats = c.reach;
        d.syncTimeSnapFromSettings();
        EXPECT_EQ (d.timeSnapIndex, c.index);
        EXPECT_DOUBLE_EQ (d.reachFraction, c.fraction);
        if (c.index == 0)
        {
            // Falling back to off must also clear the stored reach; otherwise the 0.1 of the third
            // row would stay in force while the dialog shows time snap off.
            EXPECT_DOUBLE_EQ (d.settings.reachBeats, 0.0);
        }
    }
}

TEST_F (PitchSimplifyDialogFixture, KeysAndButtons)
{
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    // An arrow key moves the strength by 0.05. That takes it off the preset's 0.5, so no preset is
    // lit.
    EXPECT_DOUBLE_EQ (dialog.settings.strength, 0.55);
    EXPECT_EQ (dialog.litPreset(), -1);
    // Eleven presses bring 0.55 down to 0. The rest show that it stops there, at exactly 0.0 with
    // no rounding left over.
    for (int i = 0; i < 30; ++i)
        dialog.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_DOUBLE_EQ (dialog.settings.strength, 0.0);
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    bench.click (centre (dialog.applyRect));
    bench.click (centre (dialog.cancelRect));
    bench.click (centre (dialog.closeRect));
    // Return and the Apply button make two; Escape, Cancel and the close glyph make three. The
    // shifted Escape is not handled and adds nothing.
    EXPECT_EQ (applies, 2);
    EXPECT_EQ (cancels, 3);
}

TEST_F (PitchSimplifyDialogFixture, OpeningAdvancedNearTheBottomLiftsTheDialog)
{
    juce::Component parent;
    parent.setSize (900, 400);
    parent.setVisible (true);
    parent.addAndMakeVisible (dialog);
    // Puts the bottom edge at 398 of 400, leaving no room to grow downwards.
    dialog.setTopLeftPosition (100, 400 - dialog.getHeight() - 2);
    bench.click (centre (dialog.advancedRect));
    // The taller dialog is moved up until 10 px remain below it, and its horizontal position is
    // left alone.
    EXPECT_EQ (dialog.getBottom(), 400 - 10);
    EXPECT_EQ (dialog.getX(), 100);
}

TEST_F (PitchSimplifyDialogFixture, TheResultLineReadsTheRollsFigures)
{
    dialog.noteCount = 3;
    dialog.pointsBefore = 48;
    dialog.pointsAfter = 12;
    dialog.maxErrorCents = 31.25;
    dialog.rmsErrorCents = 4.04;
    EXPECT_EQ (dialog.countsText(), "48 points on 3 notes");
    EXPECT_TRUE (dialog.resultText().endsWith ("12 points"));
    // One decimal, with the half rounded up: 31.25 reads as 31.3.
    EXPECT_TRUE (dialog.errorText().startsWith ("max 31.3"));
    // The noun turns singular for exactly one note.
    dialog.noteCount = 1;
    EXPECT_EQ (dialog.countsText(), "48 points on 1 note");
}
