#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace glimmerkey::processor { class TriggerPublisher; }

namespace glimmerkey::processor
{
/** What the window learns from incoming MIDI, read by its views through atomics:
    - the voice panel's key: armed, the first note-on becomes the learned key; afterwards that
      key's note-ons set `pressed` and flip `toggle`, its note-offs clear `pressed`;
    - the last moved controller (CC number, -1 pitch wheel, -2 channel pressure), its channel and
      a change counter, for the controller-learn controls.
    Audio thread: process(); any thread: the getters and arm(). */
class InputLearn
{
public:
    /** Arms the voice panel's key learn: the next note-on is learned. */
    void armKeyLearn() noexcept { keyLearnArmed.store (true); }
    void clearLearnedKey() noexcept { learnedKey.store (-1); keyPressed.store (false); }
    bool isKeyLearnArmed() const noexcept { return keyLearnArmed.load(); }
    int getLearnedKey() const noexcept { return learnedKey.load(); }
    bool isKeyPressed() const noexcept { return keyPressed.load(); }
    bool getKeyToggle() const noexcept { return keyToggle.load(); }

    int getLastController() const noexcept { return lastController.load(); }
    int getLastControllerChannel() const noexcept { return lastControllerChannel.load(); }
    int getControllerChangeCount() const noexcept { return controllerChanges.load(); }
    /** The millisecond counter when MIDI last arrived at the input (0: never), for "Receiving MIDI". */
    std::uint32_t getLastInputMs() const noexcept { return lastInputMs.load (std::memory_order_relaxed); }

    /** The voice-panel key step, for every message of the block's host MIDI. */
    void learnKeys (const juce::MidiBuffer& hostMidi) noexcept;

    /** While a trigger cue waits to learn its note: offers the block's first note-on (or, when the
        host sent none, `editorNoteOn`, the first note-on waiting in the editor's ring) to the
        message thread. The armed cue is read between two reads of the learn token and used only
        when the token was steady. */
    static void learnCue (TriggerPublisher& triggers, const juce::MidiBuffer& hostMidi,
                          const juce::MidiMessage* editorNoteOn) noexcept;

    /** Publishes the block's last moved controllers (after the recording step). */
    void publishControllers (const juce::MidiBuffer& hostMidi) noexcept;

private:
    std::atomic<bool> keyLearnArmed { false };
    std::atomic<int> learnedKey { -1 };
    std::atomic<bool> keyPressed { false };
    std::atomic<bool> keyToggle { true };

    std::atomic<std::uint32_t> lastInputMs { 0 };
    std::atomic<int> lastController { 0 };
    std::atomic<int> lastControllerChannel { 0 };
    std::atomic<int> controllerChanges { 0 };
};
} // namespace glimmerkey::processor
