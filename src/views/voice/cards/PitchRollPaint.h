#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::views
{
/** The pitch roll shared by the pitch card and the TUNE tab: one column per analysis frame,
    the newest at the right, pitch upward, rows tinted by the tuning scale, the sung pitch as a trace
    and, for plain notes, the engine's notes as boxes. The view follows the voice only once it
    leaves the middle third, so a steady note never makes the rows crawl. */
namespace pitchroll
{
/** The history the roll draws from: rings of `length` entries, `write` the next slot. */
struct Columns
{
    const float* input = nullptr;  ///< the sung pitch (MIDI units, 0 or less: none)
    const float* output = nullptr; ///< the corrected pitch (same units)
    const int* note = nullptr;     ///< the engine's sounding note, -1 none
    int length = 0, write = 0;

    /** Entry i of the last n (0 the oldest). */
    int index (int i, int n) const noexcept { return ((write - n + i) % length + length) % length; }
};

struct Style
{
    float span = 12.0f;           ///< semitones shown
    bool labels = false;          ///< note names on the rows
    bool corrected = false;       ///< also draw the corrected pitch
    bool hideSilent = false;      ///< drop pitches where no note sounds
    bool plainNotes = false;      ///< the engine plays plain notes: draw them as boxes
    int scaleMask = 4095;         ///< bit k: pitch class k is a target
    int root = -1;                ///< the key's pitch class, -1 none
    float trustedLow = -1.0f, trustedHigh = -1.0f; ///< the trusted range (already shifted), -1 none
    int rangeDirection = 0;       ///< -1 below the range, +1 above
    juce::Colour accent { 0xff22d3ee };
};

/** How many columns fit `width` (at most 512; below 4 nothing is drawn). */
int columnCount (float width) noexcept;
/** The centre after one repaint: snaps to the newest pitch when below 0, then moves 8 % of the
    way toward it once it is more than 0.17 x span away. No pitch leaves it where it is. */
float follow (float centre, const Columns& c, int n, float span, bool hideSilent) noexcept;
/** Draws the roll in `area`, moving `centre` by the follow rule. */
void paint (juce::Graphics& g, juce::Rectangle<float> area, const Columns& c, const Style& style, float& centre);
} // namespace pitchroll
} // namespace glimmerkey::views
