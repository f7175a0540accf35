/*
 * Turns a straight stroke in roll pixels into cut positions in beats, then swaps each crossed note
 * for its two halves. A first pass only measures: one of two crossing tests, for flat or bent
 * notes, gives an x in pixels, with NaN as the answer for no crossing. A second pass splits copies
 * of the notes and sorts the pieces into kept and dropped, before a single transaction changes the
 * sequence. The notes are synced before they are read and again after the edit, and the cut ids
 * leave the selection at the end.
 */
#include "pianoroll/commands/RazorCut.h"

#include "model/CurveEvaluation.h"
#include "model/EditTransaction.h"
#include "model/NoteSplit.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lfo/LaneLfoRefit.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/notes/NotesState.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace glimmerkey::pianoroll::razor
{
namespace
{
struct Line
{
    // Start point, direction and squared length, in pixels. crossCurve divides by lengthSquared,
    // so a line must have length.
    float x1, y1, dx, dy, lengthSquared;
};

/** Where the line crosses a flat note's box: the middle of the crossing, or NaN. */
double crossFlat (const Line& line, float xs, float xe, float yt, float rowHeight)
{
    // u0..u1 is the stretch of the line, from 0 at its start to 1 at its end, that is still inside
    // the box; each axis narrows it. A line from x 0 with dx 100 over a note from x 20 to 60 keeps
    // 0.2..0.6, so if the rows don't narrow it further the cut falls at x 40.
    double u0 = 0.0, u1 = 1.0;
    // A nearly vertical line would divide by almost nothing here, so its x is just tested against
    // the box. The y axis below does the same for a nearly level line.
    if (std::abs (line.dx) >= 0.001f)
    {
        const double a = (xs - line.x1) / line.dx, b = (xe - line.x1) / line.dx;
        // A line drawn right to left gives a > b, hence the min and max.
        u0 = std::max (0.0, std::min (a, b));
        u1 = std::min (1.0, std::max (a, b));
    }
    else if (line.x1 < xs || line.x1 > xe)
        return std::nan ("");
    if (std::abs (line.dy) >= 0.001f)
    {
        const double a = (yt - line.y1) / line.dy, b = (yt + rowHeight - line.y1) / line.dy;
        u0 = std::max (u0, std::min (a, b));
        u1 = std::min (u1, std::max (a, b));
    }
    else if (line.y1 < yt || line.y1 > yt + rowHeight)
        return std::nan ("");
    // The line leaves the box's range on one axis before it enters the other: it passes by.
    // Touching a corner (u0 == u1) still counts.
    if (u0 > u1)
        return std::nan ("");
    return line.x1 + line.dx * (u0 + u1) / 2.0;
}

/** Where the line meets a bent note's drawn curve: the nearest sample of the curve, or NaN. */
double crossCurve (const Line& line, const RollGeometry& geometry, const model::NoteData& note, float xs, float xe, float yt)
{
    const float rowHeight = geometry.rowHeight();
    const double base = note.noteNumber + note.microPitch;
    // About one sample every 3 px, and at least 16 steps for short notes: 300 px give 100 steps.
    const int count = std::max (16, (int) ((xe - xs) / 3.0f));
    // Starting at half a row, the best distance also serves as the limit: a curve that stays
    // farther from the line leaves NaN.
    double best = std::nan (""), bestDistance = rowHeight / 2.0;
    for (int i = 0; i <= count; ++i)
    {
        const double f = (double) i / count;
        const float x = xs + (xe - xs) * (float) f;
        const double value = note.lengthBeats < 0.0001 ? 0.0 : note.pitchAt (note.startBeat + f * note.lengthBeats);
        const float y = yt + rowHeight / 2.0f + geometry.semitonesToPixelsAt (base, value);
        // The point of the line nearest to the sample, by projection, held between the line's two
        // ends.
        const double u = juce::jlimit (0.0, 1.0, ((y - line.y1) * (double) line.dy + (x - line.x1) * (double) line.dx) / line.lengthSquared);
        const double px = line.x1 + u * line.dx, py = line.y1 + u * line.dy;
        const double distance = std::abs (py - y);
        // Only the height difference is ranked, so the point on the line must also lie within 3 px
        // sideways of the sample.
        if (std::abs (px - x) <= 3.0 && distance < bestDistance)
        {
            bestDistance = distance;
            best = px;
        }
    }
    return best;
}

/** The right piece gets the note number nearest to where its curve starts, keeping its sound. */
void rebaseRightPiece (model::NoteData& note)
{
    if (note.pitchPoints.empty())
        return;
    // Note 60 whose right piece starts 2.3 semitones up gives v = 2: it becomes note 62 and its
    // points drop by 2, so it still starts at 62.3.
    const int v = (int) std::round (model::evaluatePitchCurve (note.pitchPoints, 0.0));
    // When the new number would leave 0..127 the piece stays as it is; number and curve together
    // still give the right pitch.
    if (v == 0 || note.noteNumber + v < 0 || note.noteNumber + v > 127)
        return;
    note.noteNumber += v;
    for (auto& p : note.pitchPoints)
        p.pitch -= v;
    // The LFOs carry pitches relative to the note number too, so they shift by the same amount,
    // before the caller refits them.
    for (auto& lfo : note.pitchLfos)
    {
        lfo.startPitch -= v;
        lfo.endPitch -= v;
        for (auto& p : lfo.generatedPoints)
            p.pitch -= v;
    }
}
} // namespace

int cutNotesAlongLine (const RollContext& context, float x1, float y1, float x2, float y2, Keep keep)
{
    const Line line { x1, y1, x2 - x1, y2 - y1, (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) };
    // A stroke shorter than 1 px cuts nothing, which also keeps crossCurve's divisor above zero.
    if (std::sqrt (line.lengthSquared) < 1.0f || keyedits::sequenceOf (context) == nullptr)
        return 0;
    context.model.syncNotes();
    const auto geometry = context.surface.geometry();
    const float left = std::min (x1, x2) - 2.0f, right = std::max (x1, x2) + 2.0f;

    std::vector<std::pair<int, double>> cuts;
    for (const auto& note : context.model.notes())
    {
        const float xs = geometry.beatToX (note.startBeat), xe = geometry.beatToX (note.startBeat + note.lengthBeats);
        if (xe < left || xs > right)
            continue;
        const float yt = geometry.pitchToY (note.noteNumber + note.microPitch);
        const double x = note.pitchPoints.empty() ? crossFlat (line, xs, xe, yt, geometry.rowHeight())
                                                  : crossCurve (line, geometry, note, xs, xe, yt);
        if (std::isnan (x))
            continue;
        const double beat = geometry.xToBeat ((float) x);
        // Cuts within 0.01 beat of either end are ignored, so no sliver is left. A note from beat
        // 4 to 5 can be cut between 4.01 and 4.99; one of 0.02 beats or less can't be cut.
        if (note.startBeat + 0.01 < beat && beat < note.startBeat + note.lengthBeats - 0.01)
            cuts.emplace_back (note.id, beat);
    }
    // Leaves before a transaction is opened, so a miss makes no undo step.
    if (cuts.empty())
        return 0;

    // Every cut is worked out on copies, its pieces' pitch and expression LFOs fitted to their
    // halves of the curves, and the notes replaced at once: one publish and one undo step however
    // many notes the line crosses.
    std::set<int> cutIds;
    std::vector<model::NoteData> kept, dropped;
    double lastLeftLength = 0.0;
    for (const auto& [id, beat] : cuts)
    {
        const auto* note = context.model.notes().findById (id);
        // The insert fails for an id already handled, so no note is split twice.
        if (note == nullptr || ! cutIds.insert (id).second)
            continue;
        auto halves = model::splitNoteData (*note, beat);
        // Must come before the refits below, which then work on the piece's final note number and
        // points.
        rebaseRightPiece (halves.second);
        for (auto* piece : { &halves.first, &halves.second })
        {
            lfoAnchors::refit (*piece);
            laneLfoRefit::refitExpressionLfos (*piece);
        }
        // Read before the half is moved away. After the loop this is the left length of the last
        // note cut, even if that piece is dropped.
        lastLeftLength = halves.first.lengthBeats;
        (keep == Keep::rightSide ? dropped : kept).push_back (std::move (halves.first));
        (keep == Keep::leftSide ? dropped : kept).push_back (std::move (halves.second));
    }
    auto* sequence = keyedits::sequenceOf (context);
    {
        model::EditTransaction step (*sequence);
        sequence->replaceNotesWithNew (cutIds, kept);
        if (! dropped.empty())
        {
            // The pieces a Shift or Ctrl cut deletes are shown first, so they can flash as they go.
            const auto doomed = sequence->replaceNotesWithNew ({}, dropped);
            step.publishStep();
            context.model.syncNotes();
            context.hooks.flashNotes ({ doomed.begin(), doomed.end() });
            sequence->removeNotes (doomed);
        }
        // The pieces of a cut leave their smart-copy group; a group left with one member is none.
        sequence->dissolveSingleNoteGroups();
        step.commit();
    }
    // At least 1/32 beat is remembered, however near the note's start the cut fell.
    context.registries.folderStates.get<NotesState>().lastNoteLength = std::max (0.03125, lastLeftLength);
    // The pieces are not selected in place of the notes they came from.
    auto& selection = context.state.selection;
    for (const int id : cutIds)
    {
        selection.notes.erase (id);
        if (selection.primaryId == id)
            selection.primaryId = -1;
    }
    context.model.syncNotes();
    context.host.repaintRoll();
    return (int) cutIds.size();
}
} // namespace glimmerkey::pianoroll::razor
