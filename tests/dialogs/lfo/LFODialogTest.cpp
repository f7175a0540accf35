// The LFO generator dialog driven as a user would: typed values, buttons, tabs, presets and
// files; what it renders and hands to its owner.
#include "dialogs/lfo/LFODialog.h"
#include "engines/FactoryLfoShapes.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;
using dialogs::LFODialog;
using test::ComponentBench;

namespace
{
// Each test gets its own dialog over its own temporary folder. The dialog's callbacks are recorded
// in previews and in the three counters, so a test acts on the dialog and then reads what reached
// the owner. The preferences, theme store and shortcut registry are shared instances, so a test
// that changes one has to put it back.
struct LFODialogFixture : ::testing::Test
{
    // Declared first on purpose: members are initialised in declaration order, and makeDialog()
    // reads root while owned is being initialised. In reverse order, the dialog is gone before its
    // folder object.
    test::TempFolder root;
    std::unique_ptr<LFODialog> owned = makeDialog();
    LFODialog& dialog = *owned;
    ComponentBench bench { dialog };
    // One element per onPreview call. An empty element is a render that gave no points, so
    // previews.empty() means "did not render" while previews.back().empty() means "rendered
    // nothing".
    std::vector<std::vector<model::PitchPoint>> previews;
    int applies = 0, cancels = 0, bakes = 0;

    // The library root is set before the list is refreshed, so the preset list is read from the
    // test's folder.
    std::unique_ptr<LFODialog> makeDialog()
    {
        auto d = std::make_unique<LFODialog> (prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance());
        d->libraryRoot = root.get();
        d->refreshPresetList();
        return d;
    }

    LFODialogFixture()
    {
        // Runs whatever construction posted while no callback is attached yet, so that it cannot
        // count as a preview of the test.
        test::runPostedMessages();
        dialog.onPreview = [this] (std::vector<model::PitchPoint> p) { previews.push_back (std::move (p)); };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.onBake = [this] { ++bakes; };
        // Later checks rest on this size: the button row, for one, is expected to be centred on x
        // 240, half of 480.
        dialog.setSize (480, 430);
        dialog.setVisible (true);
    }

    // Enters text as a finished edit. The pump afterwards runs anything the box posted, so the
    // checks that follow see the settled state.
    void typeCycles (const juce::String& text)
    {
        dialog.cyclesBox.setText (text, juce::sendNotificationSync);
        test::runPostedMessages();
    }

    // getBounds() is relative to the parent, and the bench clicks in the dialog's coordinates, so
    // this works for direct children of the dialog only.
    void click (juce::Component& c) { bench.click (c.getBounds().getCentre()); }
};
} // namespace

TEST_F (LFODialogFixture, StartsWithTheDocumentedDefaultsAndRendersOnChange)
{
    EXPECT_EQ (dialog.cycles(), 4.0);
    EXPECT_EQ (dialog.depth(), 2.0);
    EXPECT_EQ (dialog.cyclesBox.getText(), "4.0");
    EXPECT_EQ (dialog.shapeCanvas.gridRows, 4) << "depth 2 gives 4 rows";
    EXPECT_EQ (dialog.shapeCanvas.topLabel, "+2 st");
    EXPECT_TRUE (dialog.shapeButtons[0].selected);
    EXPECT_FALSE (dialog.deleteButton.isVisible());

    dialog.depthSlider.setValue (12.0, juce::sendNotificationSync);
    ASSERT_FALSE (previews.empty());
    const auto& points = previews.back();
    ASSERT_FALSE (points.empty());
    // The largest swing in either direction. The tolerance of 0.5 allows for rendered points that
    // do not land exactly on the crest of the curve.
    double peak = 0.0;
    for (const auto& p : points)
        peak = std::max (peak, std::abs (p.pitch));
    EXPECT_NEAR (peak, 12.0, 0.5) << "the render swings by the depth";
    EXPECT_EQ (dialog.shapeCanvas.gridRows, 12);

    // Cleared so that a non-empty list below proves a new call: at depth 0 the owner is still
    // called, with an empty curve, rather than left with the old one.
    previews.clear();
    dialog.depthSlider.setValue (0.0, juce::sendNotificationSync);
    ASSERT_FALSE (previews.empty());
    EXPECT_TRUE (previews.back().empty()) << "no depth renders nothing";
}

TEST_F (LFODialogFixture, CyclesEntryTakesNumbersAndRatesAndRefusesTheRest)
{
    // A note of 4 beats lasts 2 s at 120 BPM and 4 s at 60 BPM, so "5hz" means 10 cycles in the
    // first case and 20 in the second.
    dialog.noteBeats = 4.0;
    struct Case
    {
        const char* text;
        double tempo, cycles;
    };
    // The order matters, because the cases run on one dialog: "2000", "0.05" and "abc" are refused
    // and keep the 3.1 which "3.14" left, rounded to one decimal. The last two are the limits
    // themselves, 1000 and 0.1, and are accepted.
    const Case cases[] = { { " 5HZ ", 120, 10.0 }, { "5hz", 60, 20.0 }, { "3.14", 120, 3.1 }, { "2000", 120, 3.1 },
                           { "0.05", 120, 3.1 },   { "abc", 120, 3.1 },  { "1000", 120, 1000.0 }, { "0.1", 120, 0.1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        dialog.tempoBpm = c.tempo;
        typeCycles (c.text);
        EXPECT_NEAR (dialog.cycles(), c.cycles, 1e-9);
        // Holds for refused text too: the box goes back to the value in force, so after "abc" it
        // reads 3.1 again.
        EXPECT_EQ (dialog.cyclesBox.getText(), juce::String (c.cycles, 1));
    }
}

TEST_F (LFODialogFixture, RateReadoutFollowsCyclesTempoAndTheEngineCap)
{
    dialog.noteBeats = 4.0;
    dialog.tempoBpm = 120.0;
    // 4 cycles over 4 beats make 1 cycle per beat, and over the 2 s of the note 2 Hz.
    dialog.cyclesSlider.setValue (4.0, juce::sendNotificationSync);
    dialog.updateRateLabel (1.0);
    EXPECT_EQ (dialog.rateLabel.getText(), "2.00 Hz  (1.00 cy/beat)");
    dialog.engineCapHz = 250.0;
    // Set silently, so the label changes only through the explicit call below. 1000 cycles in 2 s
    // are 500 Hz, twice the cap of 250, and over 4 beats 250 per beat.
    dialog.cyclesSlider.setValue (1000.0, juce::dontSendNotification);
    dialog.updateRateLabel (1.0);
    EXPECT_EQ (dialog.rateLabel.getText(), "500.00 Hz  (250.00 cy/beat)  |  over ~250 Hz engine cap");
    // With 0.0 the readout shrinks to the bare rate: the per-beat figure and the cap notice go as
    // well, although the slider still stands at 1000.
    dialog.updateRateLabel (0.0);
    EXPECT_EQ (dialog.rateLabel.getText(), "0 Hz");
}

TEST_F (LFODialogFixture, LoadSettingsAppliesTheRowsRuleAndTheAnchorLimits)
{
    struct Case
    {
        double depth;
        int rows, anchorIn, anchorOut;
    };
    // Rows follow the depth but stay few: depth 7 gets a row per semitone, 20 one per two and 48
    // one per four, while 0.4 still gets 2. The anchor is held to 0..2, so 5 becomes 2 and -1
    // becomes 0.
    const Case cases[] = { { 0.4, 2, 5, 2 }, { 7.0, 7, -1, 0 }, { 20.0, 10, 1, 1 }, { 48.0, 12, 2, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        model::PitchLfo lfo;
        lfo.depth = c.depth;
        lfo.cycles = 6.0;
        lfo.syncMode = c.anchorIn;
        lfo.shapePoints = engines::lfoShapeSaw();
        // The same dialog is loaded again and again, so each case also shows that the rows and
        // anchor of the load before do not linger.
        dialog.loadSettings (lfo);
        EXPECT_EQ (dialog.shapeCanvas.gridRows, c.rows);
        EXPECT_EQ (dialog.speedAnchor, c.anchorOut);
        EXPECT_EQ (dialog.cyclesBox.getText(), "6.0");
    }
    model::PitchLfo empty;
    dialog.loadSettings (empty);
    EXPECT_EQ (dialog.shapeCanvas.points.size(), engines::lfoShapeSine().size()) << "an LFO without shape loads as the sine";
    // The switch outlasts a later load: syncMode 2 gave anchor 2 in the loop above, but from here
    // on it gives 0.
    dialog.disableSpeedAnchor();
    model::PitchLfo both;
    both.syncMode = 2;
    dialog.loadSettings (both);
    EXPECT_EQ (dialog.speedAnchor, 0);
}

TEST_F (LFODialogFixture, ButtonsReachTheOwnerAndToolsEditTheShape)
{
    click (dialog.applyButton);
    click (dialog.cancelButton);
    click (dialog.bakeButton);
    EXPECT_EQ (applies, 1);
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (bakes, 1);
    dialog.onBake = nullptr;
    click (dialog.bakeButton);
    EXPECT_EQ (bakes, 1) << "an empty callback does nothing";

    // Button 3 is the square. Choosing it first gives the flip below a factory shape to move away
    // from.
    click (dialog.shapeButtons[3]);
    EXPECT_EQ (dialog.selectedShape, 3);
    EXPECT_EQ (dialog.shapeCanvas.points.size(), engines::lfoShapeSquare().size());
    // The shape button may have rendered as well. Clearing here makes the check after the flip
    // speak for the flip alone.
    previews.clear();
    click (dialog.flipValuesButton);
    EXPECT_EQ (dialog.shapeCanvas.points.front().pitch, -1.0);
    // -1 stands for "no factory shape": once edited, the curve no longer belongs to any of the
    // buttons.
    EXPECT_EQ (dialog.selectedShape, -1);
    EXPECT_FALSE (previews.empty()) << "a flip re-renders";

    // Editing an existing LFO adds the delete button to the row and so moves the others. The
    // centre is taken from the left edge of Apply to the right edge of Cancel, the outer two, and
    // has to be half the dialog's width.
    dialog.setEditingExisting (true);
    EXPECT_TRUE (dialog.deleteButton.isVisible());
    EXPECT_EQ (dialog.applyButton.getX() + (dialog.cancelButton.getRight() - dialog.applyButton.getX()) / 2, 240)
        << "the four buttons are centred as a group";
}

TEST_F (LFODialogFixture, TabsSpinnersAndTheAnchorSelectorRespondToPresses)
{
    // Tabs count from 0: shape, depth, speed. Only the canvas of the active tab is visible.
    bench.click (dialog.tabRects[1].getCentre());
    EXPECT_EQ (dialog.activeTab, 1);
    EXPECT_TRUE (dialog.depthCanvas.isVisible());
    EXPECT_FALSE (dialog.shapeCanvas.isVisible());
    const int rowsBefore = dialog.shapeCanvas.gridRows;
    const auto spinner = dialog.rowsSpinner;
    // Four pixels in from the right edge and two below the top is the upper part of the spinner's
    // right end, where a press counts up.
    bench.click ({ spinner.getRight() - 4, spinner.getY() + 2 });
    EXPECT_EQ (dialog.depthCanvas.gridRows, 12) << "8 up gives 12";
    // The spinner acts on the active tab's canvas. The shape canvas keeps its rows, and
    // rowsSetByUser stays false because the press was made on the depth tab.
    EXPECT_EQ (dialog.shapeCanvas.gridRows, rowsBefore);
    EXPECT_FALSE (dialog.rowsSetByUser);
    // A right press needs no aim at an arrow: made at the far left of the spinner, it takes the
    // rows from 12 back to 8.
    bench.rightClick ({ spinner.getX() + 4, spinner.getCentreY() });
    EXPECT_EQ (dialog.depthCanvas.gridRows, 8);

    bench.click (dialog.tabRects[2].getCentre());
    bench.click (dialog.anchorRects[2].getCentre());
    EXPECT_EQ (dialog.speedAnchor, 2);
    dialog.disableSpeedAnchor();
    // The press lands where the middle anchor choice was. The anchor is 2 before the switch and
    // has to be 0 after it, whatever is pressed there.
    bench.click (dialog.anchorRects[1].getCentre());
    EXPECT_EQ (dialog.speedAnchor, 0) << "a lane LFO has no anchor selector";

    // Each row is the present count, 1 for up or 0 for down, and the result. The ends hold, 32 up
    // and 2 down staying put. Counts that are no step themselves work too: 5 goes to 6 or 3, and
    // 100 comes down to 24, not 32.
    const int table[][3] = { { 8, 1, 12 }, { 5, 1, 6 }, { 5, 0, 3 }, { 32, 1, 32 }, { 2, 0, 2 }, { 100, 0, 24 } };
    for (const auto& t : table)
        EXPECT_EQ (LFODialog::stepGridDivisions (t[0], t[1] != 0), t[2]) << t[0];
}

TEST_F (LFODialogFixture, PaintsTitleTabsAndTheNoteCount)
{
    auto image = bench.render();
    // Text is recognised by counting nearly white pixels instead of comparing pictures, so the
    // check does not hang on how a font is drawn.
    const auto whiteText = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    EXPECT_GT (ComponentBench::countPixels (image, { 12, 3, 160, 26 }, whiteText), 40) << "the title";
    dialog.noteCount = 3;
    // This still counts the first picture, rendered before noteCount was set, so it is the title
    // alone over the wider area. Rendering again before this line would leave nothing to compare
    // with.
    const auto single = ComponentBench::countPixels (image, { 12, 3, 400, 26 }, whiteText);
    image = bench.render();
    test::writeReviewPicture (image, "lfo-dialog-shape-tab.png");
    EXPECT_GT (ComponentBench::countPixels (image, { 12, 3, 400, 26 }, whiteText), single + 30) << "\"- 3 notes\" added";
}

TEST_F (LFODialogFixture, PresetsSaveListLoadAndBrokenOnesChangeNothing)
{
    dialog.cyclesSlider.setValue (9.0, juce::sendNotificationSync);
    // Calls the handler directly; the way through the mouse is covered by the button test.
    dialog.shapeButtons[2].onClick();
    const auto folder = dialogs::lfoPresetsFolder (root.get());
    ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Saw 9"), dialog.presetFromControls()));
    (folder.getChildFile ("Broken.gklfop")).replaceWithText ("{\"shape\": 3");
    dialog.refreshPresetList();
    // The broken file is listed as well: the list goes by the files in the folder, and a bad one
    // is found out only when it is chosen.
    ASSERT_EQ (dialog.presetBox.getNumItems(), 2);

    // Moves the controls away from what "Saw 9" holds, so that a load, or the lack of one, shows
    // in the cycles and in the shape.
    dialog.cyclesSlider.setValue (2.0, juce::sendNotificationSync);
    dialog.shapeButtons[0].onClick();
    const auto shapeBefore = dialog.shapeCanvas.points.size();
    bench.click (dialog.presetButtonBounds.getCentre());
    ASSERT_TRUE (dialog.presetPanelOpen);
    ASSERT_EQ (dialog.presetEntries.size(), 2u);
    bench.render(); // lays out the panel
    // Finds the broken card by name, so the test does not depend on the order of the cards.
    int brokenIndex = dialog.presetEntries[0].name == "Broken" ? 0 : 1;
    const auto panel = dialog.presetPanelBounds;
    // Cards stand in three equal columns inside a margin of 8 pixels on each side. Card i of the
    // first row starts at 8 + i * G, so 20 pixels further right and 30 pixels down is well inside
    // it.
    const int G = (panel.getWidth() - 16) / 3;
    bench.click ({ panel.getX() + 8 + brokenIndex * G + 20, panel.getY() + 30 });
    test::runPostedMessages();
    EXPECT_EQ (dialog.cycles(), 2.0) << "a broken preset loads nothing";
    EXPECT_EQ (dialog.shapeCanvas.points.size(), shapeBefore);
    EXPECT_TRUE (dialog.fileMessage.contains ("Broken")) << dialog.fileMessage;

    // A press on a card closes the panel even when its preset cannot be loaded, so it has to be
    // opened again. If it were still open, this click would close it.
    bench.click (dialog.presetButtonBounds.getCentre());
    bench.render();
    bench.click ({ panel.getX() + 8 + (1 - brokenIndex) * G + 20, panel.getY() + 30 });
    test::runPostedMessages();
    EXPECT_EQ (dialog.cycles(), 9.0);
    EXPECT_EQ (dialog.shapeCanvas.points.size(), engines::lfoShapeSaw().size());
    // A load that works also clears the message the broken preset left behind.
    EXPECT_TRUE (dialog.fileMessage.isEmpty());
    EXPECT_FALSE (dialog.presetPanelOpen);
}

TEST_F (LFODialogFixture, WaveImportReplacesTheActiveCurveOrSaysWhyNot)
{
    const auto good = root / "good.gkwav";
    // A new point is at time 0 and pitch 0, so filling in the second gives a ramp from 0 to 1.
    std::vector<model::PitchPoint> ramp (2);
    ramp[1].time = 1.0;
    ramp[1].pitch = 1.0;
    ASSERT_TRUE (dialogs::writeWaveFile (good, ramp));
    const auto bad = root / "bad.gkwav";
    bad.replaceWithText ("{\"points\": []}");

    // Import writes to the curve of the active tab, here the depth envelope, which still has its
    // flat start.
    dialog.setActiveTab (1);
    EXPECT_FALSE (dialog.importWaveFile (bad));
    // The refused file leaves the envelope as it was; nothing is cleared before the file has been
    // found good.
    EXPECT_EQ (dialog.depthCanvas.points.size(), engines::lfoShapeFlat().size());
    EXPECT_TRUE (dialog.fileMessage.contains ("no waveform points"));
    EXPECT_TRUE (dialog.importWaveFile (good));
    EXPECT_EQ (dialog.depthCanvas.points.size(), 2u);
    EXPECT_EQ (dialog.depthCanvas.points[0].pitch, 0.0);

    dialog.setActiveTab (2);
    // Given without an extension; the file is then found as "speed.gkwav".
    EXPECT_TRUE (dialog.exportWaveFile (root / "speed"));
    const auto read = dialogs::readWaveFile (root / "speed.gkwav");
    ASSERT_TRUE (read.ok());
    EXPECT_EQ (read.points.size(), dialog.speedCanvas.points.size());

    dialog.setActiveTab (0);
    // Two saves in a row must give two files: each takes a number not yet in use instead of
    // writing over the one before.
    dialog.writeShapeFile();
    dialog.writeShapeFile();
    const auto shapes = dialogs::shapeLibraryFolder (root.get());
    EXPECT_TRUE ((shapes.getChildFile ("Shape 01.gkshape")).existsAsFile());
    EXPECT_TRUE ((shapes.getChildFile ("Shape 02.gkshape")).existsAsFile());
}

TEST_F (LFODialogFixture, TheTitleStripDragsThePanelAndTheWheelScrollsOnlyTheOpenPanel)
{
    // A local, so it goes before the fixture's dialog does. A JUCE component only lets go of its
    // children when it is destroyed and does not delete them, so the dialog stays with its owner.
    juce::Component parent;
    parent.setSize (1200, 900);
    parent.setVisible (true);
    parent.addAndMakeVisible (dialog);
    dialog.setTopLeftPosition (100, 100);
    ComponentBench outer (parent);
    // These points are in the parent's coordinates. The dialog's top is at 100, so the press is at
    // its own y 37, and the drag of 50 by 20 moves it from (100, 100) to (150, 120).
    outer.drag ({ 300, 100 + 37 }, { 350, 100 + 57 });
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (150, 120)) << "a press at y 37 drags";
    // The dialog's top is now at 120, so this press is at its own y 38, one pixel below the strip.
    outer.drag ({ 330, 120 + 38 }, { 400, 200 });
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (150, 120)) << "at y 38 it does not";

    const auto folder = dialogs::lfoPresetsFolder (root.get());
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("P" + juce::String (i)), dialogs::LfoPreset {}));
    // Nothing refreshed the list after the 30 files were written: opening the panel reads the
    // folder anew.
    bench.click (dialog.presetButtonBounds.getCentre());
    ASSERT_TRUE (dialog.presetPanelOpen);
    bench.render();
    const auto panel = dialog.presetPanelBounds;
    bench.wheel ({ panel.getRight() + 5, 5 }, 0.0f, -1.0f);
    EXPECT_EQ (dialog.presetScroll, 0.0f) << "the wheel outside the panel does nothing";
    // One full notch moves the cards by 120 pixels, which is two rows.
    bench.wheel (panel.getCentre(), 0.0f, -1.0f);
    EXPECT_EQ (dialog.presetScroll, 120.0f);
    bench.wheel (panel.getCentre(), 0.0f, -100.0f);
    // 30 presets in three columns make 10 rows of 60 pixels, plus 12 of margin. What does not fit
    // into the panel's height is the furthest it can scroll, however large the wheel step.
    EXPECT_EQ (dialog.presetScroll, (float) (10 * 60 - panel.getHeight() + 12)) << "held at the last row";
    bench.click ({ 5, 5 });
    EXPECT_FALSE (dialog.presetPanelOpen) << "a press outside closes it";
}

TEST_F (LFODialogFixture, ASavedShapeIsConvertedToTheActiveTabsRange)
{
    // A rising line in the envelope range 0..1. The true in the entry below marks that range.
    std::vector<model::PitchPoint> envelope (3);
    envelope[1].time = 0.5;
    envelope[1].pitch = 0.5;
    envelope[1].handleOutY = 0.1;
    envelope[2].time = 1.0;
    envelope[2].pitch = 1.0;
    const std::vector<dialogs::SavedShapeEntry> entries { { root / "Depth 01.gkshape", "Depth 01", envelope, true } };
    // Menu choices count from 1, so 1 is the first entry. 0 is what a dismissed JUCE menu returns.
    dialog.handleShapeLibraryChoice (1, entries);
    ASSERT_EQ (dialog.shapeCanvas.points.size(), 3u);
    EXPECT_EQ (dialog.shapeCanvas.points[0].pitch, -1.0);
    // Going from 0..1 to -1..1 doubles a value and takes 1 away: 0.5 becomes 0.0. A handle is an
    // offset from its point, so it is only doubled, from 0.1 to 0.2.
    EXPECT_EQ (dialog.shapeCanvas.points[1].pitch, 0.0);
    EXPECT_EQ (dialog.shapeCanvas.points[1].handleOutY, 0.2);
    EXPECT_EQ (dialog.selectedShape, -1);

    dialog.setActiveTab (1);
    dialog.handleShapeLibraryChoice (1, entries);
    EXPECT_EQ (dialog.depthCanvas.points[1].pitch, 0.5) << "an envelope onto an envelope tab stays as it is";
    dialog.handleShapeLibraryChoice (0, entries);
    // Only one entry exists, so 7 points past the end and has to be ignored instead of read.
    dialog.handleShapeLibraryChoice (7, entries);
    EXPECT_EQ (dialog.depthCanvas.points[1].pitch, 0.5) << "a dismissed menu or an unknown item changes nothing";
}

namespace
{
// Compares times, pitches and outgoing handles. The tolerance of 1e-12 takes up rounding in
// computed curves. The lengths come first, as the loop reads both lists by the same index.
bool sameCurve (const std::vector<model::PitchPoint>& a, const std::vector<model::PitchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i].time - b[i].time) > 1e-12 || std::abs (a[i].pitch - b[i].pitch) > 1e-12
            || std::abs (a[i].handleOutY - b[i].handleOutY) > 1e-12)
            return false;
    return true;
}

// Flattens a menu to its texts, with separators as "--", so that contents and order can be checked
// in one comparison.
juce::StringArray menuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        out.add (it.getItem().isSeparator ? juce::String ("--") : it.getItem().text);
    return out;
}
} // namespace

TEST_F (LFODialogFixture, NudgeStepsFollowTheModifiersAndFlipTimeMirrorsTheShape)
{
    struct Case
    {
        int mods;
        double step;
    };
    // Shift makes the step fine and ctrl makes it coarse. With both held shift wins, so the last
    // case expects 1/64 and not 1/4.
    const Case cases[] = { { 0, 1.0 / 8.0 },
                           { juce::ModifierKeys::shiftModifier, 1.0 / 64.0 },
                           { juce::ModifierKeys::ctrlModifier, 1.0 / 4.0 },
                           { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier, 1.0 / 64.0 } };
    for (const bool right : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.step);
            // Choosing the saw again in every round also undoes the nudge of the round before;
            // otherwise the shifts would add up.
            click (dialog.shapeButtons[2]); // the saw: a phase shift changes it
            // A second canvas works out the expected curve with its own shiftPhase(), so what is
            // checked here is the size and direction of the step, not the arithmetic of the shift.
            dialogs::WaveformCanvas expected { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
            expected.points = dialog.shapeCanvas.points;
            expected.shiftPhase (right ? c.step : -c.step);
            previews.clear();
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.mods);
            click (right ? dialog.nudgeRightButton : dialog.nudgeLeftButton);
            // The modifiers are global state. Left set, they would also apply to the shape button
            // clicked in the next round and to later tests.
            juce::ModifierKeys::currentModifiers = {};
            EXPECT_TRUE (sameCurve (dialog.shapeCanvas.points, expected.points));
            EXPECT_EQ (dialog.selectedShape, -1) << "a nudged shape is no factory shape";
            EXPECT_FALSE (dialog.shapeButtons[2].selected);
            EXPECT_FALSE (previews.empty()) << "and it renders at once";
        }

    click (dialog.shapeButtons[4]); // decay: not symmetric in time
    // The same method as above: reverse() on a separate canvas gives the curve the button has to
    // produce.
    dialogs::WaveformCanvas mirrored { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    mirrored.points = dialog.shapeCanvas.points;
    mirrored.reverse();
    click (dialog.flipTimeButton);
    EXPECT_TRUE (sameCurve (dialog.shapeCanvas.points, mirrored.points));
    EXPECT_EQ (dialog.selectedShape, -1);
}

TEST_F (LFODialogFixture, EnvelopeButtonsFillTheActiveEnvelopeOnly)
{
    dialog.setActiveTab (1);
    ASSERT_TRUE (dialog.envelopeButtons[1].isVisible());
    // The two rows of buttons take turns: an envelope tab shows its own and hides the shape
    // buttons.
    EXPECT_FALSE (dialog.shapeButtons[0].isVisible());
    click (dialog.envelopeButtons[1]);
    EXPECT_TRUE (sameCurve (dialog.depthCanvas.points, engines::lfoEnvelopeFadeIn()));
    EXPECT_TRUE (sameCurve (dialog.speedCanvas.points, engines::lfoShapeFlat()));
    dialog.setActiveTab (2);
    click (dialog.envelopeButtons[4]);
    EXPECT_TRUE (sameCurve (dialog.speedCanvas.points, engines::lfoShapeArch()));
    // Filling the speed envelope leaves alone what the depth tab was given before.
    EXPECT_TRUE (sameCurve (dialog.depthCanvas.points, engines::lfoEnvelopeFadeIn()));
    EXPECT_EQ (dialog.selectedShape, 0) << "the shape buttons' highlight stays";
    const auto lfo = dialog.currentLfo();
    EXPECT_TRUE (sameCurve (lfo.speedPoints, engines::lfoShapeArch())) << "the render uses the envelopes";
}

TEST_F (LFODialogFixture, DepthEntryTakesZeroToFortyEightAndIgnoresTheRest)
{
    struct Case
    {
        const char* text;
        double depth;
    };
    // As with the cycles, the order matters: "60" and "-1" are refused and keep 12.5 from the
    // first case. 0 and 48 are the limits and count as valid.
    const Case cases[] = { { "12.5", 12.5 }, { "60", 12.5 }, { "-1", 12.5 }, { "0", 0.0 }, { "48", 48.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        dialog.depthBox.setText (c.text, juce::sendNotificationSync);
        test::runPostedMessages();
        EXPECT_NEAR (dialog.depth(), c.depth, 1e-9);
    }
    // The loop ended at 48, so 12.5 is entered again. It is chosen because it lies between two
    // whole semitones: label and rows both have to show 13.
    dialog.depthBox.setText ("12.5", juce::sendNotificationSync);
    test::runPostedMessages();
    EXPECT_EQ (dialog.shapeCanvas.topLabel, "+13 st") << "12.5 rounds away from zero";
    EXPECT_EQ (dialog.shapeCanvas.gridRows, 13);
    dialog.depthBox.setText ("99", juce::sendNotificationSync);
    test::runPostedMessages();
    // Unlike the cycles box, which puts the value in force back, this box keeps the refused text
    // while depth() goes on returning 12.5.
    EXPECT_EQ (dialog.depthBox.getText(), "99") << "a refused depth stays as typed";
    EXPECT_NEAR (dialog.depth(), 12.5, 1e-9);
}

TEST_F (LFODialogFixture, LongLfosRenderOnceTheCyclesSliderRests)
{
    dialog.noteBeats = 4.0;
    previews.clear();
    // 150 is the last value that still renders on every move; the wait starts above it.
    dialog.cyclesSlider.setValue (150.0, juce::sendNotificationSync);
    EXPECT_EQ (previews.size(), 1u) << "up to 150 cycles every move renders";
    dialog.cyclesSlider.setValue (300.0, juce::sendNotificationSync);
    dialog.cyclesSlider.setValue (320.0, juce::sendNotificationSync);
    EXPECT_EQ (previews.size(), 1u) << "above, a move only restarts the wait";
    // 320 cycles in the 2 s that 4 beats take at 120 BPM, the tempo the dialog starts with.
    // Setting another starting tempo would change this number.
    EXPECT_TRUE (dialog.rateLabel.getText().startsWith ("160.00 Hz")) << "the readout follows every move";
    // Polls in steps of 20 ms and stops as soon as the render arrives. The limit of ten seconds is
    // only there so that a slow machine does not fail the test.
    for (int waited = 0; previews.size() < 2 && waited < 10000; waited += 20)
        test::runMessagesFor (20);
    EXPECT_EQ (previews.size(), 2u) << "one render once the slider rested";
    // Leaves time for a wait that fires repeatedly to show itself as a third render.
    test::runMessagesFor (200);
    EXPECT_EQ (previews.size(), 2u) << "and no more";
    dialog.cyclesSlider.setValue (400.0, juce::sendNotificationSync);
    // Called directly, with no messages run in between, so the third render cannot come from the
    // wait running out.
    dialog.cyclesSlider.onDragEnd();
    EXPECT_EQ (previews.size(), 3u) << "the end of a drag renders at once";
}

TEST_F (LFODialogFixture, TheCyclesTipAndTheRateFollowTheSpeedCurveAndItsAnchor)
{
    dialog.noteBeats = 4.0;
    dialog.tempoBpm = 120.0;
    // A level speed curve at half speed: of the 4 cycles set, only 4 * 0.5 = 2 are played, which
    // is what the tip has to say.
    dialog.speedCanvas.points = { model::PitchPoint { 0.0, 0.5 }, model::PitchPoint { 1.0, 0.5 } };
    // Set without notification, so the label methods are called by hand below.
    dialog.cyclesSlider.setValue (4.0, juce::dontSendNotification);
    dialog.updateCyclesLabel();
    EXPECT_EQ (dialog.cyclesBox.getTooltip(), "About 2.0 cycles after the SPEED curve. Type a number or e.g. 5hz.");
    dialog.updateRateLabel (1.0);
    EXPECT_EQ (dialog.rateLabel.getText(), "2.00 Hz  (1.00 cy/beat)");

    bench.click (dialog.tabRects[2].getCentre());
    // With BOTH the set 4 cycles have to fit in spite of the half speed, so the rate is raised to
    // 4 / 0.5 = 8 cycles in 2 s, or 4 Hz. The tip drops its "About", since the number now holds.
    bench.click (dialog.anchorRects[2].getCentre());
    ASSERT_EQ (dialog.speedAnchor, 2);
    EXPECT_EQ (dialog.cyclesBox.getTooltip(), "Type a number of cycles, or a rate like 5hz.");
    EXPECT_EQ (dialog.rateLabel.getText(), "4.00 Hz  (2.00 cy/beat)") << "BOTH fits the cycles: the rate doubles";
}

TEST_F (LFODialogFixture, TheAnchorSelectorAndThePresetFaceShowTheirState)
{
    const auto lit = [] (juce::Colour c) { return c.getBrightness() > 0.3f; };
    // Spans all three anchor choices, so a single one still drawn would be counted after the
    // switch below.
    const auto selectorArea = dialog.anchorRects[0].getUnion (dialog.anchorRects[2]);
    bench.click (dialog.tabRects[2].getCentre());
    test::writeReviewPicture (bench.render(), "lfo-dialog-speed-tab.png");
    EXPECT_GT (ComponentBench::countPixels (bench.render(), selectorArea, lit), 30) << "START / END / BOTH on the SPEED tab";
    dialog.disableSpeedAnchor();
    EXPECT_EQ (ComponentBench::countPixels (bench.render(), selectorArea, lit), 0) << "a lane LFO shows no selector";

    const auto accent = prefs::ThemeStore::instance().accent();
    // Adds up the differences of the three channels and allows less than 90, so that an outline
    // blended with its background still counts as the accent.
    const auto nearAccent = [accent] (juce::Colour c) {
        return std::abs (c.getRed() - accent.getRed()) + std::abs (c.getGreen() - accent.getGreen())
                   + std::abs (c.getBlue() - accent.getBlue())
               < 90;
    };
    const auto face = dialog.presetButtonBounds;
    // A strip one pixel high along the top edge, 20 pixels in from the left and 40 from the right,
    // which keeps the corners out of the count.
    const juce::Rectangle<int> outline (face.getX() + 20, face.getY(), face.getWidth() - 60, 1);
    // Measured before the panel opens, since some pixels may be close to the accent already. Only
    // the gain of more than 20 counts.
    const int closed = ComponentBench::countPixels (bench.render(), outline, nearAccent);
    bench.click (face.getCentre());
    ASSERT_TRUE (dialog.presetPanelOpen);
    EXPECT_GT (ComponentBench::countPixels (bench.render(), outline, nearAccent), closed + 20) << "the open panel's face is outlined in the accent";
}

TEST_F (LFODialogFixture, TheSavedMenuListsTheShapesThenTheFileItems)
{
    auto reopen = std::make_shared<bool> (false);
    auto menu = dialog.buildShapeLibraryMenu ({}, reopen);
    EXPECT_EQ (menuTexts (menu), juce::StringArray ({ "No saved shapes yet", "--", "Import shape from file...", "Export current shape..." }));
    // The texts alone do not tell whether an item can be chosen, so the placeholder is looked up
    // again: it must be disabled.
    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());
    EXPECT_FALSE (first.getItem().isEnabled);

    const std::vector<dialogs::SavedShapeEntry> entries { { root / "Depth 01.gkshape", "Depth 01", engines::lfoShapeTriangle(), true },
                                                          { root / "Shape 01.gkshape", "Shape 01", engines::lfoShapeSine(), false } };
    menu = dialog.buildShapeLibraryMenu (entries, reopen);
    EXPECT_EQ (menuTexts (menu), juce::StringArray ({ "Depth 01", "Shape 01", "--", "Import shape from file...", "Export current shape..." }));
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    // Ids follow the order of the entries from 1, which is the number handleShapeLibraryChoice()
    // expects back.
    EXPECT_EQ (it.getItem().itemID, 1);
    EXPECT_NE (it.getItem().customComponent, nullptr) << "a row with its thumbnail and delete cross";
}

TEST_F (LFODialogFixture, SavingOverAnotherExistingFileAsksFirst)
{
    const auto folder = dialogs::lfoPresetsFolder (root.get());
    dialogs::LfoPreset old;
    old.cycles = 3.0;
    ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Lead.gklfop"), old));
    dialog.cyclesSlider.setValue (9.0, juce::sendNotificationSync);
    juce::File asked;
    std::function<void()> replace;
    // Stands in for the question: it keeps the file asked about and the function that does the
    // replacing, so the test decides when the answer comes.
    dialog.askToReplace = [&] (const juce::File& existing, std::function<void()> r) {
        asked = existing;
        replace = std::move (r);
    };
    // A file that cannot be read gives the default preset with its 4.0 cycles. That is neither the
    // old 3.0 nor the new 9.0, so a missing file fails the checks below.
    const auto cyclesIn = [&] (const juce::String& name) {
        return dialogs::readLfoPresetFile (folder.getChildFile (name)).preset.value_or (dialogs::LfoPreset {}).cycles;
    };

    // The file that would be written is "Lead.gklfop", a name other than the one passed in, so the
    // dialog has to ask about it itself.
    dialog.savePresetTo (folder.getChildFile ("Lead")); // typed without the extension
    EXPECT_EQ (asked, folder.getChildFile ("Lead.gklfop"));
    EXPECT_EQ (cyclesIn ("Lead.gklfop"), 3.0) << "nothing is replaced before the answer";
    ASSERT_TRUE (replace);
    replace();
    EXPECT_EQ (cyclesIn ("Lead.gklfop"), 9.0);

    // Back to no file, so that the check below shows that neither of the two saves asked.
    asked = juce::File();
    dialog.savePresetTo (folder.getChildFile ("Lead.gklfop")); // the chooser warned about this name itself
    // Becomes "Pad.gklfop", which does not exist yet. The extension is replaced before the dialog
    // looks for an existing file.
    dialog.savePresetTo (folder.getChildFile ("Pad.txt"));
    EXPECT_EQ (asked, juce::File()) << "a new file, or the very file the chooser warned about, is written at once";
    EXPECT_EQ (cyclesIn ("Pad.gklfop"), 9.0);
    EXPECT_EQ (dialog.presetBox.getNumItems(), 2) << "the list shows the new preset";

    const auto wave = root / "Curve.gkwav";
    ASSERT_TRUE (dialogs::writeWaveFile (wave, engines::lfoShapeSaw()));
    dialog.exportWaveTo (root / "Curve");
    EXPECT_EQ (asked, wave) << "wave files are asked about the same way";
}

TEST_F (LFODialogFixture, ACardLoadsItsOwnFileWhateverTheFolderGainedSince)
{
    const auto folder = dialogs::lfoPresetsFolder (root.get());
    dialogs::LfoPreset b;
    b.cycles = 7.0;
    ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Bell"), b));
    dialogs::LfoPreset c;
    c.cycles = 5.0;
    ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Choir"), c));
    bench.click (dialog.presetButtonBounds.getCentre());
    bench.render();
    ASSERT_EQ (dialog.presetEntries.size(), 2u);
    EXPECT_EQ (dialog.presetEntries[0].name, "Bell") << "cards go by name";
    dialogs::LfoPreset a;
    a.cycles = 1.0;
    // By position in the folder, index 1 is now Bell and no longer Choir. If the press went by a
    // fresh listing, 7.0 would be loaded instead of 5.0.
    ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Aria"), a)); // another window saves meanwhile
    const auto panel = dialog.presetPanelBounds;
    const int G = (panel.getWidth() - 16) / 3;
    bench.click ({ panel.getX() + 8 + 1 * G + 20, panel.getY() + 30 });
    test::runPostedMessages();
    EXPECT_EQ (dialog.cycles(), 5.0) << "the Choir card loads Choir";
}

TEST_F (LFODialogFixture, AShortDialogKeepsItsCanvasAndPushesTheControlsDown)
{
    // The least height grows with the interface scale, so the expected pixels are worked out from
    // the current one.
    const float s = prefs::Preferences::instance().uiScaleFactor();
    // Too low for the canvas and the controls together, so one of them has to give way.
    dialog.setSize (480, 200);
    EXPECT_EQ (dialog.shapeCanvas.getHeight(), (int) (120 * s)) << "the canvas never shrinks below its least height";
    EXPECT_GT (dialog.applyButton.getBottom(), 200) << "the buttons move down past the edge instead";
    // Back at the usual size both fit again: the squeezed layout leaves nothing behind.
    dialog.setSize (480, 430);
    EXPECT_GT (dialog.shapeCanvas.getHeight(), (int) (120 * s));
    EXPECT_LE (dialog.applyButton.getBottom(), 430);
}

TEST_F (LFODialogFixture, PanelPressesFindTheirCardByRowAndColumn)
{
    const auto folder = dialogs::lfoPresetsFolder (root.get());
    for (int i = 0; i < 7; ++i)
    {
        dialogs::LfoPreset p;
        // The cycles tell which card was loaded: "Card 5" holds 15.0.
        p.cycles = 10.0 + i;
        ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Card " + juce::String (i)), p));
    }
    bench.click (dialog.presetButtonBounds.getCentre());
    bench.render();
    ASSERT_EQ (dialog.presetEntries.size(), 7u);
    EXPECT_EQ ((dialog.presetEntries.size() + 2) / 3, 3u) << "three rows";
    const auto panel = dialog.presetPanelBounds;
    // Four pixels down is still in the margin over the cards: inside the panel, but on none of
    // them.
    bench.click ({ panel.getX() + 20, panel.getY() + 4 }); // the 8 pixels above the first row
    EXPECT_TRUE (dialog.presetPanelOpen) << "a press on no card leaves the panel open";
    // 8 + 60 + 20 is 20 pixels into the second row. Three pixels from the right edge lies in the
    // margin beside the cards and still counts as the third column, so the index is 1 * 3 + 2 = 5.
    bench.click ({ panel.getRight() - 3, panel.getY() + 8 + 60 + 20 }); // right of the third column, second row
    test::runPostedMessages();
    EXPECT_FALSE (dialog.presetPanelOpen);
    EXPECT_NEAR (dialog.cycles(), 15.0, 1e-9) << "the sixth card: second row, third column";
}

TEST_F (LFODialogFixture, TheCrossOfASavedShapeRowTrashesItsFileAndTheMenuComesBack)
{
    const auto previous = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // The trash lies under XDG_DATA_HOME on Linux. Pointing it into the test's folder keeps the
    // user's own trash out of it and makes the result easy to find.
    const auto dataHome = root / "data";
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    const auto folder = dialogs::shapeLibraryFolder (root.get());
    const auto file = folder.getChildFile ("Shape 01.gkshape");
    ASSERT_TRUE (dialogs::writeShapeFile (file, engines::lfoShapeSaw(), false));
    auto reopen = std::make_shared<bool> (false);
    auto menu = dialog.buildShapeLibraryMenu (dialogs::listSavedShapes (folder), reopen);
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    // A bare pointer: the row belongs to the menu item, so menu has to stay alive for as long as
    // the row is used.
    auto* row = it.getItem().customComponent.get();
    ASSERT_NE (row, nullptr);
    int w = 0, h = 0;
    row->getIdealSize (w, h);
    EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (214, 24));
    // No menu window is opened here to lay out the row, so it is given its ideal size by hand
    // before it is clicked.
    row->setSize (w, h);
    ComponentBench rowBench (*row);

    rowBench.click ({ 100, 12 }); // on the name: the menu applies the shape, nothing is deleted
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (*reopen);
    // 14 pixels from the right end of the 214 wide row, on the cross. The flag set by this press
    // is how the code that showed the menu learns to show it again.
    rowBench.click ({ 200, 12 });
    EXPECT_FALSE (file.exists()) << "the cross deletes the shape";
    EXPECT_TRUE (dataHome.getChildFile ("Trash/files/Shape 01.gkshape").existsAsFile()) << "into the trash";
    EXPECT_TRUE (*reopen) << "and the menu is shown again without it";
    // An unset variable was read as empty text, so it is removed again instead of being set to
    // nothing.
    if (previous.isEmpty())
        ::unsetenv ("XDG_DATA_HOME");
    else
        ::setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}

TEST_F (LFODialogFixture, ThePresetMenusHighlightFollowsAThemeChosenWhileTheDialogIsOpen)
{
    auto& store = prefs::ThemeStore::instance();
    const auto before = store.accent();
    // Looks for a theme whose accent differs from the present one. With an equal accent, a
    // highlight that never changed would pass as well.
    int other = -1;
    for (int i = 0; i < (int) store.themes().size() && other < 0; ++i)
        if (juce::Colour (store.themes()[(size_t) i].accent) != before)
            other = i;
    ASSERT_GE (other, 0);
    // The fixture has already built the dialog, so a colour taken at construction would now be out
    // of date.
    store.setCurrentIndex (other);

    // Draws one highlighted menu item into a clear picture and reads a pixel near its corner, away
    // from the text.
    const auto highlightOf = [] (juce::LookAndFeel& look) {
        juce::Image image (juce::Image::ARGB, 120, 24, true);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, true, true, false, false, "Sine", {}, nullptr, nullptr);
        return image.getPixelAt (4, 4);
    };
    // The expected colour is painted into a picture of the same kind instead of being computed, so
    // both pixels go through the same blending and rounding.
    juce::Image expected (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (expected);
        g.setColour (store.accent().withAlpha ((juce::uint8) 0x40));
        g.fillAll();
    }
    const auto shown = highlightOf (dialog.presetBox.getLookAndFeel());
    // The store is shared by all tests, so the theme is put back, but only after both pictures
    // were drawn with the chosen one.
    store.resetForTesting();
    EXPECT_EQ (shown, expected.getPixelAt (4, 4));
}
