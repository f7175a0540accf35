#pragma once

#include "processor/ProcessorSettings.h"
#include "processor/ShortMidiEntry.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::processor
{
/** The block's incoming MIDI, on any channel, for the tune key: while learning, the first note-on
    with a velocity becomes the key; otherwise a note-on of the key marks it held and flips the
    toggled mark, and its note-off (or a note-on at velocity 0) clears the held mark. Audio thread:
    atomics only. */
inline void followTuneKey (const juce::MidiBuffer& midi, ProcessorSettings& s) noexcept
{
    for (const auto metadata : midi)
    {
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        if (s.tuneKeyLearnArmed.load (std::memory_order_relaxed))
        {
            if (m.isNoteOn() && m.getVelocity() > 0)
            {
                s.tuneKey.store (m.getNoteNumber());
                s.tuneKeyLearnArmed.store (false);
            }
            continue;
        }
        const int key = s.tuneKey.load (std::memory_order_relaxed);
        if (key < 0 || ! (m.isNoteOnOrOff()) || m.getNoteNumber() != key)
            continue;
        if (m.isNoteOn() && m.getVelocity() > 0)
        {
            s.tuneKeyHeld.store (true);
            s.tuneKeyToggledOn.store (! s.tuneKeyToggledOn.load (std::memory_order_relaxed));
        }
        else
            s.tuneKeyHeld.store (false);
    }
}
} // namespace glimmerkey::processor
