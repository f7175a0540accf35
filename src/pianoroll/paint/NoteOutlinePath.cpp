#include "pianoroll/paint/NoteOutlinePath.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/PaintHelpers.h"

#include <cmath>
#include <limits>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
/** The pitch line a bent note's outline is stroked from: `segments` straight pieces across it. */
struct PitchLine
{
    PitchLine (const model::NoteData& n, const RollGeometry& geo)
        : note (n), geometry (geo), x (geo.beatToX (n.startBeat)), w (geo.pixelsPerBeat() * (float) n.lengthBeats),
          base (n.effectivePitch()), rowTop (geo.pitchToY (base)), rowH (geo.rowHeight()),
          segments ((int) (w / 3.0f) <= 3 ? 4 : juce::jmin ((int) juce::jmin (w / 3.0f, 1.0e6f), 400)),
          origin (n.curveOriginBeat >= 0.0 ? n.curveOriginBeat : n.startBeat)
    {
    }

    bool flat() const noexcept { return note.pitchPoints.empty() && note.pitchLfos.empty(); }

    /** Sample i of [0, segments]. */
    juce::Point<float> at (int i) const
    {
        double u = 0.0;
        if (note.lengthBeats >= 1.0e-4)
            u = juce::jlimit (0.0, 1.0, ((double) i * note.lengthBeats / segments + note.startBeat - origin) / note.lengthBeats);
        const std::vector<model::PitchPoint>* curve = &note.pitchPoints;
        for (const auto& lfo : note.pitchLfos)
            if (! lfo.generatedPoints.empty() && u >= lfo.startTime && u <= lfo.endTime)
            {
                curve = &lfo.generatedPoints;
                break;
            }
        return { x + (float) i * w / (float) segments,
                 rowTop + rowH * 0.5f + geometry.semitonesToPixelsAt (base, model::evaluatePitchCurve (*curve, u)) };
    }

    const model::NoteData& note;
    const RollGeometry& geometry;
    const float x, w;
    const double base;
    const float rowTop, rowH;
    const int segments;
    const double origin;
};

/** The outline stroked from the samples [first, last] of the note's pitch line. */
juce::Path outlineOfSamples (const PitchLine& pitch, float thickness, int first, int last)
{
    juce::Path result;
    if (pitch.flat())
    {
        result.addRoundedRectangle (pitch.x, pitch.rowTop, pitch.w, pitch.rowH, juce::jmin (3.0f, pitch.rowH * 0.3f));
        return result;
    }
    juce::Path line;
    line.preallocateSpace (3 * (last - first + 1));
    for (int i = first; i <= last; ++i)
    {
        const auto p = pitch.at (i);
        if (i == first)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }
    juce::PathStrokeType (lineWidthOf (pitch.note, pitch.rowH, thickness), juce::PathStrokeType::curved,
                          juce::PathStrokeType::rounded)
        .createStrokedPath (result, line);
    return result;
}
} // namespace

float lineWidthOf (const model::NoteData& note, float rowHeight, float thickness) noexcept
{
    return minStrokeWidth (note.lineWidth < 0.0f ? thickness : note.lineWidth, rowHeight);
}

juce::Path noteOutlinePath (const model::NoteData& note, const RollGeometry& geo, float thickness)
{
    const PitchLine pitch (note, geo);
    return outlineOfSamples (pitch, thickness, 0, pitch.segments);
}

juce::Path noteOutlinePathOver (const model::NoteData& note, const RollGeometry& geo, float thickness,
                                juce::Range<float> columns, float reach)
{
    const PitchLine pitch (note, geo);
    const int c = pitch.segments;
    if (pitch.flat() || ! (pitch.w > 0.0f) || ! std::isfinite (pitch.x) || columns.isEmpty())
        return outlineOfSamples (pitch, thickness, 0, c);
    // Samples further from the columns than the line's own half width and `reach` (what is drawn
    // with the outline reaches no further from its edge) add nothing there; one more on either
    // side keeps the segments that cross into that margin whole.
    const float margin = 0.5f * lineWidthOf (note, pitch.rowH, thickness) + reach;
    const float step = pitch.w / (float) c;
    const float from = (columns.getStart() - margin - pitch.x) / step, to = (columns.getEnd() + margin - pitch.x) / step;
    const int first = (int) juce::jlimit (0.0f, (float) c, std::floor (from) - 1.0f);
    const int last = (int) juce::jlimit (0.0f, (float) c, std::ceil (to) + 1.0f);
    if (last <= first)
        return {};
    return outlineOfSamples (pitch, thickness, first, last);
}

juce::Rectangle<float> noteOutlineBounds (const model::NoteData& note, const RollGeometry& geo, float thickness)
{
    const PitchLine pitch (note, geo);
    const int c = pitch.segments;
    if (pitch.flat())
        return outlineOfSamples (pitch, thickness, 0, c).getBounds();
    int highest = 0, lowest = 0;
    float top = std::numeric_limits<float>::infinity(), bottom = -top;
    for (int i = 0; i <= c; ++i)
    {
        const float y = pitch.at (i).y;
        if (y < top)
        {
            top = y;
            highest = i;
        }
        if (y > bottom)
        {
            bottom = y;
            lowest = i;
        }
    }
    // The outline reaches furthest around its two ends and its highest and lowest samples: the
    // stroke of the line around those (a few samples either way, whose joins and round ends lie
    // as the whole stroke's do) has the whole outline's bounds, to the point.
    constexpr int around = 3;
    juce::Rectangle<float> bounds;
    for (const int i : { 0, c, highest, lowest })
    {
        const auto part = outlineOfSamples (pitch, thickness, juce::jmax (0, i - around), juce::jmin (c, i + around)).getBounds();
        bounds = bounds.isEmpty() ? part : bounds.getUnion (part);
    }
    return bounds;
}
} // namespace glimmerkey::pianoroll
