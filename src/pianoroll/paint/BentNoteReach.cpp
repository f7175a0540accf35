#include "pianoroll/paint/BentNoteReach.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/PaintFrame.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Beyond the ribbon: the shadow's offset, the smoothing and the markers' rings. */
constexpr float marginPx = 24.0f;
} // namespace

juce::Range<double> bentNotePitchReach (const model::NoteData& note) noexcept
{
    if (note.pitchPoints.empty())
        return {};
    double lo = 0.0, hi = 0.0; // the curve runs from the note's own pitch to its first point
    const auto take = [&] (double v) {
        lo = juce::jmin (lo, v);
        hi = juce::jmax (hi, v);
    };
    for (const auto& p : note.pitchPoints)
    {
        take (p.pitch);
        take (p.pitch + p.handleInY);
        take (p.pitch + p.handleOutY);
    }
    for (const auto& lfo : note.pitchLfos)
        for (const auto& p : lfo.generatedPoints)
        {
            take (p.pitch);
            take (p.pitch + p.handleInY);
            take (p.pitch + p.handleOutY);
        }
    return { lo, hi };
}

juce::Range<float> bentNoteReach (const model::NoteData& note, juce::Range<double> pitchReach, const RollGeometry& geometry,
                                  const PaintFrame& frame)
{
    if (note.pitchPoints.empty())
        return {};
    const double lo = pitchReach.getStart(), hi = pitchReach.getEnd();
    const double base = note.effectivePitch();
    const float rowTop = geometry.pitchToY (base), rowH = geometry.rowHeight();
    // The widest pen ribbonOnRow can give the note (a width curve's full width), without looking
    // for its width curve: this is asked of every note in view on every paint.
    const float lineWidth = std::abs (note.lineWidth < 0.0f ? frame.noteThickness : note.lineWidth);
    const float radius = 0.5f * juce::jmax (1.5f, 1.4f * lineWidth * rowH);
    const float centreY = rowTop + rowH * 0.5f;
    float top = rowTop, bottom = rowTop + rowH;
    for (const double v : { lo, hi })
    {
        const float y = centreY + geometry.semitonesToPixelsAt (base, v);
        top = juce::jmin (top, y - radius);
        bottom = juce::jmax (bottom, y + radius);
    }
    top -= juce::jmax (marginPx, rowH);
    bottom += juce::jmax (marginPx, rowH);
    if (! std::isfinite (top) || ! std::isfinite (bottom) || ! std::isfinite (lo) || ! std::isfinite (hi))
        return {};
    return { top, bottom };
}
} // namespace glimmerkey::pianoroll
