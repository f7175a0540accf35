#include "pianoroll/gestures/EdgeAutoScroll.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollViewport.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float edgeZone = 60.0f;
constexpr float maxBeatsPerEvent = 0.35f, maxRowsPerEvent = 0.3f;

/** -1..1: how deep the pointer is in the zone at the low edge (negative) or the high edge. */
float depthIn (float v, float low, float high) noexcept
{
    if (v < low + edgeZone)
        return -juce::jmin (1.0f, (low + edgeZone - v) / edgeZone);
    if (v > high - edgeZone)
        return juce::jmin (1.0f, (v - (high - edgeZone)) / edgeZone);
    return 0.0f;
}
} // namespace

EdgeScroll autoScrollAtEdges (const RollContext& context, float x, float y, bool horizontalOnly)
{
    EdgeScroll moved;
    if (! std::isfinite (x) || ! std::isfinite (y))
        return moved;
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea();
    if (grid.isEmpty())
        return moved;
    auto& view = context.state.view;

    if (const float d = depthIn (x, grid.getX(), grid.getRight()); d != 0.0f)
    {
        const float before = view.scrollX;
        float wanted = before + (d < 0.0f ? -1.0f : 1.0f) * maxBeatsPerEvent * d * d;
        // Never further before beat 0 than the view already is; then within the roll's scroll
        // range (a view left outside it, by a shorter timeline or the preference turned off,
        // comes back into it).
        wanted = juce::jmax (wanted, juce::jmin (before, 0.0f));
        const float right = juce::jmax (0.0f, (float) view.contentBeats - g.visibleBeatCount());
        wanted = viewport::clampBeatScroll (wanted, right, viewport::beatScrollSlack (view, context.services.preferences->viewBeforeBarOne));
        view.scrollX = wanted;
        moved.beats = view.scrollX - before;
    }
    if (! horizontalOnly)
        if (const float d = depthIn (y, grid.getY(), grid.getBottom()); d != 0.0f)
        {
            const float before = view.scrollY;
            view.scrollY = g.clampRowScroll (before + (d < 0.0f ? -1.0f : 1.0f) * maxRowsPerEvent * d * d);
            moved.rows = view.scrollY - before;
        }
    if (moved.moved())
        context.state.layoutStale = true;
    return moved;
}

int dragAuditionBend (double unitsPerSemitone, double semitones) noexcept
{
    const double bend = std::round (unitsPerSemitone * semitones) + 8192.0;
    return std::isfinite (bend) ? (int) juce::jlimit (0.0, 16383.0, bend) : 8192;
}
} // namespace glimmerkey::pianoroll
