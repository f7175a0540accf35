#include "pianoroll/transfer/DragOutGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/transfer/MidiExportService.h"
#include "pianoroll/transfer/TransferState.h"

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float dragOutDistance = 5.0f;
} // namespace

void DragOutGesture::drag (const RollContext& context, const RollPress& press)
{
    if (dragOutStarted || press.point().getDistanceFrom (down) <= dragOutDistance)
        return;
    dragOutStarted = true;
    bool writeFailed = false;
    const auto file = midiexport::writeMidiExportFile (context, writeFailed);
    if (writeFailed)
    {
        // Said out loud: a drag that silently carries nothing looks like a drop the host refused.
        context.state.panels.warning.show ("Could not write the MIDI file to drag",
                                           "Check that the temporary folder can be written and has free space");
        context.host.repaintRoll();
    }
    if (! file.existsAsFile())
        return;
    auto* roll = context.hooks.rollComponent();
    // The desktop's drag takes the pointer and the keys; the window gets the keys back after it.
    juce::Component::SafePointer<juce::Component> window (roll != nullptr ? roll->getTopLevelComponent() : nullptr);
    context.registries.folderStates.get<TransferState>().startExternalDrag (file, roll, [window]
    {
        if (window != nullptr && window->isShowing())
            window->grabKeyboardFocus();
    });
}

namespace dragout
{
bool pressOnDragTile (const RollContext& context, const RollPress& press, juce::Rectangle<float> tile)
{
    if (! tile.contains (press.point()))
        return false;
    context.gestures.begin (context, std::make_unique<DragOutGesture> (press.point()));
    return true;
}
} // namespace dragout
} // namespace glimmerkey::pianoroll
