/*
 * Tests the scan panel's frame, layer list, menus and A/B comparison, mostly by pressing at
 * rectangles from its current layout and reading back the layer set, the analyzers and the roll's
 * state. The layout rules are also checked without a roll, and menu commands are applied by item
 * id without opening a menu. Most rolls here use layers of files that do not exist; only the last
 * test writes a real tone, because it needs an analysis in progress. Layouts go stale once a press
 * changes the panel, so they are fetched again before the next press that depends on them.
 */
#include "pianoroll/core/RollPanelState.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/GridOverlays.h"
#include "model/NoteSequence.h"
#include "pianoroll/scan/GradientStopEditor.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelMenus.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
namespace panel = glimmerkey::pianoroll::scanPanel;
namespace menus = glimmerkey::pianoroll::scanPanelMenus;

namespace
{
/** A roll with `count` layers of missing files (nothing is analysed), the LAYERS tab shown. */
struct PanelRoll : test::ScanRoll
{
    // Three layers stay below the list's limit of four rows, so nothing is scrolled and row i
    // belongs to layer i.
    explicit PanelRoll (int count = 3, int tab = 0)
    {
        for (int i = 0; i < count; ++i)
            layers.addLayer ("/nowhere/take" + juce::String (i) + ".wav", "Take " + juce::String (i), 0, false, false);
        prefs().scanPanelTab = tab;
    }
    prefs::Preferences& prefs() { return *bench.roll().context().services.preferences; }
    pianoroll::ScanPanelLayout layout() { return panel::layoutOf (bench.roll().context()); }
    // The layout is kept in the member so that the returned reference stays valid, but the next
    // call overwrites it: copy what is needed beyond that. The index is not checked against the
    // number of rows.
    const pianoroll::ScanPanelLayout::Row& row (int i) { return rows = layout(), rows.rows[(size_t) i]; }
    // Goes by the place in the set, so after a move or removal the same index means another layer;
    // tests that follow one layer keep its id.
    spectral::ScanLayer& layerAt (int i) { return *layers.layers()[(size_t) i]; }
    pianoroll::ScanPanelLayout rows;
};

// Lists item ids with their ticks, submenus included. Entries with id 0, such as separators and
// submenu titles, cannot be chosen and are left out.
std::vector<std::pair<int, bool>> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID != 0)
            items.emplace_back (it.getItem().itemID, it.getItem().isTicked);
    return items;
}
int tickedCount (const juce::PopupMenu& menu)
{
    int n = 0;
    for (const auto& [id, ticked] : itemsOf (menu))
        n += ticked ? 1 : 0;
    return n;
}
} // namespace

TEST (ScanPanel, TheLayerListShowsFourRowsAndSaysHowManyAreAboveAndBelow)
{
    struct Case
    {
        int layers, firstRow, rows, above, below;
    };
    // Six layers from row 2 fill four rows, with two above and none below. The last case asks for
    // row 9, which is pulled back to 6 - 4 = 2 and so gives the same result, with no blank rows at
    // the end.
    const Case cases[] = { { 1, 0, 1, 0, 0 }, { 6, 2, 4, 2, 0 }, { 5, 0, 4, 0, 1 }, { 6, 9, 4, 2, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layers);
        spectral::ScanLayerSet set;
        for (int i = 0; i < c.layers; ++i)
            set.addLayer ("/nowhere/a.wav", "A", 0, false, false);
        // New state and scroll for each case, since the layout also writes to the scroll and one
        // case must not influence the next.
        pianoroll::ScanPanelState state;
        pianoroll::ScanPanelScroll scroll;
        scroll.firstLayerRow = c.firstRow;
        panel::PanelInputs in { { 46.0f, 88.0f, 1600.0f, 900.0f }, 1646.0f, 1.0f, 0, &set };
        const auto l = panel::layOut (in, state, scroll);
        EXPECT_EQ (l.rowCount, c.rows);
        EXPECT_EQ (l.rowsAbove, c.above);
        EXPECT_EQ (l.rowsBelow, c.below);
        EXPECT_FLOAT_EQ (l.panel.getWidth(), 320.0f);
        // The panel has its fixed width of 320 at scale 1 and must lie wholly in the grid.
        EXPECT_TRUE (in.grid.contains (l.panel));
        EXPECT_FALSE (scroll.layerList.isEmpty()) << "the wheel's area";
    }
    // No active layer: no panel at all.
    spectral::ScanLayerSet empty;
    pianoroll::ScanPanelState state;
    pianoroll::ScanPanelScroll scroll;
    EXPECT_TRUE (panel::layOut ({ { 46.0f, 88.0f, 1600.0f, 900.0f }, 1646.0f, 1.0f, 0, &empty }, state, scroll).panel.isEmpty());
}

TEST (ScanPanel, TheRowsControlsActOnTheirLayer)
{
    PanelRoll t;
    ASSERT_EQ (t.layout().rowCount, 3);
    // Ids are noted before anything moves, because the presses below change which layer an index
    // means.
    const int first = t.layerAt (0).id, second = t.layerAt (1).id;

    t.click (t.row (0).visibility);
    EXPECT_FALSE (t.layerAt (0).visible);
    t.click (t.row (0).swatch);
    EXPECT_EQ (t.layerAt (0).swatchPreset, 1);
    // Solo also selects: the layer set and the roll's panel state both have to name this layer as
    // active.
    t.click (t.row (1).solo);
    EXPECT_TRUE (t.layerAt (1).solo);
    EXPECT_EQ (t.layers.activeLayerId(), second);
    EXPECT_EQ (t.bench.state().panels.activeScanLayerId, second);
    // Aims at a bare stretch of the row, 60 to 80 px from its left edge, so the press selects the
    // layer and works none of the row's controls.
    t.click (t.row (0).row.withTrimmedLeft (60.0f).withWidth (20.0f));
    EXPECT_EQ (t.layers.activeLayerId(), first);

    // The opacity bar makes its layer active and follows the drag.
    const auto bar = t.row (2).opacity;
    t.bench.pressAt ({ (int) bar.getX() + 1, (int) bar.getCentreY() });
    t.bench.dragToPoint ({ (int) (bar.getX() + bar.getWidth() * 0.5f), (int) bar.getCentreY() });
    t.bench.release();
    EXPECT_NEAR (t.layerAt (2).opacity, 0.5f, 0.05f);
    EXPECT_EQ (t.layers.activeLayerId(), t.layerAt (2).id);

    t.click (t.row (0).up);
    EXPECT_EQ (t.layerAt (1).id, first) << "up moves it one place later";
    // The layer moved to index 1 by the press before, so its button is now in row 1.
    t.click (t.row (1).down);
    EXPECT_EQ (t.layerAt (0).id, first);

    // The layer behind the extraction preview takes the preview with it.
    auto& x = pianoroll::scanExtraction::sessionOf (t.bench.roll().context()).shown;
    // The preview is filled in by hand, as these layers have no picture to extract notes from.
    // Three empty notes are enough to show whether the list is cleared.
    x.previewShown = true;
    x.previewLayerId = first;
    x.previewNotes.resize (3);
    // The layer with the preview is back in row 0, so row 1 is one of the others.
    t.click (t.row (1).remove);
    EXPECT_TRUE (x.previewShown) << "another layer's removal keeps it";
    t.click (t.row (0).remove);
    EXPECT_FALSE (x.previewShown);
    EXPECT_TRUE (x.previewNotes.empty());
    t.layers.setScanAudioOnly (true);
    // Two layers are already gone, so this takes the last one.
    t.click (t.row (0).remove);
    EXPECT_TRUE (t.layers.layers().empty());
    EXPECT_FALSE (t.layers.scanAudioOnly()) << "no layer left to hear alone";
    EXPECT_TRUE (t.layout().panel.isEmpty());
}

TEST (ScanPanel, TheFrameTabsFooterAndHeaderAct)
{
    PanelRoll t;
    auto l = t.layout();
    t.click (l.tabs[3]);
    EXPECT_EQ (t.prefs().scanPanelTab, 3);
    // Returns to the layer list and then lays out again, so that the footer's rectangles belong to
    // the tab now shown.
    t.click (t.layout().tabs[0]);

    l = t.layout();
    // Choice 0 plays the scan alone, choice 1 turns the active layer's playback off, and choice 2
    // is confirmed by reading the choice back. The rectangles in l stay usable because these
    // presses do not move the footer.
    t.click (l.monitorChoices[0]);
    EXPECT_TRUE (t.layers.scanAudioOnly());
    EXPECT_EQ (panel::monitorChoice (t.bench.roll().context()), 0);
    t.click (l.monitorChoices[1]);
    EXPECT_FALSE (t.layers.activeLayer()->analyzer->playbackEnabled.load());
    EXPECT_EQ (panel::monitorChoice (t.bench.roll().context()), 1);
    t.click (l.monitorChoices[2]);
    EXPECT_EQ (panel::monitorChoice (t.bench.roll().context()), 2);
    const auto track = l.monitorTrack;
    // The track sets the gain directly as a fraction, so a press at a quarter of it gives about
    // 0.25.
    t.bench.pressAt ({ (int) (track.getX() + track.getWidth() * 0.25f), (int) track.getCentreY() });
    t.bench.release();
    EXPECT_NEAR (t.layers.activeLayer()->analyzer->playbackGain.load(), 0.25f, 0.05f);
    t.click (l.trace);
    EXPECT_TRUE (panel::stateOf (t.bench.roll().context()).traceEnabled);

    // The header drags the panel; it stays inside the grid however far it is dragged.
    const auto header = l.header.getCentre().toInt() + juce::Point<int> (60, 0);
    t.bench.pressAt (header);
    t.bench.dragToPoint (header - juce::Point<int> (300, 200));
    t.bench.release();
    const auto moved = t.layout().panel;
    EXPECT_NEAR (moved.getX(), l.panel.getX() - 300.0f, 1.0f);
    EXPECT_NEAR (moved.getY(), l.panel.getY() - 200.0f, 1.0f);
    // The panel has moved, so the second grab is worked out from its new place, at the header's
    // height.
    t.bench.pressAt (moved.getCentre().toInt().withY ((int) t.layout().header.getCentreY()) + juce::Point<int> (60, 0));
    t.bench.dragToPoint ({ -5000, -5000 });
    t.bench.release();
    const auto grid = t.bench.geometry().noteGridArea();
    // After a drag far up and to the left, the top left corner is the one that could leave the
    // grid.
    EXPECT_TRUE (grid.contains (t.layout().panel.getTopLeft()));

    // Locked, a left press goes through to the roll; CLEAR counts what it removed.
    pianoroll::scanPanel::stateOf (t.bench.roll().context()).scroll.locked = true;
    // Called directly, because the return value tells whether the panel took the press; false
    // leaves it to the roll.
    EXPECT_FALSE (panel::press (t.bench.roll().context(), { t.layout().clear.getCentreX(), t.layout().clear.getCentreY(), {}, 1 }));
    // Has to be undone first, or the press on CLEAR would pass through the panel as well.
    pianoroll::scanPanel::stateOf (t.bench.roll().context()).scroll.locked = false;
    t.click (t.layout().clear);
    EXPECT_TRUE (t.layers.layers().empty());
    EXPECT_EQ (t.bench.state().panels.warning.title, "Scan cleared");
    EXPECT_EQ (t.bench.state().panels.warning.detail, "3 layers removed");
}

TEST (ScanPanel, CollapsedOnlyTheHeaderShowsAndThePanelIsPainted)
{
    PanelRoll t (1);
    // The report has bounds only after a render. They must match the layout, so that what is seen
    // and what can be pressed are the same area.
    t.bench.render();
    EXPECT_EQ (t.bench.paintReport().boundsOf ("drawScanPanel"), t.layout().panel.toNearestInt());
    // Item 1 collapses the panel and item 2, further down, locks it; both go through the menu's
    // handler without a menu on screen.
    menus::applyFrame (t.bench.roll().context(), 1);
    const auto l = t.layout();
    EXPECT_FLOAT_EQ (l.panel.getHeight(), 34.0f);
    EXPECT_TRUE (l.body.isEmpty() && l.footer.isEmpty() && l.tabs[0].isEmpty());
    EXPECT_TRUE (l.fftButton.isEmpty() && l.compare.isEmpty() && l.clear.isEmpty()) << "the header's buttons go with the settings";
    // Even with the settings hidden the frame menu keeps both entries, so there is a way to bring
    // them back.
    EXPECT_EQ (itemsOf (menus::frameMenu (true, false)).size(), 2u);
    menus::applyFrame (t.bench.roll().context(), 2);
    EXPECT_TRUE (pianoroll::scanPanel::stateOf (t.bench.roll().context()).scroll.locked);
    t.bench.render();
    // Locking leaves the collapsed panel as it was: still the header's height of 34.
    EXPECT_EQ (t.bench.paintReport().boundsOf ("drawScanPanel").getHeight(), 34);
}

TEST (ScanPanel, TheFftMenuTicksTheModeAndOnlyAChangeReanalyses)
{
    PanelRoll t (1);
    auto& a = *t.layers.activeLayer()->analyzer;
    // Item ids are the mode plus one, as a popup menu uses 0 for "nothing chosen": mode 4 is item
    // 5. It also comes first in the menu, so the order of the entries does not follow the ids.
    a.fftMode = 4;
    auto menu = menus::fftMenu (a);
    EXPECT_EQ (tickedCount (menu), 1);
    EXPECT_EQ (itemsOf (menu).front(), (std::pair<int, bool> { 5, true }));
    EXPECT_EQ (itemsOf (menu).size(), 6u) << "no blend modes unless blending";
    const int id = t.layers.activeLayerId();
    // Item 6 sets mode 5, which blends, and the menu grows by three blend entries from six to
    // nine.
    menus::applyFft (t.bench.roll().context(), id, 6);
    EXPECT_EQ (a.fftMode, 5);
    EXPECT_EQ (itemsOf (menus::fftMenu (a)).size(), 9u);
    // Blend ids follow those of the modes, starting at 7, so item 8 means blend mode 1.
    menus::applyFft (t.bench.roll().context(), id, 8);
    EXPECT_EQ (a.blendMode, 1);
    // An id outside the menu and a layer that does not exist both have to leave the mode alone. A
    // layer may be removed while its menu is open, so the handler looks it up by id.
    menus::applyFft (t.bench.roll().context(), id, 99);
    menus::applyFft (t.bench.roll().context(), 12345, 1);
    EXPECT_EQ (a.fftMode, 5);
}

TEST (ScanPanel, TheColourMenuSetsMapsAndCopiesTheCustomGradient)
{
    PanelRoll t (3);
    auto& layer = t.layerAt (0);
    const auto& context = t.bench.roll().context();
    EXPECT_EQ (tickedCount (menus::colourMenu (layer)), 1);
    // Swatch ids are also one above the preset, so item 3 stores preset 2. Item 104 lies outside
    // that run and turns on the custom gradient.
    menus::applyColour (context, layer.id, 3);
    EXPECT_EQ (layer.swatchPreset, 2);
    menus::applyColour (context, layer.id, 104);
    ASSERT_TRUE (layer.analyzer->isCustomGradient());
    const auto custom = itemsOf (menus::colourMenu (layer));
    EXPECT_EQ (tickedCount (menus::colourMenu (layer)), 1) << "only the custom gradient is ticked";

    // The colour comes in with alpha 0x80 and must be stored with 0xff, its red, green and blue
    // unchanged.
    pianoroll::gradientStopEditor::applyColour (context, layer.id, 0, juce::Colour (0x80ff0000));
    EXPECT_EQ (layer.analyzer->gradientStop (0).colour, 0xffff0000u) << "stored opaque";
    // Copies the first layer's gradient to the others: both have to switch to a custom gradient
    // and take over the red stop.
    menus::applyColour (context, layer.id, 105);
    for (int i = 1; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (t.layerAt (i).analyzer->isCustomGradient());
        EXPECT_EQ (t.layerAt (i).analyzer->gradientStop (0).colour, 0xffff0000u);
    }
}

TEST (ScanPanel, TheStopEditorClampsItsStopAndNeverStoresTranslucency)
{
    PanelRoll t (1);
    auto& a = *t.layers.activeLayer()->analyzer;
    const auto& context = t.bench.roll().context();
    const int count = a.gradientStopCount();
    ASSERT_GE (count, 2);
    // With three stops the valid indices are 0 to 2, so 5 becomes 2 and -1 becomes 0.
    EXPECT_EQ (pianoroll::gradientStopEditor::stopIndexFor (5, 3), 2);
    EXPECT_EQ (pianoroll::gradientStopEditor::stopIndexFor (-1, 3), 0);

    // The custom gradient off: the colour is kept for later but the picture's map stays.
    ASSERT_FALSE (a.isCustomGradient());
    // Index 99 is far past the end and lands on the last stop, count - 1.
    pianoroll::gradientStopEditor::applyColour (context, a.gradientStopCount() > 0 ? t.layers.activeLayerId() : -1, 99,
                                                juce::Colour (0xff00ff00));
    EXPECT_EQ (a.gradientStop (count - 1).colour, 0xff00ff00u);
    EXPECT_FALSE (a.isCustomGradient());
    pianoroll::gradientStopEditor::applyColour (context, 4242, 0, juce::Colours::blue); // no such layer: nothing

    pianoroll::GradientStopSelector selector (juce::Colour (0x40336699));
    // The selector drops the alpha of 0x40 as soon as it is created, before anything is picked.
    EXPECT_EQ (selector.getCurrentColour().getAlpha(), 255);
    juce::Colour picked;
    selector.onColourChanged = [&picked] (juce::Colour c) { picked = c; };
    selector.setCurrentColour (juce::Colour (0xff112233));
    // A colour selector reports its changes through a posted message, so the callback has not run
    // until the queue is worked off.
    test::runPostedMessages();
    EXPECT_EQ (picked.getARGB(), 0xff112233u);
}

TEST (ScanPanel, ABFlipsTheTwoLastVisibleLayersAndFollowsTheShownOne)
{
    PanelRoll t (3);
    // Ids, not indices, so that the pair can be followed through the flips.
    const int second = t.layerAt (1).id, third = t.layerAt (2).id;
    auto l = t.layout();
    ASSERT_FALSE (l.compare.isEmpty());
    t.click (l.compare);
    const int shown = t.layers.activeLayerId();
    // Which of the two comes up first is left open. The test notes the one shown, and the other
    // must then be hidden.
    EXPECT_TRUE (shown == second || shown == third) << "the pair is the last two visible layers";
    EXPECT_EQ (t.bench.state().panels.activeScanLayerId, shown);
    EXPECT_TRUE (t.layers.find (shown)->visible);
    EXPECT_FALSE (t.layers.find (shown == second ? third : second)->visible);
    t.click (t.layout().compare);
    EXPECT_NE (t.layers.activeLayerId(), shown) << "the next flip shows the other one";
    EXPECT_EQ (t.bench.state().panels.activeScanLayerId, t.layers.activeLayerId());

    // The shortcut does the same and follows the layer too.
    const int before = t.layers.activeLayerId();
    // The key has to be reported as handled and to change the active layer in both places, as the
    // button does.
    EXPECT_TRUE (t.bench.typeKey ("`"));
    EXPECT_NE (t.layers.activeLayerId(), before);
    EXPECT_EQ (t.bench.state().panels.activeScanLayerId, t.layers.activeLayerId());

    // One visible layer: nothing to compare, the button is drawn disabled and takes no press.
    PanelRoll single (1);
    EXPECT_TRUE (single.layout().compare.isEmpty());
}

TEST (ScanPanel, TheXBesideAnalyzingStopsTheRunAndOtherwiseTakesNoPress)
{
    test::ScanRoll t;
    // 300 s at 8000 Hz make 2.4 million samples, long enough for the analysis to be still running
    // when the press comes.
    const auto file = test::writeScanTone (t.folder / "long.wav", 220.0, 300.0, 8000.0);
    auto* layer = t.layers.addLayer (file.getFullPathName(), "Long", 0, false, false);
    ASSERT_NE (layer, nullptr);
    // The button's place follows from the grid alone, so the same rectangle serves for both
    // presses, with and without a run.
    const auto cancel = pianoroll::scanCancelButton (t.bench.roll().context().surface.layout().grid);
    auto& analyzer = *layer->analyzer;
    analyzer.spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
    // A fast machine may finish early; the press would then fall on the grid and say nothing about
    // cancelling.
    if (! analyzer.isAnalysing())
        GTEST_SKIP() << "the analysis ended before the press";
    t.click (cancel);
    // The press asks the run to stop but need not end it at once, so messages are run for up to
    // 4000 ms until it has.
    EXPECT_TRUE (test::runMessagesUntil ([&analyzer] { return ! analyzer.isAnalysing(); }, 4000));
    EXPECT_EQ (pianoroll::scanExtraction::sessionOf (t.bench.roll().context()).shown.running, false);

    // With nothing analysing the spot is the grid's again: the pencil's press makes a note there.
    const int before = t.bench.sequence().noteCount();
    t.click (cancel);
    EXPECT_EQ (t.bench.sequence().noteCount(), before + 1);
}
