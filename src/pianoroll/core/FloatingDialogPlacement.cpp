/*
 * Holds the roll's dialogs in view in two steps. Dialogs marked as floating are first moved clear
 * of the header and the side buttons at their own size; stamped dialogs are then fitted into the
 * whole roll, scaled down when they are too large for it.
 */
#include "pianoroll/core/FloatingDialogPlacement.h"

#include "pianoroll/core/OpenStamps.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
std::optional<juce::Point<int>> keepDialogInside (juce::Rectangle<int> dialog, juce::Rectangle<int> room) noexcept
{
    // Past this test the upper limits below cannot fall under the lower ones, which jlimit needs.
    if (dialog.getWidth() > room.getWidth() || dialog.getHeight() > room.getHeight())
        return std::nullopt;
    // In a room from 0 to 948, a dialog 300 wide at x 800 is limited to 648.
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
    // With a roll 1000 wide and a scale of 1.5 the strip takes 78, leaving 922. A tiny roll still
    // gives a room of at least 1 by 1.
    const juce::Rectangle<int> room (0, headerHeight, juce::jmax (1, rollSize.x - (int) std::ceil (sideButtonRoom * uiScale)),
                                     juce::jmax (1, rollSize.y - headerHeight));
    return keepDialogInside (child.getBounds(), room);
}

void fitDialogInside (juce::Component& dialog, juce::Rectangle<int> room)
{
    // The size without the transform, so repeated calls do not shrink a scaled dialog further.
    const int w = dialog.getWidth(), h = dialog.getHeight();
    if (w <= 0 || h <= 0 || room.isEmpty())
        return;
    // A 600 by 400 dialog in a 480 by 400 room gets 0.8 and is shown at 480 by 320.
    const float k = std::min ({ 1.0f, (float) room.getWidth() / (float) w, (float) room.getHeight() / (float) h });
    const auto shown = dialog.getBoundsInParent();
    const int shownW = k < 1.0f ? (int) std::ceil ((float) w * k) : w, shownH = k < 1.0f ? (int) std::ceil ((float) h * k) : h;
    // Rounding up can make the shown size a pixel larger than the room; the inner max then pins
    // the dialog to the room's left edge.
    const int x = juce::jlimit (room.getX(), std::max (room.getX(), room.getRight() - shownW), shown.getX());
    const int y = juce::jlimit (room.getY(), std::max (room.getY(), room.getBottom() - shownH), shown.getY());
    if (k < 1.0f)
    {
        // Scaled about its own top-left corner, which stays where it is placed.
        const auto transform = juce::AffineTransform::scale (k, k, (float) x, (float) y);
        if (dialog.getPosition() != juce::Point<int> (x, y))
            dialog.setTopLeftPosition (x, y);
        if (dialog.getTransform() != transform)
            dialog.setTransform (transform);
        return;
    }
    if (dialog.isTransformed())
        dialog.setTransform ({});
    if (dialog.getPosition() != juce::Point<int> (x, y))
        dialog.setTopLeftPosition (x, y);
}

void FloatingDialogKeeper::keep (juce::Component* child, juce::Point<int> rollSize, int headerHeight, float uiScale)
{
    if (child == nullptr || moving)
        return;
    // Covers both steps below: moving or transforming any child meanwhile makes a nested call
    // return at once.
    const juce::ScopedValueSetter<bool> guard (moving, true);
    if (const auto place = placeFloatingDialog (*child, rollSize, headerHeight, uiScale))
        child->setTopLeftPosition (*place);
    if (openStampOf (*child) != 0)
        fitDialogInside (*child, { 0, 0, rollSize.x, rollSize.y });
}
} // namespace glimmerkey::pianoroll
