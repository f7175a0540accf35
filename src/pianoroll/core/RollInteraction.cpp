#include "pianoroll/core/RollInteraction.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollGestureSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
namespace
{
/** An inline field of the roll (a rename, a number typed into a panel) that has the keys. */
bool typingInRollField (const RollContext& context)
{
    auto* roll = context.host.rollComponent();
    if (roll == nullptr)
        return false;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return dynamic_cast<juce::TextEditor*> (focused) != nullptr && roll->isParentOf (focused);
}
} // namespace

bool isInteracting (const RollContext& context)
{
    return context.gestures.isActive() || context.host.isMouseButtonDownOnRoll() || typingInRollField (context);
}
} // namespace glimmerkey::pianoroll
