#pragma once

#include "pianoroll/sessions/DeferredRollCalls.h"

#include <cstdint>
#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The note menu opens at the release of a right click; the second press of a right double press
    on the same note then lands on a window the open menu blocks. This watch, alive while the menu
    is on screen, passes that press on to the roll as the double press it is (the roll closes the
    menu and paints ghosts); every other press only closes the menu, as any click beside a menu does. */
namespace notemenudoublepress
{
class Watch;

/** Starts watching for the second press on `noteId` of a right click pressed at `pressMs`; the
    watch ends when the returned handle goes (the menu's answer drops it). */
std::shared_ptr<Watch> watch (const RollContext& context, int noteId, std::uint32_t pressMs);
} // namespace notemenudoublepress
} // namespace glimmerkey::pianoroll
