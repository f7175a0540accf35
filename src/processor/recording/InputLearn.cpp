/*
 * Scans a block's MIDI for three kinds of learning and skips the entries that isShortMidiEntry
 * refuses. learnKeys and publishControllers keep their results in atomics that other threads poll,
 * while learnCue holds no state and posts its find to the TriggerPublisher. The order of the
 * atomic stores matters, because a poller may look between two of them.
 */
#include "processor/recording/InputLearn.h"

#include "platform/Clock.h"
#include "processor/ShortMidiEntry.h"

#include "processor/triggers/TriggerPublisher.h"

namespace glimmerkey::processor
{
void InputLearn::learnKeys (const juce::MidiBuffer& hostMidi) noexcept
{
    for (const auto metadata : hostMidi)
    {
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        // While armed, messages go no further than this branch, so the note-on that picks the key
        // neither sets keyPressed nor flips keyToggle.
        if (keyLearnArmed.load())
        {
            if (m.isNoteOn())
            {
                // Stored before the flag drops, so whoever sees learning disarmed by this note
                // finds the new key.
                learnedKey.store (m.getNoteNumber());
                keyLearnArmed.store (false);
            }
            continue;
        }

        const auto key = learnedKey.load();
        if (key < 0 || ! m.isNoteOnOrOff() || m.getNoteNumber() != key)
            continue;

        if (m.isNoteOn())
        {
            keyPressed.store (true);
            keyToggle.store (! keyToggle.load());
        }
        else
        {
            keyPressed.store (false);
        }
    }
}

void InputLearn::learnCue (TriggerPublisher& triggers, const juce::MidiBuffer& hostMidi,
                           const juce::MidiMessage* editorNoteOn) noexcept
{
    const auto tokenBefore = triggers.learnToken();
    const auto cue = triggers.armedCueIndex();
    const auto tokenAfter = triggers.learnToken();
    if ((tokenBefore & 1u) != 0 || tokenBefore != tokenAfter || cue < 0 || cue > 15)
        return;

    for (const auto metadata : hostMidi)
    {
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        if (m.isNoteOn())
        {
            triggers.postCueLearn (cue, m.getNoteNumber(), m.getChannel(), tokenBefore);
            return;
        }
    }
    if (editorNoteOn != nullptr && editorNoteOn->isNoteOn())
        triggers.postCueLearn (cue, editorNoteOn->getNoteNumber(), editorNoteOn->getChannel(), tokenBefore);
}

void InputLearn::publishControllers (const juce::MidiBuffer& hostMidi) noexcept
{
    // A clock reading of 0 is stored as 1, since 0 stands for no input yet.
    if (! hostMidi.isEmpty())
        lastInputMs.store (juce::jmax<std::uint32_t> (1u, platform::Clock::nowMs()), std::memory_order_relaxed);
    for (const auto metadata : hostMidi)
    {
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        int controller;
        if (m.isController())
            controller = m.getControllerNumber();
        else if (m.isPitchWheel())
            controller = -1;
        else if (m.isChannelPressure())
            controller = -2;
        else
            continue;

        // The count rises last, so a poller that sees it change reads a controller and channel at
        // least that new.
        lastController.store (controller);
        lastControllerChannel.store (m.getChannel());
        controllerChanges.fetch_add (1);
    }
}
} // namespace glimmerkey::processor
