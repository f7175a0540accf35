#pragma once

namespace juce
{
class KeyPress;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** Input on the Note Design panel while it is open: it takes every press (one outside the card
    closes it), its drags (the card, the colour square and hue strip, the line width, a gradient
    stop), their release, the hover cursor and the keys of its name fields. */
namespace notedesign
{
bool press (const RollContext& context, const RollPress& press);
/** A drag step of what the press armed; false when it armed nothing. */
bool drag (const RollContext& context, const RollPress& drag);
/** Ends the panel's drags; false when none was under way. */
bool release (const RollContext& context);
/** While a name is typed, every key goes to its field. */
bool key (const RollContext& context, const juce::KeyPress& key);
/** The mouse cursor over the card. */
bool hover (const RollContext& context, const RollPress& move);

void registerNoteDesign (RollRegistries& registries);
} // namespace notedesign
} // namespace glimmerkey::pianoroll
