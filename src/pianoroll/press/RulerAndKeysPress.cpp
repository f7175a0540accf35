/*
 * Handles presses on the ruler and on the piano keys beside the grid. The entry point tries the
 * ruler-sound chip, then splits the rest by position into ruler band and keys. A key press resizes
 * the keyboard at its grip, opens row settings on the right button, or sounds the key through the
 * processor. The held key is kept in the audition state, so a later press can release it.
 */
#include "pianoroll/press/RulerAndKeysPress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/PitchLabelWidth.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/gestures/AuditionBend.h"
#include "pianoroll/gestures/KeyAuditionGesture.h"
#include "pianoroll/gestures/KeyWidthGesture.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/press/RulerPress.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::pianoroll
{
namespace
{
// JUCE counts MIDI channels from 1 to 16. Note-off, bend and note-on must share this one, or the
// release would miss the sounding note.
constexpr int auditionChannel = 16;

bool pressKeyGrip (const RollContext& context, const RollPress& press)
{
    // A double-click drops the user's own width by storing 0, and the label width is updated
    // before the repaint; a single press starts a resize from the current width.
    if (press.clicks >= 2)
    {
        context.services.preferences->pianoKeyUserWidth = 0;
        context.services.preferences->save();
        updatePitchLabelWidth (context);
        context.host.repaintRoll();
        return true;
    }
    context.gestures.begin (context, std::make_unique<KeyWidthGesture> (context.state.header.keyboardWidth));
    return true;
}

/** The ruler-sound chip: the ruler plays what lies under it, or stops doing so (and what it
    played stops at once). */
bool pressRulerSound (const RollContext& context, const RollPress& press)
{
    if (press.mods.isPopupMenu() || ! context.surface.layout().boundsOf ("rulerSound").contains (press.point()))
        return false;
    auto& prefs = *context.services.preferences;
    prefs.rulerSound = ! prefs.rulerSound;
    prefs.save();
    // Only switching off stops the preview; switching on waits for the next use of the ruler.
    if (! prefs.rulerSound)
        previews::stopPreview (context);
    context.host.repaintRoll();
    return true;
}

bool pressKeys (const RollContext& context, const RollPress& press)
{
    const bool right = press.mods.isPopupMenu();
    const auto& tab = context.state.panels.expression.expressionTab;
    // Tested before the row, since the grip belongs to the keyboard's area; a right press passes
    // over it and reaches the row settings.
    if (! right && context.surface.layout().hitsKeyboardResizeGrip (press.x, press.y, tab))
        return pressKeyGrip (context, press);

    const int row = context.surface.geometry().yToNoteNumber (press.y);
    if (right)
    {
        if (row >= 0 && row < 128)
            context.hooks.openRowSettings (row, press.x, press.y);
        return true;
    }
    auto* processor = processor::midiFacet (context.services.processor);
    // Without a processor the press is left untaken, while a press outside rows 0 to 127 is taken
    // and does nothing.
    if (processor == nullptr)
        return false;
    if (row < 0 || row > 127)
        return true;
    auto& held = context.state.audition.pianoKeyHeld;
    // The state remembers one key, so the old one is released before it is overwritten; otherwise
    // its note would keep sounding.
    if (held >= 0)
        processor->postEditorMidi (juce::MidiMessage::noteOff (auditionChannel, held, (juce::uint8) 0));
    held = row;
    // The bend goes first so that the note starts at its bent pitch instead of jumping to it.
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (auditionChannel, auditionBendFor (context, row)));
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
    // The ruler band ends at the grid's top: with the grid at 60 and a height of 24 it covers y
    // from 36 up to, but not including, 60.
    const float rulerTop = grid.getY() - (float) context.state.header.rulerHeight;
    // The chip comes first, so a press on it never also acts on the ruler or the keys.
    if (pressRulerSound (context, press))
        return true;
    if (press.y >= rulerTop && press.y < grid.getY() && press.x >= grid.getX())
        return pressRulerBand (context, press);
    if (press.y >= grid.getY() && press.x < grid.getX())
        return pressKeys (context, press);
    // The corner above the keys and left of the ruler lands here, as does the grid itself.
    return false;
}
} // namespace glimmerkey::pianoroll
