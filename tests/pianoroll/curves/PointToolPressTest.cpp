// The Point tool's right press away from any pitch point while several points are selected: it
// offers to join them (named with the join key) and keeps them selected; with fewer points, or
// with another tool, the right press lets go of the selection as before.
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/RightPress.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;
namespace pr = glimmerkey::pianoroll;

namespace pointtoolpresstest
{
PitchPoint flatPoint (double time)
{
    PitchPoint p;
    p.time = time;
    return p;
}

/** Two notes with flat curves; the first one's points are picked, so a join has one note to merge into. */
struct PickedPoints
{
    RollBench bench { { 1000, 600 } };
    int first = -1, second = -1;
    int shown = 0;
    juce::StringArray texts;
    std::function<void (int)> answer;

    PickedPoints()
    {
        // The shortcuts are the program's: the join key is its default, whatever a test before changed.
        if (auto* shortcuts = bench.roll().context().services.shortcuts)
            shortcuts->resetToDefault ((int) glimmerkey::prefs::ShortcutAction::quickJoin);
        bench.showAround (0.0, 60.0);
        first = bench.addNote (60, 1.0, 2.0);
        second = bench.addNote (64, 5.0, 2.0);
        for (const int id : { first, second })
            bench.sequence().setPitchPoints (id, { flatPoint (0.0), flatPoint (0.5), flatPoint (1.0) });
        bench.tick();
        bench.state().tool.tool = pr::toolPoint;
        bench.roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> done) {
                ++shown;
                texts.clear();
                for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                    if (it.getItem().itemID != 0)
                        texts.add (it.getItem().text);
                answer = std::move (done);
            };
    }
    ~PickedPoints()
    {
        if (auto* shortcuts = bench.roll().context().services.shortcuts)
            shortcuts->resetToDefault ((int) glimmerkey::prefs::ShortcutAction::quickJoin);
    }

    void pick (std::initializer_list<int> indexes)
    {
        for (const int i : indexes)
            bench.state().selection.points.insert (first, i);
    }

    void rightPressOnEmptyGrid()
    {
        bench.pressAt (bench.pointAt (3.5, 52.0), juce::ModifierKeys::rightButtonModifier);
        bench.release();
        bench.tick();
    }
};
} // namespace pointtoolpresstest

using pointtoolpresstest::PickedPoints;

TEST (PointToolPress, RightPressOffThePointsOffersToJoinTheSelectedOnesAndKeepsThemPicked)
{
    PickedPoints f;
    f.pick ({ 0, 1 });
    f.rightPressOnEmptyGrid();
    ASSERT_EQ (f.shown, 1);
    EXPECT_EQ (f.texts, juce::StringArray ("Join Points (J)"));
    EXPECT_EQ (f.bench.state().selection.points.size(), 2u) << "the points picked stay picked while the menu is open";

    // Choosing it merges the two points of the first note into one, as the join key does.
    f.answer (pr::rightpress::joinSelectedPoints);
    EXPECT_EQ (f.bench.sequence().findNote (f.first)->pitchPoints.size(), 2u);
    EXPECT_EQ (f.bench.sequence().findNote (f.second)->pitchPoints.size(), 3u);
    f.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (f.bench.sequence().findNote (f.first)->pitchPoints.size(), 3u) << "one undo step";
}

TEST (PointToolPress, TheJoinItemNamesTheReboundJoinKeyAndADismissedMenuChangesNothing)
{
    PickedPoints f;
    auto* shortcuts = f.bench.roll().context().services.shortcuts;
    ASSERT_NE (shortcuts, nullptr);
    shortcuts->assignKey ((int) glimmerkey::prefs::ShortcutAction::quickJoin, 'k');
    f.pick ({ 0, 2 });
    f.rightPressOnEmptyGrid();
    ASSERT_EQ (f.shown, 1);
    EXPECT_EQ (f.texts, juce::StringArray ("Join Points (K)"));
    f.answer (0);
    EXPECT_EQ (f.bench.sequence().findNote (f.first)->pitchPoints.size(), 3u);
    EXPECT_EQ (f.bench.state().selection.points.size(), 2u);
}

TEST (PointToolPress, OnePickedPointOrAnotherToolStillLetsTheRightPressClearTheSelection)
{
    {
        PickedPoints f;
        f.pick ({ 1 });
        f.rightPressOnEmptyGrid();
        EXPECT_EQ (f.shown, 0);
        EXPECT_TRUE (f.bench.state().selection.points.empty());
    }
    {
        PickedPoints f;
        f.bench.state().tool.tool = pr::toolPencil;
        f.pick ({ 0, 1 });
        f.rightPressOnEmptyGrid();
        EXPECT_EQ (f.shown, 0);
        EXPECT_TRUE (f.bench.state().selection.points.empty());
    }
}
