#include "pianoroll/paint/NoteOutlinePath.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"

namespace glimmerkey::pianoroll
{
juce::Path noteOutlinePath (const model::NoteData& note, const RollGeometry& geo, float thickness)
{
    const float x = geo.beatToX (note.startBeat);
    const float w = geo.pixelsPerBeat() * (float) note.lengthBeats;
    const double base = note.effectivePitch();
    const float rowTop = geo.pitchToY (base);
    const float rowH = geo.rowHeight();
    juce::Path result;
    if (note.pitchPoints.empty() && note.pitchLfos.empty())
    {
        result.addRoundedRectangle (x, rowTop, w, rowH, juce::jmin (3.0f, rowH * 0.3f));
        return result;
    }
    const int c = (int) (w / 3.0f) <= 3 ? 4 : juce::jmin ((int) juce::jmin (w / 3.0f, 1.0e6f), 400);
    const double origin = note.curveOriginBeat >= 0.0 ? note.curveOriginBeat : note.startBeat;
    juce::Path line;
    line.preallocateSpace (3 * (c + 1));
    for (int i = 0; i <= c; ++i)
    {
        double u = 0.0;
        if (note.lengthBeats >= 1.0e-4)
            u = juce::jlimit (0.0, 1.0, ((double) i * note.lengthBeats / c + note.startBeat - origin) / note.lengthBeats);
        const std::vector<model::PitchPoint>* curve = &note.pitchPoints;
        for (const auto& lfo : note.pitchLfos)
            if (! lfo.generatedPoints.empty() && u >= lfo.startTime && u <= lfo.endTime)
            {
                curve = &lfo.generatedPoints;
                break;
            }
        const float px = x + (float) i * w / (float) c;
        const float py = rowTop + rowH * 0.5f + geo.semitonesToPixelsAt (base, model::evaluatePitchCurve (*curve, u));
        if (i == 0)
            line.startNewSubPath (px, py);
        else
            line.lineTo (px, py);
    }
    const float lw = note.lineWidth < 0.0f ? thickness : note.lineWidth;
    juce::PathStrokeType (juce::jmax (1.5f, lw * rowH), juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (result, line);
    return result;
}
} // namespace glimmerkey::pianoroll
