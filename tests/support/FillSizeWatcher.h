/*
 * Opens an allocation watch around each of five fill, clip and line calls, forwards the call, and
 * keeps the biggest figure seen with a description of the call behind it. Calls not overridden
 * here go straight through the base class unweighed, so they never affect the result.
 */
#pragma once

#include "support/AllocationCounter.h"
#include "support/ForwardingRenderer.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <string>

namespace glimmerkey::test
{
/** The software renderer, noting the largest single allocation one fill or clip made (its edge
    table, taken in one piece), and which call it was. Sees malloc only where
    LargestAllocation::seesMalloc(). */
class FillSizeWatcher : public ForwardingRenderer
{
public:
    using ForwardingRenderer::ForwardingRenderer;

    // A running maximum: nothing in this class resets it between calls.
    std::size_t largest = 0;
    std::string largestCall;

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        weigh ("fillPath over " + p.getBoundsTransformed (t).toString(), [&] { ForwardingRenderer::fillPath (p, t); });
    }
    void fillRectList (const juce::RectangleList<float>& r) override
    {
        weigh ("fillRectList of " + juce::String (r.getNumRectangles()), [&] { ForwardingRenderer::fillRectList (r); });
    }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        weigh ("clipToPath over " + p.getBoundsTransformed (t).toString(), [&] { ForwardingRenderer::clipToPath (p, t); });
    }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override
    {
        bool result = false;
        // The call's return value is carried out through the captured variable, because weigh()
        // discards what the callable returns.
        weigh ("clipToRectangleList of " + juce::String (r.getNumRectangles()), [&] { result = ForwardingRenderer::clipToRectangleList (r); });
        return result;
    }
    void drawLine (const juce::Line<float>& l) override
    {
        weigh ("drawLine", [&] { ForwardingRenderer::drawLine (l); });
    }

private:
    template <typename Call>
    void weigh (const juce::String& what, Call&& call)
    {
        // The description was built by the caller before this point, so its own string allocations
        // fall outside the watch.
        const glimmerkey::testsupport::LargestAllocation watch;
        call();
        // Strictly greater, so of two calls that tie the first keeps its name, and calls that
        // allocate nothing leave largestCall empty.
        if (watch.bytes() > largest)
        {
            largest = watch.bytes();
            largestCall = what.toStdString();
        }
    }
};
} // namespace glimmerkey::test
