/*
 * Compares the modifier keys held now with those of the last poll and passes on only a change,
 * with the caller keeping the last value between calls.
 */
#include "pianoroll/core/ModifierTipPoll.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
bool pollModifierTip (RollContext& context, bool pointerOverRoll, int& lastHeld)
{
    const auto& state = context.state;
    const bool cutDrag = state.tool.tool == toolCut && state.gesture.isDragging();
    if (! pointerOverRoll && ! cutDrag)
    {
        // Held masks are zero or more, so -1 makes the next poll over the roll update the tip,
        // even with no key down.
        lastHeld = -1;
        context.hooks.clearModifierTip();
        return false;
    }
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    const int held = mods.getRawFlags()
                     & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    if (held != lastHeld)
    {
        lastHeld = held;
        context.hooks.updateModifierTip (juce::ModifierKeys (held));
    }
    return true;
}
} // namespace glimmerkey::pianoroll
