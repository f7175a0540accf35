#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** A message a key wrote into the header tip ("No room before the song start for a copy"), and
    the tool it was written under: the hint line shows it until the tool changes. */
struct KeyMessage
{
    juce::String text;
    int tool = -1;
};

struct RollContext;

/** Writes a key's message into the header tip; it stays there until the tool changes. */
void showKeyMessage (const RollContext& context, const juce::String& text);
} // namespace glimmerkey::pianoroll
