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
    line.slope = xb > xa ? (yb - ya) / (xb - xa) : 0.0f;
    line.offset = (xb > xa ? ya : std::min (ya, yb)) - line.slope * xa;
    // The nodes that together cover [from, to], from the top down, without recursion.
    struct Span
    {
        std::size_t node;
        int from, to;
    };
    Span stack[64];
    int depth = 0;
    stack[depth++] = { 1, 0, (int) (nodes.size() / 2) - 1 };
    while (depth > 0)
    {
        const auto s = stack[--depth];
        if (s.to < from || s.from > to || s.from > last)
            continue;
        if (from <= s.from && s.to <= to)
        {
            keep (s.node, s.from, s.to, line);
            continue;
        }
        const int middle = (s.from + s.to) / 2;
        stack[depth++] = { 2 * s.node, s.from, middle };
        stack[depth++] = { 2 * s.node + 1, middle + 1, s.to };
    }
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
