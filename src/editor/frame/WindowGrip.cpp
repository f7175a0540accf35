/*
 * Turns a press, drag and release on a grip into onBegin, onDrag and onEnd calls, leaving the
 * resizing to whoever set them.
 */
#include "editor/frame/WindowGrip.h"

namespace glimmerkey::editor
{
WindowGrip::WindowGrip (Kind k) : kind (k)
{
    setRepaintsOnMouseActivity (kind == corner);
    setMouseCursor (kind == corner      ? juce::MouseCursor::BottomRightCornerResizeCursor
                    : kind == rightEdge ? juce::MouseCursor::LeftRightResizeCursor
                                        : juce::MouseCursor::UpDownResizeCursor);
    if (kind == corner)
        setAlwaysOnTop (true);
}

bool WindowGrip::hitTest (int x, int y)
{
    if (kind != corner)
        return true;
    const int w = getWidth(), h = getHeight();
    // Guards the division by the width below.
    if (w == 0)
        return true;
    // For a 16 by 16 grip this is y >= 12 - x: (0, 11) misses, (0, 12) hits.
    return (float) y >= (float) h - (float) h / 4.0f - (float) x * (float) h / (float) w;
}

void WindowGrip::paint (juce::Graphics& g)
{
    if (kind == corner)
        getLookAndFeel().drawCornerResizer (g, getWidth(), getHeight(), isMouseOverOrDragging(), dragging);
}

void WindowGrip::mouseDown (const juce::MouseEvent&)
{
    dragging = true;
    if (onBegin)
        onBegin();
}

void WindowGrip::mouseDrag (const juce::MouseEvent& e)
{
    // Screen positions, because the grip itself moves as the window resizes and local ones would
    // shift with it.
    const auto moved = e.getScreenPosition() - e.getMouseDownScreenPosition();
    if (onDrag)
        onDrag (kind == bottomEdge ? 0 : moved.x, kind == rightEdge ? 0 : moved.y);
}

void WindowGrip::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    if (onEnd)
        onEnd();
    repaint();
}
} // namespace glimmerkey::editor
