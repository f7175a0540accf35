/*
 * Works out the colours of notes whose fill follows an expression. A driver value from 0 to 1 is
 * read from the note or a CC lane at a beat, then looked up in the note's own stops or a preset;
 * noteExpressionGradient samples that pair along the note, and noteColourAt reads a single colour
 * back from the result. Missing or non-finite driver data falls back to the middle value 0.5, so a
 * colour always comes out.
 */
#include "pianoroll/panels/NoteExpressionColours.h"

#include "model/CurveEvaluation.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Stops = std::vector<model::GradientStop>;

// No stops give white and a single stop gives its colour, so the code below can count on at least
// two. The search expects the stops in rising order of position.
juce::Colour interpolateStops (const Stops& stops, double v, bool clampEnds)
{
    if (stops.empty())
        return juce::Colours::white;
    if (stops.size() == 1)
        return juce::Colour (stops.front().colour);
    v = juce::jlimit (0.0, 1.0, std::isfinite (v) ? v : 0.0);
    if (clampEnds)
    {
        if (v <= stops.front().position)
            return juce::Colour (stops.front().colour);
        if (v >= stops.back().position)
            return juce::Colour (stops.back().colour);
    }
    // Starts at the last pair, which serves a value beyond every stop. With stops at 0, 0.5 and 1,
    // v = 0.75 picks the second pair and f = 0.5.
    size_t i = stops.size() - 2;
    for (size_t k = 0; k + 1 < stops.size(); ++k)
        if (v <= stops[k + 1].position)
        {
            i = k;
            break;
        }
    const double p0 = stops[i].position, p1 = stops[i + 1].position;
    // Stops that nearly coincide would divide by almost zero, so the earlier one's colour is taken
    // instead.
    const double f = std::abs (p1 - p0) < 0.0001 ? 0.0 : juce::jlimit (0.0, 1.0, (v - p0) / (p1 - p0));
    return juce::Colour (stops[i].colour).interpolatedWith (juce::Colour (stops[i + 1].colour), (float) f);
}

double laneValueAt (const model::CCAutomationLane& lane, double beat)
{
    // The first LFO with generated points replaces the lane's own points entirely; the two are not
    // added.
    for (const auto& lfo : lane.lfos)
        if (! lfo.generatedPoints.empty())
            return model::evaluateExpressionCurve (lfo.generatedPoints, beat);
    if (lane.points.empty())
        return 0.5;
    return model::evaluateExpressionCurve (lane.points, beat);
}
} // namespace

const std::vector<ExpressionGradientPreset>& expressionGradientPresets()
{
    static const std::vector<ExpressionGradientPreset> presets = spectral::makeExpressionGradientPresets();
    return presets;
}

const ExpressionGradientPreset& expressionGradientByIndex (int index)
{
    const auto& presets = expressionGradientPresets();
    return juce::isPositiveAndBelow (index, (int) presets.size()) ? presets[(size_t) index] : presets.front();
}

juce::Colour expressionGradientColourAt (const model::NoteData& note, double v)
{
    if (! note.expressionGradientStops.empty())
        return interpolateStops (note.expressionGradientStops, v, false);
    return interpolateStops (expressionGradientByIndex (note.expressionGradient).stops, v, true);
}

// Sources without a case here, and a missing lane, keep the starting value of 0.5.
double expressionDriverValue (const model::NoteData& note, double beat, const NoteColourInputs& inputs)
{
    double v = 0.5;
    switch ((int) note.expressionColour)
    {
        case 3:
        {
            const double p = note.noteNumber + note.pitchAt (beat);
            const double lo = inputs.pitchLow, hi = inputs.pitchHigh;
            // With a range of 60 to 72, a pitch of 66 gives 0.5. A range with no width also gives
            // 0.5 rather than dividing by zero.
            v = hi - lo > 1.0e-9 ? (p - lo) / (hi - lo) : 0.5;
            break;
        }
        case 4: v = note.pressureAt (beat); break;
        case 5: v = note.slideAt (beat); break;
        case 6: v = note.panAt (beat); break;
        case 7:
            if (inputs.lanes != nullptr)
                for (const auto& lane : *inputs.lanes)
                    if (lane.laneId == note.expressionCCLane)
                    {
                        v = laneValueAt (lane, beat);
                        // Leaves only the loop, so the first lane with the matching id wins.
                        break;
                    }
            break;
        default: break;
    }
    return juce::jlimit (0.0, 1.0, std::isfinite (v) ? v : 0.5);
}

juce::ColourGradient noteExpressionGradient (const model::NoteData& note, juce::Rectangle<float> area,
                                             const NoteColourInputs& inputs)
{
    const float cy = area.getCentreY();
    const int source = (int) note.expressionColour;
    // Velocity and release velocity don't change along the note, so one colour is used at both
    // ends.
    if (source == 1 || source == 2)
    {
        const double v = (source == 1 ? note.velocity : note.releaseVelocity) / 127.0;
        const auto c = expressionGradientColourAt (note, v);
        return { c, area.getX(), cy, c, area.getRight(), cy, false };
    }
    // About one sample for every 6 pixels, held between 8 and 128: a width of 50 gives 8, 600
    // gives 100 and 900 gives 128.
    int n = (int) (area.getWidth() / 6.0f);
    if (n < 9)
        n = 8;
    n = juce::jmin (n, 128);
    const auto colourAt = [&] (double beat) { return expressionGradientColourAt (note, expressionDriverValue (note, beat, inputs)); };
    juce::ColourGradient gradient (colourAt (note.startBeat), area.getX(), cy, colourAt (note.endBeat()), area.getRight(), cy, false);
    // The constructor already set both ends, so only the inner positions are added, in rising
    // order.
    for (int i = 1; i < n; ++i)
        gradient.addColour ((double) i / n, colourAt (note.startBeat + (double) i / n * note.lengthBeats));
    return gradient;
}

juce::Colour noteColourAt (const model::NoteData& note, double t, const NoteColourInputs& inputs)
{
    t = juce::jlimit (0.0, 1.0, std::isfinite (t) ? t : 0.0);
    if (note.expressionColour != 0)
        return noteExpressionGradient (note, { 0.0f, 0.0f, 600.0f, 10.0f }, inputs).getColourAtPosition (t);
    if (note.hasCustomColours)
        return juce::Colour (note.colourA).interpolatedWith (juce::Colour (note.colourB), 0.5f);
    return inputs.defaultColour.interpolatedWith (inputs.secondColour, 0.5f);
}
} // namespace glimmerkey::pianoroll
