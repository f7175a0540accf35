/*
 * Moves a note's inner times along a piecewise linear map given by knots of old and new time, with
 * 0 and 1 held in place. Shape, depth and speed points of LFOs are left alone, while their ranges
 * and generated points move.
 */
#include "model/NoteData.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
void NoteData::warpTimes (const std::vector<std::pair<double, double>>& knots)
{
    // Knots must come in ascending old time, as the search below walks forward. With the single
    // knot (0.5, 0.25), time 0.75 maps to 0.625.
    std::vector<std::pair<double, double>> nodes { { 0.0, 0.0 } };
    nodes.insert (nodes.end(), knots.begin(), knots.end());
    nodes.emplace_back (1.0, 1.0);

    const auto map = [&nodes] (double x) {
        std::size_t i = 0;
        while (i + 2 < nodes.size() && x > nodes[i + 1].first)
            ++i;
        const auto [x0, y0] = nodes[i];
        const auto [x1, y1] = nodes[i + 1];
        // Two nodes at the same old time would divide by zero.
        if (x1 - x0 < 1e-12)
            return y1;
        return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    };
    const auto warpPoints = [&map] (auto& points) {
        for (auto& p : points)
            p.time = map (p.time);
    };

    warpPoints (pitchPoints);
    warpPoints (pressurePoints);
    warpPoints (slidePoints);
    warpPoints (panPoints);
    for (auto& lfo : pitchLfos)
    {
        lfo.startTime = map (lfo.startTime);
        lfo.endTime = map (lfo.endTime);
        warpPoints (lfo.generatedPoints);
    }
    for (auto& lfo : expressionLfos)
    {
        lfo.startTime = map (lfo.startTime);
        lfo.endTime = map (lfo.endTime);
        warpPoints (lfo.generatedPoints);
    }
    if (chopOn)
    {
        chop.rangeStart = map (chop.rangeStart);
        chop.rangeEnd = map (chop.rangeEnd);
        for (auto& t : chop.sliceTimes)
            t = map (t);
        for (auto& r : chop.rhythmRanges)
        {
            r.start = map (r.start);
            r.end = map (r.end);
        }
    }
}
} // namespace glimmerkey::model
