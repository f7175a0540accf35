// What opens the point-count simplify over a lane: the panel's SIMP button, Ctrl+Q (the CC lane
// shown with nothing selected, selected lane points) and the pitch simplify when the pitch has
// nothing to thin; and when they open nothing.
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "dialogs/tidy/SimplifyDialog.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/PitchSimplifySession.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace lanesimplifylaunchers
{
// A roll with its expression panel open, one note whose slide curve has 12 points and a CC lane of
// 10, so the point count a dialog reports tells which of the two curves it was opened on.
class Launchers : public ::testing::Test
{
protected:
    Launchers() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        note = bench.addNote (60, 0.0, 2.0);
        std::vector<model::AutomationPoint> points;
        // Times run from 0 to 1 in steps of 1/11, and the values cycle through 0.1, 0.5 and 0.9.
        // The zigzag leaves the simplify something to thin.
        for (int i = 0; i < 12; ++i)
            points.push_back ({ i / 11.0, 0.5 + 0.4 * ((i % 3) - 1) });
        bench.sequence().setSlidePoints (note, points);
        lane = bench.sequence().addCCLane (1, "");
        std::vector<model::AutomationPoint> cc;
        for (int i = 0; i < 10; ++i)
            cc.push_back ({ (double) i, (i % 2) * 0.8 });
        bench.sequence().setCCLanePoints (lane, cc);
        bench.sequence().clearHistory();
        bench.tick();
        // The lane was written straight to the sequence, so the roll's model is brought up to date
        // before the panel is painted.
        bench.roll().context().model.syncLanes();
        bench.paintReport();
    }
    // Closes whichever dialog a test left open, so tests may end with one showing. The bench is a
    // member and is still alive here, also while the posted messages run.
    ~Launchers() override
    {
        if (auto* d = simplify())
            d->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        if (auto* d = pr::pitchSimplifySession::openDialog (bench.roll().editSessions()))
            d->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        glimmerkey::test::runPostedMessages();
    }

    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    glimmerkey::dialogs::SimplifyDialog* simplify() { return pr::pointSimplifySession::openDialog (bench.roll().editSessions()); }
    void show (int laneKind)
    {
        bench.state().panels.expression.laneKind = laneKind;
        // Only kind 4, the CC lane, needs an id. The curves of a note, such as kind 2, go with -1.
        bench.state().panels.expression.laneId = laneKind == 4 ? lane : -1;
        // Painted after the switch, so that pressSimp reads the button's area for the lane now
        // shown.
        bench.paintReport();
    }
    void pressSimp()
    {
        const auto r = lanes().areas.simplify;
        // A failed ASSERT leaves only this helper; the test that called it carries on to its own
        // checks.
        ASSERT_FALSE (r.isEmpty());
        bench.pressAt (r.getCentre().roundToInt());
        bench.release();
    }
    void select (int id)
    {
        bench.state().selection.notes = { id };
        bench.state().selection.primaryId = id;
    }

    RollBench bench;
    int note = -1, lane = -1;
};

TEST_F (Launchers, SimpOpensTheSimplifyOfTheLaneShown)
{
    // A note curve: the selected notes' curve of that lane.
    select (note);
    show (2);
    pressSimp();
    auto* dialog = simplify();
    ASSERT_NE (dialog, nullptr);
    // The 12 points are those of the slide curve, which shows that the dialog took the lane on
    // display.
    EXPECT_EQ (dialog->maxPoints, 12);
    EXPECT_EQ (dialog->noteCount, 1);
    // The first dialog is closed before the next press, so the one found afterwards can only come
    // from the CC lane.
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    glimmerkey::test::runPostedMessages();

    // The CC lane shown.
    show (4);
    pressSimp();
    dialog = simplify();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->totalPoints, 10);
    EXPECT_LE (bench.sequence().copyCCLanes().front().points.size(), 8u) << "previewed at once";
}

TEST_F (Launchers, SimpOpensNothingWhereThereIsNothingToThin)
{
    // A CC lane of two points.
    bench.sequence().setCCLanePoints (lane, { { 0.0, 0.1 }, { 4.0, 0.9 } });
    // The points were replaced behind the roll's back again. Two points are just the ends of a
    // curve, with none between them to drop.
    bench.roll().context().model.syncLanes();
    show (4);
    pressSimp();
    EXPECT_EQ (simplify(), nullptr);
    // A note curve with no selected note.
    show (2);
    pressSimp();
    EXPECT_EQ (simplify(), nullptr);
    // Neither the presses nor the direct write of the lane's points above leaves an undo step.
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (Launchers, CtrlQThinsTheCcLaneShownWhenNothingIsSelected)
{
    show (4);
    EXPECT_TRUE (bench.typeKey ("Ctrl+Q"));
    ASSERT_NE (simplify(), nullptr);
    // No note is selected; the lane itself is counted as the one curve being worked on.
    EXPECT_EQ (simplify()->noteCount, 1);
    EXPECT_EQ (simplify()->totalPoints, 10);
    simplify()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (bench.sequence().copyCCLanes().front().points.size(), 10u) << "Cancel gives the points back";

    // With a note selected the key is the note's: its pitch is simple, its slide is not.
    select (note);
    // The slide lane is shown, but the key tries the note's pitch first. That has no points to
    // thin, so the toast announces the change to the other dialog.
    show (2);
    EXPECT_TRUE (bench.typeKey ("Ctrl+Q"));
    EXPECT_EQ (bench.toast(), "Pitch is already simple - opening Expression Simplify");
    ASSERT_NE (simplify(), nullptr);
    EXPECT_EQ (simplify()->maxPoints, 12);
}

TEST_F (Launchers, CtrlQWithSelectedLanePointsThinsThatCurveNotThePitch)
{
    auto n = *bench.sequence().findNote (note);
    // Six points jumping between 0 and 1 give the pitch something to thin. With a simple pitch the
    // key would reach the lane's dialog anyway, and the test could not tell the two routes apart.
    for (int i = 0; i < 6; ++i)
        n.pitchPoints.push_back ({ i / 5.0, (double) (i % 2) });
    bench.sequence().replaceNote (note, n);
    bench.tick();
    select (note);
    show (2);
    // The indexes count points in the curve of the owner, so the two are set together.
    lanes().exprSelection.owner = note;
    lanes().exprSelection.indexes = { 2, 3 };
    EXPECT_TRUE (bench.typeKey ("Ctrl+Q"));
    EXPECT_NE (simplify(), nullptr);
    EXPECT_EQ (pr::pitchSimplifySession::openDialog (bench.roll().editSessions()), nullptr);
}
} // namespace lanesimplifylaunchers
