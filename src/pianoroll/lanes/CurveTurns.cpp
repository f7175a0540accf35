/*
 * Finds where a note's expression curve may bend and tells whether a stretch of it is straight, so
 * a caller can step along with nextTurn and ask straightAt about the stretch between two turns.
 * Both weigh the note's own points against the generated points of its LFOs of the same kind.
 * Nothing here changes the note or keeps state between calls.
 */
#include "pianoroll/lanes/CurveTurns.h"

#include "model/CurveEvaluation.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>

namespace glimmerkey::pianoroll::curveturns
{
bool straightBetween (const model::AutomationPoint& p, const model::AutomationPoint& q) noexcept
{
    return p.handleOutX == 0.0 && p.handleOutY == 0.0 && q.handleInX == 0.0 && q.handleInY == 0.0;
}

std::vector<model::AutomationPoint>::const_iterator firstAfter (const std::vector<model::AutomationPoint>& points, double t)
{
    // The model's own rule, so a turn is where the curve's value changes segment.
    return points.begin() + (std::ptrdiff_t) model::firstPointAfter (points, t);
}

bool straightAround (const std::vector<model::AutomationPoint>& points, double t)
{
    const auto after = firstAfter (points, t);
    // The order of the tests matters: *(after - 1) and *after are read only once both neighbours
    // are known to exist. An empty vector has begin equal to end and so counts as straight.
    return after == points.begin() || after == points.end() || straightBetween (*(after - 1), *after);
}

bool anyLfo (const model::NoteData& note, int kind) noexcept
{
    return std::any_of (note.expressionLfos.begin(), note.expressionLfos.end(),
                        [&] (const model::ExpressionLfo& lfo) { return lfo.type == kind && ! lfo.generatedPoints.empty(); });
}

double nextTurn (const model::NoteData& note, int kind, double t, double to)
{
    const auto& points = note.expressionCurve (kind);
    // Starts at the limit and only moves earlier: with t 0.3, to 1.0, a next point at 0.6 and an
    // LFO starting at 0.5, it goes 1.0, 0.6, 0.5.
    double turn = to;
    if (const auto after = firstAfter (points, t); after != points.end())
        turn = juce::jmin (turn, after->time);
    for (const auto& lfo : note.expressionLfos)
    {
        if (lfo.type != kind || lfo.generatedPoints.empty())
            continue;
        if (lfo.startTime > t)
            turn = juce::jmin (turn, lfo.startTime);
        else if (lfo.endTime > t)
        {
            turn = juce::jmin (turn, lfo.endTime);
            if (const auto after = firstAfter (lfo.generatedPoints, t); after != lfo.generatedPoints.end())
                turn = juce::jmin (turn, after->time);
        }
    }
    return turn;
}

bool straightAt (const model::NoteData& note, int kind, double t)
{
    const auto* lfo = note.expressionLfoAt (kind, t);
    return straightAround (lfo != nullptr ? lfo->generatedPoints : note.expressionCurve (kind), t);
}
} // namespace glimmerkey::pianoroll::curveturns
