#include "pianoroll/lanes/LineEnvelope.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace glimmerkey::pianoroll
{
void LineEnvelope::reset (int width)
{
    last = std::max (0, width);
    std::size_t size = 1;
    while (size < (std::size_t) last + 1)
        size *= 2;
    nodes.assign (2 * size, Line {});
}

void LineEnvelope::add (float xa, float ya, float xb, float yb) noexcept
{
    if (last < 0 || ! (xb >= xa) || ! std::isfinite (xa) || ! std::isfinite (xb) || ! std::isfinite (ya) || ! std::isfinite (yb))
        return;
    const int from = std::max (0, (int) std::ceil (xa)), to = std::min (last, (int) std::floor (xb));
    if (from > to)
        return;
    Line line;
    line.x = xa;
    line.y = xb > xa ? ya : std::min (ya, yb);
    line.slope = xb > xa ? (yb - ya) / (xb - xa) : 0.0f;
    // The nodes that together cover [from, to], found from the leaves up: a stretch across a few
    // x's takes a few steps, not the tree's height twice.
    const std::size_t leaves = nodes.size() / 2;
    for (std::size_t l = (std::size_t) from + leaves, r = (std::size_t) to + leaves + 1; l < r; l /= 2, r /= 2)
    {
        if ((l & 1) != 0)
            keep (l++, line);
        if ((r & 1) != 0)
            keep (--r, line);
    }
}

void LineEnvelope::keep (std::size_t node, Line line) noexcept
{
    int level = 0;
    while ((node >> (level + 1)) != 0)
        ++level;
    const auto span = (int) ((nodes.size() / 2) >> level);
    const int from = (int) (node - ((std::size_t) 1 << level)) * span;
    keep (node, from, from + span - 1, line);
}

// A node keeps the line lowest at its middle; the other can be lowest only on one side of it and
// goes down that way, until it is nowhere lowest or reaches a single x.
void LineEnvelope::keep (std::size_t node, int from, int to, Line line) noexcept
{
    for (;;)
    {
        auto& held = nodes[node];
        if (line.at (from) >= held.at (from) && line.at (to) >= held.at (to))
            return;
        if (line.at (from) <= held.at (from) && line.at (to) <= held.at (to))
        {
            held = line;
            return;
        }
        const int middle = (from + to) / 2;
        if (line.at (middle) < held.at (middle))
            std::swap (held, line);
        if (from == to)
            return;
        if (line.at (from) < held.at (from))
        {
            node = 2 * node;
            to = middle;
        }
        else
        {
            node = 2 * node + 1;
            from = middle + 1;
        }
    }
}

float LineEnvelope::at (int x) const noexcept
{
    if (x < 0 || x > last)
        return none;
    std::size_t node = 1;
    int from = 0, to = (int) (nodes.size() / 2) - 1;
    float lowest = none;
    for (;;)
    {
        lowest = std::min (lowest, nodes[node].at (x));
        if (from == to)
            return lowest;
        const int middle = (from + to) / 2;
        if (x <= middle)
        {
            node = 2 * node;
            to = middle;
        }
        else
        {
            node = 2 * node + 1;
            from = middle + 1;
        }
    }
}
} // namespace glimmerkey::pianoroll
