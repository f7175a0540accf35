/*
 * Ties the process-wide gamepad manager to one roll, for the stand-alone window only. connect()
 * installs the listener and starts the manager if the preference is on; setEnabled() starts or
 * stops it later and leaves the listener in place. The listener keeps a plain pointer to the roll,
 * so disconnect() has to run before the roll is destroyed.
 */
#include "editor/midi/GamepadLink.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/gamepad/GamepadRegistration.h"
#include "platform/GamepadManager.h"
#include "prefs/Preferences.h"

namespace glimmerkey::editor::gamepadlink
{
void connect (const EditorContext& context, platform::GamepadManager& manager)
{
    if (! context.isStandalone())
        return;
    auto* roll = &context.views.roll;
    manager.listener = [roll] (const platform::GamepadState& state, const platform::ButtonEdges& edges) {
        // The handler is looked up on every frame, so one registered later is still found; without
        // one the frame is dropped.
        if (const auto& frame = roll->registries().folderStates.get<pianoroll::GamepadFrameInput>().handle)
            frame (roll->context(), state, edges);
    };
    if (context.services.preferences.gamepadEnabled)
        manager.start();
}

void connect (const EditorContext& context)
{
    connect (context, platform::GamepadManager::instance());
}

void setEnabled (const EditorContext& context, platform::GamepadManager& manager, bool on)
{
    auto& prefs = context.services.preferences;
    prefs.gamepadEnabled = on;
    prefs.save();
    if (! context.isStandalone())
        return; // a host keeps its controllers: the choice waits for the stand-alone app
    if (on)
    {
        manager.start();
        return;
    }
    // Stopped first, then the roll's gamepad state is reset by hand and repainted, so no cursor
    // stays behind.
    manager.stop();
    auto& roll = context.views.roll;
    auto& pad = roll.state.overlays.gamepad;
    pad.cursor.active = false;
    pad.drivesRoll = false;
    pad.mode = 0;
    pad.boxSelect = false;
    roll.repaint();
}

void setEnabled (const EditorContext& context, bool on)
{
    setEnabled (context, platform::GamepadManager::instance(), on);
}

void disconnect (const EditorContext& context, platform::GamepadManager& manager)
{
    if (! context.isStandalone())
        return;
    // Cleared before the stop, so the manager no longer holds the roll's pointer.
    manager.listener = nullptr;
    manager.stop();
}

void disconnect (const EditorContext& context)
{
    disconnect (context, platform::GamepadManager::instance());
}
} // namespace glimmerkey::editor::gamepadlink
