#include "model/ProcessorRings.h"

#include "platform/Clock.h"

namespace glimmerkey::model
{
bool ProcessorRings::postEditorMidi (const juce::MidiMessage& message)
{
    if (message.getRawDataSize() > maxInlineMidiBytes)
        return false;

    const std::lock_guard<std::mutex> posters (editorPostLock);
    return editorMidi.push (message);
}

bool ProcessorRings::postTimedMidi (const juce::MidiMessage& message)
{
    if (message.getRawDataSize() > maxInlineMidiBytes)
        return false;

    const std::lock_guard<std::mutex> posters (timedPostLock);
    return timedMidi.pushWith ([this, &message] (juce::MidiMessage& slot, int index)
                               {
                                   slot = message;
                                   // The stamp is taken after the copy, as close to the hand-over as possible.
                                   timedStamps[(size_t) index] = platform::Clock::ticks();
                               });
}

void ProcessorRings::postRecordedNoteFromAudio (NoteData&& note)
{
    if (! noteCaptureOn.load())
        return;

    postedCount.fetch_add (1);
    recordedFromAudio.pushMoved (std::move (note));
}

void ProcessorRings::postRecordedNoteFromMessageThread (const NoteData& note)
{
    if (! noteCaptureOn.load())
        return;

    postedCount.fetch_add (1);
    recordedFromMessageThread.push (note);
}

bool ProcessorRings::takeRecordedNote (NoteData& out)
{
    // Moving out leaves the slot's lists empty, so the audio thread's next move-in frees nothing.
    return recordedFromAudio.popMoved (out) || recordedFromMessageThread.popMoved (out);
}
} // namespace glimmerkey::model
