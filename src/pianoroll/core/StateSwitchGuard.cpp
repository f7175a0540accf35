/*
 * Decides whether the sketch state may be switched now and, if not, gives the message for the
 * user. It only reads the roll's panel and gesture state and the processor's facets. The checks
 * run in a fixed order, so with several blockers active the user is told of one at a time.
 */
#include "pianoroll/core/StateSwitchGuard.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSketch.h"

namespace glimmerkey::pianoroll
{
juce::String stateSwitchBlocker (const RollContext& context)
{
    const auto& state = context.state;
    auto* midi = processor::midiFacet (context.services.processor);
    auto* sketch = processor::sketchFacet (context.services.processor);
    if (state.panels.freeTransformOpen)
        return "Apply or cancel Free Transform first (Enter / Esc)";
    if (state.panels.lfoGeneratorOpen)
        return "Close the LFO Generator first";
    if (midi != nullptr && sketch->linkSource() != nullptr)
        return "Switch back from the Link edit first - states are per instance";
    // Two recordings count: the roll's own perform take and the processor's MIDI recording, which
    // is asked only when that facet exists.
    if (state.gesture.perform.recording || (midi != nullptr && midi->midiRecording()))
        return "Stop recording first";
    return {};
}
} // namespace glimmerkey::pianoroll
