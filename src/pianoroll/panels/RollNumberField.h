#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll::numberfield
{
/** How a roll number field looks and what it takes. */
struct FieldStyle
{
    int maxCharacters = 7;
    float fontSize = 15.0f; ///< the UI font's size (it applies the UI scale itself)
    juce::Colour accent { 0xff60a5fa }; ///< the focused outline
};

/** Puts an inline number field on `host`: made in `slot` on first use (named `name`, one line,
    only digits and the point, centred, on top of the host's other children), then given `value`
    with two decimals. A field already in the slot keeps its place and only takes the new text.
    The caller places it. */
void show (juce::Component& host, std::unique_ptr<juce::TextEditor>& slot, const juce::String& name, double value,
           const FieldStyle& style);

/** Escape typed into `field` reaches `host` (the roll) as if typed there, once the field has let
    go of it: a text field keeps Escape for itself, so the modal around it would not close while it
    has the keyboard. */
void passEscapeTo (juce::TextEditor& field, juce::Component& host);

/** Places a field made by show (nothing for null) and gives it the UI font again when the UI
    scale changed since it was made, so its text grows with the modal around it. */
void place (juce::TextEditor* field, juce::Rectangle<int> bounds);

/** Removes the field in the slot from its parent and deletes it (nothing when the slot is empty). */
void remove (std::unique_ptr<juce::TextEditor>& slot);

/** A field's text read as a number: its leading digits with at most one point ("1.5.2" reads 1.5,
    ".5" 0.5); 0 when it starts with anything else or holds nothing. */
double readNumber (const juce::String& text);

/** `value` with two decimals (120 reads "120.00"). */
juce::String twoDecimals (double value);
} // namespace glimmerkey::pianoroll::numberfield
