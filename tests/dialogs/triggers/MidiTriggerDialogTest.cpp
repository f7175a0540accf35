// The MIDI trigger dialog driven headlessly: rendered, clicked, its menus and prompts answered.
#include "dialogs/triggers/MidiTriggerDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorHarness.h"
#include "processor/TransportState.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::MidiTriggerDialog;
using test::ComponentBench;

namespace
{
// Menus and prompts are never opened here. The dialog hands them to callbacks that store the
// content and the result function, and a test answers by calling that function with an item id or
// a text. Hit rectangles come from the last paint, so each layout change has to be rendered before
// the next rectangle is read.
struct TriggerDialogFixture : ::testing::Test
{
    MidiTriggerDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    int changes = 0, closes = 0, popOuts = 0;
    // An end that is not after the start counts as no selection, so by default new cues get no
    // range.
    std::pair<double, double> range { -1.0, -1.0 };
    /** The last menu the dialog showed and where its result goes. */
    juce::PopupMenu lastMenu;
    // Stays stored after it is called, so one opened menu can be answered several times in a row.
    std::function<void (int)> lastMenuResult;
    juce::String lastPromptTitle, lastPromptText;
    std::function<void (const juce::String&)> lastPromptResult;

    TriggerDialogFixture()
    {
        dialog.onChange = [this] { ++changes; };
        dialog.onClose = [this] { ++closes; };
        dialog.onPopOut = [this] { ++popOuts; };
        dialog.selectionRange = [this] { return range; };
        dialog.showMenu = [this] (const juce::PopupMenu& m, std::function<void (int)> r) {
            lastMenu = m;
            lastMenuResult = std::move (r);
        };
        dialog.showPrompt = [this] (const juce::String& title, const juce::String&, const juce::String&, const juce::String& text,
                                    std::function<void (const juce::String&)> r) {
            lastPromptTitle = title;
            lastPromptText = text;
            lastPromptResult = std::move (r);
        };
        // The first cue answers to any key in all octaves. Tests that need a cue with a fixed note
        // switch these flags off themselves.
        processor::TriggerCue first;
        first.anyKey = first.allOctaves = true;
        first.name = "Trigger 1";
        dialog.cues = { first };
        dialog.fitHeight();
        dialog.setVisible (true);
        // The first paint gives the tests valid rectangles to click.
        bench.render();
    }

    /** Clicks a rectangle of the last paint, then paints again as the screen would, so the next
        rectangle read is where the user now sees it. */
    void click (juce::Rectangle<float> r, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.click (r.getCentre().toInt(), mods);
        bench.render();
    }

    /** The text of every item of a menu, sub-menus included, with its id and tick. */
    static std::vector<std::tuple<int, juce::String, bool>> items (const juce::PopupMenu& menu)
    {
        std::vector<std::tuple<int, juce::String, bool>> out;
        // The iterator descends into sub-menus. Entries with id 0, such as separators, are left
        // out, so an index into the result counts only entries that can be chosen.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                out.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isTicked);
        return out;
    }
};
} // namespace

TEST_F (TriggerDialogFixture, BarBeatTextFollowsTheMetreAndTheOffset)
{
    // Without a processor a bar has four beats, and both bars and beats are counted from 1. Beat
    // 6.0 is one full bar plus two beats, so it reads "2:3.0".
    EXPECT_EQ (dialog.formatBarBeat (0.0), "1:1.0");
    EXPECT_EQ (dialog.formatBarBeat (6.0), "2:3.0");
    EXPECT_EQ (dialog.formatBarBeat (1.5), "1:2.5");
    dialog.barOffsetBeats = 8.0;
    // The offset is added before the split into bars: 0 + 8 beats are two full bars, so the
    // position falls on the start of bar 3.
    EXPECT_EQ (dialog.formatBarBeat (0.0), "3:1.0");
}

TEST_F (TriggerDialogFixture, AddTriggerFillsToSixteenAndTheHeightStaysCapped)
{
    // From five cues on the list is capped at 440 (MOD MATRIX closed).
    const auto scrollToEnd = [this] {
        bench.wheel (dialog.listRect.getCentre().toInt(), 0.0f, -20.0f);
        bench.render();
    };
    // One cue exists already, so fourteen clicks bring the list to fifteen, one short of the
    // limit.
    for (int n = 1; n < 15; ++n)
    {
        // The add button sits below the rows, so it has to be scrolled into view and painted again
        // before its rectangle can be clicked.
        scrollToEnd();
        click (dialog.addCueRect);
        EXPECT_LE (dialog.getHeight(), 440);
    }
    ASSERT_EQ (dialog.cues.size(), 15u);
    EXPECT_EQ (dialog.getHeight(), 440);
    // A new cue's note is 48 plus its index: 52 for index 4 here and 63 for index 15 below.
    EXPECT_EQ (dialog.cues[4].note, 52);
    scrollToEnd();
    ASSERT_FALSE (dialog.addCueRect.isEmpty());
    click (dialog.addCueRect);
    ASSERT_EQ (dialog.cues.size(), 16u);
    EXPECT_EQ (dialog.cues[15].note, 63);
    EXPECT_EQ (dialog.cues[15].colorIndex, 7);
    EXPECT_EQ (dialog.cues[15].name, "Trigger 16");
    EXPECT_EQ (dialog.selectedCue, 15);
    bench.render();
    // At sixteen cues the button is gone, and its empty rectangle leaves nothing to click.
    EXPECT_TRUE (dialog.addCueRect.isEmpty());
    // One change for each of the fifteen added cues. Scrolling reports none.
    EXPECT_EQ (changes, 15);
    // Scrolled back to the top, the hidden rows below the list take no presses.
    bench.wheel (dialog.listRect.getCentre().toInt(), 0.0f, 40.0f);
    bench.render();
    // The wheel turned further than needed, so the scroll position must stop at exactly 0.
    EXPECT_EQ (dialog.listScroll, 0.0f);
    // Rows outside the view still keep their rectangles. This makes sure that row 12 really lies
    // below the list, since otherwise the click would prove nothing.
    ASSERT_GT (dialog.cueHits[12].enable.getY(), dialog.listRect.getBottom());
    click (dialog.cueHits[12].enable);
    EXPECT_TRUE (dialog.cues[12].enabled);
}

TEST_F (TriggerDialogFixture, ANewCueTakesTheSelectionRange)
{
    range = { 8.0, 16.0 };
    click (dialog.addCueRect);
    ASSERT_EQ (dialog.cues.size(), 2u);
    const auto& cue = dialog.cues[1];
    EXPECT_EQ (cue.beat, 8.0);
    EXPECT_EQ (cue.endBeat, 16.0);
    // The loop length is the end minus the start: 16 - 8 = 8.
    EXPECT_EQ (cue.loopDur, 8.0);
    EXPECT_FALSE (cue.anyKey);
    // An empty or reversed selection is no range.
    range = { 4.0, 4.0 };
    click (dialog.addCueRect);
    // -1 stands for a cue without an end of its own.
    EXPECT_EQ (dialog.cues[2].endBeat, -1.0);
}

TEST_F (TriggerDialogFixture, DeletingCuesKeepsLearningOnTheSameCue)
{
    for (int i = 0; i < 3; ++i)
        click (dialog.addCueRect);
    ASSERT_EQ (dialog.cues.size(), 4u);
    // Index 2 is "Trigger 3". Learning is stored as an index, so removing a cue above it must
    // lower the index by one, and the name check confirms that it still means the same cue.
    dialog.setLearnCue (2);
    click (dialog.cueHits[0].remove);
    EXPECT_EQ (dialog.learnCue, 1) << "a cue above the learning one was deleted";
    EXPECT_EQ (dialog.cues[1].name, "Trigger 3");
    // The list was painted again after the first removal, so row 1 is now "Trigger 3".
    click (dialog.cueHits[1].remove);
    EXPECT_EQ (dialog.learnCue, -1) << "the learning cue itself was deleted";
    EXPECT_EQ (dialog.cues.size(), 2u);
}

TEST_F (TriggerDialogFixture, PromptsIgnoreValuesThatMakeNoSense)
{
    auto& cue = dialog.cues[0];
    cue.beat = 4.0;
    click (dialog.cueHits[0].start);
    EXPECT_EQ (lastPromptTitle, "Set Start Beat");
    EXPECT_EQ (lastPromptText, "4.00");
    // A negative start is refused and the old value stays. The next answer reads as 0, which is a
    // valid start and therefore accepted.
    lastPromptResult ("-2");
    EXPECT_EQ (cue.beat, 4.0);
    lastPromptResult ("nonsense");
    EXPECT_EQ (cue.beat, 0.0) << "text that is no number reads as 0";

    cue.beat = 4.0;
    // Id 200 of the end menu opens a prompt for a custom value.
    dialog.endMenuResult (0, 200);
    EXPECT_EQ (lastPromptTitle, "Set End Beat");
    EXPECT_EQ (lastPromptText, "16");
    // Beat 3 lies before the start at 4, so the cue stays without an end. Beat 10 is accepted and
    // also sets the loop length to 10 - 4 = 6.
    lastPromptResult ("3");
    EXPECT_EQ (cue.endBeat, -1.0);
    lastPromptResult ("10");
    EXPECT_EQ (cue.endBeat, 10.0);
    EXPECT_EQ (cue.loopDur, 6.0);

    // Beat 4 equals the start, so even the border itself is refused.
    dialog.loopBackPromptResult (0, "4");
    EXPECT_EQ (cue.loopBack, -1.0) << "a loop back must lie after the start";
    // Names are trimmed first, and one with nothing left keeps the old name.
    dialog.renamePromptResult (0, "   ");
    EXPECT_EQ (cue.name, "Trigger 1");
    dialog.renamePromptResult (0, "  Drop  ");
    EXPECT_EQ (cue.name, "Drop");
}

TEST_F (TriggerDialogFixture, KeyMenuAllKeysThenANoteKeepsEveryOctave)
{
    auto& cue = dialog.cues[0];
    // Both flags are cleared so that the answers below have to set them.
    cue.anyKey = cue.allOctaves = false;
    click (dialog.cueHits[0].key);
    ASSERT_TRUE (lastMenuResult);
    const auto shown = items (lastMenu);
    EXPECT_EQ (std::get<1> (shown.front()), "LEARN (play a key)");
    // C4 (note 48) is in octave 4; the fallback names carry the octave.
    EXPECT_NE (std::find (shown.begin(), shown.end(), std::make_tuple (49, juce::String ("C4"), false)), shown.end());
    // Id 200 means all keys. Notes use their number plus one, since 0 is kept for a dismissed
    // menu: C4 is note 48 with id 49, and id 61 below selects note 60.
    lastMenuResult (200);
    EXPECT_TRUE (cue.anyKey);
    EXPECT_TRUE (cue.allOctaves);
    dialog.keyMenuResult (0, 61);
    EXPECT_EQ (cue.note, 60);
    EXPECT_FALSE (cue.anyKey);
    // Choosing a note ends the any-key state but leaves the octave flag alone, so the cue now
    // answers to that note in every octave.
    EXPECT_TRUE (cue.allOctaves);
    // A right click on the key box toggles learning.
    click (dialog.cueHits[0].key, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (dialog.learnCue, 0);
    click (dialog.cueHits[0].key, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (dialog.learnCue, -1);
}

TEST_F (TriggerDialogFixture, SyncCyclesAndWrapsAndTheToggleFlips)
{
    auto& cue = dialog.cues[0];
    // 7 is the last sync value, so the next left click has to wrap to 0.
    cue.sync = 7;
    click (dialog.cueHits[0].sync);
    EXPECT_EQ (cue.sync, 0);
    click (dialog.cueHits[0].sync, juce::ModifierKeys::rightButtonModifier);
    // Sync items carry ids from 400 upwards, so 404 selects value 4.
    lastMenuResult (404);
    EXPECT_EQ (cue.sync, 4);
    lastMenuResult (0);
    EXPECT_EQ (cue.sync, 4) << "a dismissed menu does nothing";

    click (dialog.cueHits[0].enable);
    EXPECT_FALSE (cue.enabled);
    click (dialog.loopHeldRect);
    EXPECT_FALSE (dialog.loopWhileHeld);
    click (dialog.tieRect);
    EXPECT_TRUE (dialog.tieAtLoop);
    // The five changes are the cycling click, the menu choice, the enable switch and the two loop
    // options. The dismissed menu adds none.
    EXPECT_EQ (changes, 5);
}

TEST_F (TriggerDialogFixture, CloseEscapeAndPopOutReachTheOwner)
{
    click (dialog.closeRect);
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (bench.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 2);
    // Only a plain Esc closes the dialog. With Shift held the key is passed on.
    EXPECT_FALSE (bench.pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    click (dialog.popOutRect);
    EXPECT_EQ (popOuts, 1);
}

TEST_F (TriggerDialogFixture, RenderShowsTheCueAndItsAnyKeyBox)
{
    const auto image = bench.render();
    const auto key = dialog.cueHits[0].key.toNearestInt();
    // ANY KEY is tinted in the cue's colour (cyan for colour 0).
    const int cyan = ComponentBench::countPixels (image, key, [] (juce::Colour c) { return c.getBlue() > 150 && c.getGreen() > 150 && c.getRed() < 120; });
    EXPECT_GT (cyan, 10);
    // Learning turns the key box red.
    dialog.setLearnCue (0);
    // The first image is a snapshot, so the learning state needs a second render. The key box has
    // not moved, and the same rectangle serves for both counts.
    const auto learning = bench.render();
    const int red = ComponentBench::countPixels (learning, key, [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 100; });
    EXPECT_GT (red, 10);
    EXPECT_EQ (dialog.getTooltip().isEmpty(), true) << "the mouse is over nothing";
}

// With a processor ---------------------------------------------------------------------------------

struct TriggerDialogWithProcessor : TriggerDialogFixture
{
    testsupport::ProcessorHarness h;
    // The base constructor has already fitted and painted the dialog without a processor, so both
    // steps are repeated once it is attached.
    TriggerDialogWithProcessor()
    {
        dialog.processor = &h.processor;
        dialog.fitHeight();
        bench.render();
    }
};

TEST_F (TriggerDialogWithProcessor, EndAndLoopBackMenusCountBarsOfTheMetre)
{
    // In 3/4 a bar is three beats, which tells bar counting apart from a fixed four. From beat 4,
    // one bar ends at 7 with a loop length of 3.
    h.processor.transportState().setTimeSignature (3, 4);
    auto& cue = dialog.cues[0];
    cue.beat = 4.0;
    const auto end = items (dialog.endMenu (0));
    EXPECT_EQ (std::get<1> (end[1]), "+1 Bar");
    dialog.endMenuResult (0, 1);
    EXPECT_EQ (cue.endBeat, 7.0);
    EXPECT_EQ (cue.loopDur, 3.0);
    EXPECT_TRUE (std::get<2> (items (dialog.endMenu (0))[1])) << "+1 Bar is ticked now";

    // Loop End with a note ending at beat 12: the end rounds up to 4 + 3 bars = 13.
    dialog.endMenuResult (0, 100);
    h.processor.getMainSequence().addNote (testsupport::ProcessorHarness::note (60, 10.0, 2.0));
    // With the end at 13, id 51 goes back one bar to 10 and id 50 one beat to 12. Small ids count
    // bars from the start instead, so 2 gives 4 + 2 * 3 = 10, and 100 clears the loop back.
    dialog.loopBackMenuResult (0, 51);
    EXPECT_EQ (cue.loopBack, 10.0);
    dialog.loopBackMenuResult (0, 50);
    EXPECT_EQ (cue.loopBack, 12.0);
    dialog.loopBackMenuResult (0, 2);
    EXPECT_EQ (cue.loopBack, 10.0);
    dialog.loopBackMenuResult (0, 100);
    EXPECT_EQ (cue.loopBack, -1.0);
}

TEST_F (TriggerDialogWithProcessor, MonoPolySwitchWritesThePolyMode)
{
    // The switch has two halves. Trimming 60 pixels from the left puts the click in the poly half,
    // and the 40 pixels kept below put it in the mono half.
    click (dialog.monoPolyRect.withTrimmedLeft (60));
    EXPECT_EQ (h.processor.processorSettings().triggerPolyMode.load(), 1);
    click (dialog.monoPolyRect.withWidth (40));
    EXPECT_EQ (h.processor.processorSettings().triggerPolyMode.load(), 0);
}

TEST_F (TriggerDialogWithProcessor, ALearnedKeyReachesTheCueThroughTheTimer)
{
    // The processor keeps its own cue list, so it has to match the dialog's before an index armed
    // from the dialog means the same cue there.
    h.processor.triggers().cues() = dialog.cues;
    h.processor.publishTriggerState();
    h.processor.processorSettings().playbackMode = 1;
    dialog.setLearnCue (0);
    EXPECT_EQ (h.processor.triggers().armedCueIndex(), 0);
    // The learned key takes several steps: the block sees the note, the pending learn is applied
    // to the processor's cues, and the dialog's timer then fetches the result. The timer callback
    // is called directly, so the test does not have to wait for it.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
    h.runBlock();
    h.processor.triggers().applyPendingCueLearn();
    dialog.timerCallback();
    // Learning ends by itself, while learnedCue still remembers which cue was just taught.
    EXPECT_EQ (dialog.learnCue, -1);
    EXPECT_EQ (dialog.learnedCue, 0);
    EXPECT_EQ (dialog.cues[0].note, 67);
    EXPECT_FALSE (dialog.cues[0].anyKey);
    EXPECT_GE (changes, 1);
}
