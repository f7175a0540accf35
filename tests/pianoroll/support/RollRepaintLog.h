#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::test
{
/** Notes every area a component asked to be repainted: a component's kept image hears each
    repaint before its window does. Set it on a visible component (which then owns it) around the
    step under test, and take it off again before rendering, since it paints nothing. */
struct RollRepaintLog : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back ({ 0, 0, 1 << 20, 1 << 20 });
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    bool covers (int x, int y) const
    {
        for (const auto& a : areas)
            if (a.contains (x, y))
                return true;
        return false;
    }
    /** The smallest rectangle holding every area (empty: none). */
    juce::Rectangle<int> bounds() const
    {
        juce::Rectangle<int> all;
        for (const auto& a : areas)
            all = all.isEmpty() ? a : all.getUnion (a);
        return all;
    }

    std::vector<juce::Rectangle<int>> areas;
};
} // namespace glimmerkey::test
