// The point-count simplify dialog over the lane shown (opened from the lane point menu's hook) and
// over one note's pitch curve (opened from the note menu): previewed live, Apply as one undo step,
// Cancel, and the remembered target.
#include "dialogs/tidy/SimplifyDialog.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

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

namespace
{
/** A roll with two bent notes whose note menus are caught, so the test reads them and answers. */
struct PitchPointCountFixture : ::testing::Test
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    model::NoteSequence& sequence = bench.sequence();
    int a = bench.addNote (60, 4.0, 2.0), b = bench.addNote (64, 8.0, 2.0);
    std::vector<model::NoteData> before;
    juce::PopupMenu shown;
    std::function<void (int)> answer;

    PitchPointCountFixture()
    {
        // A bend up a fifth and back with a wobble on top: wider than a semitone, with handles.
        for (const int id : { a, b })
        {
            auto n = *sequence.findNote (id);
            n.pitchPoints.clear();
            for (int i = 0; i < 12; ++i)
            {
                const double t = i / 11.0;
                n.pitchPoints.push_back ({ t, 7.0 * std::sin (juce::MathConstants<double>::pi * t) + 0.1 * (i % 2), -0.01, 0.2, 0.01, -0.2, false, false });
            }
            sequence.replaceNote (id, n);
        }
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.roll().context().registries.folderStates.get<pianoroll::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> callback) {
                shown = menu;
                answer = std::move (callback);
            };
        bench.tick();
    }

    std::vector<model::PitchPoint> pointsOf (int id) { return sequence.findNote (id)->pitchPoints; }
    const std::vector<model::PitchPoint>& pointsBefore (int id) { return before[id == a ? 0 : 1].pitchPoints; }

    /** The texts of the menu a right click on the note's curve at this beat opens, in order. */
    juce::StringArray rightClick (int id, double beat)
    {
        shown = {};
        const auto note = *sequence.findNote (id);
        bench.pressOnNote (beat, note.noteNumber + note.pitchAt (beat), juce::ModifierKeys::rightButtonModifier);
        bench.release();
        bench.waitPastDoubleClick();
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (shown, false); it.next();)
            if (! it.getItem().isSeparator)
                texts.add (it.getItem().text);
        return texts;
    }
    bool choose (const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (shown, true); it.next();)
            if (it.getItem().text == text && it.getItem().isEnabled && answer)
            {
                answer (it.getItem().itemID);
                return true;
            }
        return false;
    }
    dialogs::SimplifyDialog* openOn (int id)
    {
        rightClick (id, sequence.findNote (id)->startBeat + 0.45); // between two points
        if (! choose ("Simplify Pitch Points..."))
            return nullptr;
        return pss::openDialog (bench.roll().editSessions());
    }
};
} // namespace

// The item sits right after the pitch simplify of the selection, and only on a note whose own
// curve has something to thin.
TEST_F (PitchPointCountFixture, TheNoteMenuOffersItOnlyOnACurveOfThreePointsOrMore)
{
    for (const int count : { 0, 2, 3 })
    {
        SCOPED_TRACE (count);
        auto n = *sequence.findNote (a);
        n.pitchPoints.resize ((size_t) count);
        sequence.replaceNote (a, n);
        bench.roll().context().model.syncNotes();
        const auto texts = rightClick (a, 4.5);
        const int at = texts.indexOf ("Simplify Pitch Points...");
        if (count < 3)
        {
            EXPECT_EQ (at, -1);
            continue;
        }
        ASSERT_GE (at, 1) << texts.joinIntoString (" | ");
        EXPECT_EQ (texts[at - 1], "Simplify Pitch Points  (Ctrl+Q)");
    }
}

TEST_F (PitchPointCountFixture, ItPreviewsOnTheClickedNoteAloneAndCancelPutsItsPointsBackExactly)
{
    bench.state().selection.notes = { b }; // another note selected: the item works on the one clicked
    auto* dialog = openOn (a);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->maxPoints, 12);
    EXPECT_EQ (dialog->targetPoints, 9) << "three quarters of the curve's count";
    EXPECT_EQ (dialog->noteCount, 1);
    EXPECT_EQ (dialog->subtitle(), "12 points on 1 note");
    EXPECT_LE (pointsOf (a).size(), 9u) << "the opening count is previewed at once";

    dialog->setTargetFromMouse (0); // the slider's left end
    ASSERT_EQ (dialog->targetPoints, 2);
    ASSERT_EQ (pointsOf (a).size(), 2u) << "a bend of a fifth still thins all the way";
    EXPECT_EQ (pointsOf (a).back().time, 1.0);
    EXPECT_EQ (pointsOf (a).front().handleOutY, 0.0) << "kept points lose their handles";
    EXPECT_EQ (pointsOf (b), pointsBefore (b)) << "the other note is not touched";
    EXPECT_EQ (sequence.undoDepth(), 0) << "a preview is no undo step";

    dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (pss::openDialog (bench.roll().editSessions()), nullptr);
    EXPECT_EQ (pointsOf (a), pointsBefore (a)) << "handles and all";
    EXPECT_EQ (sequence.undoDepth(), 0);
    test::runPostedMessages();
}

TEST_F (PitchPointCountFixture, ApplyIsOneUndoStepAndTheCountIsSharedWithTheLaneDialog)
{
    auto* dialog = openOn (a);
    ASSERT_NE (dialog, nullptr);
    dialog->targetPoints = 4;
    dialog->onChange (4);
    const auto previewed = pointsOf (a);
    EXPECT_LE (previewed.size(), 4u);
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (pss::openDialog (bench.roll().editSessions()), nullptr);
    EXPECT_EQ (pointsOf (a), previewed);
    EXPECT_EQ (sequence.undoDepth(), 1);
    test::runPostedMessages();
    sequence.undo();
    EXPECT_EQ (pointsOf (a), pointsBefore (a));
    sequence.redo();
    EXPECT_EQ (pointsOf (a), previewed);

    // The lane dialog opened next starts from the count chosen here.
    auto n = *sequence.findNote (b);
    for (int i = 0; i < 10; ++i)
        n.pressurePoints.push_back ({ i / 9.0, 0.5 + 0.3 * (i % 2) });
    sequence.replaceNote (b, n);
    bench.state().selection.notes = { b };
    bench.state().panels.expression.laneKind = 1;
    bench.tick();
    bench.roll().context().registries.folderStates.get<pianoroll::LanesState>().openSimplify (bench.roll().context());
    auto* lanes = pss::openDialog (bench.roll().editSessions());
    ASSERT_NE (lanes, nullptr);
    EXPECT_EQ (lanes->targetPoints, 4);
}

// One dialog at a time: the lane dialog opened over a pitch preview puts the curve back first;
// a note deleted while its dialog is open is skipped, not written back.
TEST_F (PitchPointCountFixture, AnotherDialogOrADeletedNoteLeavesNothingHalfDone)
{
    auto* dialog = openOn (a);
    ASSERT_NE (dialog, nullptr);
    dialog->onChange (2);
    auto n = *sequence.findNote (a);
    for (int i = 0; i < 10; ++i)
        n.pressurePoints.push_back ({ i / 9.0, 0.5 + 0.3 * (i % 2) });
    sequence.replaceNote (a, n);
    bench.state().selection.notes = { a };
    bench.state().panels.expression.laneKind = 1;
    bench.tick();
    bench.roll().context().registries.folderStates.get<pianoroll::LanesState>().openSimplify (bench.roll().context());
    ASSERT_NE (pss::openDialog (bench.roll().editSessions()), nullptr);
    EXPECT_EQ (pointsOf (a), pointsBefore (a)) << "the pitch preview went back when the lane dialog replaced it";
    pss::openDialog (bench.roll().editSessions())->onCancel();
    test::runPostedMessages();

    dialog = openOn (b);
    ASSERT_NE (dialog, nullptr);
    sequence.removeNote (b);
    bench.tick();
    dialog->onChange (3);
    dialog->onCancel();
    EXPECT_FALSE (sequence.findNote (b).has_value());
    test::runPostedMessages();
}
