#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A typed colour: trimmed, every "#" and a leading "0x" removed, then exactly 6 (opaque) or 8
    hexadecimal digits as ARGB; nothing for anything else. */
std::optional<juce::Colour> parseHexColour (const juce::String& text);

/** Commits the design modal's hex field into a slot of the Custom theme (copying the current theme
    into Custom first when another is selected; slot 6 is the playhead colour). With `commit` off
    or a text that is not a colour, nothing changes. */
bool commitHexColour (const RollContext& context, const juce::String& text, int slot, bool commit);

/** Writes a colour into a slot of the Custom theme, copying the current theme into Custom and
    selecting it first when another theme is current; slot 6 also sets the roll's playhead. */
void writeCustomSlotColour (const RollContext& context, int slot, juce::Colour colour);
} // namespace glimmerkey::pianoroll
