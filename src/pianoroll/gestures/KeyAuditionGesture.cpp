#include "pianoroll/gestures/KeyAuditionGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::pianoroll
{
void KeyAuditionGesture::end (const RollContext& context, const RollPress&)
{
    cancel (context);
    context.host.repaintRoll();
}

void KeyAuditionGesture::cancel (const RollContext& context)
{
    auto& held = context.state.audition.pianoKeyHeld;
    if (held >= 0 && context.services.processor != nullptr)
        context.services.processor->postEditorMidi (juce::MidiMessage::noteOff (16, held, (juce::uint8) 0));
    held = -1;
}
} // namespace glimmerkey::pianoroll
