#include "pianoroll/core/FloatingDialogPlacement.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
std::optional<juce::Point<int>> keepDialogInside (juce::Rectangle<int> dialog, juce::Rectangle<int> room) noexcept
{
    if (dialog.getWidth() > room.getWidth() || dialog.getHeight() > room.getHeight())
        return std::nullopt;
    const int x = juce::jlimit (room.getX(), room.getRight() - dialog.getWidth(), dialog.getX());
    const int y = juce::jlimit (room.getY(), room.getBottom() - dialog.getHeight(), dialog.getY());
    if (x == dialog.getX() && y == dialog.getY())
        return std::nullopt;
    return juce::Point<int> { x, y };
}

std::optional<juce::Point<int>> placeFloatingDialog (const juce::Component& child, juce::Point<int> rollSize, int headerHeight,
                                                     float uiScale)
{
    /** Room kept free at the right of the roll for the side buttons: dialogs stop before it. */
    constexpr float sideButtonRoom = 52.0f;
    if (! (bool) child.getProperties().getWithDefault ("rollFloatingDialog", false))
        return std::nullopt;
    const juce::Rectangle<int> room (0, headerHeight, juce::jmax (1, rollSize.x - (int) std::ceil (sideButtonRoom * uiScale)),
                                     juce::jmax (1, rollSize.y - headerHeight));
    return keepDialogInside (child.getBounds(), room);
}

void FloatingDialogKeeper::keep (juce::Component* child, juce::Point<int> rollSize, int headerHeight, float uiScale)
{
    if (child == nullptr || moving)
        return;
    if (const auto place = placeFloatingDialog (*child, rollSize, headerHeight, uiScale))
    {
        const juce::ScopedValueSetter<bool> guard (moving, true);
        child->setTopLeftPosition (*place);
    }
}
} // namespace glimmerkey::pianoroll
