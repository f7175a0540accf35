#include "editor/midi/GamepadLink.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollRegistries.h"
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

void disconnect (const EditorContext& context, platform::GamepadManager& manager)
{
    if (! context.isStandalone())
        return;
    manager.listener = nullptr;
    manager.stop();
}

void disconnect (const EditorContext& context)
{
    disconnect (context, platform::GamepadManager::instance());
}
} // namespace glimmerkey::editor::gamepadlink
