// The ruler's loop menu: its items for the roll's state and what each answer does to the loop.

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/menus/RulerLoopMenu.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
struct LoopMenuCatch
{
    juce::StringArray texts;
    juce::Array<bool> enabled;
    std::function<void (int)> answer;
};

std::shared_ptr<LoopMenuCatch> catchLoopMenu (RollBench& bench)
{
    // One catcher serves the whole test: the presenter stays installed, so each openLoopMenuAt
    // refills the same object and the test reads the latest menu from it.
    auto caught = std::make_shared<LoopMenuCatch>();
    bench.roll().context().registries.folderStates.get<HeaderControlsState>().present =
        [caught] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)> callback) {
            // Emptied first, or the items of an earlier opening would stay in front of the new
            // ones. Both arrays are filled together, so an index means the same item in each.
            caught->texts.clear();
            caught->enabled.clear();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().itemID != 0)
                {
                    caught->texts.add (it.getItem().text);
                    caught->enabled.add (it.getItem().isEnabled);
                }
            caught->answer = std::move (callback);
        };
    return caught;
}

/** Opens the menu over beat `beat` of the ruler. */
void openLoopMenuAt (RollBench& bench, double beat)
{
    // The geometry is fetched at each call and so follows the current scroll. The y handed on lies
    // 5 px above the note grid, on the ruler.
    const auto g = bench.geometry();
    rulerLoopMenu::open (bench.roll().context(), g.beatToX (beat), g.noteGridArea().getY() - 5.0f);
}
} // namespace

TEST (RulerLoopMenu, ItemsFollowTheRangeAndTheFlags)
{
    RollBench bench ({ 1000, 600 });
    bench.state().view.scrollX = 0.0f;
    bench.render();
    auto caught = catchLoopMenu (bench);
    // With four beats to the bar, beat 9 lies in bar 3, which starts at beat 2 * 4 = 8.
    openLoopMenuAt (bench, 9.0);
    EXPECT_EQ (caught->texts, juce::StringArray ({ "Set loop markers on bar 3", "Loop from bar 3 to the end", "Enable loop",
                                                   "Clear loop markers" }));
    // No loop is set yet, so there is nothing to enable or to clear.
    EXPECT_EQ (caught->enabled, juce::Array<bool> ({ true, true, false, false }));

    auto& marks = bench.state().marks;
    marks.selectionActive = true;
    marks.selectionStart = 1.3;
    marks.selectionEnd = 3.5;
    auto& time = bench.state().time;
    time.loopEndManual = true;
    time.loopEnd = 8.0;
    // A manual end whose markers are not ghosted is a loop in force, hence "Disable loop" in the
    // list below.
    time.loopMarkersGhosted = false;
    openLoopMenuAt (bench, 0.5);
    EXPECT_EQ (caught->texts, juce::StringArray ({ "Set loop markers to the selection (1.3 - 3.5 b)", "Set loop markers on bar 1",
                                                   "Loop from bar 1 to the end", "Disable loop", "Clear loop markers" }));
    EXPECT_EQ (caught->enabled, juce::Array<bool> ({ true, true, true, true, true }));
}

TEST (RulerLoopMenu, AnswersSetToggleAndClearTheLoop)
{
    RollBench bench ({ 1000, 600 });
    bench.state().view.scrollX = 0.0f;
    bench.render();
    auto caught = catchLoopMenu (bench);
    auto& time = bench.state().time;
    auto& marks = bench.state().marks;

    openLoopMenuAt (bench, 9.0); // bar 3: beats 8..12
    caught->answer (rulerLoopMenu::loopBar);
    EXPECT_DOUBLE_EQ (time.loopStart, 8.0);
    EXPECT_DOUBLE_EQ (time.loopEnd, 12.0);
    EXPECT_TRUE (time.loopEndManual);
    EXPECT_FALSE (time.loopMarkersGhosted);
    EXPECT_EQ (bench.toast(), "Loop 8.00 - 12.00 b");

    // From bar 5 to the end, when the end lies before it: a loop of one beat.
    openLoopMenuAt (bench, 17.0);
    caught->answer (rulerLoopMenu::loopBarToEnd);
    // Bar 5 starts at 4 * 4 = 16, so the shortest loop of one beat ends at 17.
    EXPECT_DOUBLE_EQ (time.loopStart, 16.0);
    EXPECT_DOUBLE_EQ (time.loopEnd, 17.0);

    // The range as it is when the item is chosen.
    marks.selectionActive = true;
    marks.selectionStart = 2.0;
    marks.selectionEnd = 3.0;
    openLoopMenuAt (bench, 1.0);
    marks.selectionEnd = 6.0;
    caught->answer (rulerLoopMenu::loopSelection);
    EXPECT_DOUBLE_EQ (time.loopStart, 2.0);
    EXPECT_DOUBLE_EQ (time.loopEnd, 6.0);

    openLoopMenuAt (bench, 1.0);
    caught->answer (rulerLoopMenu::toggleLoop);
    EXPECT_TRUE (time.loopMarkersGhosted);
    // Ghosted markers do not limit playback: playbackEnd gives this large value here and again
    // after the markers are cleared.
    EXPECT_DOUBLE_EQ (loopflags::playbackEnd (bench.roll().context()), 999999.0);
    // The callback of the last menu can be run a second time; 0, JUCE's result for a dismissed
    // menu, does not flip the flag back.
    caught->answer (0); // dismissed: nothing
    EXPECT_TRUE (time.loopMarkersGhosted);

    openLoopMenuAt (bench, 1.0);
    caught->answer (rulerLoopMenu::clearMarkers);
    // Clearing goes further than ghosting: the manual flag drops and the range returns to 0 and
    // -1, while the markers stay ghosted.
    EXPECT_FALSE (time.loopEndManual);
    EXPECT_TRUE (time.loopMarkersGhosted);
    EXPECT_DOUBLE_EQ (time.loopStart, 0.0);
    EXPECT_DOUBLE_EQ (time.loopEnd, -1.0);
    EXPECT_EQ (bench.toast(), "Loop markers cleared");
    EXPECT_DOUBLE_EQ (loopflags::playbackEnd (bench.roll().context()), 999999.0);
}

TEST (RulerLoopMenu, AnAnswerAfterTheRollIsGoneDoesNothing)
{
    std::function<void (int)> late;
    {
        RollBench bench ({ 1000, 600 });
        auto caught = catchLoopMenu (bench);
        openLoopMenuAt (bench, 1.0);
        // Copied out of the block so that it outlives both the roll and the catcher.
        late = caught->answer;
    }
    // Calling an empty std::function throws, so the test stops here if no menu was caught.
    ASSERT_TRUE (late != nullptr);
    late (rulerLoopMenu::loopBar);
}
