/*
 * Resizes the key column with the pointer. Drags change only the roll's state and the release
 * alone writes the preferences, so a cancel has just the state to restore.
 */
#include "pianoroll/gestures/KeyWidthGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void KeyWidthGesture::drag (const RollContext& context, const RollPress& press)
{
    // Converting NaN or infinity to int is undefined, so such a position is dropped before the
    // cast.
    if (! std::isfinite (press.x))
        return;
    context.state.header.keyboardWidth = juce::jlimit (minWidth, maxWidth, (int) press.x);
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void KeyWidthGesture::end (const RollContext& context, const RollPress&)
{
    auto& prefs = *context.services.preferences;
    prefs.pianoKeyUserWidth = context.state.header.keyboardWidth;
    prefs.save();
    context.host.repaintRoll();
}

void KeyWidthGesture::cancel (const RollContext& context)
{
    context.state.header.keyboardWidth = startWidth;
    context.state.layoutStale = true;
}
} // namespace glimmerkey::pianoroll
