#pragma once

namespace glimmerkey::platform
{
class GamepadManager;
}

namespace glimmerkey::editor
{
struct EditorContext;

/** Connects the process's game controller to the roll, in the stand-alone window only: inside a
    host the plug-in leaves controllers to the host. */
namespace gamepadlink
{
/** Forwards every poll to the roll and starts the manager when the gamepad preference is on. */
void connect (const EditorContext& context, platform::GamepadManager& manager);
void connect (const EditorContext& context);
/** The preferences' "Game Controller" switch: stores the choice; off stops the manager and takes
    the roll's gamepad cursor away, on starts the manager (stand-alone window only). */
void setEnabled (const EditorContext& context, platform::GamepadManager& manager, bool on);
void setEnabled (const EditorContext& context, bool on);
/** Clears the forwarding and stops the manager (the window is closing). */
void disconnect (const EditorContext& context, platform::GamepadManager& manager);
void disconnect (const EditorContext& context);
} // namespace gamepadlink
} // namespace glimmerkey::editor
