#include "pianoroll/lanes/HandlePick.h"

#include <cmath>

namespace glimmerkey::pianoroll::handlePick
{
Choice pick (const std::vector<Candidate>& candidates, juce::Point<float> pointer, float radius)
{
    Choice choice;
    double best = -1.0e9;
    for (const auto& c : candidates)
    {
        const double mx = (double) pointer.x - c.handle.x, my = (double) pointer.y - c.handle.y;
        const double px = (double) c.point.x - c.handle.x, py = (double) c.point.y - c.handle.y;
        const double d = std::hypot (mx, my);
        if (! (d < radius))
            continue;
        const double l = std::hypot (px, py);
        // On the handle's end (or a handle folded onto its point) there is no direction: distance alone.
        const double cosine = d > 0.5 && l > 0.5 ? (px * mx + py * my) / (l * d) : 0.0;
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
