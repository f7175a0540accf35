/*
 * Paints the Note Design panel in immediate mode from state it takes as const: paint fills a
 * NoteDesignInputs from the roll's context, layOut turns that into rectangles, and the helpers
 * draw into those rectangles. Kit carries the graphics context, scale, accent and pointer to the
 * page functions and holds the shared shapes. An empty rectangle is how the layout says that a
 * control does not apply, so the drawing code tests for emptiness instead of repeating the
 * layout's conditions. Order matters because later drawing covers earlier drawing: range lines,
 * card, header, picker, the clipped page, the veil of the default design, then Cancel and Apply.
 */
#include "pianoroll/notedesign/NoteDesignPainter.h"

#include "model/CCAutomationLane.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notedesign/NoteDesignLayout.h"
#include "pianoroll/notedesign/NoteDesignRangeLines.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/NoteExpressionColours.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::notedesign
{
namespace
{
using R = juce::Rectangle<float>;

// Divides the three colour channels and keeps alpha, so a translucent accent stays as translucent.
// A divisor of 1.1 takes a full channel from 255 to about 232; values below 1 would lighten
// instead.
juce::Colour darker (juce::Colour c, float divisor)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() / divisor, c.getFloatGreen() / divisor, c.getFloatBlue() / divisor,
                                        c.getFloatAlpha());
}

// Shrinks the distance of a channel to 255 rather than multiplying it, so black lightens too and
// 255 stays put. With 1.15, a channel of 100 becomes 255 - 155 / 1.15, about 120. The divisor must
// be at least 1: below that a dark channel would go negative before the cast to uint8.
juce::Colour brighter (juce::Colour c, float divisor)
{
    const auto up = [divisor] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - (float) v) / divisor); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

// Picks black or white text by the largest channel, not by perceived luminance, so pure blue
// counts as bright and gets black text. The switch lies between channel values 140 (0.549, white
// text) and 141 (0.553, black text).
juce::Colour contrastText (juce::Colour c)
{
    const float brightness = (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) / 255.0f;
    return brightness > 0.55f ? juce::Colours::black : juce::Colours::white;
}

/** The drawing primitives every page shares, with the scale, the accent and the pointer. */
struct Kit
{
    // Held by reference, so a Kit must not outlive the paint call that built it. The methods leave
    // their last colour, gradient and font set on it; set your own before drawing directly.
    juce::Graphics& g;
    float s;
    juce::Colour accent;
    // In the same roll coordinates as the layout's rectangles, so over() can compare them without
    // conversion.
    juce::Point<float> mouse;
    // When false, mouse may hold an old position; over() then reports no hover at all.
    bool mouseValid;

    // Thin outline width with a floor, so outlines stay visible when the roll is scaled down: 0.8
    // at scale 0.5, 1.6 at scale 2.
    float tw() const { return juce::jmax (0.8f * s, 0.8f); }
    // Width of rules and the card's border: at least one pixel, 2 at scale 2.
    float lw() const { return juce::jmax (s, 1.0f); }
    bool over (const R& r) const { return mouseValid && r.contains (mouse); }

    // Rounds the corners of the chosen sides only, which lets neighbouring pills join into one
    // segmented control: the first rounds its left side, the last its right, and those between
    // stay square.
    juce::Path rounded (R r, bool left, bool right) const
    {
        juce::Path p;
        const float c = 3.0f * s;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), c, c, left, right, left, right);
        return p;
    }

    // Draws a button in one of three looks. Selected wins over hover, so a lit pill does not react
    // to the pointer, and colour is used in the selected look alone. The left and right flags go
    // to rounded().
    void pill (R r, bool selected, bool left, bool right, const juce::String& label, const juce::Font& font, juce::Colour colour) const
    {
        // Controls that the layout left out have empty rectangles; returning here lets callers
        // draw them without a test of their own.
        if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
            return;
        const auto path = rounded (r, left, right);
        juce::Colour top, bottom, outline, text;
        if (selected)
        {
            top = darker (colour, 1.1f);
            bottom = darker (colour, 1.4f);
            outline = darker (colour, 1.5f);
            text = juce::Colours::white;
        }
        else if (over (r))
        {
            top = juce::Colour (0xe8141c28);
            bottom = juce::Colour (0xf0040810);
            outline = juce::Colour (0xff5b6b82);
            text = juce::Colour (0xffd0d8e0);
        }
        else
        {
            top = juce::Colour (0xe0080c14);
            bottom = juce::Colour (0xf0040810);
            outline = juce::Colour (0xff475569);
            text = juce::Colour (0xff94a3b8);
        }
        g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
        g.fillPath (path);
        g.setColour (outline);
        g.strokePath (path, juce::PathStrokeType (tw()));
        if (label.isNotEmpty())
        {
            g.setColour (text);
            g.setFont (font);
            g.drawText (label, r, juce::Justification::centred, true);
        }
    }

    // Draws a colour swatch that blends c1 into c2, left to right or top to bottom; pass the same
    // colour twice for a flat one. The selected look is a thicker white ring, which leaves the
    // swatch's own colours unchanged.
    void chip (R r, juce::Colour c1, juce::Colour c2, bool selected, bool horizontal) const
    {
        if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
            return;
        g.setGradientFill (horizontal ? juce::ColourGradient::horizontal (c1, r.getX(), c2, r.getRight())
                                      : juce::ColourGradient::vertical (c1, r.getY(), c2, r.getBottom()));
        g.fillRoundedRectangle (r, 3.0f * s);
        g.setColour (selected ? juce::Colours::white : juce::Colour (0x40ffffff));
        g.drawRoundedRectangle (r, 3.0f * s, selected ? juce::jmax (1.5f * s, 1.5f) : tw());
    }

    void section (R row, const juce::String& title) const
    {
        g.setColour (accent);
        g.setFont (uikit::uiFontSemiBold (12.0f));
        g.drawText (title, row, juce::Justification::centredLeft, true);
    }

    // Ignores empty rectangles as pill() does; text too long for r is shortened with an ellipsis.
    void text (R r, const juce::String& t, const juce::Font& font, juce::Colour colour, juce::Justification j) const
    {
        if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
            return;
        g.setColour (colour);
        g.setFont (font);
        g.drawText (t, r, j, true);
    }

    // Fills r with the stops from left to right. A gradient needs two colours, so no stops give a
    // flat grey and a single stop gives its own colour across the whole width.
    void gradientThrough (R r, const std::vector<model::GradientStop>& stops, float radius) const
    {
        if (stops.size() < 2)
        {
            g.setColour (stops.empty() ? juce::Colour (0xff64748b) : juce::Colour (stops.front().colour));
            g.fillRoundedRectangle (r, radius);
            return;
        }
        // A default-constructed gradient has no usable end points or colours, so both points and
        // the linear mode must be set before it is used.
        juce::ColourGradient grad;
        grad.point1 = { r.getX(), r.getY() };
        grad.point2 = { r.getRight(), r.getY() };
        grad.isRadial = false;
        // addColour expects a position from 0 to 1, hence the clamp, and inserts by position, so
        // the stops need not be sorted.
        for (const auto& stop : stops)
            grad.addColour (juce::jlimit (0.0, 1.0, (double) stop.position), juce::Colour (stop.colour));
        g.setGradientFill (grad);
        g.fillRoundedRectangle (r, radius);
    }

    void deleteButton (R r) const
    {
        // The literal has no alpha byte, so withAlpha supplies it. The cast to uint8 picks the
        // overload that takes 0 to 255 (here about 50% when hovered, 27% otherwise) and not the
        // float one that takes 0 to 1.
        g.setColour (juce::Colour (0xef4444).withAlpha ((juce::uint8) (over (r) ? 0x80 : 0x44)));
        g.fillRoundedRectangle (r, 2.0f * s);
        text (r, juce::String::charToString ((juce::juce_wchar) 0x00d7), uikit::uiFontSemiBold (10.0f), juce::Colour (0xffef4444),
              juce::Justification::centred);
    }

    // Draws the background of a list entry. A selected row returns early with an accent tint and
    // shows no hover change.
    void listRow (R r, bool selected, float radius) const
    {
        if (selected)
        {
            g.setColour (accent.withAlpha (0.15f));
            g.fillRoundedRectangle (r, radius);
            g.setColour (accent.withAlpha (0.6f));
            g.drawRoundedRectangle (r, radius, tw());
            return;
        }
        g.setColour (juce::Colour (over (r) ? 0xff222a38 : 0xff1a2030));
        g.fillRoundedRectangle (r, radius);
        g.setColour (juce::Colour (over (r) ? 0xff3d4a5e : 0xff2a3345));
        g.drawRoundedRectangle (r, radius, tw());
    }

    // Draws the field for naming a saved item. The text ends 56 s before the row's right edge, and
    // the underscore stands in for a caret at the end of what is typed. The OK pill comes last so
    // that it lies on top of the row.
    void nameRow (R row, R ok, const juce::String& shown) const
    {
        g.setColour (juce::Colour (0xff1e293b));
        g.fillRoundedRectangle (row, 3.0f * s);
        g.setColour (accent);
        g.drawRoundedRectangle (row, 3.0f * s, tw());
        text (row.withTrimmedLeft (6.0f * s).withTrimmedRight (56.0f * s), shown + "_", uikit::uiFont (11.0f), juce::Colours::white,
              juce::Justification::centredLeft);
        pill (ok, true, true, true, "OK", uikit::uiFontSemiBold (10.0f), accent);
    }
};

// Draws the part of the panel that stays put while the page scrolls: saturation and value square,
// hue strip, preview, colour code, mode pills and quick designs.
void drawPicker (const Kit& k, const NoteDesignBoxes& b, const NoteDesignPicker& picker)
{
    auto& g = k.g;
    const auto& sq = b.square;
    const float side = sq.getWidth();
    // A single linear gradient cannot vary saturation and value at once, so the square is built
    // from columns two pixels wide. Each has a fixed saturation and runs from full value at the
    // top to black at the bottom.
    for (float i = 0.0f; i < side; i += 2.0f)
    {
        const float sat = i / side;
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (picker.hue, sat, 1.0f, 1.0f), sq.getY(),
                                                           juce::Colour (picker.hue, sat, 0.0f, 1.0f), sq.getBottom()));
        // The last column is cut to what is left: with a side of 181 it starts at 180 and is one
        // pixel wide, so nothing spills over the edge.
        g.fillRect (sq.getX() + i, sq.getY(), juce::jmin (2.0f, side - i), side);
    }
    const auto& strip = b.hueStrip;
    // Hue runs from 0 at the top towards 1 at the bottom, the same mapping that places the hue
    // marker below.
    for (float i = 0.0f; i < strip.getHeight(); i += 2.0f)
    {
        g.setColour (juce::Colour (i / strip.getHeight(), 1.0f, 1.0f, 1.0f));
        g.fillRect (strip.getX(), strip.getY() + i, strip.getWidth(), juce::jmin (2.0f, strip.getHeight() - i));
    }
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (sq, 3.0f * k.s, k.tw());
    g.drawRoundedRectangle (strip, 3.0f * k.s, k.tw());

    // Saturation runs to the right and value upwards, hence 1 - value. On a square of side 200,
    // saturation 0.25 and value 0.75 put the marker 50 right of and 50 below the top-left corner.
    // Keep this in step with the columns above.
    const juce::Point<float> marker (sq.getX() + side * picker.saturation, sq.getY() + (1.0f - picker.value) * side);
    const float r = 5.0f * k.s;
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // A dark ring one pixel outside the white one keeps the marker visible over pale colours.
    g.drawEllipse (marker.x - r - 1.0f, marker.y - r - 1.0f, 2.0f * (r + 1.0f), 2.0f * (r + 1.0f), 1.0f);
    g.setColour (juce::Colours::white);
    g.drawEllipse (marker.x - r, marker.y - r, 2.0f * r, 2.0f * r, juce::jmax (1.5f * k.s, 1.5f));
    const float hy = strip.getY() + strip.getHeight() * picker.hue;
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A dark band three units high lies behind the thin white line, so the hue position shows on
    // both light and dark hues. It starts 2 s left of the strip to stand out from it.
    g.fillRect (strip.getX() - 2.0f * k.s, hy - 1.5f * k.s, 20.0f * k.s, 3.0f * k.s);
    g.setColour (juce::Colours::white);
    g.fillRect (strip.getX() - 2.0f * k.s, hy - 0.5f * k.s, 20.0f * k.s, k.lw());

    // With the gradient off, colourB may still hold a value, but the preview ignores it and shows
    // colourA throughout.
    const juce::Colour a (picker.colourA), bottom (picker.gradient ? picker.colourB : picker.colourA);
    k.chip (b.preview, a, bottom, false, false);
    g.setColour (k.accent.withAlpha (0.8f));
    g.drawRoundedRectangle (b.preview, 3.0f * k.s, k.tw());
    // The code follows the end being edited, not the whole design. Passing false leaves alpha out,
    // so the text is a hash sign and six hex digits.
    const auto edited = juce::Colour (picker.editingBottom ? picker.colourB : picker.colourA);
    k.text (b.code, "#" + edited.toDisplayString (false).toUpperCase(), uikit::uiFont (10.0f), juce::Colour (0xffcbd5e1),
            juce::Justification::centred);
    const auto semi12 = uikit::uiFontSemiBold (12.0f);
    k.pill (b.solid, ! picker.gradient, true, false, "Solid", semi12, k.accent);
    k.pill (b.gradient, picker.gradient, false, true, "Gradient", semi12, k.accent);
    if (! b.top.isEmpty())
    {
        for (int i = 0; i < 2; ++i)
        {
            const auto& r2 = i == 0 ? b.top : b.bottom;
            const juce::Colour fill (i == 0 ? picker.colourA : picker.colourB);
            // The comparison rings the end being edited: with editingBottom false it is true for i
            // = 0, with editingBottom true for i = 1.
            k.chip (r2, fill, fill, picker.editingBottom == (i == 1), false);
            k.text (r2, i == 0 ? "Top" : "Bottom", uikit::uiFontSemiBold (10.0f), contrastText (fill), juce::Justification::centred);
        }
    }
    for (size_t i = 0; i < b.quick.size(); ++i)
    {
        // Quick chips and built-in designs share an index, so the layout must not give more chips
        // than there are entries in builtInDesigns.
        const auto& d = builtInDesigns[i];
        k.chip (b.quick[i], juce::Colour (d.a), juce::Colour (d.b), picker.colourA == d.a && picker.colourB == d.b, true);
    }
    g.setColour (juce::Colour (0xff334155));
    g.fillRect (b.L, b.separatorY, b.CW, k.lw());
}

// Draws the built-in designs, the save controls and the saved designs. It also serves as the page
// in brush mode, whatever tab is set.
void drawColourPage (const Kit& k, const NoteDesignBoxes& b, const NoteDesignPicker& picker)
{
    auto& g = k.g;
    const float s = k.s;
    for (int i = 0; i < 6; ++i)
    {
        const auto& card = b.cards[(size_t) i];
        const auto& d = builtInDesigns[i];
        // Selection is worked out from the two current colours, not stored, so editing either
        // colour unlights the card, and a saved design with the same pair lights up along with it.
        const bool selected = picker.colourA == d.a && picker.colourB == d.b;
        if (selected)
        {
            g.setColour (k.accent.withAlpha (0.2f));
            g.fillRoundedRectangle (card, 3.0f * s);
            g.setColour (k.accent);
            g.drawRoundedRectangle (card, 3.0f * s, juce::jmax (1.2f * s, 1.2f));
        }
        else
            k.listRow (card, false, 3.0f * s);
        // The name is centred above the colour strip, which takes up the band from 8 s to 2 s
        // above the card's bottom edge.
        k.text (card.withTrimmedBottom (9.0f * s), d.name, selected ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (11.0f),
                selected ? k.accent : juce::Colour (0xffb0b8c8), juce::Justification::centred);
        const R strip (card.getX() + 3.0f * s, card.getBottom() - 8.0f * s, card.getWidth() - 6.0f * s, 6.0f * s);
        g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (d.a), strip.getX(), juce::Colour (d.b), strip.getRight()));
        g.fillRoundedRectangle (strip, 2.0f * s);
    }
    k.pill (b.saveDesign, picker.designNaming, true, true, "+ Save", uikit::uiFontSemiBold (10.0f), k.accent);
    // Until something is typed the field shows a numbered suggestion: with three saved designs it
    // reads "Design 4".
    if (picker.designNaming)
        k.nameRow (b.designNameRow, b.designOk,
                   picker.designNameText.isNotEmpty() ? picker.designNameText
                                                      : "Design " + juce::String ((int) picker.savedDesigns.size() + 1));
    // Rows come from the layout and names from the picker, so the loop stops at the shorter list.
    // designDeletes is read with the same index and needs an entry for each row drawn.
    for (size_t i = 0; i < b.designRows.size() && i < picker.savedDesigns.size(); ++i)
    {
        const auto& d = picker.savedDesigns[i];
        const auto& row = b.designRows[i];
        const bool selected = d.colourA == picker.colourA && d.colourB == picker.colourB;
        k.listRow (row, selected, 3.0f * s);
        const R chip (row.getX() + 4.0f * s, row.getY() + 5.0f * s, 36.0f * s, row.getHeight() - 10.0f * s);
        // As in the preview, a design saved without a gradient shows colourA at both ends.
        k.chip (chip, juce::Colour (d.colourA), juce::Colour (d.gradient ? d.colourB : d.colourA), false, true);
        // The name starts 6 s after the chip, which ends at 40 s, and its box ends 30 s short of
        // the content width, leaving that end to the delete button.
        k.text ({ row.getX() + 46.0f * s, row.getY(), b.CW - 76.0f * s, row.getHeight() }, d.name,
                selected ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (11.0f), selected ? k.accent : juce::Colour (0xffc0c8d8),
                juce::Justification::centredLeft);
        k.deleteButton (b.designDeletes[i]);
    }
    if (! b.noDesigns.isEmpty())
        k.text (b.noDesigns, "No saved designs yet", uikit::uiFont (10.0f), juce::Colour (0xff4a5568), juce::Justification::centred);
}

// Draws the line-width slider for a fraction p, which must lie in 0 to 1 because it scales both
// the filled part and the knob's position. At either end the knob's centre sits on the end of the
// track, so half of the knob hangs over.
void drawSlider (const Kit& k, const NoteDesignBoxes& b, float p)
{
    auto& g = k.g;
    const float s = k.s, r = b.knobRadius;
    const auto& track = b.widthTrack;
    const float m = juce::jmax (4.0f * s, 4.0f);
    // The bar's middle lies one knob radius below the top of widthTrack, the same height as the
    // knob's centre, so the knob's top edge meets the top of that rectangle.
    const R bar (track.getX(), track.getY() + r - m / 2.0f, track.getWidth(), m);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0e1220), bar.getY(), juce::Colour (0xff1a2030), bar.getBottom()));
    g.fillRoundedRectangle (bar, m / 2.0f);
    if (p > 0.0f)
    {
        // The gradient spans the whole bar although just the part up to p is filled, so the colour
        // at a given spot does not shift while the knob moves.
        g.setGradientFill (juce::ColourGradient::horizontal (darker (k.accent, 1.2f), bar.getX(), k.accent, bar.getRight()));
        g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * p), m / 2.0f);
    }
    const juce::Point<float> c (track.getX() + track.getWidth() * p, track.getY() + r);
    const float shadow = juce::jmax (1.0f, 3.0f * s), drop = juce::jmax (1.0f, s);
    g.setColour (juce::Colour (0x60000000));
    // The shadow is drawn before the knob, slightly larger and lower. At scale 1 with radius 7 it
    // is 17 across and one pixel down, against a knob of 14.
    g.fillEllipse (c.x - r - shadow / 2.0f, c.y - r + drop - shadow / 2.0f, 2.0f * r + shadow, 2.0f * r + shadow);
    g.setGradientFill (juce::ColourGradient::vertical (brighter (k.accent, 1.15f), c.y - r, darker (k.accent, 1.2f), c.y + r));
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    const float dot = juce::jmax (2.0f, 2.0f * s);
    g.setColour (juce::Colour (0xe6ffffff));
    g.fillEllipse (c.x - dot, c.y - dot, 2.0f * dot, 2.0f * dot);
}

// Draws the line-width and pitch-point controls. A negative lineWidth means that the note has no
// width of its own and follows globalWidth.
void drawStylePage (const Kit& k, const NoteDesignBoxes& b, const DesignedNoteLook& note, float globalWidth)
{
    k.text (b.widthValue, widthText (note.lineWidth), uikit::uiFontSemiBold (12.0f), k.accent, juce::Justification::centredRight);
    // A note that follows the global width still gets a meaningful knob position: the global value
    // is shown in place of the negative marker. On the 0.02 + 1.98 p² curve a width of 0.35 sits
    // at about p = 0.41.
    drawSlider (k, b, widthFraction (note.lineWidth < 0.0f ? globalWidth : note.lineWidth));
    const bool global = note.lineWidth < 0.0f;
    k.pill (b.widthToggle, global, true, true, global ? "Global" : "Custom", uikit::uiFontSemiBold (10.0f), k.accent);
    k.text (b.widthHint, global ? "Follows the global note width." : "This note keeps its own width.", uikit::uiFont (10.0f),
            juce::Colour (0xff64748b), juce::Justification::centredLeft);
    k.pill (b.pointAuto, ! note.hasPointColour, true, false, "Auto", uikit::uiFontSemiBold (10.0f), k.accent);
    k.pill (b.pointCustom, note.hasPointColour, false, true, "Custom", uikit::uiFontSemiBold (10.0f), k.accent);
    for (size_t i = 0; i < b.pointChips.size(); ++i)
    {
        // Chips take their colours from pointColours by index, so that table must have at least as
        // many entries as the layout has chips.
        const juce::Colour c (pointColours[i]);
        k.chip (b.pointChips[i], c, c, note.pointColour == pointColours[i], false);
    }
    if (! b.pointHint.isEmpty())
        k.text (b.pointHint, "Pitch points use the selection colour.", uikit::uiFont (10.0f), juce::Colour (0xff64748b),
                juce::Justification::centredLeft);
}

// Draws the controls for colouring a note by an expression value. Source 0 means off; which
// further groups appear depends on which rectangles the layout filled.
void drawExpressionPage (const Kit& k, const NoteDesignBoxes& b, const NoteDesignPicker& picker, const NoteDesignInputs& in,
                         const RollPaintContext& c)
{
    auto& g = k.g;
    const float s = k.s;
    const auto& note = in.note;
    const auto semi10 = uikit::uiFontSemiBold (10.0f);
    k.pill (b.off, note.source == 0, true, false, "Off", semi10, k.accent);
    k.pill (b.on, note.source != 0, false, true, "On", semi10, k.accent);
    // With the feature off, just the switch and this hint are drawn; the return skips the save
    // controls and gradient lists as well.
    if (note.source == 0)
    {
        k.text (b.exprHint, "Colour the note by an expression value instead of a fixed colour.", uikit::uiFont (10.0f),
                juce::Colour (0xff64748b), juce::Justification::centredLeft);
        return;
    }
    // Sources form one segmented row with its right end at index 5, so a change in their number
    // needs that index changed too.
    for (size_t i = 0; i < b.sources.size(); ++i)
        k.pill (b.sources[i], note.source == sourceValues[i], i == 0, i == 5, sourceLabels[i], semi10, k.accent);
    const auto dim = juce::Colour (0xff94a3b8);
    // One rectangle stands for its whole group here: when relative is empty, the label and the
    // Global pill are skipped with it. The range, lane and editor groups below work the same way.
    if (! b.relative.isEmpty())
    {
        k.text (b.pitchLabel, "Pitch mapping", uikit::uiFont (10.0f), dim, juce::Justification::centredLeft);
        k.pill (b.relative, ! in.pitchGlobal, true, false, "Relative", semi10, k.accent);
        k.pill (b.global, in.pitchGlobal, false, true, "Global", semi10, k.accent);
    }
    if (! b.rangeLow.isEmpty())
    {
        // The context may carry no key spelling. The default one is declared in this block so that
        // it lives as long as the reference that may bind to it.
        const theory::KeySpelling plain {};
        const auto& spelling = c.spelling != nullptr ? *c.spelling : plain;
        const double ref = c.state.look.referenceHz;
        k.pill (b.note, ! in.pitchHz, true, false, "Note", semi10, k.accent);
        k.pill (b.hz, in.pitchHz, false, true, "Hz", semi10, k.accent);
        // The limits stay pitch numbers whichever unit is chosen; pitchHz changes how formatPitch
        // writes them, with ref as its reference frequency.
        k.pill (b.rangeLow, false, true, true, formatPitch (in.pitchMin, spelling, in.pitchHz, ref), semi10, k.accent);
        k.pill (b.rangeHigh, false, true, true, formatPitch (in.pitchMax, spelling, in.pitchHz, ref), semi10, k.accent);
        k.text (b.rangeLabel, "Range", uikit::uiFont (10.0f), dim, juce::Justification::centredLeft);
    }
    if (! b.ccLane.isEmpty())
    {
        // Tells apart a roll without lanes, a linked lane that has a name, and lanes that exist
        // while none with a name matches the note's link.
        const juce::String lane = in.laneCount == 0 ? juce::String ("(no lanes)") : in.laneName.isNotEmpty() ? in.laneName : juce::String ("(none)");
        k.pill (b.ccLane, false, true, true, "CC Lane: " + lane + "  " + juce::String::charToString ((juce::juce_wchar) 0x25be), semi10,
                k.accent);
    }
    const auto& presets = expressionGradientPresets();
    for (size_t i = 0; i < b.presets.size() && i < presets.size(); ++i)
    {
        const auto& r = b.presets[i];
        // A preset with fewer than two stops is drawn as the neutral grey: passing an empty list
        // keeps a lone stop's colour from showing.
        k.gradientThrough (r, presets[i].stops.size() < 2 ? std::vector<model::GradientStop> {} : presets[i].stops, 3.0f * s);
        const bool chosen = (int) i == note.gradientIndex;
        g.setColour (chosen ? juce::Colours::white : juce::Colour (0x50ffffff));
        g.drawRoundedRectangle (r, 3.0f * s, chosen ? juce::jmax (1.5f * s, 1.5f) : k.tw());
        // The name is drawn twice, first in black one pixel lower, so that the white text stays
        // readable on pale gradients.
        k.text (r.translated (0.0f, 1.0f), presets[i].name, uikit::uiFontSemiBold (9.0f), juce::Colours::black.withAlpha (0.6f),
                juce::Justification::centred);
        k.text (r, presets[i].name, uikit::uiFontSemiBold (9.0f), juce::Colours::white.withAlpha (0.95f), juce::Justification::centred);
    }
    if (! b.bar.isEmpty())
    {
        // The editor shows the note's own stops or, failing those, its preset's. The markers pair
        // with this list by index, so the layout has to build them from the same stops.
        const auto stops = note.workingStops();
        g.setColour (juce::Colour (0xef4444).withAlpha ((juce::uint8) (k.over (b.reset) ? 0x80 : 0x44)));
        g.fillRoundedRectangle (b.reset, 3.0f * s);
        g.setColour (juce::Colour (0xffef4444));
        g.drawRoundedRectangle (b.reset, 3.0f * s, k.tw());
        k.text (b.reset, "Reset", semi10, juce::Colour (0xffef4444), juce::Justification::centred);
        k.text (b.editorLabel, "Gradient editor", uikit::uiFont (10.0f), dim, juce::Justification::centredLeft);
        k.gradientThrough (b.bar, stops, 3.0f * s);
        g.setColour (juce::Colour (0xff334155));
        g.drawRoundedRectangle (b.bar, 3.0f * s, k.tw());
        for (size_t i = 0; i < stops.size() && i < b.stopMarkers.size(); ++i)
        {
            const auto& m = b.stopMarkers[i];
            juce::Path tri;
            // The triangle points upwards: its tip is at the marker's top centre and its base, 14
            // s wide, lies 10 s lower.
            tri.addTriangle (m.getCentreX(), m.getY(), m.getCentreX() - 7.0f * s, m.getY() + 10.0f * s, m.getCentreX() + 7.0f * s,
                             m.getY() + 10.0f * s);
            g.setColour (juce::Colour (stops[i].colour));
            g.fillPath (tri);
            const bool selected = (int) i == picker.selectedStop;
            g.setColour (selected ? juce::Colours::white : juce::Colour (0xff475569));
            g.strokePath (tri, juce::PathStrokeType (selected ? juce::jmax (1.5f * s, 1.5f) : k.tw()));
        }
        k.text (b.editorHint, "Click the bar to add a stop.  Right-click a stop to remove it.  Select a stop, then pick its colour above.",
                uikit::uiFont (10.0f), juce::Colour (0xff64748b), juce::Justification::centredLeft);
    }
    k.pill (b.saveGradient, picker.gradientNaming, true, true, "+ Save", semi10, k.accent);
    // As with designs, an empty name shows a suggestion numbered one above the count of saved
    // gradients.
    if (picker.gradientNaming)
        k.nameRow (b.gradientNameRow, b.gradientOk,
                   picker.gradientNameText.isNotEmpty() ? picker.gradientNameText
                                                        : "Gradient " + juce::String ((int) picker.savedGradients.size() + 1));
    for (size_t i = 0; i < b.gradientRows.size() && i < picker.savedGradients.size(); ++i)
    {
        const auto& row = b.gradientRows[i];
        const auto& saved = picker.savedGradients[i];
        k.listRow (row, false, 3.0f * s);
        // A saved gradient with fewer than two stops gets no strip, while its name and delete
        // button are still drawn.
        if (saved.stops.size() >= 2)
            k.gradientThrough ({ row.getX() + 4.0f * s, row.getY() + 4.0f * s, 0.4f * b.CW, row.getHeight() - 8.0f * s }, saved.stops,
                               2.0f * s);
        // The name starts 6 s after the strip ends. With a content width of 400 at scale 1 the
        // strip runs from 4 to 164 and the name from 170 to 370, which leaves 30 for the delete
        // button.
        k.text ({ row.getX() + 0.4f * b.CW + 10.0f * s, row.getY(), 0.6f * b.CW - 40.0f * s, row.getHeight() }, saved.name,
                uikit::uiFont (10.0f).withExtraKerningFactor (0.01f), juce::Colour (0xffc0c8d8), juce::Justification::centredLeft);
        k.deleteButton (b.gradientDeletes[i]);
    }
    if (! b.noGradients.isEmpty())
        k.text (b.noGradients, "No saved gradients yet", uikit::uiFont (10.0f), juce::Colour (0xff4a5568), juce::Justification::centred);
}
} // namespace

// Draws the panel and returns the card's rectangle grown by one pixel to take in its smoothed
// edges, or an empty rectangle when the picker is closed. The range lines drawn on the roll are
// not part of the result.
juce::Rectangle<int> paint (const RollPaintContext& c, const NoteDesignPicker& picker, const NoteDesignPanelState& panel)
{
    if (! picker.open)
        return {};
    // Inputs keep a reference to the picker, not a copy, so they must not outlive it.
    NoteDesignInputs in { picker };
    in.usesDefault = panel.showsDefault;
    in.note = DesignedNoteLook::of (c.notes.findById (panel.noteId));
    in.rollWidth = c.geometry.width();
    in.rollHeight = c.geometry.height();
    in.scale = c.geometry.uiScale();
    // Without a lane list the count stays 0 and the lane pill reads "(no lanes)". The search does
    // not stop at a match, so if two lanes shared an id the later name would be shown.
    if (c.lanes != nullptr)
    {
        in.laneCount = (int) c.lanes->size();
        for (const auto& lane : *c.lanes)
            if (lane.laneId == in.note.ccLane)
                in.laneName = lane.name;
    }
    const auto& look = c.state.look;
    in.pitchGlobal = look.exprPitchGlobal;
    in.pitchHz = look.exprPitchHz;
    in.pitchMin = look.exprPitchMin;
    in.pitchMax = look.exprPitchMax;
    in.noteWidthFactor = look.noteWidthFactor;
    in.scroll = c.state.panels.colourPicker.offset;
    // The layout is worked out afresh for each paint. Handlers reach the same rectangles by
    // passing the same inputs, so a new input that affects layout has to be filled in there as
    // well as here.
    const auto b = layOut (in);

    auto& g = c.g;
    const float s = b.s;
    // The pitch range lines belong to the roll, so they are drawn before the card, which covers
    // them where they meet.
    if (designrange::shown (picker, in.note, look))
    {
        // Must outlive edges: the label callback below captures a pointer that may point to this
        // object, and draw runs before the block ends.
        const theory::KeySpelling plain {};
        const auto* spelling = c.spelling != nullptr ? c.spelling : &plain;
        designrange::EdgeLook edges;
        edges.play = c.themes.playColour();
        // An edge being dragged stays highlighted even when the pointer has moved off it.
        // Otherwise the edge under a valid pointer is used, and 0 means that none is highlighted.
        edges.highlighted = picker.rangeDrag != 0 ? picker.rangeDrag
                            : c.state.hover.lastPointerValid
                                ? designrange::hitEdge (picker, in.note, look, c.geometry, c.state.hover.lastPointer)
                                : 0;
        edges.label = [spelling, &look] (double pitch) { return formatPitch (pitch, *spelling, look.exprPitchHz, look.referenceHz); };
        designrange::draw (g, c.geometry, look, edges);
    }
    const Kit k { g, s, c.themes.accent(), c.state.hover.lastPointer, c.state.hover.lastPointerValid };
    const auto card = b.card;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), card.getY(), juce::Colour (0xf2060a12), card.getBottom()));
    g.fillRoundedRectangle (card, 5.0f * s);
    g.setColour (juce::Colour (0xff334155));
    // A stroke is centred on its outline, so the shape is pulled in by half the line width to keep
    // the border within the card.
    g.drawRoundedRectangle (card.reduced (k.lw() / 2.0f), 5.0f * s, k.lw());
    g.setColour (juce::Colour (0x12ffffff));
    // The faint highlight along the top edge starts and ends 5 s in, where the rounded corners
    // begin.
    g.fillRect (card.getX() + 5.0f * s, card.getY(), card.getWidth() - 10.0f * s, k.lw());

    const auto semi10 = uikit::uiFontSemiBold (10.0f);
    // Brush mode designs what the brush will paint rather than selected notes, so the
    // default-design buttons and, further down, the tabs are left out.
    if (! picker.brushMode)
    {
        k.pill (b.useDefault, panel.showsDefault, true, true, "Use Default", semi10, k.accent);
        k.pill (b.setDefault, false, true, true, "Set as Default", semi10, k.accent);
    }
    k.text (b.title, picker.brushMode ? "Brush Colour" : "Note Design", uikit::uiFontSemiBold (18.0f), juce::Colours::white,
            juce::Justification::centredLeft);
    // The first match wins: brush mode, then the default design, then a selected gradient stop on
    // the Expression tab, where the picker's colour applies to that stop, and last the plain text.
    const juce::String subtitle = picker.brushMode                               ? "The colour of the notes the Brush paints"
                                  : panel.showsDefault                           ? "Using the Default design. Edit anything below to make these notes custom."
                                  : picker.tab == 2 && picker.selectedStop >= 0 ? "Editing the selected gradient stop's colour"
                                                                                 : "Custom design for the selected notes";
    k.text (b.subtitle, subtitle, uikit::uiFont (11.0f), k.accent, juce::Justification::centredLeft);
    if (! picker.brushMode)
    {
        const char* tabs[] = { "Colour", "Style", "Expression" };
        for (int i = 0; i < 3; ++i)
            k.pill (b.tabs[(size_t) i], picker.tab == i, i == 0, i == 2, tabs[i], uikit::uiFontSemiBold (12.0f), k.accent);
    }
    drawPicker (k, b, picker);

    {
        // Limits the clip to this block. The veil and the footer buttons lie partly or wholly
        // outside the viewport and need the clip restored before they are drawn.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (b.viewport.getSmallestIntegerContainer());
        for (const auto& [row, title] : b.sections)
            k.section (row, title);
        for (float y : b.separators)
        {
            g.setColour (juce::Colour (0xff334155));
            g.fillRect (b.L, y, b.CW, k.lw());
        }
        // Brush mode is tested first because picker.tab may still name another page from earlier
        // use, and the brush has just the Colour page.
        if (picker.brushMode || picker.tab == 0)
            drawColourPage (k, b, picker);
        else if (picker.tab == 1)
            drawStylePage (k, b, in.note, look.noteWidthFactor);
        else
            drawExpressionPage (k, b, picker, in, c);

        const juce::Colour shadeTop (0xf20e1220);
        const float band = 18.0f * s;
        // The fades are drawn over the page to show that more content lies beyond an edge. The
        // half pixel of slack keeps rounding from leaving a fade at the very end: with maxScroll
        // 120, a scroll of 119.6 shows no lower one, and a page that fits shows neither.
        if (b.scroll > 0.5f)
        {
            // Fading to the same colour at zero alpha, rather than to transparent black, avoids a
            // dark tint halfway.
            g.setGradientFill (juce::ColourGradient::vertical (shadeTop, b.viewport.getY(), shadeTop.withAlpha (0.0f), b.viewport.getY() + band));
            g.fillRect (b.L, b.viewport.getY(), b.CW, band);
        }
        if (b.scroll < b.maxScroll - 0.5f)
        {
            const float bottom = b.viewport.getBottom();
            g.setGradientFill (juce::ColourGradient::vertical (shadeTop.withAlpha (0.0f), bottom - band, shadeTop, bottom));
            g.fillRect (b.L, bottom - band, b.CW, band);
        }
    }

    // Dims the picker and the page while the notes use the default design. It is paint alone and
    // changes no rectangle, so the controls beneath keep their places for input, as its text
    // promises.
    if (panel.showsDefault && ! picker.brushMode)
    {
        const float top = b.square.getY() - 3.0f * s;
        const R veil (card.getX() + 2.0f, top, card.getWidth() - 4.0f, b.viewport.getBottom() - top);
        g.setColour (juce::Colour (0xa80e1220));
        g.fillRect (veil);
        // The two lines meet at the veil's middle: the heading fills a box of this height above
        // it, at least 16 s, and the hint starts just below.
        const float rh = juce::jmax (uikit::uiFontSemiBold (12.0f).getHeight() + 4.0f * s, 16.0f * s);
        k.text ({ veil.getX(), veil.getCentreY() - rh, veil.getWidth(), rh }, "Using the Default design", uikit::uiFontSemiBold (12.0f),
                juce::Colour (0xffcbd5e1), juce::Justification::centred);
        k.text ({ veil.getX(), veil.getCentreY(), veil.getWidth(), b.N }, "Edit anything here to give these notes a custom design.",
                uikit::uiFont (10.0f), juce::Colour (0xff94a3b8), juce::Justification::centred);
    }

    // Drawn after the veil so that the footer is not dimmed. Apply is passed as selected to mark
    // it as the main action; this is a look, not a state.
    k.pill (b.cancel, false, true, true, "Cancel", uikit::uiFontSemiBold (13.0f), k.accent);
    k.pill (b.apply, true, true, true, "Apply", uikit::uiFontSemiBold (13.0f), k.accent);
    return card.getSmallestIntegerContainer().expanded (1);
}
} // namespace glimmerkey::pianoroll::notedesign
