/*
 * Computes the floating window's first size and position from plain numbers. The size from
 * wantedWindowSize is meant as input to floatingBounds, which picks a display, shrinks the size to
 * fit it and clamps the position last, since the limits depend on the final size.
 */
#include "views/synth/DetachPlacement.h"

namespace detach_placement
{
juce::Point<int> wantedWindowSize (bool hasEditor, int editorWidth, int editorHeight, bool resizable, int t, int m)
{
    const int w = hasEditor ? juce::jmax (editorWidth, 400) : 800;
    const int h = hasEditor ? juce::jmax (editorHeight, 300) : 600;
    const bool r = hasEditor && resizable;
    // A fixed 320 × 500 editor with t = 40 and m = 600 gives 402 raised to 600, by 500 + 40 + 32 =
    // 572.
    return { juce::jmax (w + (r ? 0 : 2), m), h + t + (r ? 0 : 32) };
}

juce::Rectangle<int> floatingBounds (juce::Point<int> size, juce::Rectangle<int> view, juce::Rectangle<int> remembered,
                                     const std::vector<juce::Rectangle<int>>& areas)
{
    const juce::Rectangle<int>* viewDisplay = nullptr;
    // Starting below zero lets the first display win even when the view overlaps none; ties keep
    // the earlier one.
    int most = -1;
    for (const auto& a : areas)
        if (const auto overlap = a.getIntersection (view); overlap.getWidth() * overlap.getHeight() > most)
        {
            most = overlap.getWidth() * overlap.getHeight();
            viewDisplay = &a;
        }

    const bool useRemembered = remembered.getWidth() >= 1 && remembered.getHeight() >= 1;
    juce::Rectangle<int> area { 0, 0, 1280, 800 };
    if (viewDisplay != nullptr)
        area = *viewDisplay;
    if (useRemembered)
        for (const auto& a : areas)
            if (a.contains (remembered.getCentre()))
            {
                area = a;
                break;
            }

    const int w = juce::jmin (size.x, area.getWidth());
    const int h = juce::jmin (size.y, area.getHeight());
    // Only the remembered position is used, not its size. If its centre is on no display, the
    // clamp below pulls that position onto the view's display.
    auto at = useRemembered ? remembered.getPosition()
                            : juce::Point<int> { area.getX() + area.getWidth() / 2 - w / 2, area.getY() + area.getHeight() / 2 - h / 2 };
    at.x = juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - w), at.x);
    at.y = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - h), at.y);
    return { at.x, at.y, w, h };
}
} // namespace detach_placement
