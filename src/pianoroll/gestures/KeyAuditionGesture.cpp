/*
 * Keeps a single preview key sounding while the pointer slides along the piano keys. pianoKeyHeld
 * in the audition state names that key, with -1 for none; drag only moves an already sounding
 * note, so the press must have set it first.
 */
#include "pianoroll/gestures/KeyAuditionGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/AuditionBend.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::pianoroll
{
void KeyAuditionGesture::drag (const RollContext& context, const RollPress& press)
{
    auto& held = context.state.audition.pianoKeyHeld;
    auto* processor = processor::midiFacet (context.services.processor);
    if (held < 0 || processor == nullptr || press.x >= (float) context.state.header.keyboardWidth)
        return;
    const int row = context.surface.geometry().yToNoteNumber (press.y);
    // Off the MIDI range the old key keeps sounding, and staying on the same row does not strike
    // it again.
    if (row < 0 || row > 127 || row == held)
        return;
    // The order matters because the wheel acts on the whole channel: the old note ends before the
    // bend changes, and the new one starts already in tune.
    processor->postEditorMidi (juce::MidiMessage::noteOff (16, held, (juce::uint8) 0));
    held = row;
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (16, auditionBendFor (context, row)));
    processor->postEditorMidi (juce::MidiMessage::noteOn (16, row, (juce::uint8) 100));
    context.host.repaintRoll();
}

void KeyAuditionGesture::end (const RollContext& context, const RollPress&)
{
    cancel (context);
    context.host.repaintRoll();
}

void KeyAuditionGesture::cancel (const RollContext& context)
{
    auto& held = context.state.audition.pianoKeyHeld;
    if (held >= 0 && context.services.processor != nullptr)
        processor::midiFacet (context.services.processor)->postEditorMidi (juce::MidiMessage::noteOff (16, held, (juce::uint8) 0));
    // With -1 stored, a second cancel sends no further note-off.
    held = -1;
}
} // namespace glimmerkey::pianoroll
