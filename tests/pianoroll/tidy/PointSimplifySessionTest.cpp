// The point-count simplify dialog over the lane shown (opened from the lane point menu's hook) and
// over one note's pitch curve (opened from the note menu): previewed live, Apply as one undo step,
// Cancel, and the remembered target.
#include "dialogs/tidy/SimplifyDialog.h"
#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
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
#include <functional>
#include <vector>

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

/** How the user backs out of the dialog: Escape, or its Cancel. */
struct BackOut
{
    const char* name;
    std::function<void (dialogs::SimplifyDialog&)> press;
};
const BackOut backOuts[] = {
    { "Escape", [] (dialogs::SimplifyDialog& d) { d.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
    { "Cancel", [] (dialogs::SimplifyDialog& d) { d.onCancel(); } },
};

// A curve drawn as a plain list (never touched in the roll) is not marked edited, and a note
// whose curve is not edited has it reset when the note is resized: backing out of a dialog that
// kept nothing must leave the mark as it was, not as a setter of the curve leaves it.
TEST_F (PointSimplifyFixture, BackingOutLeavesTheNoteAsItWasItsEditedMarkIncluded)
{
    ASSERT_FALSE (before[0].pressureEdited);
    for (const auto& way : backOuts)
    {
        SCOPED_TRACE (way.name);
        auto* dialog = open();
        ASSERT_NE (dialog, nullptr);
        dialog->onChange (2);
        ASSERT_EQ (sequence.findNote (a)->pressurePoints.size(), 2u);
        way.press (*dialog);
        EXPECT_EQ (pss::openDialog (bench.roll().editSessions()), nullptr);
        EXPECT_EQ (sequence.copyNotes(), before);
        EXPECT_EQ (sequence.undoDepth(), 0);
        test::runPostedMessages();
    }
}

// A preview of fewer points re-anchors the lane's LFOs to the points left, and drops one whose
// anchor point has gone: backing out gives the LFOs back with the points.
TEST_F (PointSimplifyFixture, BackingOutOfALaneGivesBackItsPointsAndItsLfos)
{
    const int lane = sequence.addCCLane (1, "Mod");
    std::vector<model::AutomationPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back ({ (double) i, (i % 2) * 0.8 });
    sequence.setCCLanePoints (lane, points);
    model::CCLaneLfo lfo;
    lfo.startTime = 3.0;
    lfo.endTime = 6.0;
    lfo.startValue = 0.8;
    lfo.endValue = 0.0;
    lfo.startAnchor = 3;
    lfo.endAnchor = 6;
    lfo.generatedPoints = { { 3.0, 0.8 }, { 4.5, 0.2 }, { 6.0, 0.0 } };
    sequence.changeCCLane (lane, [&lfo] (model::CCAutomationLane& l) { l.lfos = { lfo }; });
    sequence.clearHistory();
    auto& panel = bench.state().panels.expression;
    panel.laneKind = 4;
    panel.laneId = lane;
    bench.tick();

    for (const auto& way : backOuts)
    {
        SCOPED_TRACE (way.name);
        auto* dialog = open();
        ASSERT_NE (dialog, nullptr);
        dialog->onChange (2);
        ASSERT_EQ (sequence.findCCLane (lane)->points.size(), 2u);
        way.press (*dialog);
        const auto after = *sequence.findCCLane (lane);
        EXPECT_EQ (after.points, points);
        ASSERT_EQ (after.lfos.size(), 1u) << "the LFO the preview dropped is back";
        EXPECT_EQ (after.lfos[0].startAnchor, 3);
        EXPECT_EQ (after.lfos[0].endAnchor, 6);
        EXPECT_EQ (after.lfos[0].startTime, 3.0);
        EXPECT_EQ (after.lfos[0].endTime, 6.0);
        EXPECT_EQ (after.lfos[0].generatedPoints, lfo.generatedPoints);
        EXPECT_EQ (sequence.undoDepth(), 0);
        test::runPostedMessages();
    }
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

// An LFO tied to no point keeps its own span: backing out, or undoing Apply, must not leave it
// anchored to the points nearest its ends, nor with a wobble refitted to the thinned curve.
TEST_F (PitchPointCountFixture, BackingOutOrUndoingApplyGivesBackThePitchLfosAndTheirAnchoring)
{
    auto n = *sequence.findNote (a);
    model::PitchLfo loose;
    loose.startTime = 3.0 / 11.0;
    loose.endTime = 6.0 / 11.0;
    loose.startPitch = n.pitchPoints[3].pitch;
    loose.endPitch = n.pitchPoints[6].pitch;
    loose.generatedPoints = { { loose.startTime, loose.startPitch }, { 0.4, 1.0 }, { loose.endTime, loose.endPitch } };
    n.pitchLfos = { loose };
    sequence.replaceNote (a, n);
    sequence.clearHistory();
    before = sequence.copyNotes();
    bench.tick();
    ASSERT_EQ (before[0].pitchLfos[0].startAnchor, -1);

    for (const auto& way : backOuts)
    {
        SCOPED_TRACE (way.name);
        auto* dialog = openOn (a);
        ASSERT_NE (dialog, nullptr);
        dialog->onChange (2);
        ASSERT_EQ (pointsOf (a).size(), 2u);
        way.press (*dialog);
        EXPECT_EQ (pss::openDialog (bench.roll().editSessions()), nullptr);
        const auto lfos = sequence.findNote (a)->pitchLfos;
        ASSERT_EQ (lfos.size(), 1u);
        EXPECT_EQ (lfos[0].startAnchor, -1) << "not anchored to the point nearest its start";
        EXPECT_EQ (lfos[0].endAnchor, -1);
        EXPECT_EQ (sequence.copyNotes(), before) << "the note exactly as it was";
        EXPECT_EQ (sequence.undoDepth(), 0);
        test::runPostedMessages();
    }

    // Apply's one step goes back to the same note.
    auto* dialog = openOn (a);
    ASSERT_NE (dialog, nullptr);
    dialog->onChange (2);
    const auto previewed = sequence.copyNotes();
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), previewed) << "Apply keeps what the preview showed";
    EXPECT_EQ (sequence.undoDepth(), 1);
    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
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
