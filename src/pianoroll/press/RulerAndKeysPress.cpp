#include "pianoroll/press/RulerAndKeysPress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/KeyAuditionGesture.h"
#include "pianoroll/gestures/RollGestureSlot.h"
#include "pianoroll/gestures/SeekGesture.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int auditionChannel = 16;

bool pressRuler (const RollContext& context, const RollPress& press)
{
    seekTo (context, press);
    context.state.gesture.dragMode = 1;
    context.gestures.begin (context, std::make_unique<SeekGesture>());
    context.host.repaintRoll();
    return true;
}

bool pressKeys (const RollContext& context, const RollPress& press)
{
    auto* processor = context.services.processor;
    if (press.mods.isPopupMenu() || processor == nullptr)
        return false;
    const int row = context.surface.geometry().yToNoteNumber (press.y);
    if (row < 0 || row > 127)
        return true;
    auto& held = context.state.audition.pianoKeyHeld;
    if (held >= 0)
        processor->postEditorMidi (juce::MidiMessage::noteOff (auditionChannel, held, (juce::uint8) 0));
    held = row;
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (auditionChannel, keyAuditionBend (context, row)));
    processor->postEditorMidi (juce::MidiMessage::noteOn (auditionChannel, row, (juce::uint8) 100));
    context.gestures.begin (context, std::make_unique<KeyAuditionGesture>());
    context.host.repaintRoll();
    return true;
}
} // namespace

bool pressRulerAndKeys (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea();
    const float rulerTop = grid.getY() - (float) context.state.header.rulerHeight;
    if (press.y >= rulerTop && press.y < grid.getY() && press.x >= grid.getX())
        return pressRuler (context, press);
    if (press.y >= grid.getY() && press.x < grid.getX())
        return pressKeys (context, press);
    return false;
}

int keyAuditionBend (const RollContext& context, int row)
{
    juce::ignoreUnused (context, row);
    // Rows of the plain 12-step grid sound as they are; tuned rows are left to the tuning snap.
    return 8192;
}
} // namespace glimmerkey::pianoroll
