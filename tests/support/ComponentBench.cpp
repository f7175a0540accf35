/*
 * Feeds mouse, wheel, magnify and key input straight into the handlers of a component tree under
 * `root`, and renders that tree to images whose pixels can be read back. Points are given in root
 * coordinates; `componentAt` picks the receiver and `eventFor` converts them to the receiver's own
 * space. A press stores its target, point and time, which later drags and the release use, so
 * `mouseDown` has to come before `mouseDrag` and `mouseUp`.
 */
#include "support/ComponentBench.h"

namespace glimmerkey::test
{
juce::Image ComponentBench::render (float scale) const
{
    return root.createComponentSnapshot (root.getLocalBounds(), true, scale);
}

juce::Component* ComponentBench::componentAt (juce::Point<int> point) const
{
    if (! root.getLocalBounds().contains (point))
        return nullptr;
    // The root stands in when the hit test finds nothing inside its bounds, so null means only
    // that the point lies outside.
    auto* hit = root.getComponentAt (point);
    return hit != nullptr ? hit : &root;
}

juce::MouseEvent ComponentBench::eventFor (juce::Component& target, juce::Point<int> rootPoint, juce::ModifierKeys mods,
                                           int clicks, bool wasDragged) const
{
    // For an untransformed child at (30, 20) in the root, root point (35, 28) becomes (5, 8). The
    // press point is converted for the same target, so distances dragged come out in its
    // coordinates.
    const auto local = target.getLocalPoint (&root, rootPoint).toFloat();
    const auto down = target.getLocalPoint (&root, downPoint).toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, juce::Time::getCurrentTime(), down, downTime, clicks, wasDragged);
}

void ComponentBench::mouseMove (juce::Point<int> point, juce::ModifierKeys mods)
{
    if (auto* target = componentAt (point))
        target->mouseMove (eventFor (*target, point, mods, 0, false));
}

void ComponentBench::mouseDown (juce::Point<int> point, juce::ModifierKeys mods, int clicks)
{
    pressed = componentAt (point);
    downPoint = point;
    downTime = juce::Time::getCurrentTime();
    dragged = false;
    if (auto* target = pressed.getComponent())
        target->mouseDown (eventFor (*target, point, mods, clicks, false));
}

void ComponentBench::mouseDrag (juce::Point<int> point, juce::ModifierKeys mods)
{
    dragged = true;
    // The pressed component keeps getting drags even when the point has left it; once it is
    // deleted or released, they are dropped.
    if (auto* target = pressed.getComponent())
        target->mouseDrag (eventFor (*target, point, mods, 1, true));
}

void ComponentBench::mouseUp (juce::Point<int> point, juce::ModifierKeys heldKeys)
{
    if (auto* target = pressed.getComponent())
        target->mouseUp (eventFor (*target, point, heldKeys, 1, dragged));
    pressed = nullptr;
}

void ComponentBench::click (juce::Point<int> point, juce::ModifierKeys mods)
{
    mouseDown (point, mods);
    mouseUp (point);
}

void ComponentBench::rightClick (juce::Point<int> point, juce::ModifierKeys mods)
{
    mouseDown (point, mods);
    // The release carries the press's modifiers, so a handler that looks at the buttons on
    // mouse-up sees the same ones.
    if (auto* target = pressed.getComponent())
        target->mouseUp (eventFor (*target, point, mods, 1, false));
    pressed = nullptr;
}

void ComponentBench::doubleClick (juce::Point<int> point, juce::ModifierKeys mods)
{
    click (point, mods);
    // Looked up again after the click, whose handlers may have moved, hidden or deleted what was
    // there.
    if (auto* target = componentAt (point))
        target->mouseDoubleClick (eventFor (*target, point, mods, 2, false));
}

void ComponentBench::doubleClickAsDelivered (juce::Point<int> point, juce::ModifierKeys mods)
{
    click (point, mods);
    mouseDown (point, mods, 2);
    // Taken before the release because `mouseUp` clears `pressed`; it turns null if the release
    // handler deletes the component.
    const juce::Component::SafePointer<juce::Component> target (pressed.getComponent());
    mouseUp (point);
    if (target != nullptr)
        target->mouseDoubleClick (eventFor (*target, point, mods, 2, false));
}

void ComponentBench::wheel (juce::Point<int> point, float deltaX, float deltaY, juce::ModifierKeys mods)
{
    if (auto* target = componentAt (point))
    {
        // Zeroed first, so the reversed, smooth and inertial flags are false.
        juce::MouseWheelDetails details {};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        target->mouseWheelMove (eventFor (*target, point, mods, 0, false), details);
    }
}

void ComponentBench::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    mouseDown (from);
    // Multiplying before dividing keeps the integer steps even and ends exactly on `to`: 0 to 10
    // in 4 steps visits 2, 5, 7, 10. With no steps, the press is followed directly by the release.
    for (int i = 1; i <= steps; ++i)
        mouseDrag (from + (to - from) * i / juce::jmax (1, steps));
    mouseUp (to);
}

void ComponentBench::wheel (juce::Point<int> point, const juce::MouseWheelDetails& details, juce::ModifierKeys mods)
{
    if (auto* target = componentAt (point))
        target->mouseWheelMove (eventFor (*target, point, mods, 0, false), details);
}

void ComponentBench::magnify (juce::Point<int> point, float factor)
{
    if (auto* target = componentAt (point))
        target->mouseMagnify (eventFor (*target, point, {}, 0, false), factor);
}

bool ComponentBench::pressKey (const juce::KeyPress& key, juce::Component* target)
{
    // An unhandled key climbs from the target through its parents, and the root is the last one
    // asked.
    for (auto* c = target != nullptr ? target : &root; c != nullptr; c = c->getParentComponent())
    {
        if (c->keyPressed (key))
            return true;
        if (c == &root)
            break;
    }
    return false;
}

juce::Colour ComponentBench::pixel (const juce::Image& image, juce::Point<int> point)
{
    return image.getPixelAt (point.x, point.y);
}

int ComponentBench::countPixels (const juce::Image& image, juce::Rectangle<int> area,
                                 const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    // Clipping keeps the reads inside the image; an area wholly outside it counts 0.
    const auto clipped = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (test (data.getPixelColour (x, y)))
                ++count;
    return count;
}
} // namespace glimmerkey::test
