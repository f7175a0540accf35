// The point-count simplify dialog over the lane shown: opened from the lane point menu's hook,
// previewed live, Apply as one undo step, Cancel, and the remembered target.
#include "dialogs/tidy/SimplifyDialog.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace pss = glimmerkey::pianoroll::pointSimplifySession;

namespace
{
struct PointSimplifyFixture : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    int a = bench.addNote (60, 0.0, 2.0);
    std::vector<model::NoteData> before;

    PointSimplifyFixture()
    {
        auto n = *sequence.findNote (a);
        n.pressurePoints.clear();
        for (int i = 0; i < 12; ++i)
            n.pressurePoints.push_back ({ i / 11.0, 0.5 + 0.4 * ((i % 3) - 1) });
        sequence.replaceNote (a, n);
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.state().selection.notes = { a };
        bench.state().panels.expression.laneKind = 1;
        bench.tick();
    }

    dialogs::SimplifyDialog* open()
    {
        bench.roll().context().registries.folderStates.get<pianoroll::LanesState>().openSimplify (bench.roll().context());
        return pss::openDialog (bench.roll().editSessions());
    }
};
} // namespace

TEST_F (PointSimplifyFixture, TheLaneMenuOpensItAndThePreviewIsLive)
{
    auto* dialog = open();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->maxPoints, 12);
    EXPECT_EQ (dialog->targetPoints, 9) << "three quarters of the largest count";
    EXPECT_EQ (dialog->noteCount, 1);
    EXPECT_EQ (dialog->totalPoints, 12);
    EXPECT_LE (sequence.findNote (a)->pressurePoints.size(), 9u);
    dialog->targetPoints = 3;
    dialog->onChange (3);
    EXPECT_LE (sequence.findNote (a)->pressurePoints.size(), 3u);
    EXPECT_EQ (sequence.undoDepth(), 0);
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (sequence.findNote (a)->pressurePoints, before[0].pressurePoints);
    test::runPostedMessages();
}

TEST_F (PointSimplifyFixture, ApplyIsOneUndoStepAndTheTargetIsRemembered)
{
    auto* dialog = open();
    dialog->targetPoints = 4;
    dialog->removeBeziers = true;
    dialog->roundToSemitone = true;
    dialog->onChange (4);
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (pss::openDialog (bench.roll().editSessions()), nullptr);
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_LE (sequence.findNote (a)->pressurePoints.size(), 4u);
    test::runPostedMessages();
    sequence.undo();
    EXPECT_EQ (sequence.findNote (a)->pressurePoints, before[0].pressurePoints);

    dialog = open();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->targetPoints, 4);
    EXPECT_TRUE (dialog->removeBeziers);
    EXPECT_TRUE (dialog->roundToSemitone);
}

TEST_F (PointSimplifyFixture, PlacedCentredWithItsMiddleAtSeventyTwoPercent)
{
    const auto r = pss::placeIn ({ 0, 0, 1000, 600 }, { 340, 196 });
    EXPECT_EQ (r, juce::Rectangle<int> (330, 432 - 98, 340, 196));
    const auto small = pss::placeIn ({ 0, 0, 300, 150 }, { 340, 196 });
    EXPECT_EQ (small.getPosition(), juce::Point<int> (0, 0)) << "kept inside, never negative";
}
