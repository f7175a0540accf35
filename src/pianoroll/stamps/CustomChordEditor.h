#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;

/** The floating panel where a custom chord is named and its intervals picked on a two-octave
    keyboard. Kept in the folder states. */
struct CustomChordEditorState
{
    bool open = false;
    juce::String name;
    std::vector<int> intervals { 0 }; ///< sorted, the root (0) always in
    bool allowInversions = true;
    int editIndex = -1; ///< the chord being edited, -1 for a new one
    juce::Point<float> offset;
    bool dragging = false;
    juce::Point<float> lastDrag;

    static constexpr float width = 340.0f, height = 360.0f;
    /** Where the panel lies in a roll of that size (centred, moved by the offset, kept inside). */
    /** Centred on the roll plus the drag offset, kept inside the area side panels may use. */
    juce::Rectangle<float> bounds (float rollWidth, float rollHeight, juce::Rectangle<float> host) const noexcept;
    bool canSave() const noexcept { return name.isNotEmpty() && intervals.size() >= 2; }
    void toggle (int interval);
};

/** Opens the editor on custom chord `index`, or empty for a new chord (-1). */
void openCustomChordEditor (const RollContext& context, int index);
/** Closes the editor without saving, as its Cancel does; false when it was not open. */
bool cancelCustomChordEditor (const RollContext& context);
/** Removes a custom chord, saves the list and keeps the chosen chord inside it. */
void deleteCustomChord (const RollContext& context, int index);
/** A press anywhere on the roll while the editor is open (it lies over everything); always taken. */
bool customChordEditorPress (const RollContext& context, const RollPress& press);
/** Moves the panel while its title strip is dragged; false when it is not. */
bool dragCustomChordEditor (const RollContext& context, const RollPress& drag);
void paintCustomChordEditor (const RollPaintContext& paint, const CustomChordEditorState& editor);

/** The white and black keys: their intervals and where they lie in a panel at `panel`. */
struct ChordEditorKey
{
    int interval;
    juce::Rectangle<float> bounds;
    bool black;
};
std::vector<ChordEditorKey> chordEditorKeys (juce::Rectangle<float> panel);
} // namespace glimmerkey::pianoroll
