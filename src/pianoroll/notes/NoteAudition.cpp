/*
 * Sounds a single preview note by posting MIDI messages to the processor. The shared audition
 * state holds the sounding key, or -1 for none: starting replaces it, bending requires it, and
 * stopping clears it, so callers can ask which key sounds before deciding to restart or bend. The
 * curve reader at the end sends nothing and only reads a note's points.
 */
#include "pianoroll/notes/NoteAudition.h"

#include "model/NoteData.h"
#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/AuditionExpression.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll::noteAudition
{
namespace
{
constexpr int rangeWithoutProcessor = 48;

} // namespace

// Zero semitones, or a value that is not finite, gives the centre, 8192. If a semitone were worth
// 170 units, half of one would give 8192 + 85 = 8277.
int bendFor (const RollContext& context, double semitones)
{
    const auto* processor = processor::transportFacet (context.services.processor);
    const double units = bendUnitsPerSemitone (processor != nullptr ? processor->pitchBendRange() : rangeWithoutProcessor);
    const double r = std::isfinite (semitones) ? std::round (units * semitones) : 0.0;
    return (int) juce::jlimit (0.0, 16383.0, 8192.0 + r);
}

void start (const RollContext& context, int key, int bendValue)
{
    auto* processor = processor::midiFacet (context.services.processor);
    // An invalid key returns before the state is touched, so a preview already sounding goes on.
    if (processor == nullptr || key < 0 || key > 127)
        return;
    auto& audition = context.state.audition;
    // The old note ends before the wheel moves, or it would be heard jumping to the new bend. The
    // bend in turn precedes the note-on, so the new note begins at its pitch.
    if (audition.dragAuditionPitch >= 0)
        processor->postEditorMidi (juce::MidiMessage::noteOff (channel, audition.dragAuditionPitch, (juce::uint8) 0));
    audition.dragAuditionPitch = key;
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (channel, juce::jlimit (0, 16383, bendValue)));
    auditionexpression::sendDefaultsLast (context);
    processor->postEditorMidi (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 80));
}

void startWithNoteExpression (const RollContext& context, const model::NoteData& note, int key, int bendValue)
{
    // Must come before the start, which sends the expression ahead of its note-on.
    auditionexpression::inheritFrom (context, note.id);
    start (context, key, bendValue);
}

void bend (const RollContext& context, int bendValue)
{
    auto* processor = processor::midiFacet (context.services.processor);
    if (processor == nullptr || context.state.audition.dragAuditionPitch < 0)
        return;
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (channel, juce::jlimit (0, 16383, bendValue)));
}

int sounding (const RollContext& context)
{
    return context.state.audition.dragAuditionPitch;
}

void stop (const RollContext& context)
{
    auto& audition = context.state.audition;
    const int key = audition.dragAuditionPitch;
    // Cleared even when no processor is there to receive the note-off, so no key is reported as
    // sounding afterwards; the local copy keeps the key for the message.
    audition.dragAuditionPitch = -1;
    audition.dragAuditionBentPitch = -1;
    auto* processor = processor::midiFacet (context.services.processor);
    if (key < 0 || processor == nullptr)
        return;
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (channel, 8192));
    processor->postEditorMidi (juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0));
}

double linearCurveValueAt (const model::NoteData& note, double position)
{
    const auto& p = note.pitchPoints;
    if (p.empty())
        return 0.0;
    const double u = juce::jlimit (0.0, 1.0, position);
    if (u <= p.front().time)
        return p.front().pitch;
    if (u >= p.back().time)
        return p.back().pitch;
    for (size_t k = 0; k + 1 < p.size(); ++k)
        if (p[k].time <= u && u <= p[k + 1].time)
        {
            const double span = p[k + 1].time - p[k].time;
            // Segments shorter than 0.001 take the left point's pitch instead of dividing by
            // almost nothing. Between pitch 0 at 0.2 and pitch 2 at 0.6, position 0.3 gives f =
            // 0.25 and the value 0.5.
            const double f = span < 0.001 ? 0.0 : (u - p[k].time) / span;
            return p[k].pitch + (p[k + 1].pitch - p[k].pitch) * f;
        }
    // Reached when no segment contains the position, as with NaN, which fails each comparison
    // above.
    return p.back().pitch;
}
} // namespace glimmerkey::pianoroll::noteAudition
