#include "editor/layout/DisplayGeometry.h"

#include "uikit/DisplayFit.h"

namespace glimmerkey::editor
{
juce::Rectangle<int> unionOfDisplays (const DisplayList& displays)
{
    juce::Rectangle<int> all;
    for (const auto& d : displays)
        if (! d.total.isEmpty())
            all = all.isEmpty() ? d.total : all.getUnion (d.total);
    return all;
}

const DisplayArea* displayWithLargestPart (const DisplayList& displays, juce::Rectangle<int> bounds)
{
    const DisplayArea* best = nullptr;
    juce::int64 bestArea = 0;
    for (const auto& d : displays)
    {
        const auto overlap = d.total.getIntersection (bounds);
        const auto area = (juce::int64) overlap.getWidth() * overlap.getHeight();
        if (area > bestArea)
        {
            best = &d;
            bestArea = area;
        }
    }
    return best;
}

const DisplayArea* displayContaining (const DisplayList& displays, juce::Point<int> point)
{
    for (const auto& d : displays)
        if (d.total.contains (point))
            return &d;
    return nullptr;
}

const DisplayArea* mainDisplay (const DisplayList& displays)
{
    for (const auto& d : displays)
        if (d.isMain)
            return &d;
    return displays.empty() ? nullptr : &displays.front();
}

juce::Point<int> scaledMinimumSize (float uiScale)
{
    return { (int) (uiScale * 600.0f), (int) (uiScale * 400.0f) };
}

namespace
{
int maximumFor (int unionSize, int floor, int wanted)
{
    return juce::jmax (floor, unionSize > 0 ? unionSize + 64 : 0, wanted > 0 ? wanted + 200 : 0);
}
} // namespace

SizeLimits sizeLimitsFor (int wantedWidth, int wantedHeight, float uiScale, const DisplayList& displays,
                          const DisplayArea* display)
{
    SizeLimits limits;
    const auto minimum = scaledMinimumSize (uiScale);
    limits.minWidth = minimum.x;
    limits.minHeight = minimum.y;
    if (display != nullptr && display->isUsable())
    {
        limits.minWidth = juce::jmax (320, juce::jmin (display->user.getWidth(), limits.minWidth));
        limits.minHeight = juce::jmax (240, juce::jmin (display->user.getHeight() - 40, limits.minHeight));
    }
    const auto all = unionOfDisplays (displays);
    limits.maxWidth = maximumFor (all.getWidth(), 2000, wantedWidth);
    limits.maxHeight = maximumFor (all.getHeight(), 1200, wantedHeight);
    return limits;
}

InitialSize initialWindowSize (int savedWidth, int savedHeight, float uiScale, const DisplayList& displays,
                               const DisplayArea* chosen)
{
    InitialSize result;
    result.limits = sizeLimitsFor (0, 0, uiScale, displays, nullptr);
    const auto minimum = scaledMinimumSize (uiScale);
    result.limits.minWidth = minimum.x;
    result.limits.minHeight = minimum.y;

    result.width = juce::jmax (savedWidth, minimum.x);
    result.height = juce::jmax (savedHeight, minimum.y);

    if (chosen != nullptr && chosen->isUsable())
    {
        result.width = juce::jmin (result.width, chosen->user.getWidth());
        result.height = juce::jmin (result.height, chosen->user.getHeight() - 40);
        result.limits.minWidth = juce::jmax (320, juce::jmin (result.limits.minWidth, chosen->user.getWidth()));
        result.limits.minHeight = juce::jmax (240, juce::jmin (result.limits.minHeight, chosen->user.getHeight() - 40));
    }

    // Without a display to measure, the maxima are the only bound a saved size meets.
    result.width = juce::jmin (result.width, result.limits.maxWidth);
    result.height = juce::jmin (result.height, result.limits.maxHeight);
    return result;
}

bool clampSizeToDisplay (int& width, int& height, juce::Rectangle<int> screenBounds, const DisplayList& displays,
                         int minWidth, int minHeight, int margin)
{
    const auto* display = displayWithLargestPart (displays, screenBounds);
    if (display == nullptr)
        return false;
    return uikit::fitSizeToArea (display->user, screenBounds.getTopLeft(), width, height, minWidth, minHeight, margin);
}

juce::Rectangle<int> boundsAfterFullscreen (juce::Rectangle<int> saved, juce::Rectangle<int> area)
{
    juce::Rectangle<int> b;
    if (saved.getWidth() > 0 && saved.getHeight() > 0 && saved.getWidth() < area.getWidth() - 8
        && saved.getHeight() < area.getHeight() - 8)
        b = saved;
    else
    {
        const int w = juce::jmin (1280, area.getWidth() - 120);
        const int h = juce::jmin (860, area.getHeight() - 120);
        b = juce::Rectangle<int> (juce::jmax (0, w), juce::jmax (0, h)).withCentre (area.getCentre());
    }

    const int w = juce::jmin (b.getWidth(), area.getWidth());
    const int h = juce::jmin (b.getHeight(), area.getHeight());
    int x = juce::jmax (b.getX(), area.getX());
    x = juce::jmin (x, area.getX() + juce::jmax (0, area.getWidth() - w));
    int y = juce::jmax (b.getY(), area.getY());
    y = juce::jmin (y, area.getY() + juce::jmax (0, area.getHeight() - h));
    return { x, y, w, h };
}

juce::Point<int> fitSizeForPluginEditor (const PluginFitInput& in)
{
    int ew = in.pluginWidth, eh = in.pluginHeight;
    if (in.displayScale > 1.0 && (ew > 1400 || eh > 900))
    {
        ew = (int) (ew / in.displayScale);
        eh = (int) (eh / in.displayScale);
    }
    const int dw = ew - (in.synthViewWidth - in.headerMargin);
    const int dh = in.headerMargin + (eh - in.synthViewHeight);
    const int tw = in.editorWidth + 26 + dw;
    const int th = in.editorHeight + 53 + dh;

    int width, height;
    if (in.exact)
    {
        width = juce::jmax ((int) (in.uiScale * 900.0f), tw);
        height = juce::jmax ((int) (in.uiScale * 400.0f), th);
    }
    else
    {
        width = juce::jmax (900, dw + 26 > 0 ? tw : in.editorWidth);
        height = juce::jmax (400, dh + 53 > 0 ? th : in.editorHeight);
    }
    if (! in.userArea.isEmpty())
    {
        width = juce::jmin (width, in.userArea.getWidth());
        height = juce::jmin (height, in.userArea.getHeight());
    }
    return { width, height };
}

juce::Point<int> windowSizeForAttachedEditor (const AttachedEditorGrowInput& in)
{
    int ew = in.pluginWidth, eh = in.pluginHeight;
    // Some editors report physical pixels on a scaled display; only the very large ones are read so.
    if (in.displayScale > 1.0 && (ew > 1400 || eh > 900))
    {
        ew = (int) (ew / in.displayScale);
        eh = (int) (eh / in.displayScale);
    }
    const int margin = juce::jmax (28, juce::roundToInt (in.uiScale * 28.0f));
    const int header = (int) (in.uiScale * 48.0f);
    const int strip = in.stripVisible ? (int) (in.uiScale * 40.0f) : 0;
    int width = juce::jmax (ew + margin + 22, 900, in.windowWidth);
    int height = juce::jmax (strip + margin + header + eh + 49, 400, in.windowHeight);
    if (! in.userArea.isEmpty())
    {
        width = juce::jmin (width, in.userArea.getWidth());
        height = juce::jmin (height, in.userArea.getHeight());
    }
    return { width, height };
}
} // namespace glimmerkey::editor
