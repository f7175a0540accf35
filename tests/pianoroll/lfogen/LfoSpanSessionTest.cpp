// The LFO generator on a note's pitch points: live preview on the notes the roll shows and the
// engine plays, Cancel back to exactly what was, one undo step for Apply, Bake and Delete.
#include "engines/FactoryLfoShapes.h"
#include "dialogs/lfo/LFODialog.h"
#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/lfogen/LfoRangeCurve.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/lfogen/LfoTemplates.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace span = glimmerkey::pianoroll::lfoSpanSession;

namespace
{
// Builds a two-beat note whose curve rises to one semitone in the middle: pitches 0, 1, 0 at times
// 0, 0.5, 1. Point times are fractions of the note's length and point pitches are offsets from its
// note number, so the same curve fits a note at any pitch or start. The id is left for the
// sequence to give.
model::NoteData threePointNote (int pitch, double start)
{
    model::NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = 2.0;
    for (int i = 0; i < 3; ++i)
    {
        model::PitchPoint p;
        p.time = i / 2.0;
        p.pitch = i == 1 ? 1.0 : 0.0;
        n.pitchPoints.push_back (p);
    }
    return n;
}

/** A flat note two beats long with five points a quarter of it apart. */
model::NoteData fivePointNote()
{
    // Only the note's number, start and length are kept from the three-point note. Its points are
    // replaced by ones at 0, 0.25, 0.5, 0.75 and 1, which are exact in binary, so tests may
    // compare these times closely.
    model::NoteData n = threePointNote (60, 0.0);
    n.pitchPoints.clear();
    for (int i = 0; i < 5; ++i)
    {
        model::PitchPoint p;
        p.time = i / 4.0;
        n.pitchPoints.push_back (p);
    }
    return n;
}

// Holds three notes with the same curve and drives the generator the way the user would. A test
// opens it by command or through span::open, moves a slider to make a preview, then calls one of
// the dialog's endings and runs the posted messages before it looks at the result. Comparing with
// before shows whether a note came back unchanged.
struct LfoSessionFixture : ::testing::Test
{
    // Declared first because the references below are initialised from it, in declaration order.
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    std::vector<int> ids;
    NoteList before;

    LfoSessionFixture()
    {
        sequence.replaceAllNotesWithNewIds ({ threePointNote (60, 0.0), threePointNote (64, 4.0), threePointNote (67, 8.0) });
        // The notes get new ids when they are stored, so the ids are read back rather than
        // assumed. The tests rely on ids[0] being the note at beat 0, ids[1] the one at beat 4 and
        // ids[2] the one at beat 8.
        for (const auto& n : sequence.copyNotes())
            ids.push_back (n.id);
        before = sequence.copyNotes();
        bench.tick();
    }

    dialogs::LFODialog* openOnFirst()
    {
        // Whatever a test had selected before the call is dropped here, so the generator opens on
        // one note. A test that wants several notes has to select them and open the generator
        // itself.
        context.state.selection.clear();
        context.state.selection.primaryId = ids[0];
        context.state.selection.notes.insert (ids[0]);
        EXPECT_TRUE (context.registries.commands.perform (context, "openLFODialog"));
        auto* dialog = span::openDialog (sessions);
        EXPECT_NE (dialog, nullptr);
        test::runPostedMessages(); // the sliders' first announcements
        return dialog;
    }

    model::NoteData played (int id) { return noteIn (playedNotes (sequence), id); }
    // The id must be that of a note in the roll's list, as the result is dereferenced unchecked.
    // After a change made directly in the sequence, tests tick the bench before they rely on this
    // list.
    model::NoteData shown (int id) { return *bench.roll().notes().findById (id); }
};
} // namespace

TEST_F (LfoSessionFixture, PreviewShowsAndPlaysTheLfoAndCancelRestoresExactly)
{
    auto* dialog = openOnFirst();
    ASSERT_NE (dialog, nullptr);
    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // preview can be read on the very next line.
    dialog->depthSlider.setValue (6.0, juce::sendNotificationSync);
    const auto previewed = played (ids[0]);
    EXPECT_GT (previewed.pitchPoints.size(), 10u) << "the render is in the points the engine plays";
    EXPECT_EQ (shown (ids[0]).pitchPoints.size(), previewed.pitchPoints.size()) << "and in the notes the roll shows";
    double peak = 0.0;
    // The rendered curve is sampled at steps of 0.01 rather than read at its points, because bent
    // segments can peak between points. A limit of 5 for a depth of 6 leaves room for a sample
    // that misses the very top.
    for (double x = 0.0; x <= 1.0; x += 0.01)
        peak = std::max (peak, std::abs (model::evaluatePitchCurve (previewed.pitchPoints, x)));
    EXPECT_GT (peak, 5.0);
    EXPECT_EQ (sequence.undoDepth(), 0) << "previews record nothing";

    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_EQ (span::openDialog (sessions), nullptr);
    EXPECT_TRUE (played (ids[0]) == noteIn (before, ids[0]));
    EXPECT_TRUE (shown (ids[0]) == noteIn (before, ids[0]));
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_FALSE (context.state.curveEdit.lfoRange.open);
}

TEST_F (LfoSessionFixture, ApplyKeepsTheLfoAsOneUndoStepAndQuickLfoRepeatsIt)
{
    auto* dialog = openOnFirst();
    ASSERT_NE (dialog, nullptr);
    dialog->cyclesSlider.setValue (2.5, juce::sendNotificationSync);
    dialog->depthSlider.setValue (3.0, juce::sendNotificationSync);
    dialog->onApply();
    test::runPostedMessages();
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto note = *sequence.findNote (ids[0]);
    // During the preview the render was spliced into the note's points. Apply takes it out again
    // and keeps it in the LFO record's generatedPoints, so the curve is back to its three points
    // and the LFO stays editable.
    EXPECT_EQ (note.pitchPoints.size(), 3u) << "the points are the note's own again";
    ASSERT_EQ (note.pitchLfos.size(), 1u);
    EXPECT_NEAR (note.pitchLfos[0].cycles, 2.5, 1e-9);
    EXPECT_NEAR (note.pitchLfos[0].depth, 3.0, 1e-9);
    EXPECT_EQ (note.pitchLfos[0].startAnchor, 0);
    EXPECT_EQ (note.pitchLfos[0].endAnchor, 2);
    EXPECT_FALSE (note.pitchLfos[0].generatedPoints.empty());
    EXPECT_FALSE (played (ids[0]).pitchLfos.empty()) << "the engine plays the kept LFO";
    EXPECT_TRUE (context.state.selection.notes.empty()) << "Apply clears the selection";

    // Quick LFO: the same LFO on the next selected note, cycles rounded.
    context.state.selection.notes.insert (ids[1]);
    EXPECT_TRUE (context.registries.commands.perform (context, "quickLFO"));
    EXPECT_EQ (sequence.undoDepth(), 2);
    const auto quick = *sequence.findNote (ids[1]);
    ASSERT_EQ (quick.pitchLfos.size(), 1u);
    EXPECT_EQ (quick.pitchLfos[0].cycles, 3.0);
    EXPECT_NEAR (quick.pitchLfos[0].depth, 3.0, 1e-9);
    context.registries.commands.perform (context, "quickLFO");
    EXPECT_EQ (sequence.findNote (ids[1])->pitchLfos.size(), 1u) << "an LFO already there wins";

    // Two undos are enough only if the refused second quickLFO recorded no step. Had it left a
    // third one, the first note would still carry its LFO here.
    sequence.undo();
    sequence.undo();
    EXPECT_TRUE (*sequence.findNote (ids[0]) == noteIn (before, ids[0]));
}

TEST_F (LfoSessionFixture, NewLfoSpreadsToTheOtherSelectedNotesAndBakeMergesIt)
{
    context.state.selection.notes.insert (ids[1]);
    context.state.selection.notes.insert (ids[2]);
    auto* dialog = openOnFirst();
    ASSERT_NE (dialog, nullptr);
    // The set of notes is fixed when the generator opens: this note joins the selection
    // afterwards, so the count stays at 1. The two inserted before the opening were cleared by
    // openOnFirst.
    context.state.selection.notes.insert (ids[1]);
    EXPECT_EQ (dialog->noteCount, 1);
    dialog->onCancel();
    test::runPostedMessages();

    // With three notes selected and the first one primary, the new LFO goes to each of them. Bake
    // then writes it into their points and keeps no record, and all three notes share a single
    // undo step.
    context.state.selection.primaryId = ids[0];
    for (const int id : ids)
        context.state.selection.notes.insert (id);
    ASSERT_TRUE (context.registries.commands.perform (context, "openLFODialog"));
    dialog = span::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->noteCount, 3);
    test::runPostedMessages();
    dialog->onBake();
    test::runPostedMessages();
    EXPECT_EQ (sequence.undoDepth(), 1);
    for (const int id : ids)
    {
        SCOPED_TRACE (id);
        const auto note = *sequence.findNote (id);
        EXPECT_TRUE (note.pitchLfos.empty()) << "baked: no LFO record left";
        EXPECT_GT (note.pitchPoints.size(), 10u) << "its points carry the LFO";
    }
    sequence.undo();
    for (const int id : ids)
        EXPECT_TRUE (*sequence.findNote (id) == noteIn (before, id));
}

TEST_F (LfoSessionFixture, EditingAnExistingLfoHidesItUntilCancelAndDeleteRemovesIt)
{
    model::PitchLfo lfo;
    lfo.startTime = 0.0;
    lfo.endTime = 1.0;
    lfo.startAnchor = 0;
    lfo.endAnchor = 2;
    lfo.cycles = 7.0;
    lfo.depth = 1.5;
    lfo.shapePoints = { model::PitchPoint {}, model::PitchPoint { 1.0, 0.0 } };
    // The record needs some generated points of its own, or the check further down that they are
    // emptied during the edit would pass without proving anything.
    lfo.generatedPoints = { model::PitchPoint { 0.0, 0.5 }, model::PitchPoint { 1.0, 0.5 } };
    sequence.addPitchLfo (ids[0], lfo);
    sequence.clearHistory();
    // Copied after the LFO was added and the history emptied, so both the cancelled edit and the
    // undone Delete are measured against the note with its LFO.
    const auto original = *sequence.findNote (ids[0]);
    bench.tick();

    auto* dialog = openOnFirst();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->deleteButton.isVisible());
    EXPECT_EQ (dialog->cycles(), 7.0) << "its settings are loaded";
    EXPECT_EQ (dialog->noteCount, 1);
    EXPECT_TRUE (played (ids[0]).pitchLfos[0].generatedPoints.empty()) << "the record is silent while the points preview it";
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*sequence.findNote (ids[0]) == original);
    EXPECT_EQ (sequence.undoDepth(), 0);

    // "LFO Generator..." on the LFO the user pressed edits that LFO, whatever is selected.
    context.state.selection.clear();
    // The pair names a note and the index of an LFO on it. The selection is empty at this point,
    // so the command can find its target only through this pair.
    context.state.lfo.envelopeEdit = { ids[0], 0 };
    ASSERT_TRUE (context.registries.commands.perform (context, "openLFODialog"));
    dialog = span::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->deleteButton.isVisible());
    // The pressed LFO is forgotten before Delete is called. The open session must therefore
    // remember by itself which LFO it edits, and still remove the right one.
    context.state.lfo.envelopeEdit.clear();
    dialog->onDelete();
    test::runPostedMessages();
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto after = *sequence.findNote (ids[0]);
    EXPECT_TRUE (after.pitchLfos.empty());
    EXPECT_EQ (after.pitchPoints.size(), original.pitchPoints.size());
    sequence.undo();
    EXPECT_TRUE (*sequence.findNote (ids[0]) == original);
}

TEST_F (LfoSessionFixture, ANoteDeletedMeanwhileEndsTheSessionQuietly)
{
    auto* dialog = openOnFirst();
    ASSERT_NE (dialog, nullptr);
    // The note goes away behind the open generator. Both the later preview and Apply then have to
    // cope with an id that finds nothing: neither may recreate the note, and Apply must still
    // close the dialog.
    sequence.removeNote (ids[0]);
    bench.tick();
    dialog->depthSlider.setValue (9.0, juce::sendNotificationSync);
    EXPECT_FALSE (sequence.findNote (ids[0]).has_value()) << "a preview never brings it back";
    dialog->onApply();
    test::runPostedMessages();
    EXPECT_FALSE (sequence.findNote (ids[0]).has_value());
    EXPECT_EQ (span::openDialog (sessions), nullptr);
    EXPECT_TRUE (*sequence.findNote (ids[1]) == noteIn (before, ids[1]));
}

TEST_F (LfoSessionFixture, RatesAndDepthsAtTheirLimitsRenderWithinBounds)
{
    auto* dialog = openOnFirst();
    ASSERT_NE (dialog, nullptr);
    struct Case
    {
        double cycles, depth;
    };
    // The pairs cross the rate limits with large, tiny and zero depths. The same dialog is used
    // throughout, so each render also has to replace the one before it; leftovers would show in
    // the last case that has depth 0, where exactly three points must remain.
    for (const auto c : { Case { 1000.0, 48.0 }, Case { 0.1, 48.0 }, Case { 1000.0, 0.0 }, Case { 0.1, 0.1 } })
    {
        SCOPED_TRACE (c.cycles);
        dialog->cyclesSlider.setValue (c.cycles, juce::sendNotificationSync);
        dialog->depthSlider.setValue (c.depth, juce::sendNotificationSync);
        test::runMessagesFor (200); // long LFOs render once the slider rests
        const auto note = played (ids[0]);
        for (const auto& p : note.pitchPoints)
        {
            ASSERT_TRUE (std::isfinite (p.pitch) && std::isfinite (p.time));
            // The LFO swings at most 48 either way and the curve it rides on adds up to 1, which
            // makes 49; the last term only absorbs rounding.
            ASSERT_LE (std::abs (p.pitch), 48.0 + 1.0 + 1e-6);
        }
        if (c.depth == 0.0)
        {
            EXPECT_EQ (note.pitchPoints.size(), 3u) << "no depth: the note's own points";
        }
    }
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*sequence.findNote (ids[0]) == noteIn (before, ids[0]));
}

TEST_F (LfoSessionFixture, SpliceKeepsTiedEndsAndReplacesUntiedOnes)
{
    const auto original = threePointNote (60, 0.0).pitchPoints;
    std::vector<model::PitchPoint> rendered;
    // Five render points cover the span from 0 to 0.5, with pitches -2, 2, -2, 2, -2. The end
    // values differ from the note's own 0 and 1, so the result shows whose ends were used. The
    // last two numbers of each point are its out handle.
    for (int i = 0; i <= 4; ++i)
        rendered.push_back ({ i / 8.0, i % 2 ? 2.0 : -2.0, 0, 0, 0.01, 0.3 });
    // An impossible value marks the output as untouched: with tied ends splice must leave it
    // alone.
    double endValue = 1e9;
    const auto tied = span::splice (original, 0, 1, rendered, true, endValue);
    ASSERT_EQ (tied.size(), 6u) << "first end, three inner render points, last end, the point after";
    EXPECT_EQ (tied.front().pitch, 0.0);
    // A tied end keeps the note's own pitch but takes the render's handle on the side that faces
    // the span, so the curve leaves the point in the direction of the LFO. The point is marked
    // broken because its two handles no longer have to mirror each other.
    EXPECT_EQ (tied.front().handleOutY, 0.3);
    EXPECT_TRUE (tied.front().broken);
    EXPECT_EQ (tied[4].time, 0.5);
    EXPECT_EQ (tied[4].pitch, 1.0);
    EXPECT_EQ (endValue, 1e9);
    const auto untied = span::splice (original, 0, 1, rendered, false, endValue);
    ASSERT_EQ (untied.size(), 6u);
    EXPECT_EQ (untied.front().pitch, -2.0);
    // Both degenerate calls return the original three points: one has its first index after its
    // last, the other has an empty render, which must not wipe out the points between the ends.
    EXPECT_EQ (span::splice (original, 2, 1, rendered, true, endValue).size(), 3u) << "a reversed span changes nothing";
    EXPECT_EQ (span::splice (original, 0, 2, {}, true, endValue).size(), 3u) << "nothing rendered keeps the inner points";
}

TEST_F (LfoSessionFixture, EditsOfTheNoteInTheRollReachTheOpenGenerator)
{
    auto* dialog = span::open (sessions, context, ids[0], 0, 1);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);
    // The stored note now contains the preview's points, so indexes are counted from the back: the
    // last point is the one after the span, and the one before it is the span's end.
    auto live = *sequence.findNote (ids[0]);
    const int n = (int) live.pitchPoints.size();
    ASSERT_GT (n, 3);

    // A point after the span moves: the generator's base curve follows.
    sequence.setPitchPointValue (ids[0], n - 1, 3.0);
    bench.tick();
    ASSERT_TRUE (dialog->baseCurve != nullptr);
    EXPECT_NEAR (dialog->baseCurve (1.0), 3.0, 1e-9);
    EXPECT_EQ (dialog->endPitch, 1.0) << "the span's end stays";

    // The span's end point moves: the generator's range end follows.
    live = *sequence.findNote (ids[0]);
    const int spanEnd = (int) live.pitchPoints.size() - 2;
    sequence.setPitchPointValue (ids[0], spanEnd, -2.0);
    bench.tick();
    EXPECT_EQ (dialog->endPitch, -2.0);

    // Stretching keeps the curve's times as fractions of the note, unlike setNoteLength, which
    // keeps the points on their beats. Only the length shown by the generator is of interest here:
    // 2 beats become 4.
    sequence.setNoteLengthStretched (ids[0], 4.0);
    bench.tick();
    EXPECT_EQ (dialog->noteBeats, 4.0) << "the rate readout follows a resized note";

    bench.typeKey ("Escape");
    test::runPostedMessages();
    EXPECT_EQ (span::openDialog (sessions), nullptr) << "Escape in the roll cancels";
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST (LfoTemplates, QuickTemplateRoundsCyclesAndSpansFollowTheSelection)
{
    // Halves round up, so 2.5 gives 3 while 3.49 gives 3 as well. A plain rounding of 0.2 would
    // give 0 cycles and thus no LFO at all; the result is held at 1 or more.
    const std::pair<double, double> rounding[] = { { 2.5, 3.0 }, { 0.2, 1.0 }, { 3.49, 3.0 }, { 7.0, 7.0 } };
    for (const auto& [in, out] : rounding)
    {
        model::PitchLfo lfo;
        lfo.cycles = in;
        EXPECT_EQ (pianoroll::lfoTemplates::quickTemplate (lfo).cycles, out) << in;
    }

    model::NoteData note;
    note.id = 5;
    for (int i = 0; i < 5; ++i)
        note.pitchPoints.push_back ({ i / 4.0, 0.0 });
    pianoroll::RollSelection selection;
    using Spans = std::vector<std::pair<int, int>>;
    EXPECT_EQ (pianoroll::lfoTemplates::spansFor (note, selection), (Spans { { 0, 4 } })) << "nothing marked: the whole curve";
    selection.points.insert (5, 2);
    EXPECT_EQ (pianoroll::lfoTemplates::spansFor (note, selection), (Spans { { 0, 4 } })) << "one point makes no span";
    // With points 1, 2 and 3 marked, the span runs from the lowest marked index to the highest,
    // giving 1 to 3.
    selection.points.insert (5, 1);
    selection.points.insert (5, 3);
    EXPECT_EQ (pianoroll::lfoTemplates::spansFor (note, selection), (Spans { { 1, 3 } }));
    // Segment i joins points i and i + 1. Segments 0 and 1 touch and merge into the span 0 to 2,
    // while segment 3 stands alone as 3 to 4. The points marked above are still in the selection
    // and no longer count.
    selection.segments.insert (5, 0);
    selection.segments.insert (5, 1);
    selection.segments.insert (5, 3);
    EXPECT_EQ (pianoroll::lfoTemplates::spansFor (note, selection), (Spans { { 0, 2 }, { 3, 4 } })) << "runs of segments first";

    model::PitchLfo lfo;
    lfo.shapePoints = engines::lfoShapeSine();
    // The note has points 0 to 4, so the span from 4 to 9 has no end point and gives no record;
    // the other two still do.
    EXPECT_EQ (pianoroll::lfoTemplates::recordsFor (note, lfo, { { 0, 2 }, { 3, 4 }, { 4, 9 } }).size(), 2u) << "a span past the points is skipped";
    model::PitchLfo existing;
    // Times 0.1 to 0.3 fall inside the first span, which covers 0 to 0.5, and stay clear of the
    // second, which covers 0.75 to 1. Of the two spans only the second yields a record.
    existing.startTime = 0.1;
    existing.endTime = 0.3;
    note.pitchLfos.push_back (existing);
    EXPECT_EQ (pianoroll::lfoTemplates::recordsFor (note, lfo, { { 0, 2 }, { 3, 4 } }).size(), 1u) << "an existing LFO wins its span";
}

TEST_F (LfoSessionFixture, QuickLfoCompletesACurveWithoutPointsFirst)
{
    const int id = sequence.createNote (50, 12.0, 1.0);
    bench.tick();
    // The last LFO is put straight into the generator's state instead of being applied through a
    // dialog first. Without hasLastLfo there would be nothing marked as available for quickLFO to
    // repeat.
    auto& generator = context.registries.folderStates.get<pianoroll::LfoGeneratorState>();
    generator.lastLfo.shapePoints = engines::lfoShapeSine();
    generator.lastLfo.cycles = 2.0;
    generator.lastLfo.depth = 1.0;
    generator.hasLastLfo = true;
    context.state.selection.clear();
    context.state.selection.notes.insert (id);
    ASSERT_TRUE (context.registries.commands.perform (context, "quickLFO"));
    const auto note = *sequence.findNote (id);
    // An LFO is anchored to two points of the curve, and this note has none. The command has to
    // create the ends first, and the record must then reach from the first to the last of them.
    ASSERT_GE (note.pitchPoints.size(), 2u);
    ASSERT_EQ (note.pitchLfos.size(), 1u);
    EXPECT_EQ (note.pitchLfos[0].startTime, note.pitchPoints.front().time);
    EXPECT_EQ (note.pitchLfos[0].endTime, note.pitchPoints.back().time);
    EXPECT_EQ (sequence.undoDepth(), 1);
    sequence.undo();
    EXPECT_TRUE (sequence.findNote (id)->pitchLfos.empty());
    EXPECT_TRUE (sequence.findNote (id)->pitchPoints.empty()) << "the completed ends are part of the one step";
}

TEST_F (LfoSessionFixture, EditsMadeInTheRollWhileTheGeneratorIsOpenOutliveItsEnding)
{
    for (const bool apply : { false, true })
    {
        SCOPED_TRACE (apply ? "Apply" : "Cancel");
        // Each pass starts from a fresh note with a new id and an empty history, so nothing the
        // first ending left behind can affect the second.
        sequence.replaceAllNotesWithNewIds ({ threePointNote (60, 0.0) });
        const int id = sequence.copyNotes().front().id;
        sequence.clearHistory();
        bench.tick();
        auto* dialog = span::open (sessions, context, id, 0, 1);
        ASSERT_NE (dialog, nullptr);
        test::runPostedMessages();
        dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);

        // The user moves the curve's last point (after the span) and the note itself.
        const int last = (int) sequence.findNote (id)->pitchPoints.size() - 1;
        sequence.setPitchPointValue (id, last, 3.0);
        sequence.moveNote (id, 62, 1.0);
        bench.tick();
        // This preview must be built on the note as it is now. If it were made from the copy taken
        // at opening, it would silently put back the moved point, the pitch and the start.
        dialog->depthSlider.setValue (3.0, juce::sendNotificationSync); // a later preview

        if (apply)
            dialog->onApply();
        else
            dialog->onCancel();
        test::runPostedMessages();
        const auto note = *sequence.findNote (id);
        // Three points after either ending mean that the render is gone from the curve, while the
        // user's changes below are still in it.
        ASSERT_EQ (note.pitchPoints.size(), 3u);
        EXPECT_EQ (note.pitchPoints.back().pitch, 3.0) << "the moved point stays where the user put it";
        EXPECT_EQ (note.startBeat, 1.0);
        EXPECT_EQ (note.noteNumber, 62);
        EXPECT_EQ (note.pitchLfos.size(), apply ? 1u : 0u);
    }
}

TEST_F (LfoSessionFixture, AHandlePulledOutsideTheSpanWhileTheGeneratorIsOpenStays)
{
    sequence.replaceAllNotesWithNewIds ({ threePointNote (60, 0.0) });
    const int id = sequence.copyNotes().front().id;
    sequence.clearHistory();
    bench.tick();
    auto* dialog = span::open (sessions, context, id, 0, 1);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);

    // The user pulls the in handle of the curve's last point, after the span: only its handle changes.
    const int last = (int) sequence.findNote (id)->pitchPoints.size() - 1; // the preview's points come first
    // Time and pitch of the point stay the same, so a session that compared only those two would
    // miss this edit and overwrite the handle at the next preview.
    sequence.setPitchPointHandle (id, last, true, -0.1, 0.5);
    bench.tick();
    dialog->depthSlider.setValue (3.0, juce::sendNotificationSync); // a later preview
    dialog->onApply();
    test::runPostedMessages();
    const auto end = sequence.findNote (id)->pitchPoints.back();
    EXPECT_EQ (end.handleInX, -0.1);
    EXPECT_EQ (end.handleInY, 0.5);
}

TEST_F (LfoSessionFixture, AnOuterHandleOfTheSpanPulledInTheRollStaysWhenTheEndsAreTied)
{
    // The span's first point's in handle points away from the span: tied ends keep it the note's
    // own, so a pull in the roll while the generator is open survives the next preview and Apply;
    // untied, the render's end points replace the span's ends, handles and all.
    for (const bool tied : { true, false })
    {
        SCOPED_TRACE (tied ? "tied" : "untied");
        sequence.replaceAllNotesWithNewIds ({ threePointNote (60, 0.0) });
        const int id = sequence.copyNotes().front().id;
        sequence.clearHistory();
        bench.tick();
        // The span runs from point 1 to point 2, which leaves a point before it: the in handle of
        // point 1 then bends the segment outside the span.
        auto* dialog = span::open (sessions, context, id, 1, 2);
        ASSERT_NE (dialog, nullptr);
        test::runPostedMessages();
        dialog->shapeCanvas.linkEnds = tied;
        dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);

        sequence.setPitchPointHandle (id, 1, true, -0.1, 0.5); // point 1 is the span's first
        bench.tick();
        dialog->depthSlider.setValue (3.0, juce::sendNotificationSync); // a later preview
        const auto previewed = sequence.findNote (id)->pitchPoints;
        ASSERT_GT (previewed.size(), 1u);
        // The bracketed test is compared with tied itself, so one line checks both passes: the
        // pulled handle must be there when the ends are tied and must be gone when they are not.
        // Index 1 holds in the preview too, because only point 0 lies before the span.
        EXPECT_EQ (previewed[1].handleInX == -0.1 && previewed[1].handleInY == 0.5, tied) << "the preview shows it";
        dialog->onApply();
        test::runPostedMessages();
        const auto applied = sequence.findNote (id)->pitchPoints;
        // The span's start is looked up by its time, 0.5, so the check does not depend on how many
        // points the applied curve has.
        const auto start = std::find_if (applied.begin(), applied.end(), [] (const auto& p) { return std::abs (p.time - 0.5) < 1e-9; });
        ASSERT_NE (start, applied.end());
        EXPECT_EQ (start->handleInX == -0.1 && start->handleInY == 0.5, tied) << "Apply keeps it";
        EXPECT_EQ (sequence.undoDepth(), 1);
    }
}

TEST_F (LfoSessionFixture, AResizedNoteKeepsTheSpanOnItsBeats)
{
    auto* dialog = span::open (sessions, context, ids[0], 0, 1); // beats 0 to 1 of a 2-beat note
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    dialog->cyclesSlider.setValue (4.0, juce::sendNotificationSync);
    dialog->updateRateLabel (1.0);
    const auto rateBefore = dialog->rateLabel.getText();
    // The span ended at 0.5 of 2 beats, which is beat 1. On 4 beats the same beat is time 0.25, so
    // the open generator has to rescale its span; keeping 0.5 would stretch the LFO over two beats
    // and halve the rate shown.
    sequence.setNoteLength (ids[0], 4.0); // the curve keeps its beats: its times halve
    bench.tick();
    EXPECT_NEAR (dialog->spanEnd, 0.25, 1e-9) << "the span still ends at beat 1";
    EXPECT_EQ (dialog->noteBeats, 4.0);
    EXPECT_EQ (dialog->rateLabel.getText(), rateBefore) << "the same cycles over the same beats";
    dialog->onApply();
    test::runPostedMessages();
    const auto note = *sequence.findNote (ids[0]);
    EXPECT_EQ (note.lengthBeats, 4.0) << "Apply keeps the resize";
    ASSERT_EQ (note.pitchLfos.size(), 1u);
    EXPECT_NEAR (note.pitchLfos[0].endTime, 0.25, 1e-9);
}

TEST_F (LfoSessionFixture, ApplyGivesEachOtherSelectedNoteTheLfoOverWhatIsMarkedOnIt)
{
    auto& selection = context.state.selection;
    selection.clear();
    for (const int id : ids)
        selection.notes.insert (id);
    selection.primaryId = ids[0];
    // Segment 1 runs from point 1 to point 2, that is from time 0.5 to 1. The mark counts only for
    // this note: the third one has none and receives the LFO over its whole curve, from point 0 to
    // point 2.
    selection.segments.insert (ids[1], 1); // the second note's second segment
    bench.tick();
    auto* dialog = span::openForSelection (sessions, context);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    EXPECT_EQ (dialog->noteCount, 3);
    dialog->onApply();
    test::runPostedMessages();
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto marked = *sequence.findNote (ids[1]);
    ASSERT_EQ (marked.pitchLfos.size(), 1u);
    EXPECT_EQ (marked.pitchLfos[0].startAnchor, 1);
    EXPECT_EQ (marked.pitchLfos[0].endAnchor, 2);
    EXPECT_EQ (marked.pitchLfos[0].startTime, 0.5) << "over its selected segment";
    const auto whole = *sequence.findNote (ids[2]);
    ASSERT_EQ (whole.pitchLfos.size(), 1u);
    EXPECT_EQ (whole.pitchLfos[0].startAnchor, 0);
    EXPECT_EQ (whole.pitchLfos[0].endAnchor, 2) << "nothing marked: the whole curve";
    EXPECT_TRUE (selection.notes.empty());
    EXPECT_TRUE (selection.segments.empty());
    sequence.undo();
    for (const int id : ids)
        EXPECT_TRUE (*sequence.findNote (id) == noteIn (before, id));
}

TEST_F (LfoSessionFixture, EditsOfTheOtherSelectedNotesMeanwhileStay)
{
    // Cancel has to be the first pass. The same three notes serve both passes, so an LFO left by
    // an earlier Apply would still be on the second note when Cancel expects none.
    for (const bool apply : { false, true })
    {
        SCOPED_TRACE (apply ? "Apply" : "Cancel");
        auto& selection = context.state.selection;
        selection.clear();
        for (const int id : ids)
            selection.notes.insert (id);
        selection.primaryId = ids[0];
        auto* dialog = span::openForSelection (sessions, context);
        ASSERT_NE (dialog, nullptr);
        test::runPostedMessages();
        // The target is relative to the current start because the move of the first pass stays:
        // the note goes from beat 4 to 5, then from 5 to 6. A fixed beat would make the second
        // move no move at all.
        const double start = sequence.findNote (ids[1])->startBeat + 1.0;
        sequence.moveNote (ids[1], 70, start); // the user moves another selected note
        bench.tick();
        if (apply)
            dialog->onApply();
        else
            dialog->onCancel();
        test::runPostedMessages();
        const auto other = *sequence.findNote (ids[1]);
        EXPECT_EQ (other.noteNumber, 70);
        EXPECT_EQ (other.startBeat, start);
        EXPECT_EQ (other.pitchLfos.size(), apply ? 1u : 0u);
    }
}

TEST_F (LfoSessionFixture, DraggingTheNotesEndInTheRollKeepsTheOpenGeneratorOnItsBeats)
{
    // A curve that ends half-way along the note: a press on the rest of it resizes the note.
    std::vector<model::PitchPoint> half (3);
    for (int i = 0; i < 3; ++i)
        half[(size_t) i].time = i * 0.25;
    half[1].pitch = 1.0;
    sequence.setPitchPoints (ids[0], half);
    sequence.clearHistory();
    bench.tick();
    auto& selection = context.state.selection;
    selection.clear();
    selection.notes.insert (ids[0]);
    selection.primaryId = ids[0];
    auto* dialog = span::open (sessions, context, ids[0], 0, 1); // beats 0 to 0.5 of a 2-beat note
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();

    const auto box = bench.noteBox (ids[0]);
    // Nine tenths along a 2-beat note is about beat 1.8, past the end of the curve at time 0.5,
    // which is beat 1. There is no curve under the pointer there, so the press resizes the note.
    bench.pressAt ({ (int) (box.getX() + box.getWidth() * 0.9f), (int) box.getCentreY() });
    bench.dragTo (4.0, 60.0);
    // The tick comes while the button is still held, so the session sees the length change in the
    // middle of the drag and not only once it is finished.
    bench.tick();
    bench.release();
    bench.tick();

    ASSERT_EQ (span::openDialog (sessions), dialog) << "the generator stays open through the resize";
    const double length = shown (ids[0]).lengthBeats;
    EXPECT_GT (length, 3.0);
    // The exact new length is left open, so the product is checked: the span's end as a fraction
    // times the length must stay at beat 0.5. With 4 beats, for example, the fraction would be
    // 0.125.
    EXPECT_NEAR (dialog->spanEnd * length, 0.5, 1e-9) << "the span still ends at beat 0.5";
    EXPECT_EQ (dialog->noteBeats, length) << "the rate readout counts the new length";
    EXPECT_EQ (selection.primaryId, ids[0]);
    EXPECT_TRUE (selection.isSelected (ids[0]));

    dialog->onApply();
    test::runPostedMessages();
    const auto note = *sequence.findNote (ids[0]);
    EXPECT_EQ (note.lengthBeats, length) << "Apply keeps the resize";
    ASSERT_EQ (note.pitchLfos.size(), 1u);
    EXPECT_NEAR (note.pitchLfos[0].endTime * length, 0.5, 1e-9);
}

TEST_F (LfoSessionFixture, TheSpansEndPointDraggedWithAltStaysBetweenItsNeighbours)
{
    // Alt lets a dragged point pass its neighbours, except an end of the span the open generator
    // works on: that point stays in its place in the curve, so the span keeps its points.
    sequence.replaceAllNotesWithNewIds ({ fivePointNote() });
    const int id = sequence.copyNotes().front().id;
    sequence.clearHistory();
    bench.showAround (1.0, 60.0);
    bench.tick();
    auto* dialog = span::open (sessions, context, id, 2, 3); // from the point at 0.5 to the one at 0.75
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    ASSERT_NEAR (sequence.findNote (id)->pitchPoints[2].time, 0.5, 1e-12);

    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    bench.pressAt (bench.pointAt (1.0, 60.0));
    // Beat 0.2 is time 0.1 on this note, well before the neighbour at 0.25. The point is therefore
    // held at 0.25 plus a gap of 0.001, while its pitch still follows the pointer up one semitone.
    bench.dragTo (0.2, 61.0, alt);
    bench.release();
    bench.tick();
    const auto points = sequence.findNote (id)->pitchPoints;
    EXPECT_NEAR (points[1].time, 0.25, 1e-12) << "the point before the span did not move";
    EXPECT_NEAR (points[2].time, 0.251, 1e-9) << "the span's first point stops just after it";
    EXPECT_NEAR (points[2].pitch, 1.0, 1e-9);
    EXPECT_EQ (span::openDialog (sessions), dialog);
}

TEST_F (LfoSessionFixture, APointAddedToTheRangeKeepsTheFurtherSpansOnTheirPoints)
{
    // The generator opens on the first span and keeps a further one (points 2..3, beats 1 to
    // 1.5); a range point added before it shifts its indexes, so its LFO still lands there.
    sequence.replaceAllNotesWithNewIds ({ fivePointNote() });
    const int id = sequence.copyNotes().front().id;
    sequence.clearHistory();
    bench.tick();
    auto* dialog = span::open (sessions, context, id, 0, 1, { { 0, 1 }, { 2, 3 } });
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    // The new point at 0.125 falls between points 0 and 1, so the further span has to move from
    // points 2 and 3 to points 3 and 4. With the old indexes its LFO would run from 0.25 to 0.5
    // instead of 0.5 to 0.75.
    pianoroll::lfoRange::setPoint (context, 0.125, 0.5);
    ASSERT_EQ (context.state.curveEdit.lfoRange.originalPoints.size(), 6u);
    dialog->onApply();
    test::runPostedMessages();
    const auto note = *sequence.findNote (id);
    ASSERT_EQ (note.pitchLfos.size(), 2u);
    std::vector<std::pair<double, double>> ranges;
    for (const auto& lfo : note.pitchLfos)
        ranges.push_back ({ lfo.startTime, lfo.endTime });
    // Sorting by start time frees the check from the order in which the note stores its LFOs; the
    // further span is then the second entry.
    std::sort (ranges.begin(), ranges.end());
    EXPECT_NEAR (ranges[1].first, 0.5, 1e-9);
    EXPECT_NEAR (ranges[1].second, 0.75, 1e-9);
    EXPECT_EQ (sequence.undoDepth(), 1);
}

// The LFO command while the generator is open on the first quarter of the curve: the segments or
// points the user marked name points of the curve with that preview spliced in, and the command
// cancels it before it opens, so the span it opens on is found again by time on the note's own
// points.
TEST_F (LfoSessionFixture, TheLfoCommandOpensOnWhatWasMarkedOnAPreviewedCurve)
{
    sequence.replaceAllNotesWithNewIds ({ fivePointNote() });
    const int id = sequence.copyNotes().front().id;
    const auto own = *sequence.findNote (id);
    sequence.clearHistory();
    bench.tick();
    struct Case
    {
        const char* name;
        /** Marks on the shown curve, given the number of points it has. */
        std::function<void (pianoroll::RollSelection&, int)> mark;
        double spanStart, spanEnd;
    };
    // The marks use indexes of the shown curve, where n counts the preview's points too. Counted
    // from the back, segment n - 2 joins the points at 0.75 and 1, and points n - 3 and n - 1 are
    // at 0.5 and 1. Segment 2 lies within the render, so it stands for the whole previewed span, 0
    // to 0.25.
    const Case cases[] = {
        { "the last segment", [id] (auto& s, int n) { s.segments.insert (id, n - 2); }, 0.75, 1.0 },
        { "the last two points", [id] (auto& s, int n) { s.points.insert (id, n - 3); s.points.insert (id, n - 1); }, 0.5, 1.0 },
        { "a segment of the preview's own", [id] (auto& s, int) { s.segments.insert (id, 2); }, 0.0, 0.25 },
        { "nothing: the whole curve", [] (auto&, int) {}, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* first = span::open (sessions, context, id, 0, 1);
        ASSERT_NE (first, nullptr);
        test::runPostedMessages();
        first->depthSlider.setValue (6.0, juce::sendNotificationSync);
        const int n = (int) shown (id).pitchPoints.size();
        // The note has five points of its own, so more than eight proves that render points were
        // added. It also makes sure that segment 2 falls inside the render.
        ASSERT_GT (n, 8) << "the preview is in the curve the roll shows";

        auto& selection = context.state.selection;
        selection.clear();
        selection.primaryId = id;
        selection.notes.insert (id);
        c.mark (selection, n);
        // The generator leaves the keys with the roll: its LFO key reaches the command.
        EXPECT_TRUE (context.registries.commands.perform (context, "lfoDialog"));
        auto* dialog = span::openDialog (sessions);
        ASSERT_NE (dialog, nullptr);
        test::runPostedMessages();
        EXPECT_NE (dialog, first);
        // The times must be those of the note's own points, which are exact quarters; a time taken
        // from a render point within the span would not match.
        EXPECT_DOUBLE_EQ (dialog->spanStart, c.spanStart);
        EXPECT_DOUBLE_EQ (dialog->spanEnd, c.spanEnd);
        dialog->onCancel();
        test::runPostedMessages();
        EXPECT_TRUE (*sequence.findNote (id) == own) << "both cancelled, the note is as it was";
    }
    EXPECT_EQ (sequence.undoDepth(), 0);
}
