#pragma once

#include "pianoroll/sessions/DeferredRollCalls.h"

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The form every asynchronous answer to the roll takes: a menu's chosen item, a confirmation.
    The answer may come after the roll is gone, so the callback holds the roll weakly and does
    nothing then; what it acts on it captured by value when the menu opened, and the action looks
    it up again by id (an item deleted meanwhile is skipped). */
namespace menuCallbacks
{
/** A menu's result callback: `act` runs with the chosen id while the roll exists, and not for a
    dismissed menu (0) or an id none of `itemIds` carries. */
std::function<void (int)> forMenu (later::RollRef roll, std::vector<int> itemIds,
                                   std::function<void (const RollContext&, int chosen)> act);

/** A confirmation's callback: `act` runs only on the confirming answer and while the roll exists;
    `dismiss` (removing the dialog) runs on either answer while the roll exists. */
std::function<void (bool)> forConfirmation (later::RollRef roll, std::function<void (const RollContext&)> act,
                                            std::function<void (const RollContext&)> dismiss = {});
} // namespace menuCallbacks
} // namespace glimmerkey::pianoroll
