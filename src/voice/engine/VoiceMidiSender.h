#pragma once

#include "voice/engine/VoiceEngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace glimmerkey::voice
{
/** Where the voice engine's MIDI goes: the callback `VoiceEngine::prepare` installs. Everything
    leaves on channel 16 (some controllers also on channel 1). */
class VoiceMidiSender
{
public:
    using Callback = std::function<void (const juce::MidiMessage&)>;

    explicit VoiceMidiSender (const VoiceEngineSettings& s) : settings (s) {}

    void setCallback (Callback c) { callback = std::move (c); }
    bool connected() const noexcept { return static_cast<bool> (callback); }

    /** Note-ons and the onset bend: withheld while notes are muted (note-offs go direct). */
    void send (const juce::MidiMessage& message) const
    {
        if (callback && ! settings.notesMuted.load (std::memory_order_relaxed))
            callback (message);
    }
    /** Note-offs, glide bends, centre bends and controllers: sent whatever the notes mute. */
    void sendDirect (const juce::MidiMessage& message) const
    {
        if (callback)
            callback (message);
    }

    /** A three-byte message (note, controller, pitch bend). */
    static juce::MidiMessage raw (int status, int data1, int data2)
    {
        return juce::MidiMessage (status & 0xff, data1 & 0x7f, data2 & 0x7f);
    }
    /** A two-byte message (channel pressure). */
    static juce::MidiMessage raw (int status, int data1) { return juce::MidiMessage (status & 0xff, data1 & 0x7f); }

private:
    const VoiceEngineSettings& settings;
    Callback callback;
};
} // namespace glimmerkey::voice
