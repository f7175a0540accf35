#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The one-line field that edits an end of the global pitch range, over its button (fetched with
    `folderStates.get<DesignRangeField>()`). */
struct DesignRangeField
{
    std::unique_ptr<juce::TextEditor> editor;
    /** A field closed from inside its own key or focus handling, deleted at the next opening or
        with the roll. */
    std::unique_ptr<juce::TextEditor> closed;
    int end = 0; ///< 0 low, 1 high
    ~DesignRangeField();
};

namespace designrange
{
/** The note a typed range end means, or -1 for none: a note number ("64", "60.5", 0..127), a
    frequency ("440hz", "261.6 Hz", or a plain number while the range shows Hz; notes -1..140) or
    a note name in the roll's octaves ("C5" and "c" are 60, "C#4", "Db5", "D♭5", 0..127). */
double parsePitchRangeText (const juce::String& text, double referenceHz, bool plainNumbersAreHz);
/** Opens the field for an end (0 low, 1 high) over `area` (roll coordinates), filled with the end's
    text. Return or a focus loss keeps what it reads (an unreadable entry changes nothing), Escape
    drops it. */
void openField (const RollContext& context, int end, juce::Rectangle<int> area, const juce::String& text);
/** Closes the field, keeping its value when `commit`. */
void closeField (const RollContext& context, bool commit);
} // namespace designrange
} // namespace glimmerkey::pianoroll
