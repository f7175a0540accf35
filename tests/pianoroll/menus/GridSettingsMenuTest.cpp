// The header's grid-settings menu through the roll: what it offers (texts, ticks, what is
// greyed) in the roll's state at the press, and what each answer changes.

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/GridDivisionMenu.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "processor/BlockTimeline.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"

#include <gtest/gtest.h>

#include <map>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// The defaults are also what CaughtGridMenu::items gives for an id the menu did not have, since
// operator[] adds a fresh entry: empty text, enabled, not ticked.
struct ShownItem
{
    juce::String text;
    bool enabled = true, ticked = false;
};

/** Catches the menus the header shows: every item by id (submenus included) and the answer. */
struct CaughtGridMenu
{
    std::map<int, ShownItem> items;
    juce::StringArray submenus;
    int minimumWidth = 0;
    std::function<void (int)> answer;

    // Flattens the menu: a submenu leaves its title in `submenus` and its items join the same map,
    // so an id that occurs on two levels keeps the entry read last. Separators carry id 0 and are
    // left out.
    void collect (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                submenus.add (item.text);
                collect (*item.subMenu);
            }
            else if (item.itemID != 0)
                items[item.itemID] = { item.text, item.isEnabled, item.isTicked };
        }
    }
};

// Without a processor there is no host to follow, which the time signature items show; the tests
// of that menu's answers ask for one.
RollBench::Options gridMenuBench (bool processor)
{
    RollBench::Options o;
    o.width = 1200;
    o.height = 700;
    o.withProcessor = processor;
    return o;
}

/** Presses the grid-settings button; the menu it showed. */
CaughtGridMenu openGridSettings (RollBench& bench)
{
    // Shared because the presenter below stays installed in the roll after this function returns
    // and would otherwise write to a dead local.
    auto caught = std::make_shared<CaughtGridMenu>();
    // Replacing the presenter keeps the menu off the screen and hands its callback to the test,
    // which can then answer with any id at a moment of its choice.
    bench.roll().context().registries.folderStates.get<HeaderControlsState>().present =
        [caught] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback) {
            caught->collect (menu);
            caught->minimumWidth = options.getMinimumWidth();
            caught->answer = std::move (callback);
        };
    const auto box = bench.roll().surface().layout().boundsOf ("gridSettingsButton");
    bench.pressAt (box.getCentre().roundToInt());
    bench.release();
    // A copy, so a menu caught earlier keeps its texts and its answer when the button is pressed
    // again.
    return *caught;
}
} // namespace

TEST (GridSettingsMenu, ShowsTheRollsStateInItsTexts)
{
    RollBench bench (gridMenuBench (false));
    auto menu = openGridSettings (bench);
    ASSERT_TRUE (menu.answer != nullptr);
    EXPECT_EQ (menu.minimumWidth, 150);
    // Ctrl+T opens Free Transform (while its preference is on), so the item names T alone.
    EXPECT_EQ (menu.items[24].text, "Tune Points  (T)");
    EXPECT_FALSE (menu.items[24].enabled); // nothing selected
    if (auto* preferences = bench.roll().context().services.preferences)
    {
        preferences->freeTransformShortcut = false;
        // The text is made at the press, so the menu has to be opened again to show the changed
        // preference; `menu` still holds the first one.
        EXPECT_EQ (openGridSettings (bench).items[24].text, "Tune Points  (T / Ctrl+T)");
        preferences->freeTransformShortcut = true;
    }
    EXPECT_EQ (menu.items[21].text, "MPE Defaults  (Auto)");
    EXPECT_EQ (menu.items[14].text, "Computer Keyboard");
    EXPECT_EQ (menu.items[23].text, "Hide Points        Shift+P");
    EXPECT_EQ (menu.items[27].text, "Groove        Shift+G");
    // Item 19 unghosts all notes and item 28 deletes the ghosted ones; both are greyed as long as
    // no note is ghosted.
    EXPECT_FALSE (menu.items[19].enabled);
    EXPECT_FALSE (menu.items[28].enabled);
    EXPECT_EQ (menu.items[28].text, "Delete All Ghost Notes");
    EXPECT_TRUE (menu.submenus.contains ("Grid Division"));
    EXPECT_TRUE (menu.submenus.contains ("Time Signature  (4/4)"));
    EXPECT_TRUE (menu.submenus.contains ("Pitch Division  (12-TET)"));
    EXPECT_EQ (menu.items[700].text, "Auto (follow host)  -  no host meter");
    EXPECT_FALSE (menu.items[700].ticked); // never without a processor
    EXPECT_TRUE (menu.items[701].ticked);
    EXPECT_EQ (menu.items[712].text, "12/8");
    EXPECT_EQ (menu.items[40].text, juce::String::fromUTF8 ("12-TET (Standard)  \xe2\x9c\x93"));
    // The current pitch division is marked within its text, not by the tick flag.
    EXPECT_FALSE (menu.items[40].ticked);
    EXPECT_EQ (menu.items[44].text, "24-EDO (Quarter-tone)");
    EXPECT_EQ (menu.items[49].text, "Custom...");
    EXPECT_TRUE (menu.items[60].ticked); // automatic grid
    EXPECT_EQ (menu.items[92].text, "Normal");

    // Another state: ghosts, a selection, hidden points, a fixed triplet grid, 19-EDO, an active groove.
    const int a = bench.addNote (60, 0.0, 1.0), b = bench.addNote (62, 1.0, 1.0);
    bench.addNote (64, 2.0, 1.0);
    bench.sequence().setNoteGhosted (a, true);
    bench.sequence().setNoteGhosted (b, true);
    // The ghost flags were set on the sequence itself, so the roll's snapshot is refreshed before
    // the menu counts them.
    bench.roll().syncModelSnapshot();
    auto& state = bench.state();
    state.selection.notes.insert (a);
    state.curveEdit.pitchPointsHidden = true;
    state.grid.gridSetting = 3;
    state.grid.triplet = true;
    state.grid.edo = 19;
    state.groove.current.enabled = true;
    state.groove.current.amount = 0.8f;
    state.groove.current.swing = 0.456f; // the item shows the swing, not the amount
    state.look.newNoteExpression.mode = 1;
    menu = openGridSettings (bench);
    EXPECT_TRUE (menu.items[24].enabled);
    EXPECT_EQ (menu.items[21].text, "MPE Defaults  (Manual)");
    EXPECT_EQ (menu.items[23].text, "Show Points        Shift+P");
    EXPECT_EQ (menu.items[27].text, "Groove  (46%)        Shift+G");
    EXPECT_EQ (menu.items[28].text, "Delete All Ghost Notes (2)");
    EXPECT_TRUE (menu.items[28].enabled && menu.items[19].enabled);
    // Triplet items are 71 + division, so division 3 is 74; its straight twin 64 (61 + 3) stays
    // unticked.
    EXPECT_TRUE (menu.items[74].ticked);
    EXPECT_FALSE (menu.items[64].ticked);
    EXPECT_TRUE (menu.submenus.contains ("Pitch Division  (19-EDO)"));
    EXPECT_EQ (menu.items[42].text, juce::String::fromUTF8 ("19-EDO  \xe2\x9c\x93"));
}

TEST (GridSettingsMenu, GridDivisionAnswersSetTheGridAndTurnSnappingOn)
{
    struct Case
    {
        int id, division;
        bool triplet, dotted;
    };
    // Straight items are 61 + division, triplets 71 + division and dotted ones 80 + division: 63
    // gives 2, 74 gives 3 and 84 gives 4. Items 60 and 59 are the automatic grid, plain and in
    // triplets, which is stored as -1.
    const Case cases[] = { { 60, -1, false, false }, { 59, -1, true, false }, { 61, 0, false, false }, { 63, 2, false, false },
                           { 66, 5, false, false },  { 74, 3, true, false },  { 76, 5, true, false },  { 81, 1, false, true },
                           { 84, 4, false, true } };
    RollBench bench (gridMenuBench (false));
    auto& grid = bench.state().grid;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.id);
        // Switched off in each pass so that the true expected below has to come from the answer.
        grid.timeSnap = false;
        auto menu = openGridSettings (bench);
        menu.answer (k.id);
        EXPECT_EQ (grid.gridSetting, k.division);
        EXPECT_EQ (grid.triplet, k.triplet);
        EXPECT_EQ (grid.dotted, k.dotted);
        EXPECT_TRUE (grid.timeSnap);
    }
    // Straight and triplet keep the division; a density item changes only the preference.
    grid.gridSetting = 2;
    grid.dotted = true;
    // apply() returns whether it took the id: 1 and 2 are straight and triplet, while 77, one
    // above the last triplet item tried here, is refused further down.
    EXPECT_TRUE (gridDivisionMenu::apply (bench.roll().context(), 1));
    EXPECT_EQ (grid.gridSetting, 2);
    EXPECT_FALSE (grid.dotted || grid.triplet);
    EXPECT_TRUE (gridDivisionMenu::apply (bench.roll().context(), 2));
    EXPECT_TRUE (grid.triplet);
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // The preferences are shared by the whole process, so the density is kept here and put back at
    // the end for the tests that follow.
    const int density = prefs.autoGridDensity;
    auto menu = openGridSettings (bench);
    menu.answer (93);
    EXPECT_EQ (prefs.autoGridDensity, 2);
    EXPECT_EQ (grid.gridSetting, 2);
    EXPECT_FALSE (gridDivisionMenu::apply (bench.roll().context(), 77));
    prefs.autoGridDensity = density;
}

TEST (GridSettingsMenu, GhostAnswersAreOneUndoStepEach)
{
    RollBench bench (gridMenuBench (false));
    const int a = bench.addNote (60, 0.0, 1.0), b = bench.addNote (62, 1.0, 1.0), c = bench.addNote (64, 2.0, 1.0);
    // Nothing ghosted: nothing deleted, no undo step.
    openGridSettings (bench).answer (28);
    // The 0 also shows that addNote leaves no undo step. Nor does ghosting through the sequence,
    // so the depths further down count the menu's answers alone.
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_TRUE (bench.note (a).has_value());
    for (const int id : { a, b })
        bench.sequence().setNoteGhosted (id, true);
    bench.roll().syncModelSnapshot();
    bench.state().selection.notes.insert (a);
    // The note that is deleted later is both selected and primary, so the checks after the
    // deletion can see that the selection has let go of it.
    bench.state().selection.primaryId = a;

    openGridSettings (bench).answer (19); // unghost all
    EXPECT_FALSE (bench.note (a)->ghosted || bench.note (b)->ghosted);
    EXPECT_EQ (bench.undoDepth(), 1);

    bench.sequence().setNoteGhosted (b, true);
    bench.sequence().setNoteGhosted (a, true);
    bench.roll().syncModelSnapshot();
    openGridSettings (bench).answer (28); // delete ghosts
    EXPECT_FALSE (bench.note (a).has_value() || bench.note (b).has_value());
    EXPECT_TRUE (bench.note (c).has_value());
    EXPECT_EQ (bench.undoDepth(), 2);
    EXPECT_EQ (bench.state().selection.primaryId, -1);
    EXPECT_TRUE (bench.state().selection.notes.empty());
    // A single undo brings back both notes, since they were deleted in one step.
    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (bench.note (a).has_value() && bench.note (b).has_value());
}

TEST (GridSettingsMenu, TimeSignatureAndPitchDivisionAnswers)
{
    RollBench bench (gridMenuBench (true));
    auto& time = bench.state().time;
    auto* processor = bench.processor();
    auto& follow = processor->processorSettings().timeSigFollowHost;
    // Set to a known state first, because item 700 flips this flag.
    follow.store (false);

    openGridSettings (bench).answer (709); // 6/8
    EXPECT_EQ (time.numerator, 6);
    EXPECT_EQ (time.denominator, 8);
    auto menu = openGridSettings (bench);
    EXPECT_TRUE (menu.submenus.contains ("Time Signature  (6/8)"));
    EXPECT_TRUE (menu.items[709].ticked);

    // Following the host: no signature ticked; with no host meter the flag only flips.
    // What the host's play head last reported (the audio thread writes it).
    auto& hostMeter = const_cast<glimmerkey::processor::HostTransportReader&> (processor->hostTransport()).hostTimeSignature;
    // 0 stands for a host that has reported no meter, so item 700 turns following on and leaves
    // 6/8 in place.
    hostMeter.store (0);
    menu.answer (700);
    EXPECT_TRUE (follow.load());
    EXPECT_EQ (time.numerator, 6);
    menu = openGridSettings (bench);
    EXPECT_TRUE (menu.items[700].ticked);
    // While the roll follows the host no fixed signature is ticked, even though it still counts in
    // 6/8.
    EXPECT_FALSE (menu.items[709].ticked);
    menu.answer (700);
    EXPECT_FALSE (follow.load());
    // The numerator sits above the lower 16 bits and the denominator within them, so this is 3/4.
    // With a meter known, turning following on takes it over at once and replaces 6/8.
    hostMeter.store ((3 << 16) | 4);
    menu = openGridSettings (bench);
    EXPECT_EQ (menu.items[700].text, "Auto (follow host)  -  host is 3/4");
    menu.answer (700);
    EXPECT_TRUE (follow.load());
    EXPECT_EQ (time.numerator, 3);
    EXPECT_EQ (time.denominator, 4);
    follow.store (false);

    // Pitch division: a listed one sets it; the same one again asks nothing.
    auto& grid = bench.state().grid;
    openGridSettings (bench).answer (41);
    EXPECT_EQ (grid.edo, 17);
    openGridSettings (bench).answer (47);
    EXPECT_EQ (grid.edo, 53);
    openGridSettings (bench).answer (40);
    EXPECT_EQ (grid.edo, 12);
}

TEST (GridSettingsMenu, TogglesAndAnAnswerAfterTheRollIsGone)
{
    std::function<void (int)> late;
    {
        RollBench bench (gridMenuBench (false));
        // Refers into the bench and is valid inside this block; `late` is declared outside it to
        // outlive the roll.
        auto& hidden = bench.state().curveEdit.pitchPointsHidden;
        const bool before = hidden;
        openGridSettings (bench).answer (23);
        EXPECT_EQ (hidden, ! before);
        auto menu = openGridSettings (bench);
        menu.answer (0); // dismissed
        EXPECT_EQ (hidden, ! before);
        late = menu.answer;
    }
    late (23); // the roll is gone: nothing happens (and nothing crashes)
}

TEST (GridSettingsMenu, TheDivisionListAloneTicksTheGridAndAppliesItsAnswer)
{
    RollBench bench (gridMenuBench (false));
    auto caught = std::make_shared<CaughtGridMenu>();
    // The list is opened directly here, without a press on the header's button, so the presenter
    // that openGridSettings would install is set by hand.
    bench.roll().context().registries.folderStates.get<HeaderControlsState>().present =
        [caught] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback) {
            caught->items.clear();
            caught->collect (menu);
            caught->minimumWidth = options.getMinimumWidth();
            caught->answer = std::move (callback);
        };
    auto& grid = bench.state().grid;
    grid.gridSetting = 1;
    grid.dotted = true;
    gridDivisionMenu::open (bench.roll().context(), { 300.0f, 500.0f }, 160);
    ASSERT_TRUE (caught->answer != nullptr);
    EXPECT_EQ (caught->minimumWidth, 160);
    // Division 1 dotted is item 81 (80 + 1); its straight twin 62 (61 + 1) has the same division
    // but stays unticked.
    EXPECT_TRUE (caught->items[81].ticked);
    EXPECT_FALSE (caught->items[62].ticked);
    EXPECT_EQ (caught->items[62].text, "1/4  (beat)");
    caught->answer (65);
    // 65 is 61 + 4, a straight item, so it clears the dotted flag as well as setting the division.
    EXPECT_EQ (grid.gridSetting, 4);
    EXPECT_FALSE (grid.dotted);
}
