/*
 * Answers lookups and hit tests over the roll's laid-out rectangles, and rebuilds them by running
 * the registered steps in order. A later step sees what earlier ones laid out, and its targets win
 * in hitTest. inputsDigest hashes what the steps declare they read, so comparing two digests shows
 * whether those inputs changed.
 */
#include "pianoroll/core/RollLayout.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
void RollLayout::addTarget (const char* id, juce::Rectangle<float> area, int index)
{
    // Keeps the id pointer, not a copy of its text, so the string must outlive the target, as a
    // literal does. The note fields stay at -1.
    targets.push_back ({ id, index, area });
}

const HitTarget* RollLayout::find (const char* id, int index) const noexcept
{
    // Compares ids by text, since equal literals need not share an address. With a duplicate id
    // and index the first one laid out is returned, while hitTest prefers the last. The pointer is
    // good only until the target list next changes.
    for (const auto& t : targets)
        if (t.index == index && std::strcmp (t.id, id) == 0)
            return &t;
    return nullptr;
}

const HitTarget* RollLayout::findOnNote (const char* id, int noteId, int index) const noexcept
{
    for (const auto& t : targets)
        if (t.index == index && t.noteId == noteId && std::strcmp (t.id, id) == 0)
            return &t;
    return nullptr;
}

const LfoPlace* RollLayout::lfoPlace (int noteId, int index) const noexcept
{
    for (const auto& p : lfos)
        if (p.noteId == noteId && p.index == index)
            return &p;
    return nullptr;
}

juce::Rectangle<float> RollLayout::boundsOf (const char* id, int index) const noexcept
{
    const auto* t = find (id, index);
    return t != nullptr ? t->bounds : juce::Rectangle<float>();
}

const HitTarget* RollLayout::hitTest (juce::Point<float> point) const noexcept
{
    // Walks backwards so that the target added last wins where two overlap.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->bounds.contains (point))
            return &*it;
    return nullptr;
}

bool RollLayout::hitsKeyboardResizeGrip (float x, float y, juce::Rectangle<float> expressionTab) const noexcept
{
    if (! keyboardGrip.toFloat().contains (x, y))
        return false;
    // The tab takes the press where it overlaps the grip; an empty tab rectangle takes nothing
    // away.
    return ! (expressionTab.getWidth() > 0.0f && expressionTab.getHeight() > 0.0f && expressionTab.contains (x, y));
}

bool RollLayout::hitsDockedPanel (float x, float y, const RollState& state) const noexcept
{
    if (state.panels.helpShown)
        return false;
    // Each open flag is tested with its rectangle, because run does not reset these rectangles
    // itself.
    const auto inside = [x, y] (juce::Rectangle<int> r) { return r.toFloat().contains (x, y); };
    return (state.panels.statesPanelOpen && inside (statesPanel))
           || (state.panels.auditionPanelOpen && inside (auditionPanel))
           || (state.panels.linkPanelOpen && inside (linkPanel));
}

//==============================================================================
void LayoutDigest::add (std::uint64_t value) noexcept
{
    // Takes the bytes lowest first by shifting, so the digest does not depend on the machine's
    // byte order: 0x0102 feeds 0x02, 0x01, then six zeros. The product wraps modulo 2^64, as
    // unsigned arithmetic does.
    for (int i = 0; i < 8; ++i)
    {
        digest ^= (value >> (8 * i)) & 0xffu;
        digest *= 1099511628211ull;
    }
}

void LayoutDigest::add (float value) noexcept
{
    // Hashes the bit pattern rather than the number, so 0.0f and -0.0f give different digests
    // although they compare equal.
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    add ((std::uint64_t) bits);
}

void LayoutDigest::add (double value) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    add (bits);
}

//==============================================================================
void RollLayoutSteps::add (const char* name, Step step, Inputs inputs)
{
    steps.push_back ({ name, std::move (step), std::move (inputs) });
}

void RollLayoutSteps::run (const RollLayoutContext& context, RollLayout& layout) const
{
    // Only these two lists are emptied; the fixed rectangles keep their last values until a step
    // assigns them.
    layout.targets.clear();
    layout.lfos.clear();
    for (const auto& entry : steps)
        entry.step (context, layout);
}

std::uint64_t RollLayoutSteps::inputsDigest (const RollLayoutContext& context) const
{
    LayoutDigest digest;
    // A step added without inputs contributes nothing, so a change in what it reads does not show
    // in the digest.
    for (const auto& entry : steps)
        if (entry.inputs)
            entry.inputs (context, digest);
    return digest.value();
}

//==============================================================================
void layoutRollAreas (const RollLayoutContext& context, RollLayout& layout)
{
    const auto& g = context.geometry;
    const auto& header = context.state.header;
    const int w = g.width();
    layout.bounds = { 0, 0, w, g.height() };
    layout.toolbarRow = { 0, 0, w, header.toolbarHeight };
    layout.navStrip = { 0, header.toolbarHeight, w, header.navStripHeight };
    // Each header row starts where the one above ends: a toolbar of 40 and a strip of 20 put the
    // ruler at y 60.
    layout.ruler = { 0, header.toolbarHeight + header.navStripHeight, w, header.rulerHeight };
    layout.grid = g.noteGridArea();
    const int gridTop = g.headerHeight();
    const int gridBottom = (int) layout.grid.getBottom();
    layout.keyColumn = { 0, gridTop, g.keyboardWidth(), juce::jmax (0, gridBottom - gridTop) };
    // The grip is the right edge of the keys: 60 px wide keys give x 54 to 60, while 4 px wide
    // keys give x 0 and width 4 instead of a negative start.
    layout.keyboardGrip = { juce::jmax (0, g.keyboardWidth() - 6), gridTop, juce::jmin (6, g.keyboardWidth()),
                            juce::jmax (0, gridBottom - gridTop) };
    // Clipped to the roll, so a band reaching past the bottom edge is cut short.
    layout.bandBelowGrid = juce::Rectangle<int> (0, gridBottom, w, g.bandHeight()).getIntersection (layout.bounds);
    layout.expressionLanes = g.panelEase() > 0.0f ? g.expressionLaneArea().getIntersection (layout.bounds) : juce::Rectangle<int>();
    layout.modePillsY = g.modePillsY();
    layout.statusStripY = g.statusStripY();
    TransportStripInputs strip;
    strip.width = (float) w;
    strip.headerBarHeight = (float) header.toolbarHeight;
    strip.leftClusterEnd = headerLeftClusterEnd (context.state.scale, g.uiScale());
    strip.hosted = g.insidePluginHost();
    strip.scale = g.uiScale();
    strip.labelWidth = playbackLabelWidth();
    layout.transport = w > 0 ? computeTransportStripLayout (strip) : TransportStripLayout {};
}
} // namespace glimmerkey::pianoroll
