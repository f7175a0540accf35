/*
 * Keeps windows within the usable area of their display. The size arithmetic works on plain
 * rectangles, a wrapper feeds it a component's screen position and display, and
 * setSizeWithinDisplay resizes a window's content and, when stand-alone, then moves the window.
 * Width and height go in as the wanted size and come back as the fitted one.
 */
#include "uikit/DisplayFit.h"

namespace glimmerkey::uikit
{
namespace
{
bool displayFitUsable (juce::Rectangle<int> userArea) noexcept
{
    return userArea.getWidth() >= 200 && userArea.getHeight() >= 200;
}

const juce::Displays::Display* displayFitDisplayFor (juce::Rectangle<int> screenBounds)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);
}

/** The position that puts `bounds` inside `area` as far as it fits (its left and top edges win
    when it does not). */
juce::Point<int> displayFitPlaceInside (juce::Rectangle<int> bounds, juce::Rectangle<int> area) noexcept
{
    // A window 500 wide at x 1700 in an area ending at 1920 moves to 1420.
    const int x = juce::jmax (area.getX(), juce::jmin (bounds.getX(), area.getRight() - bounds.getWidth()));
    const int y = juce::jmax (area.getY(), juce::jmin (bounds.getY(), area.getBottom() - bounds.getHeight()));
    return { x, y };
}
} // namespace

bool fitSizeToArea (juce::Rectangle<int> userArea, juce::Point<int> topLeft, int& width, int& height, int minWidth,
                    int minHeight, int margin)
{
    if (! displayFitUsable (userArea))
        return false;
    const int roomX = userArea.getRight() - topLeft.x - margin;
    const int roomY = userArea.getBottom() - topLeft.y - margin;
    // The room beats the minimum: with 400 of room, a minimum of 600 and a wanted 900, the inner
    // part gives 600 and the outer limit cuts it to 400.
    const int newWidth = juce::jmin (juce::jmax (320, roomX), juce::jmax (minWidth, juce::jmin (roomX, width)));
    const int newHeight = juce::jmin (juce::jmax (240, roomY), juce::jmax (minHeight, juce::jmin (roomY, height)));
    const bool changed = newWidth != width || newHeight != height;
    width = newWidth;
    height = newHeight;
    return changed;
}

bool fitSizeToDisplay (juce::Component& component, int& width, int& height, int minWidth, int minHeight, int margin)
{
    if (! component.isShowing())
        return false;
    const auto bounds = component.getScreenBounds();
    const auto* display = displayFitDisplayFor (bounds);
    if (display == nullptr)
        return false;
    return fitSizeToArea (display->userArea, bounds.getTopLeft(), width, height, minWidth, minHeight, margin);
}

void setSizeWithinDisplay (juce::Component& component, int width, int height, int minWidth, int minHeight, int margin,
                           bool standalone)
{
    auto* top = component.getTopLevelComponent();
    const auto* display = top != nullptr && top->isShowing() ? displayFitDisplayFor (top->getScreenBounds()) : nullptr;
    if (display == nullptr || ! displayFitUsable (display->userArea))
    {
        component.setSize (width, height);
        return;
    }

    const auto user = display->userArea;
    // The frame is measured before resizing, while window and content still match. With a user
    // width of 1920, a margin of 20 and a frame of 10, the content may take 1870. A component that
    // is its own window has a frame of 0.
    const int frameWidth = juce::jmax (0, top->getWidth() - component.getWidth());
    const int frameHeight = juce::jmax (0, top->getHeight() - component.getHeight());
    width = juce::jmax (minWidth, juce::jmin (width, juce::jmax (0, user.getWidth() - 2 * margin) - frameWidth));
    height = juce::jmax (minHeight, juce::jmin (height, juce::jmax (0, user.getHeight() - 2 * margin) - frameHeight));

    if (! standalone)
    {
        // The host places its window: only the room right of and below the editor is ours.
        fitSizeToDisplay (component, width, height, minWidth, minHeight, margin);
        // The size may now be below the minimum applied earlier, because the room to the right and
        // below takes precedence.
        component.setSize (width, height);
        return;
    }

    component.setSize (width, height);
    if (top == &component)
        return;
    // The window's bounds are read after setSize, so a window that follows its content is placed
    // by its new size.
    const auto place = displayFitPlaceInside (top->getBounds(), user.reduced (margin));
    if (place != top->getPosition())
        top->setTopLeftPosition (place);
}
} // namespace glimmerkey::uikit
