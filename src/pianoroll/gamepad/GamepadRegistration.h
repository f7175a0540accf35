#pragma once

#include "platform/GamepadState.h"

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** Where the window hands the roll a game controller's poll (state and button edges): a folder
    state of the roll, bound by the gamepad folder's registration. */
struct GamepadFrameInput
{
    std::function<void (const RollContext&, const platform::GamepadState&, const platform::ButtonEdges&)> handle;
};

/** The gamepad's handling of the roll's frames. */
void registerGamepad (RollRegistries& r);
} // namespace glimmerkey::pianoroll
