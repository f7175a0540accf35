// Presses on the mode pills near the grid's bottom: what each pill switches or opens, the snapping
// menu a right press opens, the division list the grid pill opens, and presses on the strip that
// must never reach the notes drawn under it.

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "prefs/Preferences.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// The numbers by which the layout tells the mode pills apart under their shared id "modePill".
// They must match the layout's own, or a lookup finds another pill or none.
constexpr int timeSnapKind = 1, pitchSnapKind = 2, scaleKind = 3, pointsKind = 4, gridKind = 6, pitchDivisionKind = 7;

// Sets only the size and keeps the other options at their defaults, so a test here should not
// count on a processor.
RollBench::Options pillBench()
{
    RollBench::Options o;
    o.width = 1200;
    o.height = 700;
    return o;
}

// The tests change the state directly, which need not refresh the layout. Marking it stale and
// rendering makes the box fit the state as it is now; an empty box means the pill is not shown.
juce::Rectangle<float> pillBox (RollBench& bench, int kind)
{
    bench.state().layoutStale = true;
    bench.render();
    return bench.roll().surface().layout().boundsOf ("modePill", kind);
}

// Lays the roll out again before the press, so a pill that moved after the last one is still hit.
// Returns false, with nothing pressed, when the pill is not shown.
bool pressPill (RollBench& bench, int kind, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto box = pillBox (bench, kind);
    if (box.isEmpty())
        return false;
    bench.pressAt (box.getCentre().roundToInt(), mods);
    bench.release();
    return true;
}

/** The menus a pill shows, caught in place of the popup: the item texts and the answer. */
struct CaughtPillMenu
{
    // The count runs on over all menus caught, while the width, ids, texts and answer are those of
    // the latest one.
    int shown = 0, minimumWidth = 0;
    std::vector<int> ids;
    juce::StringArray texts;
    std::function<void (int)> answer;

    // The hook keeps a pointer to this object, so the object must stay in place and outlive the
    // last press that can open a menu.
    explicit CaughtPillMenu (RollBench& bench)
    {
        bench.roll().context().registries.folderStates.get<HeaderControlsState>().present =
            [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> done) {
                ++shown;
                minimumWidth = options.getMinimumWidth();
                ids.clear();
                texts.clear();
                // Walks into submenus as well, so nested choices are found. Items with id 0, such
                // as separators and headings, cannot be chosen and are left out.
                for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                    if (it.getItem().itemID != 0)
                    {
                        ids.push_back (it.getItem().itemID);
                        texts.add (it.getItem().text);
                    }
                // Kept and not called, so a test can answer after changing the state or even after
                // closing the roll.
                answer = std::move (done);
            };
    }
};
} // namespace

// Both snaps start on. A left or middle press flips only the pill's own: the time pill gives time
// off, pitch on. A right press changes neither and opens the menu instead.
TEST (ModePillPress, SnapPillsToggleWithLeftOrMiddleAndOfferTheSnappingMenuOnTheRight)
{
    struct Case
    {
        int kind;
        juce::ModifierKeys mods;
        bool timeAfter, pitchAfter;
        bool menu;
    };
    const auto left = juce::ModifierKeys::leftButtonModifier, middle = juce::ModifierKeys::middleButtonModifier,
               right = juce::ModifierKeys::rightButtonModifier;
    const Case cases[] = {
        { timeSnapKind, left, false, true, false },  { timeSnapKind, middle, false, true, false },
        { pitchSnapKind, left, true, false, false }, { pitchSnapKind, middle, true, false, false },
        { timeSnapKind, right, true, true, true },   { pitchSnapKind, right, true, true, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE ("pill " + juce::String (k.kind) + " buttons " + juce::String (k.mods.getRawFlags()));
        // A new bench per case, so that one press's result is not the next one's start.
        RollBench bench (pillBench());
        bench.state().grid.timeSnap = bench.state().grid.pitchSnap = true;
        CaughtPillMenu menu (bench);
        ASSERT_TRUE (pressPill (bench, k.kind, k.mods));
        EXPECT_EQ (bench.state().grid.timeSnap, k.timeAfter);
        EXPECT_EQ (bench.state().grid.pitchSnap, k.pitchAfter);
        EXPECT_EQ (menu.shown, k.menu ? 1 : 0);
        EXPECT_TRUE (bench.sequence().copyNotes().empty()) << "a pill press never draws a note";
        if (! k.menu)
            continue;
        EXPECT_EQ (menu.minimumWidth, 180);
        // Asserted and not merely expected, because the texts are read by index below.
        ASSERT_EQ (menu.ids, (std::vector<int> { 1, 2 }));
        EXPECT_EQ (menu.texts[0], "Time Snapping  (On)");
        EXPECT_EQ (menu.texts[1], "Pitch Snapping  (On)");
        // Answer 2 switches pitch snapping off whichever of the two pills opened the menu, so both
        // must offer the same one.
        menu.answer (2);
        EXPECT_TRUE (bench.state().grid.timeSnap);
        EXPECT_FALSE (bench.state().grid.pitchSnap);
    }
}

TEST (ModePillPress, TheGridPillOpensTheDivisionListAndAppliesTheChoice)
{
    RollBench bench (pillBench());
    // Switched off first, so that the choice turning it on can be seen.
    bench.state().grid.timeSnap = false;
    CaughtPillMenu menu (bench);
    ASSERT_TRUE (pressPill (bench, gridKind, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ (menu.shown, 1);
    EXPECT_EQ (menu.minimumWidth, 160);
    EXPECT_FALSE (menu.ids.empty());
    const int before = bench.state().grid.gridSetting;
    // Any fixed division of the list: choosing it sets the division and turns snapping on.
    int fixed = 0;
    // Keeps the last id from 73 to 76; 0 stands for none found and stops the test, as answering 0
    // would choose nothing.
    for (const int id : menu.ids)
        if (id >= 73 && id <= 76)
            fixed = id;
    ASSERT_NE (fixed, 0);
    menu.answer (fixed);
    EXPECT_TRUE (bench.state().grid.timeSnap);
    EXPECT_NE (bench.state().grid.gridSetting, before);

    // An answer that arrives after the roll is gone changes nothing and does not crash.
    ASSERT_TRUE (pressPill (bench, gridKind));
    // The callback is copied out and called once the roll is closed, so it must find out for
    // itself that the roll is gone. Getting past the call is the whole check.
    auto late = menu.answer;
    bench.closeRoll();
    late (fixed);
}

TEST (ModePillPress, PointsPitchDivisionAndScalePillsDoWhatTheySay)
{
    // The preferences are shared by the whole test program. The second press also puts the setting
    // back for later tests.
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    const bool shownBefore = prefs.showPitchPoints;
    {
        RollBench bench (pillBench());
        ASSERT_TRUE (pressPill (bench, pointsKind));
        EXPECT_EQ (prefs.showPitchPoints, ! shownBefore);
        ASSERT_TRUE (pressPill (bench, pointsKind)) << "the pill stays where it can be pressed again";
        EXPECT_EQ (prefs.showPitchPoints, shownBefore);
    }
    {
        RollBench bench (pillBench());
        // The right button opens the tuning modal here, unlike on the snap pills, where it brings
        // up the snapping menu.
        ASSERT_TRUE (pressPill (bench, pitchDivisionKind, juce::ModifierKeys::rightButtonModifier));
        EXPECT_TRUE (isModalOpen (bench.state(), "tuningSnap"));
    }
    {
        RollBench bench (pillBench());
        bench.state().scale.highlight = bench.state().scale.lock = true;
        ASSERT_TRUE (pressPill (bench, scaleKind));
        EXPECT_TRUE (scalehighlight::isOpen (bench.roll().context()));
        scalehighlight::close (bench.roll().context(), bench.roll());
        // Finishes the closed panel's deferred deletion while its bench still exists.
        glimmerkey::test::runMessagesUntil ([] { return false; }, 5);
    }
}

TEST (ModePillPress, TheGapsBetweenPillsTakeThePressAndTheHiddenStripDoesNot)
{
    RollBench bench (pillBench());
    bench.state().grid.timeSnap = true;
    const auto time = pillBox (bench, timeSnapKind), grid = pillBox (bench, gridKind);
    ASSERT_FALSE (time.isEmpty());
    ASSERT_LT (time.getRight(), grid.getX()) << "the pills are apart";
    // Halfway between the two facing edges, at the pills' mid height: edges at 500 and 508 would
    // give x = 504.
    const juce::Point<int> gap ((int) ((time.getRight() + grid.getX()) / 2.0f), (int) time.getCentreY());
    bench.pressAt (gap);
    bench.release();
    EXPECT_TRUE (bench.sequence().copyNotes().empty()) << "the strip is drawn over the grid: no note under it";
    // The press in the gap must not count for the pill beside it either.
    EXPECT_TRUE (bench.state().grid.timeSnap);

    // With the expression panel open the strip is gone and the same place is the grid again.
    bench.state().panels.expression.open = true;
    // The lookup lays the roll out again, so the box is empty because the open panel removed the
    // pill, not because an old layout was read.
    EXPECT_TRUE (pillBox (bench, timeSnapKind).isEmpty());
}
