#include "pianoroll/core/FloatingDialogPlacement.h"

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
} // namespace glimmerkey::pianoroll
