#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** How far an edge scroll moved the view, in beats and rows (what a gesture's anchor is shifted
    by: x -= beats x pixels per beat, y -= rows x row height). */
struct EdgeScroll
{
    float beats = 0.0f, rows = 0.0f;
    bool moved() const noexcept { return beats != 0.0f || rows != 0.0f; }
};

/** Scrolls the view while a drag holds the pointer in the 60 px zone along an edge of the note
    grid, by up to 0.35 beat or 0.3 row per event growing with the square of the depth; never
    further before beat 0 than the view already is, and inside the scroll limits. */
EdgeScroll autoScrollAtEdges (const RollContext& context, float x, float y, bool horizontalOnly);

/** The distances (roll pixels) a press must travel before it becomes a drag. */
namespace dragThreshold
{
constexpr float segmentClick = 3.0f;
constexpr float pointClick = 4.0f; ///< also a pending resize, segment bend, handle side, right press
constexpr float duplicate = 5.0f;  ///< also a selection-move copy, the MIDI drag-out, LFO creation
constexpr float handlePull = 8.0f; ///< also lane handles
} // namespace dragThreshold

/** The drags' modifier conventions: Alt takes positions as they are (no time snap), Ctrl moves
    pitches continuously (no pitch or scale snap), Shift keeps a point drag on one axis and keeps
    an existing selection. */
inline bool bypassesTimeSnap (const juce::ModifierKeys& m) noexcept { return m.isAltDown(); }
inline bool bypassesPitchSnap (const juce::ModifierKeys& m) noexcept { return m.isCtrlDown() || m.isCommandDown(); }
inline bool locksAxis (const juce::ModifierKeys& m) noexcept { return m.isShiftDown(); }

/** The pitch bend (0..16383) that bends an auditioned note by `semitones`. */
int dragAuditionBend (double unitsPerSemitone, double semitones) noexcept;
} // namespace glimmerkey::pianoroll
