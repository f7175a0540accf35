// Cutting notes along a drawn line: flat notes where the line crosses their box, bent notes where
// it meets the drawn curve, cuts too near an end dropped, one side deleted on request with the
// smart-copy groups kept sound, the whole cut one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/commands/RazorCut.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfo/LaneLfoRefit.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace razor = glimmerkey::pianoroll::razor;

namespace razortest
{
struct RazorRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    const pr::RollContext& context() { return bench.roll().context(); }
    float x (double beat) { return bench.geometry().beatToX (beat); }
    float y (double pitch) { return bench.geometry().pitchToY (pitch) + bench.geometry().rowHeight() / 2.0f; }
    int cutVertical (double beat, double lowPitch, double highPitch, razor::Keep keep = razor::Keep::both)
    {
        return razor::cutNotesAlongLine (context(), x (beat), y (highPitch), x (beat), y (lowPitch), keep);
    }
    std::vector<glimmerkey::model::NoteData> notes() { return bench.sequence().copyNotes(); }
};

TEST (RazorCut, VerticalLineCutsAFlatNoteAtItsX)
{
    RazorRoll roll;
    roll.bench.showAround (4.0, 60);
    const int id = roll.bench.addNote (60, 2.0, 4.0);
    EXPECT_EQ (roll.cutVertical (3.0, 58, 62), 1);
    auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 2u);
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    EXPECT_NEAR (notes[0].startBeat + notes[0].lengthBeats, 3.0, 0.05);
    EXPECT_NEAR (notes[1].startBeat, 3.0, 0.05);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_NEAR (roll.context().registries.folderStates.get<pr::NotesState>().lastNoteLength, notes[0].lengthBeats, 1e-9);
    roll.bench.typeKey ("Ctrl+Z");
    ASSERT_EQ (roll.notes().size(), 1u);
    EXPECT_EQ (roll.notes()[0].id, id);
}

TEST (RazorCut, HorizontalLineAlongTheRowCutsInTheMiddleOfTheOverlap)
{
    RazorRoll roll;
    roll.bench.showAround (4.0, 60);
    roll.bench.addNote (60, 2.0, 4.0);
    // From beat 0 to beat 4 along the row: the part over the note is 2..4, cut at 3.
    EXPECT_EQ (razor::cutNotesAlongLine (roll.context(), roll.x (0.0), roll.y (60), roll.x (4.0), roll.y (60)), 1);
    double cutAt = 1e9;
    for (const auto& n : roll.notes())
        cutAt = std::min (cutAt, n.startBeat + n.lengthBeats);
    EXPECT_NEAR (cutAt, 3.0, 0.05);
}

TEST (RazorCut, NothingForShortLinesEndsOrMisses)
{
    RazorRoll roll;
    roll.bench.showAround (4.0, 60);
    roll.bench.addNote (60, 2.0, 4.0);
    const struct
    {
        float x1, y1, x2, y2;
    } lines[] = {
        { roll.x (3.0), roll.y (60), roll.x (3.0) + 0.5f, roll.y (60) }, // shorter than a pixel
        { roll.x (2.005), roll.y (62), roll.x (2.005), roll.y (58) },   // too near the start
        { roll.x (3.0), roll.y (70), roll.x (3.0), roll.y (66) },       // above the note
    };
    for (const auto& l : lines)
        EXPECT_EQ (razor::cutNotesAlongLine (roll.context(), l.x1, l.y1, l.x2, l.y2), 0);
    EXPECT_EQ (roll.notes().size(), 1u);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (RazorCut, BentNoteIsCutOnItsCurveAndTheRightPieceRebased)
{
    const struct
    {
        const char* name;
        int number;
        double bend;
        int rightNumber;
        double rightCurveStart;
    } cases[] = {
        { "an octave up: the right piece sits an octave up", 60, 12.0, 72, 0.0 },
        // Note 128 does not exist: that piece keeps its note and the curve carries the bend.
        { "past the top note: the right piece keeps its note", 120, 8.0, 120, 8.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RazorRoll roll;
        roll.bench.showAround (4.0, c.number + 6);
        const int id = roll.bench.addNote (c.number, 2.0, 4.0);
        roll.bench.sequence().setPitchPoints (id, { { 0.0, 0.0 }, { 0.5, c.bend }, { 1.0, c.bend } });
        roll.context().model.syncNotes();
        // A short vertical line across the curve's plateau, far above the note's own row.
        EXPECT_EQ (roll.cutVertical (5.0, c.number + c.bend - 2, c.number + c.bend + 2), 1);
        bool cut = false;
        for (const auto& n : roll.notes())
            if (n.startBeat > 4.5)
            {
                EXPECT_EQ (n.noteNumber, c.rightNumber);
                ASSERT_FALSE (n.pitchPoints.empty());
                EXPECT_NEAR (n.pitchPoints.front().pitch, c.rightCurveStart, 1e-6);
                cut = true;
            }
        EXPECT_TRUE (cut);
    }
}

TEST (RazorCut, DeletingOneSideDissolvesAGroupLeftAlone)
{
    RazorRoll roll;
    roll.bench.showAround (4.0, 62);
    auto& seq = roll.bench.sequence();
    const int a = roll.bench.addNote (60, 2.0, 4.0);
    const int group = seq.ensureGroupId (a);
    auto copy = *seq.findNote (a);
    copy.noteNumber = 64;
    const int b = seq.addNote (copy);
    roll.context().model.syncNotes();
    ASSERT_EQ (seq.findNote (b)->groupId, group);
    EXPECT_EQ (roll.cutVertical (3.0, 58, 66, razor::Keep::rightSide), 2);
    auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 2u);
    for (const auto& n : notes)
        EXPECT_NEAR (n.startBeat, 3.0, 0.05) << "only the right pieces remain";
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // A cut piece leaves its group: the far copy, left alone in it, leaves it too.
    RazorRoll other;
    other.bench.showAround (4.0, 62);
    auto& s2 = other.bench.sequence();
    const int c = other.bench.addNote (60, 2.0, 4.0);
    s2.ensureGroupId (c);
    auto far = *s2.findNote (c);
    far.startBeat = 20.0;
    const int d = s2.addNote (far);
    other.context().model.syncNotes();
    EXPECT_EQ (other.cutVertical (3.0, 58, 62, razor::Keep::leftSide), 1);
    EXPECT_EQ (s2.findNote (d)->groupId, 0);
    EXPECT_EQ (s2.noteCount(), 2);
    other.bench.typeKey ("Ctrl+Z");
    EXPECT_GT (s2.findNote (d)->groupId, 0) << "one undo step puts the group back";
}

TEST (RazorCut, ThePiecesLfosAreFittedToTheirHalvesInTheCutsOneUndoStep)
{
    // A note with a vibrato on its pitch curve and a tremolo on its pressure, cut in the middle:
    // each piece's LFOs are rendered again over its own half of the curves (fitting them again
    // changes nothing), and one Ctrl+Z gives the note back as it was.
    RazorRoll roll;
    roll.bench.showAround (4.0, 62);
    const int id = roll.bench.addNote (60, 2.0, 4.0);
    auto note = *roll.bench.sequence().findNote (id);
    note.pitchPoints = { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } };
    glimmerkey::model::PitchLfo vibrato;
    vibrato.startAnchor = 0;
    vibrato.endAnchor = 2;
    vibrato.cycles = 8.0;
    vibrato.depth = 0.3;
    note.pitchLfos = { vibrato };
    ASSERT_TRUE (pr::lfoAnchors::refit (note));
    note.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.8 }, { 1.0, 0.2 } };
    glimmerkey::model::ExpressionLfo tremolo;
    tremolo.type = 0;
    tremolo.startAnchor = 0;
    tremolo.endAnchor = 2;
    tremolo.cycles = 6.0;
    tremolo.depth = 0.1;
    note.expressionLfos = { tremolo };
    ASSERT_TRUE (pr::laneLfoRefit::refitExpressionLfos (note));
    roll.bench.sequence().replaceNotes ({ note });
    roll.bench.sequence().clearHistory();
    roll.context().model.syncNotes();
    const auto before = *roll.bench.sequence().findNote (id);

    EXPECT_EQ (roll.cutVertical (3.5, 56, 66), 1);
    const auto pieces = roll.notes();
    ASSERT_EQ (pieces.size(), 2u);
    for (const auto& piece : pieces)
    {
        SCOPED_TRACE (piece.startBeat);
        ASSERT_EQ (piece.pitchLfos.size(), 1u);
        ASSERT_EQ (piece.expressionLfos.size(), 1u);
        auto again = piece;
        pr::lfoAnchors::refit (again);
        pr::laneLfoRefit::refitExpressionLfos (again);
        EXPECT_EQ (again.pitchLfos, piece.pitchLfos) << "the pitch LFO was left as the split cut it";
        EXPECT_EQ (again.expressionLfos, piece.expressionLfos) << "the pressure LFO was left as the split cut it";
    }
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    ASSERT_EQ (roll.notes().size(), 1u);
    EXPECT_EQ (roll.notes()[0], before);
}

TEST (RazorCut, FarAlongTheTimelineAndZeroLengthNotes)
{
    RazorRoll roll;
    roll.bench.showAround (1.0e6 + 2.0, 60);
    roll.bench.addNote (60, 1.0e6, 4.0);
    const int zero = roll.bench.addNote (62, 1.0e6 + 1.0, 0.0);
    EXPECT_EQ (roll.cutVertical (1.0e6 + 2.0, 58, 64), 1);
    EXPECT_TRUE (roll.bench.note (zero).has_value());
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}
} // namespace razortest
