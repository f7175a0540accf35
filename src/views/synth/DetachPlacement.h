#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The floating synth window's first bounds: the size the editor needs around it and a place on
    the display under the view, or where the window last was when that display is still there.
    Pure: the view passes the displays' user areas in. */
namespace detach_placement
{
/** Window size for an editor of w × h (none: 800 × 600): a non-resizable editor gets the
    window's border and title bar added, and the toolbar of height T always. */
juce::Point<int> wantedWindowSize (bool hasEditor, int editorWidth, int editorHeight, bool resizable, int toolbarHeight,
                                   int minWidth);

/** The window's bounds: on the display containing the remembered bounds' centre (else the one
    the view overlaps most) at the remembered top-left, or centred on the view's display; sized
    to fit the display's user area and clamped into it. */
juce::Rectangle<int> floatingBounds (juce::Point<int> wantedSize, juce::Rectangle<int> viewOnScreen,
                                     juce::Rectangle<int> rememberedBounds, const std::vector<juce::Rectangle<int>>& userAreas);
} // namespace detach_placement
