/*
 * Moves the selected pitch points of many notes together, recomputing every step from the notes as
 * captured instead of from the previous step. Capture fills parallel lists sorted by note id and
 * by point, and the look-ups, restores and moves rely on that order for binary search and for
 * matching by position. A move first puts the captured note back, then shifts its points and, when
 * an end point is among them, the note's start or end too. Capture must therefore run before any
 * of the other steps that read these lists.
 */
#include "pianoroll/curves/PointGroupMove.h"

#include "model/NoteCopy.h"
#include "model/NotePitchEdits.h"
#include "model/NoteRetiming.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/curves/CurveGeometry.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr double shortestGroupNote = 1.0 / 64.0;
// Time travel up to this many beats leaves the note's edges alone, so a drag in pitch does not
// retime notes.
constexpr double movedBeats = 0.001;

/** How far an edge may come to a point that stays: 0.2 % of the span, and at least 1/128 beat. */
double clearanceFor (double offset) noexcept { return juce::jmax (offset / 0.998, offset + 1.0 / 128.0); }

double unitTime (double t) noexcept { return juce::jlimit (0.0, 1.0, t); }
} // namespace

// Clears the lists first, so capturing again starts afresh. With no cells the group counts as
// captured but holds no notes, and moves and restores then have nothing to rewrite.
void PointGroupMove::capture (const RollContext& context, model::NoteSequence& sequence)
{
    taken.clear();
    takenIds.clear();
    moved.clear();
    movedIds.clear();
    timingOnly.clear();
    timingOnlyIds.clear();
    values.clear();
    pointIds.clear();
    // Kept as a member because the lists below hold bare pointers to notes inside these cells.
    cells = sequence.shareNoteCells();
    isCaptured = true;
    if (cells == nullptr)
        return;

    // The ids taking part, ascending: the notes of the selected points, then those moved by their
    // timing only.
    const auto& points = context.state.selection.points;
    std::vector<int> wanted;
    wanted.reserve (points.size() + extraNotes.size());
    for (const auto& entry : points)
        if (wanted.empty() || wanted.back() != entry.first)
            wanted.push_back (entry.first);
    // The extra notes are appended unsorted against the rest, so the list is sorted and stripped
    // of repeats before the binary search below.
    wanted.insert (wanted.end(), extraNotes.begin(), extraNotes.end());
    std::sort (wanted.begin(), wanted.end());
    wanted.erase (std::unique (wanted.begin(), wanted.end()), wanted.end());

    // Each one's first note in list order, as the sequence finds a note by its id.
    std::vector<const model::NoteData*> found (wanted.size(), nullptr);
    for (const auto& cell : *cells)
    {
        const auto at = std::lower_bound (wanted.begin(), wanted.end(), cell->id);
        if (at != wanted.end() && *at == cell->id && found[(size_t) (at - wanted.begin())] == nullptr)
            found[(size_t) (at - wanted.begin())] = cell.get();
    }
    taken.reserve (wanted.size());
    takenIds.reserve (wanted.size());
    // An id without a note in the sequence is dropped from both lists, which keeps each id at the
    // same position as its note.
    for (std::size_t k = 0; k < wanted.size(); ++k)
        if (found[k] != nullptr)
        {
            taken.push_back (found[k]);
            takenIds.push_back (wanted[k]);
            const bool byTiming = movesByTimingOnly (wanted[k]);
            (byTiming ? timingOnly : moved).push_back (found[k]);
            (byTiming ? timingOnlyIds : movedIds).push_back (wanted[k]);
        }

    values.reserve (points.size());
    pointIds.reserve (points.size());
    // Both lists get an entry or neither does. A selected index outside the note's curve is
    // skipped, so the entries stay valid for the captured points.
    for (const auto& [noteId, index] : points)
    {
        const auto* note = noteAtCapture (noteId);
        if (note != nullptr && index >= 0 && index < (int) note->pitchPoints.size())
        {
            values.push_back ({ noteId, index, note->pitchPoints[(size_t) index].time, curveGeometry::shownValue (*note, index) });
            pointIds.emplace_back (noteId, index);
        }
    }
}

// Returns null for an id that took no part in the capture; the pointer belongs to the captured
// cells.
const model::NoteData* PointGroupMove::noteAtCapture (int noteId) const noexcept
{
    const auto it = std::lower_bound (takenIds.begin(), takenIds.end(), noteId);
    return it != takenIds.end() && *it == noteId ? taken[(size_t) (it - takenIds.begin())] : nullptr;
}

// Position k in the id list is also position k in the captured notes. This puts back every
// captured note, including those moved by timing only.
void PointGroupMove::restore (model::NoteSequence& sequence) const
{
    sequence.rewriteNotes (takenIds, [this] (std::size_t k, model::NoteData& note) { model::assignNoteWithRoom (note, *taken[k]); });
}

// Leaves the notes with moved points as they are.
void PointGroupMove::restoreTimingOnly (model::NoteSequence& sequence) const
{
    if (! timingOnlyIds.empty())
        sequence.rewriteNotes (timingOnlyIds, [this] (std::size_t k, model::NoteData& note) { model::assignNoteWithRoom (note, *timingOnly[k]); });
}

// Gives time and shown value, and nothing for a point that was not selected at capture.
std::optional<std::pair<double, double>> PointGroupMove::pointAtPress (int noteId, int index) const
{
    const auto it = std::lower_bound (pointIds.begin(), pointIds.end(), std::make_pair (noteId, index));
    if (it == pointIds.end() || *it != std::make_pair (noteId, index))
        return std::nullopt;
    const auto& at = values[(size_t) (it - pointIds.begin())];
    return std::make_pair (at.time, at.value);
}

// The bend range is applied first, then the MIDI range, then the scale when it is highlighted and
// locked, Ctrl is up and the grid is not EDO. On note 120, a value of 12 within the bend range
// becomes 7, since 127 is the top.
double PointGroupMove::limitValue (const RollContext& context, int noteNumber, double value, bool ctrl)
{
    const double range = curveGeometry::bendRange (context);
    if (! std::isfinite (value))
        value = 0.0;
    value = juce::jlimit (-range, range, value);
    value = juce::jlimit ((double) -noteNumber, (double) (127 - noteNumber), value);
    const auto& scale = context.state.scale;
    const PitchGrid pitchGrid (context.state.grid, scale);
    if (! ctrl && scale.highlight && scale.lock && ! pitchGrid.usesEdoGrid())
        value = pitchGrid.snapToScale (noteNumber + (int) value) - noteNumber;
    return value;
}

void PointGroupMove::move (const RollContext& context, model::NoteSequence& sequence, double dt, double dv, bool ctrl) const
{
    // One lock and one look-up for the whole group, each note rewritten where the sequence keeps
    // it: a call of the sequence for each note's timing and points, over hundreds of thousands of
    // notes, cost a search and a compare of the note each.
    std::vector<model::NoteSequence::PitchPointMove> moves;
    sequence.rewriteNotes (movedIds, [&] (std::size_t k, model::NoteData& note) {
        // Undoes the previous step on this note, so dt and dv are total travel, not increments.
        model::assignNoteWithRoom (note, *moved[k]);
        moveNote (context, note, *moved[k], dt, dv, ctrl, moves);
    });
}

void PointGroupMove::moveNote (const RollContext& context, model::NoteData& note, const model::NoteData& copy, double dt,
                               double dv, bool ctrl, std::vector<model::NoteSequence::PitchPointMove>& moves) const
{
    const int noteId = copy.id;
    const auto& points = copy.pitchPoints;
    const int last = (int) points.size() - 1;
    // The note's selected points lie together in the list, by index: read where they are.
    const auto from = (size_t) (std::lower_bound (pointIds.begin(), pointIds.end(), std::make_pair (noteId, 0)) - pointIds.begin());
    // The upper bound on the index keeps the visits below inside this note's curve.
    auto to = from;
    while (to < values.size() && values[to].noteId == noteId && values[to].index <= last)
        ++to;
    // The note has already been reset to its captured state, so leaving here means it simply does
    // not move.
    if (from == to)
        return;
    const auto each = [&] (auto&& visit) {
        for (auto k = from; k < to; ++k)
            visit (values[k].index, std::make_pair (values[k].time, values[k].value));
    };

    auto isSelected = [&] (int index) {
        for (auto k = from; k < to; ++k)
            if (values[k].index == index)
                return true;
        return false;
    };
    // With a single point both are true, so the note travels whole.
    const bool first = isSelected (0), lastToo = isSelected (last);
    const bool shifts = std::abs (dt) > movedBeats;
    const double start = copy.startBeat, length = copy.lengthBeats, end = start + length;

    moves.clear();
    auto add = [&] (int index, double time, double pressValue) {
        moves.push_back ({ limitValue (context, copy.noteNumber, pressValue + dv, ctrl), unitTime (time), index });
    };

    if (first && lastToo && shifts)
    {
        // Both ends move: the note travels whole and its points keep their places on it.
        model::retimeNote (note, juce::jmax (0.0, start + dt), length);
        each ([&] (int index, std::pair<double, double> at) { add (index, at.first, at.second); });
    }
    else if (first && shifts)
    {
        // The start follows the first point, never past a point that stays.
        double newStart = juce::jmax (0.0, start + dt);
        // The last point is not selected in this branch, so the loop always finds one that stays.
        // The lowest such index sets the limit.
        for (int i = 1; i <= last; ++i)
            if (! isSelected (i))
            {
                // Distance from the staying point to the note's end. With start 0, length 4 and a
                // point at 0.5 it is 2, so the clearance is 2.0078 and the start may reach 1.9922
                // at most.
                const double stays = end - (start + points[(size_t) i].time * length);
                newStart = juce::jmax (0.0, juce::jmin (newStart, end - clearanceFor (stays)));
                break;
            }
        const double newLength = juce::jmax (shortestGroupNote, end - newStart);
        model::retimeNote (note, newStart, newLength);
        each ([&] (int index, std::pair<double, double> at) {
            // The point's beat after the travel, turned into a fraction of the new span. With
            // start 4, length 4 and dt = -2, a point at 0.25 goes to beat 3, which is 1/6 of the
            // span from 2 to 8. Point 0 is pinned to the start even when the start was held back.
            const double beat = start + at.first * length + dt;
            add (index, index == 0 ? 0.0 : (beat - newStart) / newLength, at.second);
        });
    }
    else if (lastToo && shifts)
    {
        // The end follows the last point, never before a point that stays.
        double newLength = juce::jmax (shortestGroupNote, length + dt);
        // Mirrors the case above, searching back from the end; point 0 is unselected here, so
        // there is always one that stays.
        for (int i = last - 1; i >= 0; --i)
            if (! isSelected (i))
            {
                newLength = juce::jmax (newLength, clearanceFor (points[(size_t) i].time * length));
                break;
            }
        model::retimeNote (note, start, newLength);
        // The start is fixed, so beats count from it. With length 2 and dt = 2, a selected point
        // at 0.5 becomes (1 + 2) / 4 = 0.75 and the last point stays at 1.
        each ([&] (int index, std::pair<double, double> at) { add (index, (at.first * length + dt) / newLength, at.second); });
    }
    else
    {
        // The note keeps its span and dt becomes a fraction of it: half a beat on a length of 2
        // adds 0.25. A zero length gives no time shift rather than a division by zero.
        each ([&] (int index, std::pair<double, double> at) { add (index, at.first + (length > 0.0 ? dt / length : 0.0), at.second); });
    }
    // Applied after the retiming, because the new times are fractions of the new span.
    model::pitchedits::movePitchPoints (note, moves);
}
} // namespace glimmerkey::pianoroll
