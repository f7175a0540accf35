#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** How far either side of its x the playhead paints: the glow (1.5 thicknesses) and the head's
    triangle (0.6 thicknesses + 4 px) at the window's scale, with room for anti-aliasing. */
int playheadStripMargin (float thickness, float uiScale);

/** How far either side of the playhead line a repaint must reach so that the line and its picture
    are fully redrawn: 8 + 4 thicknesses (never less than the line's own strip margin) or, with a
    picture `imageSize` tall (unscaled pixels, drawn at `uiScale`) and `aspect` (width / height)
    wide, anchored at `anchorX` of its width, the picture's farther side + 3 when that reaches
    further. `aspect` 0 means no picture. */
int playheadRepaintMargin (float thickness, float uiScale, float aspect, float imageSize, float anchorX);

/** What a frame in which only the playhead moved must repaint: a full-height strip `margin` wide
    each side of the old x and of the new one, one strip when the two overlap. A negative `oldX`
    means no playhead was shown (only the new strip). */
juce::RectangleList<int> playheadStrips (int oldX, int newX, int margin, int height);
} // namespace glimmerkey::pianoroll
