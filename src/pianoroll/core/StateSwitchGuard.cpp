#include "pianoroll/core/StateSwitchGuard.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacingProcessor.h"
#include "processor/instances/InstanceLinks.h"
#include "processor/recording/MidiRecorder.h"

namespace glimmerkey::pianoroll
{
juce::String stateSwitchBlocker (const RollContext& context)
{
    const auto& state = context.state;
    auto* p = context.services.processor;
    if (state.panels.freeTransformOpen)
        return "Apply or cancel Free Transform first (Enter / Esc)";
    if (state.panels.lfoGeneratorOpen)
        return "Close the LFO Generator first";
    if (p != nullptr && p->instanceLinks().getLinkSource() != nullptr)
        return "Switch back from the Link edit first - states are per instance";
    if (state.gesture.perform.recording || (p != nullptr && p->midiRecorder().isRecording()))
        return "Stop recording first";
    return {};
}
} // namespace glimmerkey::pianoroll
