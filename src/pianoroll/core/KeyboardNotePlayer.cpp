#include "pianoroll/core/KeyboardNotePlayer.h"

#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"

#include <algorithm>

namespace glimmerkey::pianoroll::keyboardnotes
{
namespace
{
constexpr int firstChannel = 2, lastChannel = 15;

/** Sounding through the editor ring, or as played input in trigger mode (note messages only), so
    that trigger cues fire and the take records it like MIDI from a keyboard. */
void send (const RollContext& context, const juce::MidiMessage& message, bool asInput)
{
    auto* processor = processor::midiFacet (context.services.processor);
    if (processor == nullptr)
        return;
    if (! asInput)
        processor->postEditorMidi (message);
    else if (message.isNoteOnOrOff())
        processor->postLiveInput (message);
}

void silence (const RollContext& context, const RollAuditionState::ComputerKey& key, bool withBend)
{
    send (context, juce::MidiMessage::noteOff (key.channel, key.note, (juce::uint8) 0), key.asInput);
    if (withBend)
        send (context, juce::MidiMessage::pitchWheel (key.channel, 8192), key.asInput);
}

/** A key let go while recording becomes a note from where it went down: at least 1/32 beat, and
    none for a key held 64 beats or more (a key that stuck). */
void recordReleased (const RollContext& context, const RollAuditionState::ComputerKey& key)
{
    auto* processor = processor::midiFacet (context.services.processor);
    if (processor == nullptr || key.recordStart < 0.0)
        return;
    const double length = std::max (context.state.transport.playheadBeat.load() - key.recordStart, 1.0 / 32.0);
    if (! (length > 0.0 && length < 64.0) || ! processor->midiRecording())
        return;
    model::NoteData note;
    note.noteNumber = key.note;
    note.startBeat = key.recordStart;
    note.lengthBeats = length;
    note.velocity = 100;
    processor->postRecordedNote (std::move (note));
}

bool isCurrentlyDown (int keyCode)
{
    // JUCE reports the key as delivered; a letter may have come in either case.
    if (juce::KeyPress::isKeyCurrentlyDown (keyCode))
        return true;
    if (keyCode > 0 && keyCode < 256)
    {
        const auto c = (juce::juce_wchar) keyCode;
        return juce::KeyPress::isKeyCurrentlyDown ((int) juce::CharacterFunctions::toLowerCase (c))
               || juce::KeyPress::isKeyCurrentlyDown ((int) juce::CharacterFunctions::toUpperCase (c));
    }
    return false;
}

void forget (RollAuditionState& audition)
{
    audition.computerKeys.clear();
    audition.computerKeysHeld.clear();
    audition.keyboardHeldPitches.clear();
}

bool shiftOctave (const RollContext& context, int direction)
{
    auto& state = context.state;
    const int octave = state.quick.keyboardOctave;
    if ((direction > 0 && octave > 7) || (direction < 0 && octave < 1))
        return true;
    // Notes held in the old octave would never be released by their keys again.
    for (const auto& key : state.audition.computerKeys)
        silence (context, key, false);
    forget (state.audition);
    state.quick.keyboardOctave = octave + direction;
    context.host.repaintRoll();
    return true;
}
} // namespace

KeyStateFn keyIsDown = isCurrentlyDown;

bool press (const RollContext& context, const juce::KeyPress& key)
{
    auto& state = context.state;
    if (context.services.processor == nullptr || key.getModifiers().isCtrlDown())
        return false;
    const int code = key.getKeyCode();
    const auto typed = key.getTextCharacter();
    if (typed == '+' || typed == '=' || code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd)
        return shiftOctave (context, 1);
    if (typed == '-' || code == '-' || code == juce::KeyPress::numberPadSubtract)
        return shiftOctave (context, -1);

    // Key codes on Linux are the typed character, in the case typed: the layouts name upper case.
    const int character = (int) juce::CharacterFunctions::toUpperCase (typed != 0 ? typed : (juce::juce_wchar) code);
    const int layout = context.services.preferences != nullptr ? context.services.preferences->keyboardLayout : 0;
    const int note = computerKeyToNote (character, layout, state.quick.keyboardOctave);
    if (note < 0 || note > 127)
        return false;
    auto& audition = state.audition;
    const auto held = std::find_if (audition.computerKeys.begin(), audition.computerKeys.end(),
                                    [character] (const auto& k) { return k.keyCode == character; });
    if (held != audition.computerKeys.end())
        return true; // the key's own repeat

    RollAuditionState::ComputerKey played;
    played.keyCode = character;
    played.note = note;
    played.channel = juce::jlimit (firstChannel, lastChannel, audition.keyboardNextChannel);
    audition.keyboardNextChannel = played.channel + 1 > lastChannel ? firstChannel : played.channel + 1;
    played.asInput = state.tool.playbackMode == 1;
    // A key played as input (trigger mode) reaches the recorder with the block's incoming MIDI;
    // one that only sounds is recorded here, from where it went down.
    if (! played.asInput && processor::settingsFacet (context.services.processor)->processorSettings().recordingArmed.load())
        played.recordStart = std::max (0.0, state.transport.playheadBeat.load());
    audition.computerKeys.push_back (played);
    audition.computerKeysHeld.push_back (note);
    audition.keyboardHeldPitches.push_back (note);
    send (context, juce::MidiMessage::pitchWheel (played.channel, 8192), played.asInput);
    send (context, juce::MidiMessage::noteOn (played.channel, note, (juce::uint8) 100), played.asInput);
    context.host.startRollTimer (idleTickMs); // it asks for the key's release too
    context.host.repaintRoll();
    return true;
}

bool releaseLifted (const RollContext& context)
{
    auto& audition = context.state.audition;
    bool released = false;
    for (std::size_t i = 0; i < audition.computerKeys.size();)
    {
        const auto key = audition.computerKeys[i];
        if (keyIsDown (key.keyCode))
        {
            ++i;
            continue;
        }
        silence (context, key, true);
        recordReleased (context, key);
        audition.computerKeys.erase (audition.computerKeys.begin() + (std::ptrdiff_t) i);
        if (i < audition.computerKeysHeld.size())
            audition.computerKeysHeld.erase (audition.computerKeysHeld.begin() + (std::ptrdiff_t) i);
        if (i < audition.keyboardHeldPitches.size())
            audition.keyboardHeldPitches.erase (audition.keyboardHeldPitches.begin() + (std::ptrdiff_t) i);
        released = true;
    }
    if (released)
        context.host.repaintRoll();
    return released;
}

void releaseAll (const RollContext& context)
{
    auto& audition = context.state.audition;
    for (const auto& key : audition.computerKeys)
        silence (context, key, true);
    forget (audition);
}

void forgetAll (const RollContext& context)
{
    forget (context.state.audition);
}
} // namespace glimmerkey::pianoroll::keyboardnotes
