/*
 * Stores a key's message with the current tool, replacing any earlier message, then starts the
 * roll's timer and repaints so that it shows without waiting for other input.
 */
#include "pianoroll/core/KeyMessage.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"

namespace glimmerkey::pianoroll
{
void showKeyMessage (const RollContext& context, const juce::String& text)
{
    auto& message = context.registries.folderStates.get<KeyMessage>();
    message.text = text;
    message.tool = context.state.tool.tool;
    context.host.startRollTimer (idleTickMs);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
