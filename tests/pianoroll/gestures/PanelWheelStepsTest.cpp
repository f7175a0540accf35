/*
 * Sends wheel events to a roll and checks who takes them: an open panel or modal, the detune rail,
 * the Stamp tool or the view behind them. The table-driven tests reset the shared panel, scan and
 * stamp state, open one thing, send one event, then read an offset and the view's scroll. The
 * reset has to keep the pointer to the modal records and close those records separately. The chord
 * choice that the Stamp wheel steps through is also tested directly, without a roll.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"
#include "spectral/ScanLayerSet.h"
#include "theory/ChordShapes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using glimmerkey::test::wheelOf;

namespace
{

const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto ctrlKeys = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto altKeys = juce::ModifierKeys (juce::ModifierKeys::altModifier);

/** A roll at UI scale 2 (so the steps that scale show it) whose scan panel has six layers. */
struct PanelWheelTest : ::testing::Test
{
    // Declared before the bench so that it is destroyed after it: the roll is given a pointer to
    // these layers. The references below point into the bench and so must follow it.
    spectral::ScanLayerSet scanLayers;
    test::RollBench bench { { 1000, 600, 2.0f } };
    pianoroll::RollState& state = bench.state();
    pianoroll::StampState& stamp = pianoroll::stampStateOf (bench.roll().context());
    pianoroll::ScanPanelScroll& scanScroll = pianoroll::scanPanel::stateOf (bench.roll().context()).scroll;

    PanelWheelTest()
    {
        // With six layers the list's first row can go up to 6 - 4 = 2, which leaves room to see
        // that one event moves a single row.
        for (int i = 0; i < 6; ++i)
            scanLayers.addLayer ("/nowhere/take" + juce::String (i) + ".wav", {}, 0, false, false);
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.scanLayers = &scanLayers;
        bench.roll().linkServices (services);
    }

    juce::Point<int> gridPoint()
    {
        const auto grid = bench.geometry().noteGridArea();
        return grid.getCentre().toInt();
    }
    /** The view's scroll and zoom, to tell whether the view took an event. */
    juce::String viewNow() const
    {
        // Scroll and zoom are joined into one string, so a single comparison notices a change in
        // either axis of both.
        const auto& v = state.view;
        return juce::String (v.scrollX) + "/" + juce::String (v.scrollY) + "/" + juce::String (v.zoomX) + "/"
               + juce::String (v.zoomY);
    }
};

// Covers x 100 to 400 and y 200 to 400. The inside point (200, 300) falls within it, while (700,
// 300) lies well to its right at the same height.
const juce::Rectangle<float> panelArea { 100.0f, 200.0f, 300.0f, 200.0f };
const juce::Point<int> inside { 200, 300 }, outside { 700, 300 };
} // namespace

// A negative delta raises the offset. Steps described as "60 s" are multiplied by the UI scale,
// here 2, so one unit moves 120; those given without the s ignore the scale.
TEST_F (PanelWheelTest, EachPanelScrollsItsOwnContentsAndTheViewStaysPut)
{
    struct Case
    {
        const char* name;
        // Puts the panel into its starting state just before the event; read then fetches the one
        // value that the event should have moved.
        std::function<void (pianoroll::RollState&)> open;
        juce::Point<int> at;
        float dx, dy;
        std::function<float (const pianoroll::RollState&)> read;
        float expected;
    };
    // The return type is spelled out as a reference, since a deduced one would copy the whole
    // panel state on each read.
    const auto& p = [] (const pianoroll::RollState& s) -> const pianoroll::RollPanelState& { return s.panels; };
    const Case cases[] = {
        { "shortcuts: 80 per unit, anywhere, held to its maximum",
          [] (auto& s) { s.panels.shortcutsPanel = { true, {}, 100.0f, 500.0f }; }, outside, 0.0f, -1.0f,
          [p] (auto& s) { return p (s).shortcutsPanel.offset; }, 180.0f },
        { "shortcuts at the top stay at 0", [] (auto& s) { s.panels.shortcutsPanel = { true, {}, 40.0f, 500.0f }; },
          outside, 0.0f, 1.0f, [p] (auto& s) { return p (s).shortcutsPanel.offset; }, 0.0f },
        { "scan list: one row per event, up to layers - 4", [this] (auto&) { scanScroll.layerList = panelArea; },
          inside, 0.0f, -3.0f, [this] (auto&) { return (float) scanScroll.firstLayerRow; }, 1.0f },
        { "scan body: 60 s per unit", [this] (auto&) { scanScroll.body = { true, panelArea, 0.0f, 1000.0f }; },
          inside, 0.0f, -0.5f, [this] (auto&) { return scanScroll.body.offset; }, 60.0f },
        { "colour picker: 60 s per unit, held to its maximum",
          [] (auto& s) { s.panels.colourPicker = { true, panelArea, 0.0f, 50.0f }; }, inside, 0.0f, -1.0f,
          [p] (auto& s) { return p (s).colourPicker.offset; }, 50.0f },
        { "design modal: 60 per unit, no upper bound", [] (auto& s) { setModalOpen (s, "design", true); }, outside, 0.0f,
          -10.0f, [p] (auto& s) { return p (s).designModalOffset; }, 600.0f },
        { "preferences modal: 60 s per unit", [] (auto& s) {
              // One unit at scale 2 gives 60 x 2 = 120, far below the limit of 1000, so the step
              // itself is what shows.
              setModalOpen (s, "preferences", true);
              s.panels.preferencesModal = { true, {}, 0.0f, 1000.0f };
          },
          outside, 0.0f, -1.0f, [p] (auto& s) { return p (s).preferencesModal.offset; }, 120.0f },
        { "playback settings: the shared card offset", [] (auto& s) { setModalOpen (s, "playbackSettings", true); }, outside,
          0.0f, -1.0f, [p] (auto& s) { return p (s).modalOffset; }, 60.0f },
        { "tuning snap, over its list: the list", [] (auto& s) {
              setModalOpen (s, "tuningSnap", true);
              // withHeight keeps the top edge, so the list covers y 200 to 350 and the pointer at
              // 300 is over it.
              s.panels.tuningSnap = { panelArea, true, panelArea.withHeight (150.0f), 0.0f };
          },
          inside, 0.0f, -1.0f, [p] (auto& s) { return p (s).tuningSnap.listOffset; }, 60.0f },
        { "tuning snap, beside its list: the card", [] (auto& s) {
              setModalOpen (s, "tuningSnap", true);
              // Here the list ends at y 250. The pointer at 300 is below it but still within the
              // card, so the shared card offset moves instead.
              s.panels.tuningSnap = { panelArea, true, panelArea.withHeight (50.0f), 0.0f };
          },
          inside, 0.0f, -1.0f, [p] (auto& s) { return p (s).modalOffset; }, 60.0f },
        { "stamp patterns: 60 s per unit", [this] (auto& s) {
              // The pattern list needs the Stamp tool, this tab and the pointer within its bounds;
              // the next test sets the same tab and bounds without choosing the tool.
              s.tool.tool = pianoroll::toolStamp;
              stamp.panelTab = 1;
              stamp.listBounds = panelArea;
          },
          inside, 0.0f, -1.0f, [this] (auto&) { return stamp.listOffset; }, 120.0f },
        { "expression lanes: 90 s per unit of the dominant axis", [] (auto& s) {
              // The event has dx -1.0 and dy 0.2, so the horizontal axis wins: 1.0 x 90 x 2 = 180.
              s.panels.expression.open = true;
              s.panels.expression.lanesScroll = { false, panelArea, 0.0f, 1000.0f };
          },
          inside, -1.0f, 0.2f, [p] (auto& s) { return p (s).expression.lanesScroll.offset; }, 180.0f },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // Resetting the panels would lose this pointer, so it is saved first and put back
        // afterwards.
        auto* modals = state.panels.modals;
        state.panels = {};
        scanScroll = {};
        state.panels.modals = modals; // what is open lives in the modal records
        // Open modals are recorded outside the panel state and survive its reset. One left open by
        // an earlier case could take the next case's event.
        for (const auto& e : modals->all())
            modals->setOpen (e.name, false);
        state.tool.tool = pianoroll::toolPencil;
        stamp = {};
        k.open (state);
        // Taken after the panel is opened, so a difference can only come from the wheel event.
        const auto view = viewNow();
        bench.input().wheel (k.at, wheelOf (k.dx, k.dy));
        EXPECT_FLOAT_EQ (k.read (state), k.expected);
        EXPECT_EQ (viewNow(), view);
    }
}

// The counterpart of the test above: whatever the panel declines has to reach the view as an
// ordinary scroll.
TEST_F (PanelWheelTest, PanelsOnlyTakeTheWheelWhereTheyAreAndWhenTheyCanScroll)
{
    struct Case
    {
        const char* name;
        std::function<void (pianoroll::RollState&)> open;
        juce::Point<int> at;
    };
    const Case cases[] = {
        { "colour picker, pointer outside its list",
          [] (auto& s) { s.panels.colourPicker = { true, panelArea, 0.0f, 500.0f }; }, outside },
        { "scan body with nothing to scroll", [this] (auto&) { scanScroll.body = { true, panelArea, 0.0f, 0.4f }; },
          inside },
        { "scan body while an extraction holds it", [this] (auto&) {
              // There is plenty to scroll and the pointer is inside, so the lock alone turns the
              // event away.
              scanScroll.body = { true, panelArea, 0.0f, 500.0f };
              scanScroll.locked = true;
          },
          inside },
        { "stamp patterns on the chords tab, tool not Stamp", [this] (auto&) {
              // The tab and bounds match the scrolling case of the previous test, but the tool is
              // not set to Stamp.
              stamp.panelTab = 1;
              stamp.listBounds = panelArea;
          },
          inside },
        { "expression lanes with nothing to scroll", [] (auto& s) {
              s.panels.expression.open = true;
              s.panels.expression.lanesScroll = { false, panelArea, 0.0f, 0.0f };
          },
          inside },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        auto* modals = state.panels.modals;
        state.panels = {};
        scanScroll = {};
        stamp = {};
        state.panels.modals = modals; // what is open lives in the modal records
        for (const auto& e : modals->all())
            modals->setOpen (e.name, false);
        k.open (state);
        const float before = state.view.scrollY;
        bench.input().wheel (k.at, wheelOf (0.0f, -0.5f));
        EXPECT_NE (state.view.scrollY, before) << "the view scrolls instead";
        // Put back so that the cases do not add up and push the view towards the end of its range,
        // where a scroll could leave it unchanged.
        state.view.scrollY = before;
    }
}

TEST_F (PanelWheelTest, AnArmedQuickDetuneRailCountsVoicesFromTwoToNine)
{
    int rebuilds = 0;
    bench.roll().context().hooks.rebuildQuickDetune = [&rebuilds] { ++rebuilds; };
    auto& rail = pianoroll::quickDetuneOf (bench.roll().context());
    rail.armed = true;
    rail.spread = 0.5;
    rail.panel = panelArea;

    // Only over its rail or panel, until it is pinned: then anywhere, over the notes too.
    const auto view = viewNow();
    // Not pinned yet and away from the panel, so the view scrolls and the count keeps its starting
    // value of 3.
    bench.input().wheel (outside, wheelOf (0.0f, 0.3f));
    EXPECT_EQ (rail.voices, 3);
    EXPECT_NE (viewNow(), view);
    rail.wheelAnywhere = true;
    for (int i = 0; i < 10; ++i)
        bench.input().wheel (gridPoint(), wheelOf (0.0f, 0.3f));
    // Six of the ten events take the count from 3 to 9; the other four are held at the top.
    EXPECT_EQ (rail.voices, 9);
    EXPECT_EQ (state.hover.hoverHelp, "Detune  0.50 st  |  9 voices");
    for (int i = 0; i < 10; ++i)
        bench.input().wheel (inside, wheelOf (0.0f, -0.3f));
    // Seven events bring 9 down to 2 and the last three are held there.
    EXPECT_EQ (rail.voices, 2);
    // Ten events up and ten down each ask for a rebuild, including those held at a limit. The
    // first event, which went to the view, does not.
    EXPECT_EQ (rebuilds, 20);
}

TEST (StampChordChoice, FamiliesChordsAndInversionsWrapOrHold)
{
    pianoroll::CustomChordList custom;
    const int triads = (int) theory::ChordShapeTable::shapes (2).size();
    ASSERT_GT (triads, 1);

    // The fields are family, chord and inversion. Starting on the last chord makes the very next
    // step wrap.
    pianoroll::StampChordChoice choice { 2, triads - 1, 0 };
    EXPECT_TRUE (choice.stepChord (1, custom));
    EXPECT_EQ (choice.chord, 0) << "the last chord wraps to the first";
    EXPECT_TRUE (choice.stepChord (-1, custom));
    EXPECT_EQ (choice.chord, triads - 1);

    const int notes = pianoroll::StampChordChoice::noteCount (2, choice.chord, custom);
    // Three more steps than the chord has notes: inversions stop at notes - 1, whereas chords and
    // families wrap.
    for (int i = 0; i < notes + 3; ++i)
        choice.stepInversion (1, custom);
    EXPECT_EQ (choice.inversion, notes - 1);
    choice.stepInversion (-1, custom);
    EXPECT_EQ (choice.inversion, notes - 2);

    // With no chords of their own, Custom is skipped over with nothing else changed.
    choice = { 5, 0, 0 };
    // The family does move to 6, but the result is false because there is no chord there to
    // choose.
    EXPECT_FALSE (choice.stepFamily (1, custom));
    EXPECT_EQ (choice.family, 6);
    EXPECT_TRUE (choice.stepFamily (1, custom));
    EXPECT_EQ (choice.family, 0) << "Custom wraps to Single";

    custom.chords.push_back ({ "Mine", { 0, 3 }, "Custom", true });
    // Chord 7 and inversion 2 are both out of reach in a family holding one two-note chord, so the
    // step must bring them into range.
    choice = { 5, 7, 2 };
    EXPECT_TRUE (choice.stepFamily (1, custom));
    EXPECT_EQ (choice.family, 6);
    EXPECT_EQ (choice.chord, 0);
    EXPECT_EQ (choice.inversion, 1) << "held to the two notes of the chord";
    EXPECT_EQ (choice.name (custom), "Mine");
    // A family number outside the table must still give a name instead of reading past its end.
    choice = { 42, 0, 0 };
    EXPECT_EQ (choice.name (custom), juce::String (theory::ChordShapeTable::shapes (0)[0].name)) << "reads as family 0";
}

// A plain wheel steps the chord, Shift the inversion and Ctrl the family. The chord starts at
// index 0 of family 2, so one notch reaches that family's second shape.
TEST_F (PanelWheelTest, TheStampToolsWheelPicksTheChord)
{
    state.tool.tool = pianoroll::toolStamp;
    const auto view = viewNow();

    bench.input().wheel (gridPoint(), wheelOf (0.0f, 1.0f));
    EXPECT_EQ (stamp.chordIndex, 1);
    EXPECT_EQ (stamp.chordName, juce::String (theory::ChordShapeTable::shapes (2)[1].name));
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 1.0f), shift);
    EXPECT_EQ (stamp.inversion, 1);
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 1.0f), ctrlKeys);
    EXPECT_EQ (stamp.chordFamily, 3);
    EXPECT_EQ (viewNow(), view);

    // Trackpad deltas add up to a step at 0.15; a change of direction starts again.
    const int chord = stamp.chordIndex;
    // The third wheelOf argument marks a trackpad delta. The first 0.1 is short of 0.15, the
    // reversal to -0.1 starts a new sum, and so does the turn back to 0.1. Only the fourth event,
    // bringing that sum to 0.2, makes a step.
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 0.1f, true));
    EXPECT_EQ (stamp.chordIndex, chord);
    bench.input().wheel (gridPoint(), wheelOf (0.0f, -0.1f, true));
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 0.1f, true));
    EXPECT_EQ (stamp.chordIndex, chord);
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 0.1f, true));
    EXPECT_EQ (stamp.chordIndex, chord + 1);
    // Momentum changes nothing.
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 0.5f, true, true));
    // A delta of 0.5 is more than three steps' worth, so the momentum flag is the reason that
    // nothing moves.
    EXPECT_EQ (stamp.chordIndex, chord + 1);
    EXPECT_EQ (viewNow(), view);

    // Alt zooms the rows as with any tool.
    bench.input().wheel (gridPoint(), wheelOf (0.0f, 1.0f), altKeys);
    // Both sides are checked: the view has to change and the chord has to stay, so Alt takes the
    // event away from the Stamp tool.
    EXPECT_NE (viewNow(), view);
    EXPECT_EQ (stamp.chordIndex, chord + 1);
}
