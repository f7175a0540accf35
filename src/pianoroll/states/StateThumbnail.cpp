/*
 * Fits a state's notes into a small image in two passes: the first finds the pitch range, the
 * second draws each note as a bar or as a line sampled along its curve. Both note containers go
 * through the same templates, so they are scaled and drawn alike. A margin of two pixels is left
 * around the mapped area.
 */
#include "pianoroll/states/StateThumbnail.h"

#include "model/CurveEvaluation.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
bool isBent (const model::NoteData& n) noexcept
{
    return ! n.pitchPoints.empty() || ! n.pitchLfos.empty();
}

/** The curve at t: inside an LFO's range with points, the LFO's; else the note's pitch curve. */
double thumbnailCurveAt (const model::NoteData& n, double t) noexcept
{
    // LFOs are tried in order, so where two ranges overlap the first one with generated points
    // wins.
    for (const auto& lfo : n.pitchLfos)
        if (! lfo.generatedPoints.empty() && t >= lfo.startTime && t <= lfo.endTime)
            return model::evaluatePitchCurve (lfo.generatedPoints, t);
    return n.pitchPoints.empty() ? 0.0 : model::evaluatePitchCurve (n.pitchPoints, t);
}

template <typename Notes>
double lengthOf (const Notes& notes) noexcept
{
    double end = 0.0;
    for (const auto& n : notes)
        end = juce::jmax (end, n.startBeat + n.lengthBeats);
    return end;
}

template <typename Notes>
void render (juce::Image& image, const Notes& notes, double lengthBeats, juce::Colour colour)
{
    if (! image.isValid())
        return;
    const float w = (float) image.getWidth(), h = (float) image.getHeight();

    // 60 is used only when no finite pitch turns up; the first finite one replaces both ends.
    double lo = 60.0, hi = 60.0;
    bool any = false;
    for (const auto& n : notes)
    {
        const auto widen = [&] (double v) {
            // A NaN or infinite pitch is skipped so that it cannot spoil the scale for the other
            // notes.
            if (! std::isfinite (v))
                return;
            lo = any ? juce::jmin (lo, v) : v;
            hi = any ? juce::jmax (hi, v) : v;
            any = true;
        };
        if (! isBent (n))
            widen ((double) n.noteNumber);
        else
            for (int i = 0; i <= 48; ++i)
                widen ((double) n.noteNumber + thumbnailCurveAt (n, i / 48.0));
    }
    // The extra 1 gives the top pitch a full row. Pitches 60 to 67 make 8 rows, 5 pixels each in
    // an image 44 high, and the thickness is then capped at 4.
    const double R = juce::jmax (hi - lo + 1.0, 4.0);
    const double g = h - 4.0, m = w - 4.0;
    const float thickness = (float) juce::jlimit (1.5, 4.0, g / R);
    // The floor keeps the divisions below from dividing by zero when the length is 0.
    const double D = juce::jmax (lengthBeats, 0.25);

    juce::Graphics gfx (image);
    for (const auto& n : notes)
    {
        const double x = n.startBeat / D * m + 2.0;
        const double nw = juce::jmax (n.lengthBeats / D * m, 1.5);
        if (! isBent (n))
        {
            // This is the bar's top edge, hence the half thickness taken off. The curve below
            // omits it, because a stroke is centred on its path.
            const double y = g + 2.0 - ((n.noteNumber - lo + 0.5) / R) * g - thickness / 2.0;
            gfx.setColour (colour.withAlpha ((juce::uint8) 0xe6));
            gfx.fillRoundedRectangle ((float) x, (float) y, (float) nw, thickness, 1.0f);
            continue;
        }
        // Segments follow the drawn width: 40 pixels give 20 for a plain bend and 60 with LFOs.
        // The minimum of 4 also keeps j / k from dividing by zero.
        int k = (int) (nw * (n.pitchLfos.empty() ? 0.5 : 1.5));
        if (k < 5)
            k = 4;
        juce::Path line;
        for (int j = 0; j <= k; ++j)
        {
            const double t = (double) j / k;
            const double y = g + 2.0 - ((thumbnailCurveAt (n, t) + n.noteNumber - lo + 0.5) / R) * g;
            const juce::Point<float> p ((float) (x + t * nw), (float) y);
            if (j == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        gfx.setColour (colour.withAlpha ((juce::uint8) 0xf2));
        gfx.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
} // namespace

double thumbnailLength (const std::vector<model::NoteData>& notes) noexcept
{
    return lengthOf (notes);
}

double thumbnailLength (const RollNotes& notes) noexcept
{
    return lengthOf (notes);
}

void renderStateThumbnail (juce::Image& image, const std::vector<model::NoteData>& notes, double lengthBeats, juce::Colour colour)
{
    render (image, notes, lengthBeats, colour);
}

void renderStateThumbnail (juce::Image& image, const RollNotes& notes, double lengthBeats, juce::Colour colour)
{
    render (image, notes, lengthBeats, colour);
}
} // namespace glimmerkey::pianoroll
