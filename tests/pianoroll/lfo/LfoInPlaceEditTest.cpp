// The pitch LFO open for editing on its note: its depth envelope's points and handles, the speed
// panel's points, the lock and phase buttons; a press on a pitch point goes on to the curve with
// the LFO still open, a press on empty grid closes it. Every edit is one undo step.
#include "engines/FactoryLfoShapes.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lfo/OpenLfoGeometry.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <optional>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;
using glimmerkey::model::PitchLfo;
namespace pr = glimmerkey::pianoroll;

namespace lfoinplaceedits
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
// JUCE carries the mouse buttons as modifier flags, so a press with Alt has to combine the
// left-button flag with Alt. Alt alone would describe the key held with no button down.
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
const juce::ModifierKeys middle = juce::ModifierKeys::middleButtonModifier;

// Depth and speed envelopes are both made of PitchPoints: time runs from 0 to 1 across the LFO's
// span, not the note's, and the envelope's value is held in pitch. The handles keep their
// defaults.
PitchPoint envelopePoint (double time, double value)
{
    PitchPoint p;
    p.time = time;
    p.pitch = value;
    return p;
}

/** The vibrato note (64, beats 2..6, LFO over its middle half) with a three-point depth envelope
    and a two-point speed envelope, its LFO open for editing with the speed panel shown. */
struct OpenLfoRoll
{
    RollBench bench { { 1200, 700 } };
    int id = -1;

    // Builds the state every test here starts from. The tests count undo steps from zero after it,
    // so anything added here must not leave a step in the history.
    OpenLfoRoll()
    {
        bench.showAround (1.0, 64.0);
        // The test that lengthens the note drags its end from beat 6 to 6.5 without Alt, which is
        // one step of this grid.
        bench.state().grid.gridSetting = 4; // eighths
        auto note = glimmerkey::test::vibratoNote();
        // Flat at the top value 1, so a drop at any point shows as a value below 1, and a pull
        // upwards has no room left inside the envelope.
        note.pitchLfos[0].depthPoints = { envelopePoint (0, 1), envelopePoint (0.5, 1), envelopePoint (1, 1) };
        // Value 0.5 puts both speed points at half the panel's height. The tests rely on that to
        // press above the first point or hover exactly on it.
        note.pitchLfos[0].speedPoints = { envelopePoint (0, 0.5), envelopePoint (1, 0.5) };
        note.pitchLfos[0].shapePoints = glimmerkey::engines::lfoShapeSine();
        // The note is added plain first to get its id. The fixture note then takes that id and
        // replaces it whole, which brings in the LFO and its envelopes.
        id = bench.addNote (64, 2.0, 4.0);
        note.id = id;
        bench.sequence().replaceNote (id, note);
        auto& lfo = bench.state().lfo;
        // The pair is the note's id and the LFO's index on that note. The speed panel names the
        // same LFO as the open edit.
        lfo.envelopeEdit = { id, 0 };
        lfo.speedPanel = { id, 0 };
        bench.state().selection.primaryId = id;
        bench.state().layoutStale = true;
        bench.tick();
    }
    // Returns a copy of the LFO as it is now, so a test must call this again after an edit to see
    // the result. at() throws if the note has lost its LFO.
    PitchLfo lfo() { return bench.note (id)->pitchLfos.at (0); }
    // Finds a control of the open LFO by its layout name and gives its centre, rounded to a whole
    // pixel. For envelope points, from is the point's index; the default -1 accepts the first
    // target of that name. The result is empty when the control is not laid out. An edit can move
    // or renumber targets, so a point found earlier may no longer fit.
    std::optional<juce::Point<int>> target (const char* name, int from = -1)
    {
        bench.state().layoutStale = true;
        for (const auto& t : bench.roll().surface().layout().targets)
            if (juce::String (t.id) == name && t.noteId == id && t.index == 0 && (from < 0 || t.from == from))
                return t.bounds.getCentre().roundToInt();
        return std::nullopt;
    }
    // Press and release on one spot with no drag between them. The modifiers go to the press only.
    void click (juce::Point<int> at, juce::ModifierKeys mods = left)
    {
        bench.pressAt (at, mods);
        bench.release();
    }
    bool isOpen() { return bench.state().lfo.envelopeEdit.isSet(); }
};

TEST (LfoInPlaceEdits, ARightPressRemovesAnEnvelopePointButKeepsTwo)
{
    OpenLfoRoll roll;
    const auto middlePoint = roll.target ("lfoEnvelopePoint", 1);
    ASSERT_TRUE (middlePoint.has_value());
    roll.click (*middlePoint, right);
    EXPECT_EQ (roll.lfo().depthPoints.size(), 2u);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    // Looked up again because the removal renumbered the points: with the middle one gone, index 1
    // is the former last point at time 1.
    const auto last = roll.target ("lfoEnvelopePoint", 1);
    ASSERT_TRUE (last.has_value());
    roll.click (*last, right);
    EXPECT_EQ (roll.lfo().depthPoints.size(), 2u) << "an envelope keeps two points";
    // Still 1: the refused removal must not leave an empty undo step, or the single Ctrl+Z below
    // would not bring the third point back.
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_TRUE (roll.isOpen());
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.lfo().depthPoints.size(), 3u);
}

TEST (LfoInPlaceEdits, DraggingAnEnvelopePointDownLowersTheDepthThereInOneUndoStep)
{
    OpenLfoRoll roll;
    const auto middlePoint = roll.target ("lfoEnvelopePoint", 1);
    ASSERT_TRUE (middlePoint.has_value());
    const float row = roll.bench.geometry().rowHeight();
    roll.bench.pressAt (*middlePoint);
    // A quarter of a row down is enough to lower the value clearly without reaching the bottom.
    // The bounds 0.1 and 0.9 are wide because the exact value depends on the zoom and on pixel
    // rounding.
    roll.bench.dragToPoint (*middlePoint + juce::Point<int> { 0, (int) std::lround (row * 0.25f) }, altLeft);
    roll.bench.release();
    const auto env = roll.lfo().depthPoints;
    ASSERT_EQ (env.size(), 3u);
    EXPECT_LT (env[1].pitch, 0.9);
    EXPECT_GT (env[1].pitch, 0.1);
    EXPECT_EQ (env[0].time, 0.0);
    EXPECT_EQ (env[2].time, 1.0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.lfo().depthPoints[1].pitch, 1.0);
}

TEST (LfoInPlaceEdits, AMiddlePressGivesAPointHandlesAndPullsItsOutHandle)
{
    OpenLfoRoll roll;
    const auto middlePoint = roll.target ("lfoEnvelopePoint", 1);
    ASSERT_TRUE (middlePoint.has_value());
    roll.bench.pressAt (*middlePoint, middle);
    // Screen y grows downwards, so -10 pulls the handle up and must give a positive handleOutY.
    roll.bench.dragToPoint (*middlePoint + juce::Point<int> { 30, -10 }, middle);
    roll.bench.release();
    const auto p = roll.lfo().depthPoints.at (1);
    EXPECT_GT (p.handleOutX, 0.0);
    EXPECT_GT (p.handleOutY, 0.0) << "pulled up";
    EXPECT_NEAR (p.handleInX, -p.handleOutX, 1e-9) << "linked handles mirror";
    EXPECT_NEAR (p.handleInY, -p.handleOutY, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

// Starting from mode 0, where only the start is locked, the end lock switches to 2 (both) and back
// to 0. The start lock pressed in mode 0 gives 1. Each click is its own undo step.
TEST (LfoInPlaceEdits, TheLockButtonsStepThroughTheSpeedLockModes)
{
    OpenLfoRoll roll;
    const auto endLock = roll.target ("lfoLockEnd");
    ASSERT_TRUE (endLock.has_value());
    ASSERT_EQ (roll.lfo().syncMode, 0);
    roll.click (*endLock);
    EXPECT_EQ (roll.lfo().syncMode, 2);
    EXPECT_EQ (roll.bench.state().hover.hoverHelp,
               juce::String ("Speed lock: BOTH - the cycle count is kept (clean at both ends with a whole count)"));
    // Reuses the position found before the first click, so the button has to stay in place when
    // the mode changes.
    roll.click (*endLock);
    EXPECT_EQ (roll.lfo().syncMode, 0);
    EXPECT_EQ (roll.bench.state().hover.hoverHelp, juce::String ("Speed lock: START - the wave leaves the start cleanly"));
    EXPECT_EQ (roll.bench.undoDepth(), 2);
    const auto startLock = roll.target ("lfoLockStart");
    ASSERT_TRUE (startLock.has_value());
    roll.click (*startLock);
    EXPECT_EQ (roll.lfo().syncMode, 1);
}

TEST (LfoInPlaceEdits, ThePhaseButtonFlipsTheWave)
{
    OpenLfoRoll roll;
    const auto phase = roll.target ("lfoPhase");
    ASSERT_TRUE (phase.has_value());
    roll.click (*phase);
    const auto shape = roll.lfo().shapePoints;
    ASSERT_FALSE (shape.empty());
    // A quarter of the way through one cycle a sine is at its crest, near 1, so the flipped wave
    // is near -1 there. The limit -0.5 leaves room for the shape being a curve drawn through
    // points.
    const double quarter = glimmerkey::model::evaluatePitchCurve (shape, 0.25);
    EXPECT_LT (quarter, -0.5) << "the sine's crest is now a trough";
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (LfoInPlaceEdits, SpeedPanelPressesAddMoveAndRemovePoints)
{
    OpenLfoRoll roll;
    // Reads the panel's bounds from a fresh layout, as each edit may change them. An empty
    // rectangle means that no panel is laid out.
    const auto panelNow = [&roll] {
        roll.bench.state().layoutStale = true;
        for (const auto& t : roll.bench.roll().surface().layout().targets)
            if (juce::String (t.id) == "lfoSpeedPanel" && t.noteId == roll.id)
                return t.bounds;
        return juce::Rectangle<float>();
    };
    auto panel = panelNow();
    ASSERT_FALSE (panel.isEmpty());
    // Pressed at the panel's left edge with Alt (no snapping), above the first point: lands just
    // inside, at 0.001.
    const juce::Point<int> edge ((int) std::floor (panel.getX()) - 2, (int) std::ceil (panel.getY() + 1.0f));
    roll.bench.pressAt (edge, altLeft);
    roll.bench.release();
    auto speed = roll.lfo().speedPoints;
    // Points stay in time order: the new one at about 0.001 goes in at index 1, between the first
    // point at 0 and the last at 1.
    ASSERT_EQ (speed.size(), 3u);
    EXPECT_NEAR (speed[1].time, 0.001, 0.01);
    EXPECT_EQ (speed[0].time, 0.0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // The middle of the panel, dragged up: a new point that follows to the top.
    panel = panelNow();
    const auto centre = panel.getCentre().roundToInt();
    roll.bench.pressAt (centre, altLeft);
    // Ends 20 px above the panel, so the value is held at the top and can be compared with exactly
    // 1.0.
    roll.bench.dragToPoint ({ centre.x, (int) panel.getY() - 20 }, altLeft);
    roll.bench.release();
    speed = roll.lfo().speedPoints;
    ASSERT_EQ (speed.size(), 4u);
    // The times are now 0, about 0.001, about 0.5 and 1, which puts the new point at index 2.
    EXPECT_NEAR (speed[2].time, 0.5, 0.02);
    EXPECT_EQ (speed[2].pitch, 1.0);
    EXPECT_EQ (roll.bench.undoDepth(), 2);

    // A right press on it removes it again.
    panel = panelNow();
    // The point was left at value 1, so it lies on the panel's top edge, still at the x where it
    // was pressed.
    roll.click ({ centre.x, (int) std::lround (panel.getY()) }, right);
    EXPECT_EQ (roll.lfo().speedPoints.size(), 3u);
    EXPECT_EQ (roll.bench.undoDepth(), 3);
}

TEST (LfoInPlaceEdits, APressOnAPitchPointGoesOnAndEmptyGridClosesTheEdit)
{
    OpenLfoRoll roll;
    // The note's last pitch point, at beat 6: its drag lengthens the note, the LFO stays open.
    roll.bench.pressOnGrid (6.0, 64.0);
    roll.bench.dragTo (6.5, 64.0);
    roll.bench.release();
    // The note starts at beat 2, so an end at 6.5 makes it 4.5 beats long.
    EXPECT_NEAR (roll.bench.note (roll.id)->lengthBeats, 4.5, 1e-9);
    EXPECT_TRUE (roll.isOpen());
    // Taken after the drag, so that the comparison below covers only the press that closes the
    // edit.
    const int depth = roll.bench.undoDepth();

    roll.click (roll.bench.pointAt (9.0, 70.0));
    EXPECT_FALSE (roll.isOpen());
    EXPECT_EQ (roll.bench.undoDepth(), depth);
    EXPECT_TRUE (roll.bench.sequence().copyNotes().size() == 1u) << "the press only closed the LFO";
}
} // namespace lfoinplaceedits

namespace lfoinplaceedits
{
TEST (LfoInPlaceEdits, HoverTellsWhatAPressOnTheOpenLfoWouldDo)
{
    OpenLfoRoll roll;
    roll.bench.state().layoutStale = true;
    juce::Rectangle<float> panel;
    for (const auto& t : roll.bench.roll().surface().layout().targets)
        if (juce::String (t.id) == "lfoSpeedPanel" && t.noteId == roll.id)
            panel = t.bounds;
    ASSERT_FALSE (panel.isEmpty());
    const auto lockEnd = roll.target ("lfoLockEnd");
    const auto phase = roll.target ("lfoPhase");
    const auto envelope = roll.target ("lfoEnvelopePoint", 1);
    // The cases below dereference all three, so the test has to stop here if one was not laid out.
    ASSERT_TRUE (lockEnd && phase && envelope);
    struct Case
    {
        const char* what;
        juce::Point<int> at;
        const char* help;
    };
    // The speed points stand at times 0 and 1 with value 0.5. The first is therefore at the
    // panel's left edge at half height, and the panel's centre is as far from both as it can be.
    const Case cases[] = {
        { "the end lock", *lockEnd, "Speed lock: END  |  Locked: the wave arrives cleanly at the end  |  Both locked: keep the cycle count" },
        { "the phase button", *phase, "LFO phase  |  Click: flip the waveform vertically" },
        { "an envelope point", *envelope, "" },
        { "the speed panel's first point", { (int) std::ceil (panel.getX()), (int) std::lround (panel.getCentreY()) },
          "Speed point  |  Drag: move (Alt = no snap)  -  RClick: delete" },
        { "the speed panel between its points", panel.getCentre().roundToInt(),
          "LFO Speed  |  Click: add point (Alt = no snap)  -  Dbl-click: window" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set anew for each case, so a hover that writes no help fails instead of passing on text
        // left from the case before.
        roll.bench.state().hover.hoverHelp = "stale";
        roll.bench.moveToPoint (c.at);
        EXPECT_EQ (roll.bench.state().hover.hoverHelp, juce::String (c.help));
    }
}
} // namespace lfoinplaceedits

namespace lfoinplaceedits
{
// A depth-envelope point pulled well above the envelope's top makes the LFO deeper (the point
// stays at the top); the envelope's first point keeps its time 0 however far it is dragged.
TEST (LfoInPlaceEdits, APointPulledAboveTheTopDeepensTheLfoAndTheFirstPointStaysAtTheStart)
{
    {
        OpenLfoRoll roll;
        const double depth = roll.lfo().depth;
        const auto middlePoint = roll.target ("lfoEnvelopePoint", 1);
        ASSERT_TRUE (middlePoint.has_value());
        const float row = roll.bench.geometry().rowHeight();
        roll.bench.pressAt (*middlePoint);
        // Two rows up from a point already at the top: the envelope cannot take the movement, so
        // it has to go into the LFO's own depth.
        roll.bench.dragToPoint (*middlePoint - juce::Point<int> { 0, (int) std::lround (row * 2.0f) }, altLeft);
        roll.bench.release();
        // The 2 percent margin keeps a mere rounding difference from passing as a deeper LFO.
        EXPECT_GT (roll.lfo().depth, depth * 1.02);
        EXPECT_EQ (roll.lfo().depthPoints[1].pitch, 1.0);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
    {
        OpenLfoRoll roll;
        const auto firstPoint = roll.target ("lfoEnvelopePoint", 0);
        ASSERT_TRUE (firstPoint.has_value());
        roll.bench.pressAt (*firstPoint);
        // The 40 px to the right would change the time if the first point were free to move, while
        // the 4 px down must still lower its value.
        roll.bench.dragToPoint (*firstPoint + juce::Point<int> { 40, 4 }, altLeft);
        roll.bench.release();
        EXPECT_EQ (roll.lfo().depthPoints[0].time, 0.0);
        EXPECT_LT (roll.lfo().depthPoints[0].pitch, 1.0) << "its height still follows";
    }
}
} // namespace lfoinplaceedits

namespace lfoinplaceedits
{
// A double click on the open LFO's body, away from its depth line and envelope points: the second
// press of it (click count 2) keeps the edit open and changes nothing, so the double click that
// follows adds its depth-envelope point where it was made.
TEST (LfoInPlaceEdits, ADoubleClickOnTheBodyKeepsTheEditOpenAndAddsADepthPoint)
{
    OpenLfoRoll roll;
    auto& bench = roll.bench;
    const auto& context = bench.roll().context();
    const auto open = pr::lfoInPlace::openLfoOf (context);
    ASSERT_NE (open.lfo, nullptr);
    std::optional<juce::Point<int>> body;
    const auto g = bench.geometry();
    // Scans down pixel by pixel and stops at the first place that fits. The beats 3.3 to 4.7 stay
    // inside the LFO's span of 3 to 5, clear of its ends.
    for (int y = 0; y < g.height() && ! body; ++y)
        for (double beat = 3.3; beat < 4.7 && ! body; beat += 0.05)
        {
            const juce::Point<int> at ((int) std::lround (g.beatToX (beat)), y);
            const auto p = at.toFloat();
            // The place must belong to this LFO's band but not to its depth line, where a press
            // starts a depth drag instead.
            if (! (pr::hits::lfoBandAt (context, p.x, p.y) == pr::hits::NotePart { roll.id, 0 })
                || pr::lfoInPlace::onDepthLine (context, p, open))
                continue;
            bool nearEnvelope = false;
            // Keeps more than 20 px from each envelope point, so that the press does not land on
            // an existing one.
            for (const auto& [i, point] : open.points)
                nearEnvelope = nearEnvelope || point.getDistanceFrom (p) <= 20.0f;
            if (! nearEnvelope)
                body = at;
        }
    ASSERT_TRUE (body.has_value()) << "a place on the LFO's body away from its line and points";

    bench.input().doubleClickAsDelivered (*body);
    EXPECT_TRUE (roll.isOpen());
    // The three points of the setup plus one. Together with the single undo step below, this shows
    // that the presses of the double click added nothing themselves.
    EXPECT_EQ (roll.lfo().depthPoints.size(), 4u) << "the double click added its point";
    EXPECT_EQ (bench.undoDepth(), 1);
}
} // namespace lfoinplaceedits
