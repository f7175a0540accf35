#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** Where playback is: the playhead with its glow and head (one per sounding cue voice while cues
    play side by side), the dimmed line where the host or the
    last playback stands, and the dashed line where playback last started. */
juce::Rectangle<int> drawPlaybackCursor (const RollPaintContext& context, RollPaintMemory& memory);

/** The dashed line at the beat playback last started from (the "showStartLine" preference), not
    drawn over the playhead at `playheadBeat` (negative: none). */
void drawPlaybackStartLine (const RollPaintContext& context, double playheadBeat, juce::Rectangle<float> clip,
                            float lineWidth);

/** The host's position on the roll's timeline (its beat less the bars before the first bar);
    -1 without a processor. */
double hostPositionBeat (const RollPaintContext& context);
/** Whether a plug-in host (not the stand-alone app) is playing. */
bool hostPlaying (const RollPaintContext& context);

/** The colour of a trigger cue by its colour index (any integer, taken modulo 8). */
juce::Colour cueColour (int colorIndex) noexcept;

/** Loads the playhead picture the settings name (`file`) once it differs from the one `memory`
    holds: only from the playhead picture folder; a file that cannot be read leaves the triangle. */
void followPlayheadPicture (RollPaintMemory& memory, const juce::String& file);

/** The head of a playhead at the top of the grid: the chosen playhead picture, or a triangle
    `halfWidth` wide each side and `height` high, pointing at the grid's top edge. */
void drawPlayheadMarker (const RollPaintContext& context, RollPaintMemory& memory, float x, juce::Colour colour,
                         float halfWidth, float height, float alpha);
} // namespace glimmerkey::pianoroll
