/*
 * Draws the key panel by hand and turns mouse presses into changes to its public fields. Painting
 * is also the layout pass: it stores the rectangles and row positions it draws at, and the mouse
 * handlers test the pointer against those, so a control's hit area follows the state last painted,
 * not the state last set. A press first updates a field, then runs a callback so the owner can
 * read the new value, then asks for a repaint. Switching the panel on or off changes the height it
 * needs; heightFor works that out, but nothing here applies it, so resizing is left to the owner.
 */
#include "pianoroll/tuning/ScaleHighlightDialog.h"

#include "prefs/ThemeStore.h"
#include "theory/KeySpelling.h"
#include "theory/ScaleTable.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Multiplies red, green and blue by f, stops each at full intensity and keeps alpha. Every factor
// passed in this code is below 1, so it yields the darker accent shades used for gradients and
// outlines: red 0.6 with f = 2/3 becomes 0.4.
juce::Colour scaledHighlightColour (juce::Colour c, float f)
{
    return juce::Colour::fromFloatRGBA (juce::jmin (1.0f, c.getFloatRed() * f), juce::jmin (1.0f, c.getFloatGreen() * f),
                                        juce::jmin (1.0f, c.getFloatBlue() * f), c.getFloatAlpha());
}

float highlightTextWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}
} // namespace

// The theme store is kept by reference, so it must outlive the panel.
ScaleHighlightDialog::ScaleHighlightDialog (const prefs::ThemeStore& themesToPaintWith) : themes (themesToPaintWith)
{
    // The rounded corners and the slightly transparent background let the roll show through, so
    // the component must not claim to cover its whole area.
    setOpaque (false);
    // Clicking the panel leaves the keyboard focus where it was.
    setWantsKeyboardFocus (false);
}

// The three heights match the rows that paint lays out from the top and the Done button it places
// from the bottom. At scale 1 the brightness row ends at 340 and Done starts at 404 - 42 = 362;
// with the out-of-scale block the action buttons end at 392 and Done starts at 456 - 42 = 414.
// Adding or moving a row in paint means changing these numbers too. The out-of-scale flag has no
// effect while the panel is off.
int ScaleHighlightDialog::heightFor (bool on, bool outOfScale, float s)
{
    return (int) ((on ? (outOfScale ? 456.0f : 404.0f) : 176.0f) * s);
}

// Asks the store on each call instead of caching the colour, so a changed theme shows at the next
// repaint.
juce::Colour ScaleHighlightDialog::accent() const
{
    return themes.accent();
}

// Splits the width inside the 18-pixel side margins into twelve equal steps and leaves 2 pixels of
// each as a gap. At width 360 and scale 1 a step is 324 / 12 = 27, so cell 3 starts at 18 + 81 =
// 99 and is 25 wide. The top comes from rootRowY, which paint must have set first.
juce::Rectangle<float> ScaleHighlightDialog::rootCell (int i) const
{
    const float s = scale, v = (float) getWidth() - 36.0f * s;
    return { 18.0f * s + i * v / 12.0f, rootRowY, v / 12.0f - 2.0f * s, 26.0f * s };
}

// Two rows of six: the remainder of j / 6 picks the column and the quotient the row. At width 360
// and scale 1, cell 7 is column 1 of row 1, so it starts at x = 18 + 54 = 72, 28 pixels below
// scaleGridY. Like rootCell, it serves both drawing and hit testing, which keeps the two in step.
juce::Rectangle<float> ScaleHighlightDialog::scaleCell (int j) const
{
    const float s = scale, v = (float) getWidth() - 36.0f * s;
    return { 18.0f * s + (j % 6) * v / 6.0f, scaleGridY + (j / 6) * 28.0f * s, v / 6.0f - 2.0f * s, 24.0f * s };
}

// Works from top to bottom and records each control's rectangle as it goes. Some positions are
// needed by later lines of the same pass, such as rootRowY before the root cells, so the order of
// the steps matters.
void ScaleHighlightDialog::paint (juce::Graphics& g)
{
    const float s = scale, W = (float) getWidth(), H = (float) getHeight();
    const float u = 18.0f * s, v = W - 2.0f * u;
    const auto acc = accent();
    const auto bounds = getLocalBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xF20E1220), 0, 0, juce::Colour (0xF2060A12), 0, H, false));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (juce::Colour (0xFF334155));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (juce::Colour (0x12FFFFFF));
    g.fillRect (5.0f, 0.0f, W - 10.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (20.0f));
    g.drawText ("Scale Highlight", juce::Rectangle<float> (u, 8.0f * s, v, 24.0f * s), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x40FFFFFF));
    // Six small dots, three across and two down, mark the title strip as the part to drag the
    // panel by.
    for (float dx : { -11.0f, -3.0f, 5.0f })
        for (float dy : { 8.0f, 14.0f })
            g.fillEllipse (W / 2.0f + dx * s, dy * s, 3.0f * s, 3.0f * s);
    closeRect = { W - 34.0f * s, 8.0f * s, 24.0f * s, 24.0f * s };
    // The embedded UI fonts have no multiplication sign: the kit's own cross is drawn instead.
    uikit::drawCloseIcon (g, closeRect.reduced (5.0f * s), closeHovered);
    g.setColour (acc);
    g.setFont (uikit::uiFont (10.5f));
    g.drawText ("Live preview on the roll", juce::Rectangle<float> (u, 32.0f * s, v, 13.0f * s), juce::Justification::centredLeft, true);

    const auto labelFont = uikit::uiFont (14.0f);
    // The widest of these labels sets one shared column, so the switches of the rows below line
    // up. toggleSwitchX is where that column ends, and mouseDown ignores presses to the left of
    // it.
    float a = 0.0f;
    for (const char* t : { "Scale", "Predictor", "Fold to Scale", "Name rows 1-7" })
        a = juce::jmax (a, std::ceil (highlightTextWidth (labelFont, t)));
    a += 8.0f * s;
    toggleSwitchX = u + a;

    // Draws a label, a 44 by 22 pill switch 10 pixels after it, and the word On or Off. It records
    // nothing, so each caller must store the row's hit rectangle itself.
    const auto toggleRow = [&] (float x, float y, float w, const juce::String& label, bool state, juce::Colour colour) {
        // A colour that is not fully opaque counts as unset and is replaced by the accent.
        if (colour.getAlpha() < 0xFF)
            colour = acc;
        g.setColour (juce::Colour (0xFFE2E8F0));
        g.setFont (labelFont);
        g.drawText (label, juce::Rectangle<float> (x, y, w, 26.0f * s), juce::Justification::centredLeft, true);
        const juce::Rectangle<float> sw (x + w + 10.0f * s, y + 2.0f * s, 44.0f * s, 22.0f * s);
        g.setColour (state ? colour.withAlpha ((juce::uint8) 0x4C) : juce::Colour (0xFF1E293B));
        g.fillRoundedRectangle (sw, 11.0f * s);
        g.setColour (state ? colour : juce::Colour (0xFF475569));
        g.drawRoundedRectangle (sw, 11.0f * s, 1.0f);
        const float d = 16.0f * s;
        // The 16-pixel knob keeps 3 pixels from either end: in a 44-pixel switch its left edge is
        // at 3 when off and at 44 - 3 - 16 = 25 when on.
        const float kx = state ? sw.getRight() - 3.0f * s - d : sw.getX() + 3.0f * s;
        const float ky = sw.getCentreY() - d / 2.0f;
        g.setColour (state ? colour : juce::Colour (0xFF94A3B8));
        g.fillEllipse (kx, ky, d, d);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (kx + 3.0f * s, ky + 2.0f * s, 7.2f * s, 7.2f * s);
        g.setColour (state ? colour : juce::Colour (0xFF64748B));
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (state ? "On" : "Off", juce::Rectangle<float> (sw.getRight() + 8.0f * s, y + 2.0f * s, 30.0f * s, 22.0f * s),
                    juce::Justification::centredLeft, false);
    };
    const auto separator = [&] (float y) {
        g.setColour (acc.withAlpha ((juce::uint8) 0x2E));
        g.fillRect (14.0f * s, y, W - 28.0f * s, 1.0f);
    };
    const auto header = [&] (const juce::String& text, float y) {
        g.setColour (acc.withAlpha ((juce::uint8) 0xD9));
        g.setFont (uikit::uiCondensedFontSemiBold (10.0f));
        g.drawText (text, juce::Rectangle<float> (u, y, v, 14.0f * s), juce::Justification::centredLeft, true);
    };
    // Shared by the root and scale cells. Selection wins over hover, so a selected cell looks the
    // same under the pointer.
    const auto cell = [&] (juce::Rectangle<float> r, const juce::String& label, bool selected, bool hovered) {
        if (selected)
        {
            g.setGradientFill (juce::ColourGradient (scaledHighlightColour (acc, 0.9090909f), r.getX(), r.getY(), scaledHighlightColour (acc, 0.71428573f), r.getX(),
                                                     r.getBottom(), false));
            g.fillRoundedRectangle (r, 4.0f);
            g.setColour (scaledHighlightColour (acc, 2.0f / 3.0f));
            g.drawRoundedRectangle (r, 4.0f, 0.8f);
            g.setColour (juce::Colours::white.withAlpha (0.15f));
            g.fillRect (r.getX() + 3.0f * s, r.getY(), r.getWidth() - 6.0f * s, 1.0f);
            g.setColour (juce::Colours::white);
            g.setFont (uikit::uiFontSemiBold (10.0f));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (hovered ? 0xE0101828 : 0xE0080C14), r.getX(), r.getY(),
                                                     juce::Colour (hovered ? 0xF0081018 : 0xF0040810), r.getX(), r.getBottom(), false));
            g.fillRoundedRectangle (r, 4.0f);
            g.setColour (juce::Colour (hovered ? 0xFF475569 : 0xFF334155));
            g.drawRoundedRectangle (r, 4.0f, 0.8f);
            if (hovered)
            {
                g.setColour (juce::Colours::white.withAlpha (0.06f));
                g.fillRect (r.getX() + 3.0f * s, r.getY(), r.getWidth() - 6.0f * s, 1.0f);
            }
            g.setColour (juce::Colour (hovered ? 0xFFCBD5E1 : 0xFF94A3B8));
            g.setFont (uikit::uiFont (10.0f));
        }
        g.drawText (label, r, juce::Justification::centred, false);
    };

    // This row uses its own label width instead of the shared column, because Lock to Scale has to
    // fit on the same line.
    const float scaleLabelWidth = std::ceil (highlightTextWidth (labelFont, "Scale")) + 8.0f * s;
    toggleRow (u, 50.0f * s, scaleLabelWidth, "Scale", enabled, acc);
    scaleSwitchX = u + scaleLabelWidth;
    scaleRowRect = { u, 50.0f * s, v, 28.0f * s };
    // Everything that is drawn only in some states is cleared first and filled in again below if
    // it appears. An empty rectangle contains no point, so a control left out of this pass cannot
    // be hit through its old position.
    lockRowRect = {};
    predictorRowRect = foldRowRect = nameRowsRowRect = sharpRect = flatRect = snapRect = deleteRect = brightnessTrackRect = {};
    outOfScaleText.clear();
    outOfScaleActionAvailable = false;

    if (enabled)
    {
        const float l = std::ceil (highlightTextWidth (labelFont, "Lock to Scale")) + 8.0f * s;
        // Adds up the row's parts (gap, label, switch, gap, state word) and subtracts them from
        // the right margin, which aligns the row to the right. The word Off is measured in both
        // states, so the row does not shift when it is toggled.
        const float x = u + v - (10.0f * s + l + 44.0f * s + 8.0f * s + std::ceil (highlightTextWidth (uikit::uiFontSemiBold (11.0f), "Off")));
        toggleRow (x, 50.0f * s, l, "Lock to Scale", lockToScale, juce::Colour (0xFFFBBF24));
        lockRowRect = { x, 50.0f * s, u + v - x, 28.0f * s };
        // The scale row first spans the full width and is cut back here to end before the lock
        // row. mouseDown tests the scale row first, so with an overlap a press on the lock switch
        // would toggle the highlight instead.
        scaleRowRect = scaleRowRect.withRight (x - 4.0f * s);
        lockSwitchX = x + l;
    }
    else
    {
        juce::String text;
        // While the panel is off, the guessed key is offered as a sentence. Scale index 1 reads as
        // minor and every other index as major.
        if (keyWasGuessed)
            text << "Your notes look like " << theory::spellPitchName (rootPitchClass, preferFlats)
                 << (scaleIndex == 1 ? " minor. " : " major. ");
        text << "Turn it on to light up a key on the roll, lock notes to it, or fold away the rows outside it.";
        g.setColour (juce::Colour (0xFF94A3B8));
        g.setFont (uikit::uiFont (12.0f));
        g.drawFittedText (text, juce::Rectangle<float> (u, 82.0f * s, v, 34.0f * s).toNearestInt(), juce::Justification::topLeft, 2);
    }

    if (enabled)
    {
        separator (80.0f * s);
        const float y4 = 86.0f * s;
        header ("ROOT NOTE", y4);
        if (keyWasGuessed)
        {
            g.setColour (juce::Colour (0xFF64748B));
            g.setFont (uikit::uiFont (10.0f));
            // The note starts 8 pixels after the heading, measured in the heading's own font.
            const float x = u + highlightTextWidth (uikit::uiCondensedFontSemiBold (10.0f), "ROOT NOTE") + 8.0f * s;
            g.drawText ("guessed from your notes", juce::Rectangle<float> (x, y4, 0.6f * v, 14.0f * s), juce::Justification::centredLeft, true);
        }
        // Placed from the right margin: flat takes the last 24 pixels, and sharp starts at 51 = 24
        // + 3 + 24, leaving a 3-pixel gap.
        flatRect = { u + v - 24.0f * s, y4 - s, 24.0f * s, 15.0f * s };
        sharpRect = { u + v - 51.0f * s, y4 - s, 24.0f * s, 15.0f * s };
        const auto accidental = [&] (juce::Rectangle<float> r, juce::juce_wchar glyph, bool selected) {
            if (selected)
            {
                g.setColour (acc.withAlpha ((juce::uint8) 0xD9));
                g.fillRoundedRectangle (r, 3.0f * s);
            }
            else
            {
                g.setColour (juce::Colour (0xE0080C14));
                g.fillRoundedRectangle (r, 3.0f * s);
                g.setColour (juce::Colour (0xFF334155));
                g.drawRoundedRectangle (r, 3.0f * s, 0.8f);
            }
            g.setColour (selected ? juce::Colours::white : juce::Colour (0xFF94A3B8));
            // The embedded UI fonts lack the sharp and flat signs; the system's sans-serif face has them.
            g.setFont (uikit::uiFontBold (13.0f));
            g.drawText (juce::String::charToString (glyph), r, juce::Justification::centred, false);
        };
        accidental (sharpRect, 0x266F, ! preferFlats);
        accidental (flatRect, 0x266D, preferFlats);

        // Must be set before the loop, since rootCell reads it. At scale 1 the root row lands at
        // 86 + 18 = 104 and the scale grid at 104 + 50 = 154.
        rootRowY = y4 + 18.0f * s;
        for (int i = 0; i < 12; ++i)
        {
            int letter = 0, acc2 = 0;
            // Fills letter and acc2 by reference, so the names on the cells follow the sharp or
            // flat choice while the index i stays the same pitch class.
            theory::spellPitchClass (i, preferFlats, letter, acc2);
            cell (rootCell (i), theory::letterName (letter) + theory::accidentalText (acc2), i == rootPitchClass, i == hoveredRoot);
        }
        header ("SCALE", rootRowY + 32.0f * s);
        scaleGridY = rootRowY + 50.0f * s;
        // The table needs at least twelve entries, as the index is not checked against its size.
        for (int j = 0; j < 12; ++j)
            cell (scaleCell (j), theory::scaleTable()[(size_t) j].shortName, j == scaleIndex, j == hoveredScale);

        separator (scaleGridY + 56.0f * s);
        // From here a running y places the switch rows 32 pixels apart, with hit rectangles 28
        // high, so neighbouring rows never overlap.
        float y = scaleGridY + 62.0f * s;
        toggleRow (u, y, a, "Predictor", predictor, juce::Colour (0xFFEF4444));
        predictorRowRect = { u, y, v, 28.0f * s };
        y += 32.0f * s;
        toggleRow (u, y, a, "Fold to Scale", foldToScale, juce::Colour (0xFFA78BFA));
        foldRowRect = { u, y, v, 28.0f * s };
        y += 32.0f * s;
        toggleRow (u, y, a, "Name rows 1-7", nameRows, juce::Colour (0xFF38BDF8));
        nameRowsRowRect = { u, y, v, 28.0f * s };
        const float yb = y + 32.0f * s;
        g.setColour (juce::Colour (0xFF94A3B8));
        g.setFont (uikit::uiFont (11.0f));
        g.drawText ("Brightness", juce::Rectangle<float> (u, yb, a, 28.0f * s), juce::Justification::centredLeft, true);
        brightnessTrackRect = { u + a + 6.0f * s, yb, v - a - 56.0f * s, 28.0f * s };
        const auto track = brightnessTrackRect;
        g.setColour (juce::Colour (0xFF1E293B));
        g.fillRoundedRectangle (track.getX(), yb + 14.0f * s - 2.0f * s, track.getWidth(), 4.0f * s, 2.0f * s);
        // Brightness runs from 0 to 3 over the track, so 1.5 on a 200-pixel track fills 100 pixels
        // and reads 150%. The clamp holds the bar and knob on the track if the owner sets a value
        // outside that range.
        const float fill = track.getWidth() * juce::jlimit (0.0f, 3.0f, brightness) / 3.0f;
        g.setColour (acc.withAlpha (0.8f));
        g.fillRoundedRectangle (track.getX(), yb + 12.0f * s, fill, 4.0f * s, 2.0f * s);
        g.setColour (acc);
        g.fillEllipse (track.getX() + fill - 6.0f * s, yb + 14.0f * s - 6.0f * s, 12.0f * s, 12.0f * s);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.drawText (juce::String (juce::roundToInt (brightness * 100.0f)) + "%",
                    juce::Rectangle<float> (track.getRight() + 8.0f * s, yb, 44.0f * s, 28.0f * s), juce::Justification::centredLeft, false);

        if (showOutOfScale)
        {
            separator (yb + 30.0f * s);
            const float yo = yb + 36.0f * s;
            header ("OUT-OF-SCALE NOTES", yo);
            bool ofSelection = false;
            // The owner is asked on every paint of this block, so its answer should be quick and
            // must not itself trigger a repaint. It returns the count and sets ofSelection to pick
            // the wording; with no callback the count is 0.
            const int n = countOutOfScale ? countOutOfScale (rootPitchClass, scaleIndex, ofSelection) : 0;
            // A mask with all twelve bits set holds every pitch class, so nothing lies outside it
            // and the actions stay off whatever count came back.
            outOfScaleActionAvailable = n > 0 && theory::scaleTableMask (scaleIndex) != 0xFFF;
            outOfScaleText = juce::String (n) + (ofSelection ? " of selection" : " in pattern");
            g.setColour (juce::Colour (n < 1 ? 0xFF64748B : 0xFFE2E8F0));
            g.setFont (uikit::uiFont (11.0f));
            g.drawText (outOfScaleText, juce::Rectangle<float> (u, yo, v, 14.0f * s), juce::Justification::centredRight, false);
            // The two buttons share the width less a 6-pixel gap: (324 - 6) / 2 = 159 each at
            // width 360 and scale 1.
            snapRect = { u, yo + 18.0f * s, (v - 6.0f * s) / 2.0f, 26.0f * s };
            deleteRect = snapRect.withX (snapRect.getRight() + 6.0f * s);
            const auto action = [&] (juce::Rectangle<float> r, const juce::String& label, bool hovered) {
                // Hover shows only while the action can be used; otherwise the button keeps its
                // plain fill and a dimmer label.
                const bool live = hovered && outOfScaleActionAvailable;
                g.setGradientFill (juce::ColourGradient (juce::Colour (live ? 0xE0101828 : 0xE0080C14), r.getX(), r.getY(),
                                                         juce::Colour (live ? 0xF0081018 : 0xF0040810), r.getX(), r.getBottom(), false));
                g.fillRoundedRectangle (r, 4.0f);
                g.setColour (juce::Colour (live ? 0xFF475569 : 0xFF334155));
                g.drawRoundedRectangle (r, 4.0f, 0.8f);
                g.setColour (outOfScaleActionAvailable ? juce::Colour (live ? 0xFFCBD5E1 : 0xFF94A3B8) : juce::Colour (0xFF475569));
                g.setFont (uikit::uiFont (11.0f));
                g.drawText (label, r, juce::Justification::centred, false);
            };
            action (snapRect, "Snap to scale", hoveredAction == 0);
            action (deleteRect, "Delete", hoveredAction == 1);
        }
    }

    // Measured from the bottom edge, so the button follows whichever height the owner gave the
    // panel.
    doneRect = { u + (v - 96.0f * s) / 2.0f, H - 42.0f * s, 96.0f * s, 30.0f * s };
    {
        const auto r = doneRect;
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
        // The outline cuts the top right and bottom left corners diagonally by 6 pixels and rounds
        // the other two by 3.
        juce::Path p;
        p.startNewSubPath (x + 3, y);
        p.lineTo (x + w - 6, y);
        p.lineTo (x + w, y + 6);
        p.lineTo (x + w, y + h - 3);
        p.quadraticTo (x + w, y + h, x + w - 3, y + h);
        p.lineTo (x + 6, y + h);
        p.lineTo (x, y + h - 6);
        p.lineTo (x, y + 3);
        p.quadraticTo (x, y, x + 3, y);
        p.closeSubPath();
        g.setGradientFill (juce::ColourGradient (doneHovered ? acc : scaledHighlightColour (acc, 0.9090909f), x, y,
                                                 doneHovered ? scaledHighlightColour (acc, 0.8333333f) : scaledHighlightColour (acc, 0.71428573f), x, y + h, false));
        g.fillPath (p);
        g.setColour (scaledHighlightColour (acc, 2.0f / 3.0f));
        g.strokePath (p, juce::PathStrokeType (0.8f));
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        // The light strip starts 4 pixels in and is 85 long at scale 1, so it ends at 89, just
        // before the cut corner begins at 90.
        g.fillRect (x + 4.0f * s, y, 96.0f * s - 11.0f * s, 1.2f);
        g.setColour (juce::Colours::white);
        g.setFont (uikit::uiFontSemiBold (14.0f));
        g.drawText ("Done", r, juce::Justification::centred, false);
    }
}

// Works out what is under the pointer, compares it with the stored hover state and repaints only
// on a difference, so moving within one cell costs no redraw.
void ScaleHighlightDialog::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const bool close = closeRect.contains (p), done = doneRect.contains (p);
    int root = -1, sc = -1, action = hoveredAction;
    if (enabled)
    {
        // One loop serves both groups because each has twelve cells.
        for (int i = 0; i < 12; ++i)
        {
            if (rootCell (i).contains (p))
                root = i;
            if (scaleCell (i).contains (p))
                sc = i;
        }
        action = snapRect.contains (p) ? 0 : deleteRect.contains (p) ? 1 : -1;
    }
    // Has to be worked out before the assignments below overwrite the old state.
    const bool changed = close != closeHovered || done != doneHovered || root != hoveredRoot || sc != hoveredScale
                         || action != hoveredAction;
    closeHovered = close;
    doneHovered = done;
    hoveredRoot = root;
    hoveredScale = sc;
    hoveredAction = action;
    const bool hand = close || done || scaleRowRect.contains (p)
                      || (enabled && (root >= 0 || sc >= 0 || predictorRowRect.contains (p) || lockRowRect.contains (p)
                                      || foldRowRect.contains (p) || (action >= 0 && outOfScaleActionAvailable)));
    setMouseCursor (hand ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    if (changed)
        repaint();
}

// The notes may have changed while the pointer was elsewhere. Repainting runs countOutOfScale
// again, which refreshes the count and whether the actions are available.
void ScaleHighlightDialog::mouseEnter (const juce::MouseEvent&)
{
    if (showOutOfScale && enabled)
        repaint();
}

void ScaleHighlightDialog::mouseExit (const juce::MouseEvent&)
{
    // Read before the reset, so leaving a panel with nothing highlighted causes no repaint.
    const bool any = closeHovered || doneHovered || hoveredRoot >= 0 || hoveredScale >= 0 || hoveredAction >= 0;
    closeHovered = doneHovered = false;
    hoveredRoot = hoveredScale = hoveredAction = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (any)
        repaint();
}

// Turns a pointer position into a brightness from 0 to 3. A quarter of the way along gives 0.25 *
// 3 = 0.75, shown as 75%. Positions beyond either end stick to that end, and the minimum width of
// 1 avoids dividing by zero. It reports on every call, so the roll follows a drag live.
void ScaleHighlightDialog::setBrightnessFrom (float x)
{
    const auto t = brightnessTrackRect;
    brightness = juce::jlimit (0.0f, 1.0f, (x - t.getX()) / juce::jmax (t.getWidth(), 1.0f)) * 3.0f;
    if (onChange)
        onChange();
    repaint();
}

// Tests the controls in a fixed order, and the first match handles the press and returns. Several
// of the tests depend on that order.
void ScaleHighlightDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const float s = scale;
    // The field must already hold its new value when this runs, because the owner reads it back
    // inside onChange. The repaint afterwards uses this object, so the callback must not delete
    // the panel.
    const auto changed = [this] {
        if (onChange)
            onChange();
        repaint();
    };
    // Comes before the title strip test, as the close button lies inside that strip and would
    // otherwise start a drag.
    if (closeRect.contains (p))
    {
        if (onClose)
            onClose();
        // Returns straight after the callback without reading any member again.
        return;
    }
    if (p.y < 42.0f * s)
    {
        dragging = true;
        dragger.startDraggingComponent (this, e);
        return;
    }
    if (doneRect.contains (p))
    {
        if (onClose)
            onClose();
        return;
    }
    // Only the part from the end of the label rightwards toggles. This is tested before the
    // enabled check, since it is the one switch that works while the panel is off.
    if (scaleRowRect.contains (p) && p.x >= scaleSwitchX)
    {
        enabled = ! enabled;
        // The general change is reported first, so the owner has read the new values back by the
        // time onEnabledChanged tells it of the switch.
        if (onChange)
            onChange();
        if (onEnabledChanged)
            onEnabledChanged (enabled);
        repaint();
        return;
    }
    // rootRowY and scaleGridY keep their values after the panel is switched off, so without this
    // return a press on the empty space could still pick a cell that is no longer drawn.
    if (! enabled)
        return;
    if (sharpRect.contains (p) || flatRect.contains (p))
    {
        preferFlats = flatRect.contains (p);
        changed();
        return;
    }
    for (int i = 0; i < 12; ++i)
        if (rootCell (i).contains (p))
        {
            rootPitchClass = i;
            // Picking a root or a scale chooses the spelling afresh for the new key, which
            // replaces an earlier press on the sharp or flat button.
            preferFlats = theory::keyPrefersFlats (i, theory::scaleTableMask (scaleIndex));
            changed();
            return;
        }
    for (int j = 0; j < 12; ++j)
        if (scaleCell (j).contains (p))
        {
            scaleIndex = j;
            preferFlats = theory::keyPrefersFlats (rootPitchClass, theory::scaleTableMask (j));
            changed();
            return;
        }
    if (predictorRowRect.contains (p) && p.x >= toggleSwitchX)
    {
        predictor = ! predictor;
        changed();
        return;
    }
    if (nameRowsRowRect.contains (p) && p.x >= toggleSwitchX)
    {
        nameRows = ! nameRows;
        changed();
        return;
    }
    if (lockRowRect.contains (p) && p.x >= lockSwitchX)
    {
        lockToScale = ! lockToScale;
        changed();
        return;
    }
    if (foldRowRect.contains (p) && p.x >= toggleSwitchX)
    {
        foldToScale = ! foldToScale;
        changed();
        return;
    }
    // Both buttons share one callback: true means delete, false means snap. Availability is the
    // value from the last paint, and the repaint afterwards counts the notes again.
    if (snapRect.contains (p) || deleteRect.contains (p))
    {
        if (outOfScaleActionAvailable && onOutOfScaleAction)
            onOutOfScaleAction (deleteRect.contains (p));
        repaint();
        return;
    }
    if (brightnessTrackRect.contains (p))
    {
        // The press itself already moves the knob. The flag then lets mouseDrag keep adjusting
        // after the pointer leaves the track.
        draggingBrightness = true;
        setBrightnessFrom (p.x);
    }
}

void ScaleHighlightDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingBrightness)
        setBrightnessFrom (e.position.x);
    else if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

// Ends both kinds of drag, since the flags persist between events and the next press starts from
// neither.
void ScaleHighlightDialog::mouseUp (const juce::MouseEvent&)
{
    draggingBrightness = false;
    dragging = false;
}
} // namespace glimmerkey::pianoroll
