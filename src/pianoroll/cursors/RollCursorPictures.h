#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** A cursor's picture at double resolution and its hot spot in logical pixels (half the picture's). */
struct CursorPicture
{
    juce::Image image;
    juce::Point<int> hotSpot;
};

/** The roll's cursors, drawn in code on a 24-unit grid (the erase and ghost cursors on a 32-unit
    grid) into pictures twice that size, shown at scale 2. All are our own drawings. */
namespace cursorpictures
{
/** A pencil with its tip at the lower left, the tip filled in the theme's note colour. */
CursorPicture pencil (juce::Colour noteColour);
/** A dot with two lines fanning out to the lower right (the Point tool). */
CursorPicture point();
/** An arrow above a dashed square (the Select tool). */
CursorPicture select();
/** The Cut symbol: a right triangle beside a notched block. */
CursorPicture cut();
/** An arrow above three stacked bars. */
CursorPicture listArrow();
/** A round brush head on a short handle, its head hollow. */
CursorPicture roundBrush();
/** The round brush with the hollow of its head filled in a colour: a four-way flood fill from the
    head's middle through pixels with alpha below one half, giving up past a quarter of the picture. */
CursorPicture colouredBrush (juce::Colour colour);
/** A pointing hand. */
CursorPicture hand();
/** A four-way arrow. */
CursorPicture move();
/** An arrow pointer with a prohibition sign, and with a small ghost. */
CursorPicture erase();
CursorPicture ghost();
/** An SVG path fitted into (1, 1, 22, 22), stroked dark and then light (the pan cursors). */
CursorPicture svgPath (const juce::String& pathText);
/** The two pan cursors' paths: sideways and vertical movement. */
const juce::String& horizontalPanPath();
const juce::String& verticalPanPath();
/** A speaker, with sound waves in the accent or muted. */
CursorPicture audition (bool sound, juce::Colour accent);
/** The left-right double arrow with the right (0), the left (1) or no (2) head in the accent
    (lightened when it is darker than 0.45). */
CursorPicture resize (int highlightedSide, juce::Colour accent);
} // namespace cursorpictures
} // namespace glimmerkey::pianoroll
