#pragma once

#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"

#include <memory>
#include <new>
#include <utility>

namespace glimmerkey::pianoroll
{
/** A callback for a panel or dialog the roll owns (a settings change, a button, a name asked
    for). It finds the roll through `alive`: a closed dialog waiting for its posted deletion may
    outlive the roll, and then the call does nothing. The dialog calls it from the message loop
    (a text editor's change message, a slider), outside the roll's input, so an allocation that
    fails inside is refused here as the roll's input is, instead of leaving the loop and ending
    the app with every unsaved change. A refused call gives what a call after the roll has gone
    gives. */
template <typename Act>
auto guardedRollCall (std::weak_ptr<int> alive, const RollContext* context, Act act)
{
    return [alive = std::move (alive), context, act = std::move (act)] (auto&&... args) {
        using Result = decltype (act (*context, args...));
        if (alive.expired())
            return Result();
        try
        {
            return act (*context, args...);
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory::refuse (*context);
            return Result();
        }
    };
}
} // namespace glimmerkey::pianoroll
