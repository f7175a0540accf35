#include "processor/ProcessorRings.h"

#include "platform/Clock.h"

namespace glimmerkey::processor
{
// A burst of note-ons must not leave the notes it started without their note-offs: only messages
// that end sound may use the last slots.

bool ProcessorRings::postEditorMidi (const juce::MidiMessage& message)
{
    return fitsInline (message) && editorMidi.push (message, endsSound (message));
}

bool ProcessorRings::postLiveInput (const juce::MidiMessage& message)
{
    return fitsInline (message) && liveInput.push (message, endsSound (message));
}

bool ProcessorRings::postTimedMidi (const juce::MidiMessage& message)
{
    if (! fitsInline (message))
        return false;
    return timedMidi.pushWith (
        [&message] (TimedMessage& slot)
        {
            slot.message = message;
            // The stamp is taken after the copy, as close to the hand-over as possible.
            slot.stamp = platform::Clock::ticks();
        },
        endsSound (message));
}

void ProcessorRings::postRecordedNoteFromAudio (model::NoteData&& note)
{
    if (! noteCaptureOn.load())
        return;

    postedCount.fetch_add (1);
    recordedFromAudio.pushMoved (std::move (note));
}

void ProcessorRings::postRecordedNoteFromMessageThread (const model::NoteData& note)
{
    if (! noteCaptureOn.load())
        return;

    postedCount.fetch_add (1);
    recordedFromMessageThread.push (note);
}

bool ProcessorRings::takeRecordedNote (model::NoteData& out)
{
    // Moving out leaves the slot's lists empty, so the audio thread's next move-in frees nothing.
    return recordedFromAudio.popMoved (out) || recordedFromMessageThread.popMoved (out);
}
} // namespace glimmerkey::processor
