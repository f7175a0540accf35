#pragma once

#include <functional>
#include <new>
#include <utility>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** An edit that runs out of memory is refused instead of ending the app (and losing every unsaved
    change with it). Edits record their undo step in a transaction that puts the sketch back when
    an exception leaves it; the roll's input (a key, a press, a drag step, a release) runs here, so
    a failed allocation cancels the gesture in progress, reads the notes again and says why. */
namespace outOfMemory
{
/** What the roll does when an input ran out of memory: the gesture in progress is cancelled (its
    edits put back), the roll's copy of the notes is read again and a warning says so. */
void refuse (const RollContext& context) noexcept;

/** Only the warning, for work that changes nothing of the sketch (the roll's copy of the notes
    left as it was, read again later): no gesture is cancelled. */
void warn (const RollContext& context) noexcept;

/** A menu's answer, refused as an input is when it runs out of memory. The answer comes later
    than the menu was built: once the roll is gone, nothing is told. */
std::function<void (int)> refusingAnswer (const RollContext& context, std::function<void (int)> answer);

/** Runs `input` (which returns whether it handled the event); when it runs out of memory, the
    edit is refused and the event counts as handled. */
template <typename Input>
bool refusing (const RollContext& context, Input&& input)
{
    try
    {
        return std::forward<Input> (input)();
    }
    catch (const std::bad_alloc&)
    {
        refuse (context);
        return true;
    }
}
} // namespace outOfMemory
} // namespace glimmerkey::pianoroll
