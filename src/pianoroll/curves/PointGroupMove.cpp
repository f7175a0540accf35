#include "pianoroll/curves/PointGroupMove.h"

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
constexpr double movedBeats = 0.001;

/** How far an edge may come to a point that stays: 0.2 % of the span, and at least 1/128 beat. */
double clearanceFor (double offset) noexcept { return juce::jmax (offset / 0.998, offset + 1.0 / 128.0); }

double unitTime (double t) noexcept { return juce::jlimit (0.0, 1.0, t); }
} // namespace

void PointGroupMove::capture (const RollContext& context, const model::NoteSequence& sequence)
{
    copies.clear();
    values.clear();
    std::map<int, std::size_t> indexById;
    const auto take = [&] (int noteId) -> const model::NoteData* {
        const auto it = indexById.find (noteId);
        if (it != indexById.end())
            return &copies[it->second];
        auto note = sequence.findNote (noteId);
        if (! note)
            return nullptr;
        indexById.emplace (noteId, copies.size());
        copies.push_back (std::move (*note));
        return &copies.back();
    };
    for (const auto& [noteId, index] : context.state.selection.points)
    {
        const auto* note = take (noteId);
        if (note != nullptr && index >= 0 && index < (int) note->pitchPoints.size())
            values[{ noteId, index }] = { note->pitchPoints[(size_t) index].time, curveGeometry::shownValue (*note, index) };
    }
    for (int id : extraNotes)
        take (id);
    std::sort (copies.begin(), copies.end(), [] (const model::NoteData& a, const model::NoteData& b) { return a.id < b.id; });
    taken = true;
}

const model::NoteData* PointGroupMove::noteAtCapture (int noteId) const noexcept
{
    const auto it = std::lower_bound (copies.begin(), copies.end(), noteId,
                                      [] (const model::NoteData& n, int id) { return n.id < id; });
    return it != copies.end() && it->id == noteId ? &*it : nullptr;
}

void PointGroupMove::restore (model::NoteSequence& sequence) const
{
    sequence.replaceNotes (copies);
}

std::optional<std::pair<double, double>> PointGroupMove::pointAtPress (int noteId, int index) const
{
    const auto it = values.find ({ noteId, index });
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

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
    for (const auto& copy : copies)
        if (! movesByTimingOnly (copy.id))
            moveNote (context, sequence, copy, dt, dv, ctrl);
}

void PointGroupMove::moveNote (const RollContext& context, model::NoteSequence& sequence, const model::NoteData& copy,
                               double dt, double dv, bool ctrl) const
{
    const int noteId = copy.id;
    const auto& points = copy.pitchPoints;
    const int last = (int) points.size() - 1;
    std::vector<std::pair<int, std::pair<double, double>>> selected;
    for (auto it = values.lower_bound ({ noteId, 0 }); it != values.end() && it->first.first == noteId; ++it)
        if (it->first.second <= last)
            selected.push_back ({ it->first.second, it->second });
    if (selected.empty())
        return;

    auto isSelected = [&] (int index) {
        for (const auto& s : selected)
            if (s.first == index)
                return true;
        return false;
    };
    const bool first = isSelected (0), lastToo = isSelected (last);
    const bool shifts = std::abs (dt) > movedBeats;
    const double start = copy.startBeat, length = copy.lengthBeats, end = start + length;

    std::vector<model::NoteSequence::PitchPointMove> moves;
    moves.reserve (selected.size());
    auto add = [&] (int index, double time, double pressValue) {
        moves.push_back ({ limitValue (context, copy.noteNumber, pressValue + dv, ctrl), unitTime (time), index });
    };

    if (first && lastToo && shifts)
    {
        // Both ends move: the note travels whole and its points keep their places on it.
        sequence.setNoteTiming (noteId, juce::jmax (0.0, start + dt), length);
        for (const auto& [index, at] : selected)
            add (index, at.first, at.second);
    }
    else if (first && shifts)
    {
        // The start follows the first point, never past a point that stays.
        double newStart = juce::jmax (0.0, start + dt);
        for (int i = 1; i <= last; ++i)
            if (! isSelected (i))
            {
                const double stays = end - (start + points[(size_t) i].time * length);
                newStart = juce::jmax (0.0, juce::jmin (newStart, end - clearanceFor (stays)));
                break;
            }
        const double newLength = juce::jmax (shortestGroupNote, end - newStart);
        sequence.setNoteTiming (noteId, newStart, newLength);
        for (const auto& [index, at] : selected)
        {
            const double beat = start + at.first * length + dt;
            add (index, index == 0 ? 0.0 : (beat - newStart) / newLength, at.second);
        }
    }
    else if (lastToo && shifts)
    {
        // The end follows the last point, never before a point that stays.
        double newLength = juce::jmax (shortestGroupNote, length + dt);
        for (int i = last - 1; i >= 0; --i)
            if (! isSelected (i))
            {
                newLength = juce::jmax (newLength, clearanceFor (points[(size_t) i].time * length));
                break;
            }
        sequence.setNoteTiming (noteId, start, newLength);
        for (const auto& [index, at] : selected)
            add (index, (at.first * length + dt) / newLength, at.second);
    }
    else
    {
        for (const auto& [index, at] : selected)
            add (index, at.first + (length > 0.0 ? dt / length : 0.0), at.second);
    }
    sequence.movePitchPoints (noteId, moves);
}
} // namespace glimmerkey::pianoroll
