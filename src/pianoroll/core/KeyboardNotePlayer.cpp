#include "pianoroll/core/KeyboardNotePlayer.h"

#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacingProcessor.h"

#include <algorithm>

namespace glimmerkey::pianoroll::keyboardnotes
{
namespace
{
void postNoteOff (RollContext& context, int note)
{
    if (auto* processor = context.services.processor)
        processor->postEditorMidi (juce::MidiMessage::noteOff (1, note));
}

bool keyOfNoteIsDown (int note, int octave)
{
    for (int c = 32; c < 127; ++c)
        if (computerKeyToNote (c, 0, octave) == note
            && juce::KeyPress::isKeyCurrentlyDown (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) c)))
            return true;
    return false;
}
} // namespace

bool press (RollContext& context, const juce::KeyPress& key)
{
    auto& state = context.state;
    const int character = (int) juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    const int note = computerKeyToNote (character, 0, state.quick.keyboardOctave);
    if (note < 0)
        return false;
    auto& held = state.audition.computerKeysHeld;
    if (std::find (held.begin(), held.end(), note) != held.end())
        return true; // key repeat
    held.push_back (note);
    if (auto* processor = context.services.processor)
        processor->postEditorMidi (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    return true;
}

void releaseLifted (RollContext& context)
{
    auto& held = context.state.audition.computerKeysHeld;
    const int octave = context.state.quick.keyboardOctave;
    for (auto it = held.begin(); it != held.end();)
    {
        if (keyOfNoteIsDown (*it, octave))
        {
            ++it;
            continue;
        }
        postNoteOff (context, *it);
        it = held.erase (it);
    }
}

void releaseAll (RollContext& context)
{
    auto& held = context.state.audition.computerKeysHeld;
    for (int note : held)
        postNoteOff (context, note);
    held.clear();
}
} // namespace glimmerkey::pianoroll::keyboardnotes
