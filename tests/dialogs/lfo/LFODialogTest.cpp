// The LFO generator dialog driven as a user would: typed values, buttons, tabs, presets and
// files; what it renders and hands to its owner.
#include "dialogs/engines/FactoryLfoShapes.h"
#include "dialogs/lfo/LFODialog.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::LFODialog;
using test::ComponentBench;

namespace
{
struct LFODialogFixture : ::testing::Test
{
    test::TempFolder root;
    std::unique_ptr<LFODialog> owned = makeDialog();
    LFODialog& dialog = *owned;
    ComponentBench bench { dialog };
    std::vector<std::vector<model::PitchPoint>> previews;
    int applies = 0, cancels = 0, bakes = 0;

    std::unique_ptr<LFODialog> makeDialog()
    {
        auto d = std::make_unique<LFODialog>();
        d->libraryRoot = root.get();
        d->refreshPresetList();
        return d;
    }

    LFODialogFixture()
    {
        test::runPostedMessages();
        dialog.onPreview = [this] (std::vector<model::PitchPoint> p) { previews.push_back (std::move (p)); };
        dialog.onApply = [this] { ++applies; };
        dialog.onCancel = [this] { ++cancels; };
        dialog.onBake = [this] { ++bakes; };
        dialog.setSize (480, 430);
        dialog.setVisible (true);
    }

    void typeCycles (const juce::String& text)
    {
        dialog.cyclesBox.setText (text, juce::sendNotificationSync);
        test::runPostedMessages();
    }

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
    double peak = 0.0;
    for (const auto& p : points)
        peak = std::max (peak, std::abs (p.pitch));
    EXPECT_NEAR (peak, 12.0, 0.5) << "the render swings by the depth";
    EXPECT_EQ (dialog.shapeCanvas.gridRows, 12);

    previews.clear();
    dialog.depthSlider.setValue (0.0, juce::sendNotificationSync);
    ASSERT_FALSE (previews.empty());
    EXPECT_TRUE (previews.back().empty()) << "no depth renders nothing";
}

TEST_F (LFODialogFixture, CyclesEntryTakesNumbersAndRatesAndRefusesTheRest)
{
    dialog.noteBeats = 4.0;
    struct Case
    {
        const char* text;
        double tempo, cycles;
    };
    const Case cases[] = { { " 5HZ ", 120, 10.0 }, { "5hz", 60, 20.0 }, { "3.14", 120, 3.1 }, { "2000", 120, 3.1 },
                           { "0.05", 120, 3.1 },   { "abc", 120, 3.1 },  { "1000", 120, 1000.0 }, { "0.1", 120, 0.1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        dialog.tempoBpm = c.tempo;
        typeCycles (c.text);
        EXPECT_NEAR (dialog.cycles(), c.cycles, 1e-9);
        EXPECT_EQ (dialog.cyclesBox.getText(), juce::String (c.cycles, 1));
    }
}

TEST_F (LFODialogFixture, RateReadoutFollowsCyclesTempoAndTheEngineCap)
{
    dialog.noteBeats = 4.0;
    dialog.tempoBpm = 120.0;
    dialog.cyclesSlider.setValue (4.0, juce::sendNotificationSync);
    dialog.updateRateLabel (1.0);
    EXPECT_EQ (dialog.rateLabel.getText(), "2.00 Hz  (1.00 cy/beat)");
    dialog.engineCapHz = 250.0;
    dialog.cyclesSlider.setValue (1000.0, juce::dontSendNotification);
    dialog.updateRateLabel (1.0);
    EXPECT_EQ (dialog.rateLabel.getText(), "500.00 Hz  (250.00 cy/beat)  |  over ~250 Hz engine cap");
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
    const Case cases[] = { { 0.4, 2, 5, 2 }, { 7.0, 7, -1, 0 }, { 20.0, 10, 1, 1 }, { 48.0, 12, 2, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        model::PitchLfo lfo;
        lfo.depth = c.depth;
        lfo.cycles = 6.0;
        lfo.syncMode = c.anchorIn;
        lfo.shapePoints = dialogs::lfoShapeSaw();
        dialog.loadSettings (lfo);
        EXPECT_EQ (dialog.shapeCanvas.gridRows, c.rows);
        EXPECT_EQ (dialog.speedAnchor, c.anchorOut);
        EXPECT_EQ (dialog.cyclesBox.getText(), "6.0");
    }
    model::PitchLfo empty;
    dialog.loadSettings (empty);
    EXPECT_EQ (dialog.shapeCanvas.points.size(), dialogs::lfoShapeSine().size()) << "an LFO without shape loads as the sine";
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

    click (dialog.shapeButtons[3]);
    EXPECT_EQ (dialog.selectedShape, 3);
    EXPECT_EQ (dialog.shapeCanvas.points.size(), dialogs::lfoShapeSquare().size());
    previews.clear();
    click (dialog.flipValuesButton);
    EXPECT_EQ (dialog.shapeCanvas.points.front().pitch, -1.0);
    EXPECT_EQ (dialog.selectedShape, -1);
    EXPECT_FALSE (previews.empty()) << "a flip re-renders";

    dialog.setEditingExisting (true);
    EXPECT_TRUE (dialog.deleteButton.isVisible());
    EXPECT_EQ (dialog.applyButton.getX() + (dialog.cancelButton.getRight() - dialog.applyButton.getX()) / 2, 240)
        << "the four buttons are centred as a group";
}

TEST_F (LFODialogFixture, TabsSpinnersAndTheAnchorSelectorRespondToPresses)
{
    bench.click (dialog.tabRects[1].getCentre());
    EXPECT_EQ (dialog.activeTab, 1);
    EXPECT_TRUE (dialog.depthCanvas.isVisible());
    EXPECT_FALSE (dialog.shapeCanvas.isVisible());
    const int rowsBefore = dialog.shapeCanvas.gridRows;
    const auto spinner = dialog.rowsSpinner;
    bench.click ({ spinner.getRight() - 4, spinner.getY() + 2 });
    EXPECT_EQ (dialog.depthCanvas.gridRows, 12) << "8 up gives 12";
    EXPECT_EQ (dialog.shapeCanvas.gridRows, rowsBefore);
    EXPECT_FALSE (dialog.rowsSetByUser);
    bench.rightClick ({ spinner.getX() + 4, spinner.getCentreY() });
    EXPECT_EQ (dialog.depthCanvas.gridRows, 8);

    bench.click (dialog.tabRects[2].getCentre());
    bench.click (dialog.anchorRects[2].getCentre());
    EXPECT_EQ (dialog.speedAnchor, 2);
    dialog.disableSpeedAnchor();
    bench.click (dialog.anchorRects[1].getCentre());
    EXPECT_EQ (dialog.speedAnchor, 0) << "a lane LFO has no anchor selector";

    const int table[][3] = { { 8, 1, 12 }, { 5, 1, 6 }, { 5, 0, 3 }, { 32, 1, 32 }, { 2, 0, 2 }, { 100, 0, 24 } };
    for (const auto& t : table)
        EXPECT_EQ (LFODialog::stepGridDivisions (t[0], t[1] != 0), t[2]) << t[0];
}

TEST_F (LFODialogFixture, PaintsTitleTabsAndTheNoteCount)
{
    auto image = bench.render();
    const auto whiteText = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    EXPECT_GT (ComponentBench::countPixels (image, { 12, 3, 160, 26 }, whiteText), 40) << "the title";
    dialog.noteCount = 3;
    const auto single = ComponentBench::countPixels (image, { 12, 3, 400, 26 }, whiteText);
    image = bench.render();
    EXPECT_GT (ComponentBench::countPixels (image, { 12, 3, 400, 26 }, whiteText), single + 30) << "\"- 3 notes\" added";
}

TEST_F (LFODialogFixture, PresetsSaveListLoadAndBrokenOnesChangeNothing)
{
    dialog.cyclesSlider.setValue (9.0, juce::sendNotificationSync);
    dialog.shapeButtons[2].onClick();
    const auto folder = dialogs::lfoPresetsFolder (root.get());
    ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("Saw 9"), dialog.presetFromControls()));
    (folder.getChildFile ("Broken.gklfop")).replaceWithText ("{\"shape\": 3");
    dialog.refreshPresetList();
    ASSERT_EQ (dialog.presetBox.getNumItems(), 2);

    dialog.cyclesSlider.setValue (2.0, juce::sendNotificationSync);
    dialog.shapeButtons[0].onClick();
    const auto shapeBefore = dialog.shapeCanvas.points.size();
    bench.click (dialog.presetButtonBounds.getCentre());
    ASSERT_TRUE (dialog.presetPanelOpen);
    ASSERT_EQ (dialog.presetEntries.size(), 2u);
    bench.render(); // lays out the panel
    int brokenIndex = dialog.presetEntries[0].name == "Broken" ? 0 : 1;
    const auto panel = dialog.presetPanelBounds;
    const int G = (panel.getWidth() - 16) / 3;
    bench.click ({ panel.getX() + 8 + brokenIndex * G + 20, panel.getY() + 30 });
    test::runPostedMessages();
    EXPECT_EQ (dialog.cycles(), 2.0) << "a broken preset loads nothing";
    EXPECT_EQ (dialog.shapeCanvas.points.size(), shapeBefore);
    EXPECT_TRUE (dialog.fileMessage.contains ("Broken")) << dialog.fileMessage;

    bench.click (dialog.presetButtonBounds.getCentre());
    bench.render();
    bench.click ({ panel.getX() + 8 + (1 - brokenIndex) * G + 20, panel.getY() + 30 });
    test::runPostedMessages();
    EXPECT_EQ (dialog.cycles(), 9.0);
    EXPECT_EQ (dialog.shapeCanvas.points.size(), dialogs::lfoShapeSaw().size());
    EXPECT_TRUE (dialog.fileMessage.isEmpty());
    EXPECT_FALSE (dialog.presetPanelOpen);
}

TEST_F (LFODialogFixture, WaveImportReplacesTheActiveCurveOrSaysWhyNot)
{
    const auto good = root / "good.gkwav";
    std::vector<model::PitchPoint> ramp (2);
    ramp[1].time = 1.0;
    ramp[1].pitch = 1.0;
    ASSERT_TRUE (dialogs::writeWaveFile (good, ramp));
    const auto bad = root / "bad.gkwav";
    bad.replaceWithText ("{\"points\": []}");

    dialog.setActiveTab (1);
    EXPECT_FALSE (dialog.importWaveFile (bad));
    EXPECT_EQ (dialog.depthCanvas.points.size(), dialogs::lfoShapeFlat().size());
    EXPECT_TRUE (dialog.fileMessage.contains ("no waveform points"));
    EXPECT_TRUE (dialog.importWaveFile (good));
    EXPECT_EQ (dialog.depthCanvas.points.size(), 2u);
    EXPECT_EQ (dialog.depthCanvas.points[0].pitch, 0.0);

    dialog.setActiveTab (2);
    EXPECT_TRUE (dialog.exportWaveFile (root / "speed"));
    const auto read = dialogs::readWaveFile (root / "speed.gkwav");
    ASSERT_TRUE (read.ok());
    EXPECT_EQ (read.points.size(), dialog.speedCanvas.points.size());

    dialog.setActiveTab (0);
    dialog.writeShapeFile();
    dialog.writeShapeFile();
    const auto shapes = dialogs::shapeLibraryFolder (root.get());
    EXPECT_TRUE ((shapes.getChildFile ("Shape 01.gkshape")).existsAsFile());
    EXPECT_TRUE ((shapes.getChildFile ("Shape 02.gkshape")).existsAsFile());
}

TEST_F (LFODialogFixture, TheTitleStripDragsThePanelAndTheWheelScrollsOnlyTheOpenPanel)
{
    juce::Component parent;
    parent.setSize (1200, 900);
    parent.setVisible (true);
    parent.addAndMakeVisible (dialog);
    dialog.setTopLeftPosition (100, 100);
    ComponentBench outer (parent);
    outer.drag ({ 300, 100 + 37 }, { 350, 100 + 57 });
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (150, 120)) << "a press at y 37 drags";
    outer.drag ({ 330, 120 + 38 }, { 400, 200 });
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (150, 120)) << "at y 38 it does not";

    const auto folder = dialogs::lfoPresetsFolder (root.get());
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE (dialogs::writeLfoPresetFile (folder.getChildFile ("P" + juce::String (i)), dialogs::LfoPreset {}));
    bench.click (dialog.presetButtonBounds.getCentre());
    ASSERT_TRUE (dialog.presetPanelOpen);
    bench.render();
    const auto panel = dialog.presetPanelBounds;
    bench.wheel ({ panel.getRight() + 5, 5 }, 0.0f, -1.0f);
    EXPECT_EQ (dialog.presetScroll, 0.0f) << "the wheel outside the panel does nothing";
    bench.wheel (panel.getCentre(), 0.0f, -1.0f);
    EXPECT_EQ (dialog.presetScroll, 120.0f);
    bench.wheel (panel.getCentre(), 0.0f, -100.0f);
    EXPECT_EQ (dialog.presetScroll, (float) (10 * 60 - panel.getHeight() + 12)) << "held at the last row";
    bench.click ({ 5, 5 });
    EXPECT_FALSE (dialog.presetPanelOpen) << "a press outside closes it";
}

TEST_F (LFODialogFixture, ASavedShapeIsConvertedToTheActiveTabsRange)
{
    std::vector<model::PitchPoint> envelope (3);
    envelope[1].time = 0.5;
    envelope[1].pitch = 0.5;
    envelope[1].handleOutY = 0.1;
    envelope[2].time = 1.0;
    envelope[2].pitch = 1.0;
    const std::vector<dialogs::SavedShapeEntry> entries { { root / "Depth 01.gkshape", "Depth 01", envelope, true } };
    dialog.handleShapeLibraryChoice (1, entries);
    ASSERT_EQ (dialog.shapeCanvas.points.size(), 3u);
    EXPECT_EQ (dialog.shapeCanvas.points[0].pitch, -1.0);
    EXPECT_EQ (dialog.shapeCanvas.points[1].pitch, 0.0);
    EXPECT_EQ (dialog.shapeCanvas.points[1].handleOutY, 0.2);
    EXPECT_EQ (dialog.selectedShape, -1);

    dialog.setActiveTab (1);
    dialog.handleShapeLibraryChoice (1, entries);
    EXPECT_EQ (dialog.depthCanvas.points[1].pitch, 0.5) << "an envelope onto an envelope tab stays as it is";
    dialog.handleShapeLibraryChoice (0, entries);
    dialog.handleShapeLibraryChoice (7, entries);
    EXPECT_EQ (dialog.depthCanvas.points[1].pitch, 0.5) << "a dismissed menu or an unknown item changes nothing";
}
