#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** The size rule of a window that opens or grows from its top-left corner: with the room from
    that corner to the right and bottom edges of the display's user area, less `margin`, the width
    becomes min(max(320, room right), max(minimum width, min(room right, width))) and the height
    likewise with 240: the window ends inside the display, keeps its minimum where there is room
    for it, and is never squeezed below 320 x 240. Returns whether the size changed. An area of
    less than 200 x 200 (a report that cannot be trusted) leaves the size alone. */
bool fitSizeToArea (juce::Rectangle<int> userArea, juce::Point<int> topLeft, int& width, int& height, int minWidth,
                    int minHeight, int margin);

/** fitSizeToArea on the display that holds most of the component: only while it is on screen;
    otherwise false, and the size is left alone. Message thread. */
bool fitSizeToDisplay (juce::Component& component, int& width, int& height, int minWidth, int minHeight, int margin);

/** Gives a window's content component a new size that its window shows whole: limited to the
    display's user area less `margin` on either side and less the window's own frame around the
    component, and raised to the minimum. Under the stand-alone app the window, keeping its size,
    is then moved inside the user area (inset by `margin`) as far as it fits; inside a plug-in
    host, which places the window, the size also stays within the room right of and below the
    component (fitSizeToDisplay). Off screen, or on a display too small to trust, the component
    simply gets the size. Message thread. */
void setSizeWithinDisplay (juce::Component& component, int width, int height, int minWidth, int minHeight, int margin,
                           bool standalone);
} // namespace glimmerkey::uikit
