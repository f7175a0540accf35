#include "pianoroll/menus/MenuBesidePoint.h"

namespace glimmerkey::pianoroll::menuBesidePoint
{
juce::PopupMenu::Options options (juce::Point<int> at, juce::Component* target, int gap)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (at);
    const bool opensRight = display == nullptr || at.x < display->userArea.getCentreX();
    // An empty area makes the framework place the menu beside it (right or left, as it has room)
    // instead of below or above it, where a tall menu is pushed back over the point.
    const juce::Rectangle<int> edge (opensRight ? at.x + gap : at.x - gap, at.y, 0, 0);
    auto result = juce::PopupMenu::Options();
    if (target != nullptr)
        result = result.withTargetComponent (target);
    return result.withTargetScreenArea (edge);
}
} // namespace glimmerkey::pianoroll::menuBesidePoint
