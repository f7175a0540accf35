#include "model/ProcessorRings.h"

#include "platform/Clock.h"

namespace glimmerkey::model
{
template <int N>
bool ProcessorRings::accepts (const SpscRing<juce::MidiMessage, N>& ring, const juce::MidiMessage& message) noexcept
{
    // Copying a longer message out on the audio thread would allocate.
    if (message.getRawDataSize() > maxInlineMidiBytes)
        return false;
    // A burst of note-ons must not leave the notes it started without their note-offs.
    return ! (message.isNoteOn() && ring.size() >= SpscRing<juce::MidiMessage, N>::capacity - slotsKeptForReleases);
}

bool ProcessorRings::postEditorMidi (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> posters (editorPostLock);
    return accepts (editorMidi, message) && editorMidi.push (message);
}

bool ProcessorRings::postLiveInput (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> posters (livePostLock);
    return accepts (liveInput, message) && liveInput.push (message);
}

bool ProcessorRings::postTimedMidi (const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> posters (timedPostLock);
    if (! accepts (timedMidi, message))
        return false;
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
