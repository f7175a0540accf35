/*
 * Turns the room a host window leaves, in native pixels, into a rectangle in a component's own
 * coordinates. hostWindowGeometry collects the native handle and scale, and hostRoomInComponent
 * does the arithmetic without needing a native window.
 */
#include "uikit/HostWindowGeometry.h"

#include "uikit/NativeWindowTree.h"

#include <cmath>

namespace glimmerkey::uikit
{
juce::Rectangle<int> hostRoomInComponent (std::optional<juce::Point<int>> room, double platformScale,
                                          juce::Component& top, juce::Component& component)
{
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (! room.has_value() || ! (platformScale > 0.0))
        return {};
    // Flooring never claims a partly available pixel: 1001 at a scale of 1.5 gives 667.
    const int width = (int) std::floor (room->x / platformScale);
    const int height = (int) std::floor (room->y / platformScale);
    if (width < 50 || height < 50)
        return {};
    const auto inComponent = component.getLocalArea (&top, juce::Rectangle<int> (0, 0, width, height));
    // Only the size is kept; the component's offset inside its top-level window is dropped.
    return { 0, 0, inComponent.getWidth(), inComponent.getHeight() };
}

juce::Rectangle<int> hostWindowGeometry (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (peer == nullptr)
        return {};
    return hostRoomInComponent (roomInParentWindow (peer->getNativeHandle()), peer->getPlatformScaleFactor(), *top, component);
}

juce::String formatRect (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + "," + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + "x"
           + juce::String (r.getHeight());
}
} // namespace glimmerkey::uikit
