/*
 * Sends pan, slide and pressure to the processor ahead of an audition, taken either from a point
 * along a note or from the new-note settings. Both routes end in postExpression, which fixes the
 * message order and the 7-bit scaling. inheritFrom works the other way: it copies a pressed note's
 * first values into the look state, from where sendDefaults later sends them unless the fixed
 * values are chosen.
 */
#include "pianoroll/notes/AuditionExpression.h"

#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

#include <cmath>

namespace glimmerkey::pianoroll::auditionexpression
{
namespace
{
constexpr int auditionChannel = 16;

// Takes the values in sending order: pan, slide, pressure. The arrays in the look state run the
// other way round.
void postExpression (processor::WindowFacingMidi& p, int channel, double pan, double slide, double pressure)
{
    p.postEditorMidi (juce::MidiMessage::controllerEvent (channel, 10, sevenBits (pan)));
    p.postEditorMidi (juce::MidiMessage::controllerEvent (channel, 74, sevenBits (slide)));
    p.postEditorMidi (juce::MidiMessage::channelPressureChange (channel, sevenBits (pressure)));
}
} // namespace

int sevenBits (double value) noexcept
{
    // std::lround has no defined result for NaN or infinity, so these become 0 first.
    if (! std::isfinite (value))
        return 0;
    // 0.5 gives 63.5, which rounds to 64; 1.2 gives 152 and is cut to 127.
    return juce::jlimit (0, 127, (int) std::lround (value * 127.0));
}

void sendNoteAt (const RollContext& context, int noteId, double position)
{
    auto* processor = processor::midiFacet (context.services.processor);
    auto* sequence = context.model.model();
    if (processor == nullptr || sequence == nullptr)
        return;
    const auto note = sequence->findNote (noteId);
    if (! note)
        return;
    // A position that is not finite counts as the note's start. For a note at beat 4 of length 2,
    // position 0.25 reads the curves at beat 4.5.
    const double u = std::isfinite (position) ? juce::jlimit (0.0, 1.0, position) : 0.0;
    const double beat = note->startBeat + u * note->lengthBeats;
    postExpression (*processor, auditionChannel, note->panAt (beat), note->slideAt (beat), note->pressureAt (beat));
}

void sendDefaults (const RollContext& context, int channel)
{
    auto* processor = processor::midiFacet (context.services.processor);
    if (processor == nullptr)
        return;
    const auto& e = context.state.look.newNoteExpression;
    const double* values = e.mode == 1 ? e.fixed : e.inherited; // pressure, slide, pan
    // Indexes run from 2 down to 0 because postExpression wants pan first while the arrays begin
    // with pressure.
    postExpression (*processor, juce::jlimit (1, 16, channel), values[2], values[1], values[0]);
}

void sendDefaultsLast (const RollContext& context)
{
    sendDefaults (context, auditionChannel);
}

void inheritFrom (const RollContext& context, int noteId)
{
    const auto* note = context.model.notes().findById (noteId);
    // An unknown note leaves the values inherited earlier in place.
    if (note == nullptr)
        return;
    auto& inherited = context.state.look.newNoteExpression.inherited;
    // An empty curve stands for full pressure, and for the middle of slide and pan, which goes out
    // as 64, the MIDI centre.
    inherited[0] = note->pressurePoints.empty() ? 1.0 : note->pressurePoints.front().value;
    inherited[1] = note->slidePoints.empty() ? 0.5 : note->slidePoints.front().value;
    inherited[2] = note->panPoints.empty() ? 0.5 : note->panPoints.front().value;
}
} // namespace glimmerkey::pianoroll::auditionexpression
