/*
 * Maps a note's expression points to places in the grid and pointer heights back to values. Value
 * 0 lies on a baseline set by the lowest pitch the note bends to, and the band, the points and the
 * drag value are all measured from it, so they stay aligned when the pitch curve changes. pointAt
 * runs the same mapping over the notes to find a point near the pointer.
 */
#include "pianoroll/lanes/GridLaneGeometry.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSurface.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::gridlanes
{
namespace
{
constexpr float laneRows = 5.0f;
constexpr float hitReach = 8.0f;

double lowestPitch (const model::NoteData& note) noexcept
{
    // Pitch points are offsets from the note number, and the search starts at the note itself, so
    // a note that only bends up keeps its own row. Note 60 with points at -2.5 and +3 gives 57.5.
    double lowest = note.noteNumber;
    for (const auto& p : note.pitchPoints)
        lowest = std::min (lowest, note.noteNumber + p.pitch);
    return lowest;
}
} // namespace

int curveKindOfLane (int laneInEdit) noexcept
{
    switch (laneInEdit)
    {
        case 1: return 2;
        case 2: return 0;
        case 3: return 1;
        default: return -1;
    }
}

float baselineY (const RollGeometry& geometry, const model::NoteData& note) noexcept
{
    const double lowest = lowestPitch (note);
    const int row = (int) std::lround (lowest);
    // The remainder is signed because the row is rounded to the nearest: 57.5 gives row 58 and a
    // shift of -0.5 semitones.
    return geometry.noteRowToY (row) + geometry.semitonesToPixelsAt (row, lowest - row) + geometry.rowHeight() * 0.5f;
}

juce::Rectangle<float> band (const RollGeometry& geometry, const model::NoteData& note) noexcept
{
    return band (geometry, note, baselineY (geometry, note));
}

juce::Rectangle<float> band (const RollGeometry& geometry, const model::NoteData& note, float base) noexcept
{
    const float x = geometry.beatToX (note.startBeat);
    const float width = geometry.pixelsPerBeat() * (float) note.lengthBeats;
    const float top = base - laneRows * geometry.rowHeight();
    // With 10 px rows and a base of 200, the top is 150 and the height 55: five rows above the
    // baseline and half a row below it.
    return { x, top, width, base + geometry.rowHeight() * 0.5f - top };
}

double valueFromDrag (const RollGeometry& geometry, const model::NoteData& note, float y) noexcept
{
    const float row = geometry.rowHeight();
    if (row < 0.001f)
        return 0.0;
    // Screen y grows downwards, hence the minus. With a baseline of 200 and 10 px rows, y 175
    // gives 0.5, and y 210 gives -0.2, held to 0.
    return juce::jlimit (0.0, 1.0, (double) (-(y - baselineY (geometry, note)) / (laneRows * row)));
}

juce::Point<float> pointPosition (const RollGeometry& geometry, const model::NoteData& note, int kind, int index) noexcept
{
    return pointPosition (geometry, note, kind, index, baselineY (geometry, note));
}

juce::Point<float> pointPosition (const RollGeometry& geometry, const model::NoteData& note, int kind, int index, float baseline) noexcept
{
    const auto& points = note.expressionCurve (kind);
    if (index < 0 || index >= (int) points.size())
        return {};
    const auto& p = points[(size_t) index];
    // A point's time is a fraction of the note's length, so 0.25 in a four-beat note lies one beat
    // after its start.
    const float x = geometry.beatToX (note.startBeat) + geometry.pixelsPerBeat() * (float) (note.lengthBeats * p.time);
    return { x, baseline - (float) p.value * laneRows * geometry.rowHeight() };
}

LanePointHit pointAt (const RollContext& context, int kind, float x, float y)
{
    if (kind < 0)
        return {};
    const auto geometry = context.surface.geometry();
    for (const auto& note : context.model.notes())
    {
        const auto& points = note.expressionCurve (kind);
        for (int i = 0; i < (int) points.size(); ++i)
        {
            const auto at = pointPosition (geometry, note, kind, i);
            // The first point in reach wins, even if a later one is nearer.
            if (std::abs (at.x - x) <= hitReach && std::abs (at.y - y) <= hitReach)
                return { note.id, i };
        }
    }
    return {};
}
} // namespace gridlanes
