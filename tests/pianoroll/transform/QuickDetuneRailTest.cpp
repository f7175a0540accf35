#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/TransformStates.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "dialogs/unison/UnisonDialog.h"
#include "support/MessagePump.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
namespace
{
/** One note selected with a Ctrl box under the Pencil, so its box shows its handles. */
struct DetuneRoll
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    DetuneRoll()
    {
        bench.showAround (0.0, 62.0);
        // Applying stores the voice count as the next default: every test starts from three.
        if (auto* prefs = bench.roll().context().services.preferences)
            prefs->quickDetuneVoices = 3;
        id = bench.addNote (62, 2.0, 2.0);
        const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        bench.pressOnGrid (1.5, 64.0, ctrlLeft);
        bench.dragTo (4.5, 60.0, ctrlLeft);
        bench.release();
    }

    /** The box's bottom-middle (5) or top-middle (1) handle. */
    juce::Point<int> handle (bool top)
    {
        const auto box = pianoroll::selectionBoxes::selectionBox (bench.geometry(), bench.roll().context().model.notes(),
                                                                   bench.state().selection);
        return juce::Point<float> (box.getCentreX(), top ? box.getY() : box.getBottom()).roundToInt();
    }

    /** Presses the bottom handle and pulls it down by `semitones` rows. */
    void pull (double semitones, juce::ModifierKeys extra = {})
    {
        const auto from = handle (false);
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra.getRawFlags());
        bench.pressAt (from, mods);
        // The pull measures from the note's pitch to the pitch under the pointer.
        const float y = bench.geometry().pitchToY (62.0 - semitones) + bench.geometry().rowHeight() * 0.5f;
        bench.dragToPoint ({ from.x, juce::roundToInt (y) }, mods);
        bench.release();
    }

    int notesInSketch() { return bench.sequence().noteCount(); }
    const pianoroll::QuickDetuneState& rail() { return pianoroll::quickDetuneOf (bench.roll().context()); }
};
} // namespace

TEST (QuickDetuneRail, PullSetsTheSpreadInHalfStepsOrFreelyWithCtrl)
{
    struct Case
    {
        double pulled;
        bool ctrl;
        double spread;
    };
    for (const auto& c : { Case { 3.3, false, 3.5 }, Case { 3.3, true, 3.3 }, Case { 15.0, false, 12.0 } })
    {
        SCOPED_TRACE (c.pulled);
        DetuneRoll roll;
        roll.pull (c.pulled, c.ctrl ? juce::ModifierKeys::ctrlModifier : 0);
        ASSERT_TRUE (roll.rail().armed);
        EXPECT_NEAR (roll.rail().spread, c.spread, 0.02);
        EXPECT_EQ (roll.notesInSketch(), 3); // three voices by default
        EXPECT_EQ (roll.bench.undoDepth(), 0);
    }
}

TEST (QuickDetuneRail, ApplyKeepsTheVoicesAsOneUndoStep)
{
    DetuneRoll roll;
    auto& bench = roll.bench;
    const auto source = *bench.note (roll.id);
    roll.pull (2.0);
    // Up and Down stop at nine and two voices.
    for (int i = 0; i < 10; ++i)
        bench.typeKey ("Up");
    EXPECT_EQ (roll.notesInSketch(), 9);
    for (int i = 0; i < 10; ++i)
        bench.typeKey ("Down");
    EXPECT_EQ (roll.notesInSketch(), 2);
    EXPECT_TRUE (bench.typeKey ("Return"));
    EXPECT_FALSE (roll.rail().armed);
    // The voice count and spread become the next defaults.
    ASSERT_NE (bench.roll().context().services.preferences, nullptr);
    EXPECT_EQ (bench.roll().context().services.preferences->quickDetuneVoices, 2);
    EXPECT_NEAR (bench.roll().context().services.preferences->quickDetuneSpread, 2.0, 0.02);
    EXPECT_EQ (roll.notesInSketch(), 2);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_EQ (bench.state().selection.notes.size(), 2u);
    bench.typeKey ("Ctrl+Z");
    ASSERT_EQ (roll.notesInSketch(), 1);
    EXPECT_EQ (*bench.note (roll.id), source);
    EXPECT_EQ (bench.redoDepth(), 1);
}

TEST (QuickDetuneRail, AClickWithoutAPullOrEscapeLeavesTheNoteAndTheHistory)
{
    DetuneRoll roll;
    auto& bench = roll.bench;
    const auto source = *bench.note (roll.id);
    const auto at = roll.handle (true);
    bench.pressAt (at);
    bench.release();
    EXPECT_FALSE (roll.rail().armed);
    EXPECT_EQ (*bench.note (roll.id), source);
    EXPECT_EQ (bench.undoDepth(), 0);

    roll.pull (1.0);
    ASSERT_TRUE (roll.rail().armed);
    EXPECT_TRUE (bench.typeKey ("Escape"));
    ASSERT_EQ (roll.notesInSketch(), 1);
    EXPECT_EQ (*bench.note (roll.id), source);
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_EQ (bench.redoDepth(), 0);
    EXPECT_TRUE (bench.state().selection.isSelected (roll.id));
}

TEST (QuickDetuneRail, RailPointsShapeTheDepthAndTheRailDraws)
{
    DetuneRoll roll;
    auto& bench = roll.bench;
    roll.pull (2.0);
    ASSERT_TRUE (bench.paintReport().contains ("drawQuickDetune"));
    const auto rail = roll.rail().rail;
    ASSERT_FALSE (rail.isEmpty());
    // The last point moves up and down only: dragged left and down, it keeps time 1.
    const auto last = juce::Point<float> (rail.getRight(), rail.getY()).roundToInt();
    bench.moveToPoint (last);
    bench.pressAt (last);
    bench.dragToPoint ({ last.x - 30, juce::roundToInt (rail.getBottom()) });
    bench.release();
    ASSERT_EQ (roll.rail().depthEnvelope.size(), 2u);
    EXPECT_DOUBLE_EQ (roll.rail().depthEnvelope[1].time, 1.0);
    EXPECT_NEAR (roll.rail().depthEnvelope[1].pitch, 0.0, 0.06); // within a pixel of the rail's bottom
    // A click on the rail adds a point; an Alt-click on it removes it again; the ends stay.
    const auto middle = rail.getCentre().roundToInt();
    bench.pressAt (middle);
    bench.release();
    EXPECT_EQ (roll.rail().depthEnvelope.size(), 3u);
    bench.moveToPoint (middle);
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    bench.pressAt (roll.rail().railPointPositions[1].roundToInt(), altLeft);
    bench.release();
    EXPECT_EQ (roll.rail().depthEnvelope.size(), 2u);
    // The panel is drawn with its buttons; a press elsewhere applies and goes on to the roll.
    const auto image = bench.render();
    const auto panel = roll.rail().panel;
    ASSERT_FALSE (panel.isEmpty());
    EXPECT_NE (image.getPixelAt ((int) panel.getX() + 2, (int) panel.getCentreY()), image.getPixelAt (2, 2));
    const auto voices = roll.rail().voiceIds;
    ASSERT_EQ (voices.size(), 3u);
    bench.pressOnGrid (12.0, 70.0);
    bench.release();
    EXPECT_FALSE (roll.rail().armed);
    for (const int voice : voices)
        EXPECT_TRUE (bench.note (voice).has_value());
    // The voices were kept first, then the press went on to the Pencil: two separate steps.
    EXPECT_EQ (bench.undoDepth(), 2);
    bench.typeKey ("Ctrl+Z");
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.notesInSketch(), 1);
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
TEST (QuickDetuneRail, ArmsAfterATransformOfAnotherNote)
{
    DetuneRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    bench.typeKey ("Return");
    const int other = bench.addNote (62, 8.0, 1.0);
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    bench.pressOnGrid (7.5, 64.0, ctrlLeft);
    bench.dragTo (9.5, 60.0, ctrlLeft);
    bench.release();
    ASSERT_TRUE (bench.state().selection.isSelected (other));
    roll.pull (2.0);
    EXPECT_TRUE (roll.rail().armed);
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
TEST (QuickDetuneRail, RefusesToArmWhileTheUnisonDialogIsOpen)
{
    DetuneRoll roll;
    auto& state = roll.bench.state();
    const auto selection = state.selection;
    // Without the dialog the same pull arms the rail (Escape takes it back).
    roll.pull (2.0);
    ASSERT_TRUE (roll.rail().armed);
    roll.bench.typeKey ("Escape");
    ASSERT_FALSE (roll.rail().armed);
    state.selection = selection;
    // The unison dialog open on another note (its voices are then the selection): the one note
    // is selected again and its box's handle pulled.
    const int other = roll.bench.addNote (70, 8.0, 1.0);
    state.hover.hoveredNoteId = other;
    ASSERT_NE (pianoroll::unisonSession::open (roll.bench.roll().editSessions(), roll.bench.roll().context()), nullptr);
    state.selection = selection;
    roll.pull (2.0);
    EXPECT_FALSE (roll.rail().armed);
    if (auto* dialog = pianoroll::unisonSession::openDialog (roll.bench.roll().editSessions()))
        dialog->onCancel();
    runPostedMessages();
}
} // namespace glimmerkey::test
