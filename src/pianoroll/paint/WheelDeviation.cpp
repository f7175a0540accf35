#include "pianoroll/paint/WheelDeviation.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/PaintHelpers.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
void WheelDeviation::sortIndex()
{
    std::stable_sort (byStart.begin(), byStart.end(),
                      [] (const model::NoteData* a, const model::NoteData* b) { return a->startBeat < b->startBeat; });
}

double WheelDeviation::wheelBendAt (double x) const noexcept
{
    // Candidates start within the longest length before x.
    const auto first = std::lower_bound (byStart.begin(), byStart.end(), x - maxLength,
                                         [] (const model::NoteData* n, double v) { return n->startBeat < v; });
    const model::NoteData* owner = nullptr;
    for (auto it = first; it != byStart.end() && (*it)->startBeat <= x; ++it)
    {
        const auto* n = *it;
        if (x > n->startBeat + n->lengthBeats)
            continue;
        if (owner == nullptr)
        {
            owner = n;
            continue;
        }
        const bool nb = ! n->pitchPoints.empty(), ob = ! owner->pitchPoints.empty();
        if (nb != ob)
        {
            if (nb)
                owner = n;
            continue;
        }
        if (n->startBeat != owner->startBeat)
        {
            if (n->startBeat > owner->startBeat)
                owner = n;
            continue;
        }
        if (n->id > owner->id)
            owner = n;
    }
    return owner != nullptr ? owner->pitchAt (x) : 0.0;
}

double WheelDeviation::ownOffsetAt (const model::NoteData& note, double beat) noexcept
{
    if (note.lengthBeats < 0.0001)
        return 0.0;
    const double origin = note.curveOriginBeat >= 0.0 ? note.curveOriginBeat : note.startBeat;
    const double u = juce::jlimit (0.0, 1.0, (beat - origin) / note.lengthBeats);
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty() && u >= lfo.startTime && u <= lfo.endTime)
            return model::evaluatePitchCurve (lfo.generatedPoints, u);
    return model::evaluatePitchCurve (note.pitchPoints, u);
}

void WheelDeviation::draw (juce::Graphics& g, const model::NoteData& note, const RollGeometry& geo,
                           juce::Rectangle<float> grid, juce::Colour accent)
{
    const float x0 = geo.beatToX (note.startBeat);
    const float w = geo.pixelsPerBeat() * (float) note.lengthBeats;
    if (x0 + w < (float) geo.keyboardWidth() || x0 > (float) geo.width() || ! (w > 0.0f))
        return;
    // Samples about 3 px apart over the part that can show, at least 12, at most 2000.
    const float from = juce::jmax (x0, grid.getX() - 32.0f), to = juce::jmin (x0 + w, grid.getRight() + 32.0f);
    if (! (to >= from))
        return;
    const double b0 = note.startBeat + (double) ((from - x0) / w) * note.lengthBeats;
    const double b1 = note.startBeat + (double) ((to - x0) / w) * note.lengthBeats;
    const int N = juce::jlimit (12, 2000, (int) ((to - from) / 3.0f));
    const auto beatAt = [&] (int i) { return b0 + (b1 - b0) * i / N; };

    bool deviates = false;
    for (int i = 0; i <= N && ! deviates; ++i)
        deviates = std::abs (wheelBendAt (beatAt (i)) - ownOffsetAt (note, beatAt (i))) > 0.05;
    if (! deviates)
        return;

    const float rowH = geo.rowHeight(), half = rowH * 0.5f;
    const double base = note.effectivePitch();
    const float yc = geo.pitchToY (base) + half;
    xs.resize ((size_t) N + 1);
    ys.resize ((size_t) N + 1);
    for (int i = 0; i <= N; ++i)
    {
        const double b = beatAt (i);
        const double e = wheelBendAt (b);
        const float dy = geo.isFolded() ? geo.pitchToY (base + e) - geo.pitchToY (base) : -rowH * (float) e;
        xs[(size_t) i] = geo.beatToX (b);
        ys[(size_t) i] = yc + dy;
    }
    juce::Path centre, upper, lower, band;
    for (int i = 0; i <= N; ++i)
    {
        const juce::Point<float> c (xs[(size_t) i], ys[(size_t) i]);
        if (i == 0)
        {
            centre.startNewSubPath (c);
            upper.startNewSubPath (c.translated (0.0f, -half));
            lower.startNewSubPath (c.translated (0.0f, half));
            band.startNewSubPath (c.translated (0.0f, -half));
        }
        else
        {
            centre.lineTo (c);
            upper.lineTo (c.translated (0.0f, -half));
            lower.lineTo (c.translated (0.0f, half));
            band.lineTo (c.translated (0.0f, -half));
        }
    }
    for (int i = N; i >= 0; --i)
        band.lineTo (xs[(size_t) i], ys[(size_t) i] + half);
    band.closeSubPath();

    const auto colour = (note.hasCustomColours ? juce::Colour (note.colourA) : accent).withAlpha (1.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 31));
    g.fillPath (band);
    g.setColour (colour.withAlpha ((juce::uint8) 89));
    strokeDashed (g, centre, 4.0f, 3.0f, 1.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 51));
    strokeDashed (g, upper, 4.0f, 3.0f, 1.0f);
    strokeDashed (g, lower, 4.0f, 3.0f, 1.0f);
}
} // namespace glimmerkey::pianoroll
