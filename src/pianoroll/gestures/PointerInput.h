#pragma once

#include "pianoroll/core/RollPress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's pointer entries past the press, each one call from the facade: the move (the hover
    slots), the exit, the drag (the drag steps), the release (the release steps, then a hover
    refresh) and the double-click. */
namespace pointer
{
/** The pointer moved with no button held: the hover slots decide cursor and hints. */
void moved (const RollContext& context, const RollPress& pointer);
/** The pointer left the roll: every exit slot forgets its hover marks. */
void exited (const RollContext& context);
/** A move with a button held; `distance` from the press point in pixels. */
void dragged (const RollContext& context, const RollPress& drag, float distance);
/** The release: the release steps, then, when the right button took part or a drag ran, the
    hover is refreshed at once, unless another button is still down over the roll or the pointer
    left it (or the roll went away while the release ran). */
void released (const RollContext& context, const RollPress& release);
void doubleClicked (const RollContext& context, const RollPress& press);
} // namespace pointer

/** Escape while a drag runs cancels it (the model goes back to how the press found it); true
    when it did. */
bool cancelGestureOnEscape (const RollContext& context, const juce::KeyPress& key);

/** Whether the window holding `component` fills the screen: its top-level resizable window's own
    flag while it is not on the desktop, else its peer's state; false without a component or a
    resizable window. */
bool isTopWindowFullScreen (const juce::Component* component);

/** Whether the roll may sound an audition by itself: always with "auditionWhilePlaying" on; else
    not while the sketch plays (unless what plays is a preview) nor while a linked host plays. */
bool canAuditionLocally (const RollContext& context);
} // namespace glimmerkey::pianoroll
