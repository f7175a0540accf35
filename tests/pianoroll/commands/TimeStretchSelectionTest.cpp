// Time-stretching the selection by tempo: starts and lengths scale about the selection's start by
// source / target, lengths keep at least 0.01 beat, the locked CC lane's points inside the notes
// go along once each, and tempos outside 10..999 or text that is no number change nothing.
#include "model/NoteSequence.h"
#include "pianoroll/commands/TimeStretchSelection.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace timestretch = glimmerkey::pianoroll::timestretch;

namespace timestretchtest
{
// A roll bench plus the set-up the stretch cases share. The undo depth read at the end of a case
// counts only what the stretch did, because the set-up wipes its own history as it goes.
struct StretchRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    const pr::RollContext& context() { return bench.roll().context(); }
    // Selecting here only adds the id to selection.notes and leaves primaryId alone, so the cases
    // show the stretch working from the set of selected notes.
    int add (double start, double length, bool select = true)
    {
        const int id = bench.addNote (60, start, length);
        if (select)
            bench.state().selection.notes.insert (id);
        bench.sequence().clearHistory();
        return id;
    }
};

TEST (TimeStretch, StretchesFromTheSelectionsStartAsOneStep)
{
    StretchRoll roll;
    // The factor is 100 / 120, about 0.833. The earliest selected start, beat 4, is the fixed
    // point, so b goes from 6 to 4 + 2 * 0.833 = 5.667.
    const int a = roll.add (4.0, 1.0), b = roll.add (6.0, 1.0), other = roll.add (8.0, 1.0, false);
    EXPECT_TRUE (timestretch::answer (roll.context(), "100", " 120 "));
    EXPECT_NEAR (roll.bench.note (a)->startBeat, 4.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (a)->lengthBeats, 100.0 / 120.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (b)->startBeat, 4.0 + 2.0 * 100.0 / 120.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (b)->lengthBeats, 100.0 / 120.0, 1e-9);
    EXPECT_NEAR (roll.bench.note (other)->startBeat, 8.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_NEAR (roll.bench.note (b)->startBeat, 6.0, 1e-9);
    roll.bench.typeKey ("Ctrl+Y");
    EXPECT_NEAR (roll.bench.note (b)->startBeat, 4.0 + 2.0 * 100.0 / 120.0, 1e-9);
}

TEST (TimeStretch, BadTemposAndEmptySelectionsChangeNothing)
{
    StretchRoll roll;
    const int a = roll.add (4.0, 1.0);
    // Both sides of the pair are tried. 9.99 and 1000 lie just past the two limits, and "nan"
    // matters because a NaN compares false with both, so a plain below-or-above test would let it
    // through.
    const std::pair<const char*, const char*> answers[] = {
        { "5", "120" }, { "120", "1000" }, { "abc", "120" }, { "", "120" }, { "120", "nan" }, { "1e9", "120" }, { "9.99", "120" },
    };
    for (const auto& [from, to] : answers)
    {
        EXPECT_FALSE (timestretch::answer (roll.context(), from, to)) << from << " " << to;
        EXPECT_NEAR (roll.bench.note (a)->lengthBeats, 1.0, 1e-12);
    }
    // The factor call is reached without the tempo texts, so it has to refuse zero and negative
    // factors by itself.
    EXPECT_FALSE (timestretch::stretchSelectionByFactor (roll.context(), 0.0));
    EXPECT_FALSE (timestretch::stretchSelectionByFactor (roll.context(), -2.0));
    roll.bench.state().selection.notes.clear();
    roll.bench.state().selection.primaryId = a; // the primary note alone is no selection here
    EXPECT_FALSE (timestretch::stretchSelectionByFactor (roll.context(), 2.0));
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (TimeStretch, AShortNoteKeepsAHundredthOfABeat)
{
    StretchRoll roll;
    const int a = roll.add (2.0, 0.02);
    // 10 and 999 are the limits themselves and are accepted. The scaled length would be 0.02 * 10
    // / 999, about 0.0002 beat, so the floor of 0.01 decides the result.
    EXPECT_TRUE (timestretch::answer (roll.context(), "10", "999"));
    EXPECT_NEAR (roll.bench.note (a)->lengthBeats, 0.01, 1e-12);
}

TEST (TimeStretch, EqualTemposMoveNothing)
{
    StretchRoll roll;
    const int a = roll.add (2.0, 1.0), b = roll.add (5.0, 0.5);
    // Equal tempos are a valid answer with factor 1, so the call reports true, unlike the refused
    // texts above.
    EXPECT_TRUE (timestretch::answer (roll.context(), "96", "96.00"));
    EXPECT_NEAR (roll.bench.note (a)->startBeat, 2.0, 1e-12);
    EXPECT_NEAR (roll.bench.note (b)->startBeat, 5.0, 1e-12);
    EXPECT_NEAR (roll.bench.note (b)->lengthBeats, 0.5, 1e-12);
    // Either no step or one is accepted here; the case only fixes that the notes stay in place.
    EXPECT_LE (roll.bench.undoDepth(), 1);
}

TEST (TimeStretch, LockedLanePointsInsideTheNotesMoveOnce)
{
    StretchRoll roll;
    roll.add (4.0, 2.0);
    roll.add (5.0, 2.0); // overlaps the first: a point at 5.5 lies in both
    auto& s = roll.bench.sequence();
    const int lane = s.addCCLane (1, "Mod");
    for (const double t : { 4.0, 5.5, 10.0 })
        s.addCCLanePoint (lane, t, 0.5);
    // The lane and its points were added after the last clear in add(), so the history is wiped
    // again before the stretch.
    s.clearHistory();
    // The stretch is given only the context and a factor, so the lock and the lane it applies to
    // must be set in the roll's state before the call.
    roll.context().registries.folderStates.get<pr::LanesState>().ccLockToNotes = true;
    roll.bench.state().panels.expression.laneKind = 4;
    roll.bench.state().panels.expression.laneId = lane;

    EXPECT_TRUE (timestretch::stretchSelectionByFactor (roll.context(), 2.0));
    std::vector<glimmerkey::model::CCAutomationLane> lanes;
    s.copyCCLanes (lanes);
    std::vector<double> times;
    for (const auto& l : lanes)
        if (l.laneId == lane)
            for (const auto& p : l.points)
                times.push_back (p.time);
    // The notes cover beats 4 to 6 and 5 to 7. The point at 4 is the fixed point, 5.5 goes to 4 +
    // 1.5 * 2 = 7, and 10 lies outside both notes. Moving the shared point once per note would
    // take it on to 10.
    EXPECT_EQ (times, (std::vector<double> { 4.0, 7.0, 10.0 }));
    // Notes and lane points share one step, so a single undo must also bring the point back to
    // 5.5.
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    lanes.clear();
    s.copyCCLanes (lanes);
    for (const auto& l : lanes)
        if (l.laneId == lane)
        {
            EXPECT_NEAR (l.points[1].time, 5.5, 1e-12);
        }
}

TEST (TimeStretch, TheMultiNoteMenuOffersIt)
{
    StretchRoll roll;
    roll.add (4.0, 1.0);
    roll.add (6.0, 1.0);
    auto menu = roll.context().registries.menus.build ("multiNote", roll.context(), pr::RollMenuRequest { 0.0f, 0.0f, -1, -1 });
    bool found = false;
    // The iterator's second argument makes it go into submenus, so the item is found at whatever
    // depth it sits.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        found = found || it.getItem().text == "Time-Stretch (BPM match)...";
    EXPECT_TRUE (found);
}
} // namespace timestretchtest
