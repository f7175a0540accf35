/*
 * Puts the controller's frame handler into the roll's folder states, so its caller needs only
 * GamepadFrameInput.
 */
#include "pianoroll/gamepad/GamepadRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/gamepad/GamepadControl.h"

namespace glimmerkey::pianoroll
{
void registerGamepad (RollRegistries& r)
{
    r.folderStates.get<GamepadFrameInput>().handle = gamepadcontrol::handleFrame;
}
} // namespace glimmerkey::pianoroll
