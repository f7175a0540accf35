#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The scan panel's "Set Audio Offset" prompt: where the active scan layer's audio starts, in
    beats after its anchor. */
namespace scanOffsetPrompt
{
/** Offsets beyond this many beats (either way) are held to it: the time mapping needs finite,
    sane values, and no sketch is anywhere near this long. */
constexpr double maxOffsetBeats = 1.0e6;

/** The number a text begins with (optional sign, digits, a decimal point, an exponent): "2 beats"
    reads 2, "-1.5" reads -1.5, a text that does not begin with a number reads 0. False when the
    number is too large to be held as a double. */
bool leadingNumber (const juce::String& text, double& value);

/** The prompt closed with `result` (1: OK) and this text: on OK, with an active scan layer, the
    layer's offset becomes the number (held to the limits above), its analysis restarts and the
    roll repaints. A number too large to read changes nothing and the warning banner says so. */
void answer (const RollContext& context, int result, const juce::String& text);

/** The prompt's result callback, holding the roll and the prompt weakly; it reads the prompt's
    text field "offset" when the prompt closes. */
juce::ModalComponentManager::Callback* makeCallback (const RollContext& context, juce::Component& prompt);

/** Opens the prompt over the roll on the active layer's current offset (two decimals); nothing
    without an active scan layer. The prompt is freed when it closes. */
void open (const RollContext& context);
} // namespace scanOffsetPrompt
} // namespace glimmerkey::pianoroll
