// The chop generator dialog driven as a user would: sliders and typed values, the chips, the mode
// toggle, the rhythm list, presets and what it hands to its owner.
#include "dialogs/chop/ChopDialog.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/DrawCountingRenderer.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

using namespace glimmerkey;
using dialogs::ChopDialog;
using test::ComponentBench;

namespace
{
// Gives each test a dialog whose files live in a temporary folder. The members are initialised in
// the order they are declared, and the setup depends on that order.
struct ChopDialogFixture : ::testing::Test
{
    test::TempFolder root;
    // The flag exists only to run the override at this point: after the temporary folder is made
    // and before the dialog is built, so that the dialog's constructor already sees the test's
    // root.
    bool rooted = [this] {
        platform::AppFolders::overrideRootForTesting (root.get());
        return true;
    }();
    std::unique_ptr<ChopDialog> owned = std::make_unique<ChopDialog> (prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance());
    ChopDialog& dialog = *owned;
    ComponentBench bench { dialog };
    std::vector<std::vector<double>> previews;
    int saves = 0, bakes = 0, cancels = 0;

    ChopDialogFixture()
    {
        // The dialog's two folders are pointed into the temporary root, so presets and rhythms
        // written by a test go away with it.
        dialog.presetsFolder = root / "presets";
        dialog.userRhythmsFolder = root / "rhythms";
        dialog.onPreview = [this] (std::vector<double> cuts) { previews.push_back (std::move (cuts)); };
        dialog.onSave = [this] { ++saves; };
        dialog.onBake = [this] { ++bakes; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.setBounds (0, 0, 520, 734);
        dialog.setVisible (true);
        // Delivers what building and showing the dialog posted, so that it does not arrive in the
        // middle of a test.
        test::runPostedMessages();
    }
    // An empty file lifts the override, which is process-wide and would otherwise point later
    // tests at a deleted folder.
    ~ChopDialogFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    // A component's bounds are in its parent's coordinates, so this is right only for direct
    // children of the dialog.
    void click (juce::Component& c) { bench.click (c.getBounds().getCentre()); }
    void clickAt (juce::Rectangle<float> r) { bench.click (r.getCentre().toInt()); }
};
} // namespace

TEST_F (ChopDialogFixture, OpensWithTheDefaultsAndPreviewsOnEveryChange)
{
    EXPECT_EQ (dialog.sliceCount(), 4);
    EXPECT_DOUBLE_EQ (dialog.gapFraction(), 0.1);
    EXPECT_EQ (dialog.gapValueLabel.getText(), "10%");
    EXPECT_TRUE (dialog.followCurve);
    EXPECT_EQ (dialog.rhythms.size(), 9u);
    EXPECT_EQ (dialog.rhythmNames[6], "Waltz");
    EXPECT_FALSE (dialog.rhythmViewport.isVisible());
    EXPECT_TRUE (previews.empty()) << "opening reports nothing: the owner previews the first settings";
    // The synchronous notification runs the dialog's handler before setValue returns, so the label
    // and the preview can be checked on the next lines.
    dialog.gapSlider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.gapValueLabel.getText(), "20%");
    ASSERT_EQ (previews.size(), 1u);
    // Four slices have five cuts, both ends of the note included. The second lies at 1/4, and the
    // wider gap does not move it.
    ASSERT_EQ (previews.back().size(), 5u);
    EXPECT_NEAR (previews.back()[1], 0.25, 1e-9);
    EXPECT_LT (dialog.getHeight(), 734) << "the dialog fits its height to its content";

    click (dialog.saveButton);
    click (dialog.bakeButton);
    click (dialog.cancelButton);
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (bakes, 1);
    EXPECT_EQ (cancels, 1);
}

// The cases share one dialog, so order matters: 300 and 1 are refused and leave the 12 set by the
// first case. Trailing words are ignored, so "7 slices" gives 7 and the label is rewritten as the
// bare number.
TEST_F (ChopDialogFixture, TypedValuesOutsideTheirRangesChangeNothing)
{
    struct Case
    {
        const char* typed;
        int slices;
        const char* labelAfter;
    };
    for (const auto& c : { Case { "12", 12, "12" }, Case { "300", 12, "300" }, Case { "1", 12, "1" }, Case { "7 slices", 7, "7" } })
    {
        SCOPED_TRACE (c.typed);
        dialog.slicesValueLabel.setText (c.typed, juce::sendNotificationSync);
        EXPECT_EQ (dialog.sliceCount(), c.slices);
        EXPECT_EQ (dialog.slicesValueLabel.getText(), c.labelAfter);
    }
    dialog.rateValueLabel.setText ("2.5x", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.rate, 2.5);
    dialog.rateValueLabel.setText ("9", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dialog.rate, 2.5);
    EXPECT_EQ (dialog.rateValueLabel.getText(), "2.5x") << "a rejected rate reverts the label";
}

// Setting noteBeats stands in for opening the dialog on a note of that length. A division chip
// turns it into a slice count: the third chip cuts 4 beats into 16 slices of a quarter beat.
TEST_F (ChopDialogFixture, ChipsSetTheSliceCountAndTheModeToggleSwapsControls)
{
    dialog.noteBeats = 4.0;
    clickAt (dialog.divisionChipBounds[2]);
    EXPECT_EQ (dialog.sliceCount(), 16);
    EXPECT_EQ (dialog.selectedDivision(), 2);
    clickAt (dialog.feelChipBounds[2]);
    EXPECT_EQ (dialog.feel, 2);
    EXPECT_EQ (dialog.sliceCount(), 16) << "the feel alone does not change the count";
    // A dotted quarter-beat slice lasts 0.375 beats, and 4 / 0.375 is about 10.7, not 16. With no
    // chip matching the count, the selection is -1.
    EXPECT_EQ (dialog.selectedDivision(), -1) << "no dotted chip gives 16";

    dialog.noteBeats = 0.5;
    dialog.feel = 0;
    clickAt (dialog.divisionChipBounds[0]);
    // The count must still be the 16 from the first click. One slice is also refused when typed.
    EXPECT_EQ (dialog.sliceCount(), 16) << "a disabled chip (1 slice) does nothing";

    // Emptied so that the preview checked below can only come from the mode toggle.
    previews.clear();
    clickAt (dialog.modeToggleBounds[1]);
    EXPECT_EQ (dialog.mode, 1);
    EXPECT_TRUE (dialog.rhythmViewport.isVisible());
    EXPECT_TRUE (dialog.rateSlider.isVisible());
    EXPECT_FALSE (dialog.slicesSlider.isVisible());
    ASSERT_FALSE (previews.empty());
    EXPECT_EQ (previews.back(), dialog.computeSliceCuts());
    EXPECT_FALSE (previews.back().empty()) << "the first rhythm is laid over the note";

    clickAt (dialog.tabBounds[2].toFloat());
    EXPECT_EQ (dialog.curveTab, 2);
    EXPECT_TRUE (dialog.velocityCanvas.isVisible());
    EXPECT_FALSE (dialog.speedCanvas.isVisible());
}

TEST_F (ChopDialogFixture, ARhythmRowSelectsRhythmModeAndUserRhythmsAppearAfterARescan)
{
    auto& list = dialog.rhythmList;
    clickAt (dialog.modeToggleBounds[1]);
    // Scrolls the seventh row to the top of the view, so a click 15 pixels below the viewport's
    // corner lands halfway down that 30-pixel row.
    dialog.rhythmViewport.setViewPosition (0, list.rowTop (6));
    bench.click (dialog.rhythmViewport.getBounds().getTopLeft() + juce::Point<int> (40, 15));
    EXPECT_EQ (dialog.mode, 1);
    EXPECT_EQ (dialog.selectedRhythm, 6);
    EXPECT_DOUBLE_EQ (dialog.selectedRhythmLength(), 3.0);
    EXPECT_EQ (dialog.rhythmSlices().size(), 3u) << "Waltz: three slices";

    // The rhythm takes its name from the file's name. The list changes only when reloadUserRhythms
    // scans the folder again.
    ASSERT_TRUE (dialogs::writeRhythmMidiFile (dialog.userRhythmsFolder.getChildFile ("Mine.mid"), { { 0.0, 0.5 }, { 1.0, 1.5 } }));
    dialog.reloadUserRhythms();
    ASSERT_EQ (dialog.rhythms.size(), 10u);
    EXPECT_EQ (dialog.rhythmNames[9], "Mine");
    EXPECT_EQ (dialog.selectedRhythm, 6) << "kept by name";
    // Nine built-in rows of 30 pixels and a header of 20 put the first user row at 290. The point
    // 295 is then 5 pixels into row 9.
    EXPECT_EQ (list.rowTop (9), 9 * 30 + 20) << "user rows sit under the USER header";
    EXPECT_EQ (list.rowAt (9 * 30 + 25), 9);

    // Selects the user rhythm and then deletes its file, so the rescan finds no rhythm of the
    // selected name and has to fall back to index 0.
    dialog.selectedRhythm = 9;
    dialog.userRhythmsFolder.getChildFile ("Mine.mid").deleteFile();
    dialog.reloadUserRhythms();
    EXPECT_EQ (dialog.selectedRhythm, 0) << "a vanished rhythm falls back to the first";
}

TEST_F (ChopDialogFixture, RhythmRowsOfMoreSlicesThanPixelsCostTheirPixelsAndRowsOutOfViewNothing)
{
    // Takes saved as rhythms, as many as a folder scan reads, each of the most slices a rhythm may
    // hold, all in the first half of its loop; then one of two slices, whose bars show one by one.
    dialogs::ChopRhythm take;
    // Each slice starts an eighth of a beat after the one before and fills half of that step, so
    // the row is a dense run of equal bars and gaps.
    take.length = dialogs::ChopRhythmLimits::maxLengthBeats;
    for (int i = 0; i < dialogs::ChopRhythmLimits::maxEvents; ++i)
        take.events.push_back ({ i * 0.125, i * 0.125 + 0.0625 });
    const int builtIn = (int) dialog.rhythms.size();
    for (int i = 0; i < 30; ++i)
    {
        // Rhythms and names are two lists matched by index, so an entry goes into both each time.
        dialog.rhythms.push_back (take);
        dialog.rhythmNames.push_back ("Take " + std::to_string (i));
    }
    dialog.rhythms.push_back ({ 4.0, { { 0.0, 1.0 }, { 2.0, 3.0 } } });
    dialog.rhythmNames.push_back ("Two");
    // The lists were filled directly, without a rescan, so the rows have to be laid out again
    // before scrolling and painting.
    dialog.layoutRhythmList();
    clickAt (dialog.modeToggleBounds[1]);
    auto& list = dialog.rhythmList;
    // With nine built-in rhythms this is row 38, and the two-slice rhythm is row 39. Scrolling to
    // the first of them leaves the other takes above the view, where they should cost no drawing.
    const int lastTake = builtIn + 29;
    dialog.rhythmViewport.setViewPosition (0, list.rowTop (lastTake));

    // A software image, so its pixels can be read back. The renderer draws into it and counts the
    // paths and rectangles as it goes.
    juce::Image image (juce::Image::ARGB, dialog.getWidth(), dialog.getHeight(), true, juce::SoftwareImageType());
    test::DrawCountingRenderer counting (image);
    {
        juce::Graphics g (counting);
        dialog.paintEntireComponent (g, true);
    }
    test::writeReviewPicture (image, "chop-dialog-crowded-rhythms.png");
    // A bar per slice made 4,096 paths a row, and the rows out of view made theirs too.
    EXPECT_LT (counting.paths + counting.rects, 600) << counting.paths << " paths, " << counting.rects << " rectangles";

    // The take's strip is shaded over the half of the loop its slices fill, and only there; the
    // two-slice rhythm's bars show apart, the gap between them the strip's own colour.
    const auto at = [&] (int row, float fraction) {
        const float tw = (float) list.getWidth() - 130.0f - 8.0f;
        return dialog.getLocalPoint (&list, juce::Point<float> (130.0f + fraction * tw, (float) list.rowTop (row) + 15.0f)).toInt();
    };
    const auto brightness = [&] (juce::Point<int> p) { return image.getPixelAt (p.x, p.y).getPerceivedBrightness(); };
    EXPECT_GT (brightness (at (lastTake, 0.25f)), brightness (at (lastTake, 0.75f)) + 0.05f) << "the slices' half is not shaded";
    // The bars cover beats 0 to 1 and 2 to 3 of a 4-beat loop, which is 0 to 0.25 and 0.5 to 0.75
    // of the strip. The samples at 0.125, 0.375 and 0.625 are the middles of the first bar, the
    // gap and the second bar.
    const int two = lastTake + 1;
    EXPECT_GT (brightness (at (two, 0.125f)), brightness (at (two, 0.375f)) + 0.1f) << "a bar of two does not show";
    EXPECT_GT (brightness (at (two, 0.625f)), brightness (at (two, 0.375f)) + 0.1f) << "the second bar of two does not show";
    EXPECT_NEAR (brightness (at (two, 0.375f)), brightness (at (lastTake, 0.75f)), 0.02f) << "the gap is not the strip's colour";
    // A column under a dozen see-through bars is shaded as they blend over one another (nearly
    // solid, as the bars drawn one by one were), not as one bar.
    EXPECT_GT (brightness (at (lastTake, 0.25f)), brightness (at (two, 0.125f)) + 0.05f) << "the crowd is shaded as a single bar";
}

TEST_F (ChopDialogFixture, PresetsSaveAndLoadTheControls)
{
    dialog.setSlices (9);
    dialog.setGap (0.25);
    dialog.followCurve = false;
    dialog.velocityCanvas.setPoints ({ { 0.0, 1.0 }, { 1.0, 0.3 } });
    const auto file = dialog.presetsFolder.getChildFile ("Lead");
    dialog.presetsFolder.createDirectory();
    // The name is given without an extension. Saving adds .gkchop and makes the file's name the
    // current preset name.
    ASSERT_TRUE (dialog.saveChopPresetText (file));
    EXPECT_EQ (dialog.presetName, "Lead");
    const auto saved = dialog.presetsFolder.getChildFile ("Lead.gkchop");
    ASSERT_TRUE (saved.existsAsFile());

    // Moves each saved control away from its saved value first, so the checks after loading cannot
    // pass on what was left over.
    dialog.setSlices (3);
    dialog.setGap (0.0);
    dialog.followCurve = true;
    dialog.velocityCanvas.setPoints (dialogs::flatChopCurve());
    dialog.presetName.clear();
    previews.clear();
    // Menu result 1 is the first file in the list, as 0 is what a JUCE menu returns when it is
    // dismissed. Lead is the only preset in the folder.
    dialog.handlePresetMenuResult (1, dialogs::listChopPresetFiles (dialog.presetsFolder));
    EXPECT_EQ (dialog.sliceCount(), 9);
    EXPECT_DOUBLE_EQ (dialog.gapFraction(), 0.25);
    EXPECT_FALSE (dialog.followCurve);
    // The curve's points keep their value in the field called pitch, here the 0.3 that ends the
    // velocity curve.
    EXPECT_DOUBLE_EQ (dialog.velocityCanvas.points.back().pitch, 0.3);
    EXPECT_EQ (dialog.presetName, "Lead");
    EXPECT_FALSE (previews.empty());

    // The file exists but cannot be parsed. Loading must return false, name the file in the
    // message and leave the 9 slices from the good preset.
    const auto broken = dialog.presetsFolder.getChildFile ("Broken.gkchop");
    broken.replaceWithText ("{ not json");
    EXPECT_FALSE (dialog.applyChopPresetFile (broken));
    EXPECT_TRUE (dialog.fileMessage.contains ("Broken.gkchop"));
    EXPECT_EQ (dialog.sliceCount(), 9) << "a refused file changes nothing";
}

TEST_F (ChopDialogFixture, PaintsTheSummaryAndTheSelectedChip)
{
    dialog.noteBeats = 4.0;
    dialog.setSlices (8);
    const auto image = bench.render();
    // For people reviewing a change: GK_SCREENSHOTS names a folder to keep the picture in.
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("chop-dialog.png"));
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    // Eight slices of 4 beats are half a beat each, which is the second chip; the fourth matches
    // no such count and serves as the dark one. Trimming the edges leaves the borders out of the
    // count.
    const auto chip = dialog.divisionChipBounds[1].toNearestInt().reduced (6, 4);
    const int lit = ComponentBench::countPixels (image, chip, [] (juce::Colour c) { return c.getBrightness() > 0.35f; });
    const auto other = dialog.divisionChipBounds[3].toNearestInt().reduced (6, 4);
    const int dark = ComponentBench::countPixels (image, other, [] (juce::Colour c) { return c.getBrightness() > 0.35f; });
    EXPECT_GT (lit, dark) << "the 1/8 chip is lit for 8 slices of a 4-beat note";
}

TEST_F (ChopDialogFixture, WorkRunningForTheDialogShowsItsProgressInTheHintLineUntilItEnds)
{
    // Shared between the worker and the dialog, and atomic so that one thread can write while the
    // other reads. The test plays the worker by storing values itself.
    auto progress = std::make_shared<std::atomic<float>> (0.25f);
    dialog.showWork ("Chopping 200000 notes", progress);
    EXPECT_TRUE (dialog.isWorking());
    EXPECT_EQ (dialog.workText(), "Chopping 200000 notes... 25%");
    progress->store (0.5f);
    EXPECT_EQ (dialog.workText(), "Chopping 200000 notes... 50%") << "the worker's progress is read as it goes";
    const auto working = bench.render();
    test::writeReviewPicture (working, "chop-dialog-working.png");
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto isAccent = [accent] (juce::Colour c) {
        return std::abs (c.getRed() - accent.getRed()) < 24 && std::abs (c.getGreen() - accent.getGreen()) < 24
               && std::abs (c.getBlue() - accent.getBlue()) < 24;
    };
    // The strip under the title where the hint is drawn: 12 pixels in from both sides, 14 high
    // from y = 30.
    const juce::Rectangle<int> hintLine (12, 30, dialog.getWidth() - 24, 14);
    const int litWhileWorking = ComponentBench::countPixels (working, hintLine, isAccent);
    EXPECT_GT (litWhileWorking, 150) << "the text and the filled half of the bar";

    dialog.endWork();
    EXPECT_FALSE (dialog.isWorking());
    EXPECT_TRUE (dialog.workText().isEmpty());
    // Compared with the working picture rather than with zero, since the hint drawn there normally
    // may hold a little of the accent.
    EXPECT_LT (ComponentBench::countPixels (bench.render(), hintLine, isAccent), litWhileWorking / 4) << "the hint line is the dialog's own again";
}
