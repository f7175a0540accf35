#include "pianoroll/notes/HandlePick.h"

#include <cmath>

namespace glimmerkey::pianoroll::handlePick
{
Choice pick (const std::vector<Candidate>& candidates, juce::Point<float> pointer, float radius)
{
    Choice choice;
    double best = -1.0e9;
    for (const auto& c : candidates)
    {
        const double mx = (double) pointer.x - c.point.x, my = (double) pointer.y - c.point.y;
        const double hx = (double) c.handle.x - c.point.x, hy = (double) c.handle.y - c.point.y;
        const double d = std::hypot (mx, my);
        if (! (d < radius))
            continue;
        const double l = std::hypot (hx, hy);
        // Too close to the point (or a handle folded onto it) to tell a direction: distance alone.
        const double cosine = d > 0.5 && l > 0.5 ? (hx * mx + hy * my) / (l * d) : 0.0;
        const double score = 3.0 * cosine - d;
        if (score > best)
        {
            best = score;
            choice = { c.pointIndex, c.outHandle };
        }
    }
    return choice;
}
} // namespace glimmerkey::pianoroll::handlePick
