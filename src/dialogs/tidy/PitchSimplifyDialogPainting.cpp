// What the pitch simplify dialog draws: body, title, result line, the rows of pills, toggles and
// sliders, the ADVANCED header and the buttons.
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "dialogs/tidy/TidyDialogKit.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::dialogs
{
namespace
{
const juce::Colour simplifyAmber (0xfffbbf24), simplifySlate (0xff475569), simplifyDim (0xff64748b), simplifyGrey (0xff94a3b8);

// Rounds each edge to the nearest whole pixel, so boxes that share an edge still share it. A box
// from 10.4 to 30.7 becomes 10 to 31, which means the width can change by up to a pixel.
juce::Rectangle<float> simplifyPixels (juce::Rectangle<float> r)
{
    return r.toNearestIntEdges().toFloat();
}

// The final true shortens text that does not fit its box with an ellipsis, so callers that measure
// their text ask for a slightly wider box.
void simplifyText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, const juce::Font& font, juce::Colour colour,
               juce::Justification justification)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, simplifyPixels (box), justification, true);
}

// Splits the row into equal pills, so 300 pixels with three labels give 100 each. A selected index
// that matches no label, such as -1, leaves every pill dark. No labels or an empty row draws
// nothing, which also keeps the division by n clear of zero.
void simplifyPillRow (juce::Graphics& g, juce::Rectangle<float> row, const juce::StringArray& labels, int selected, juce::Colour c)
{
    const int n = labels.size();
    if (n == 0 || row.isEmpty())
        return;
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (row.getX() + 0.5f, row.getY() + 2.0f, row.getWidth() - 1.0f, row.getHeight(), 5.0f);
    const float w = row.getWidth() / (float) n;
    for (int i = 0; i < n; ++i)
    {
        const juce::Rectangle<float> r (row.getX() + (float) i * w, row.getY(), w, row.getHeight());
        const bool first = i == 0, last = i == n - 1;
        juce::Path shape;
        // The flags stand for top left, top right, bottom left and bottom right. Just the outer
        // ends of the row are rounded; a single label is both first and last and gets all four
        // corners.
        shape.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f, first, last, first, last);
        // The highlight line stops short of a rounded corner by its 4 pixel radius, otherwise it
        // would stick out past the curve.
        const float inL = first ? 4.0f : 0.0f, inR = last ? 4.0f : 0.0f;
        if (i == selected)
        {
            g.setGradientFill (juce::ColourGradient (c.darker (0.1f), 0.0f, r.getY(), c.darker (0.45f), 0.0f, r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (juce::Colour (0x2effffff));
            g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.2f);
            g.setColour (c.darker (0.55f));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0101625), 0.0f, r.getY(), juce::Colour (0xf0080c14), 0.0f,
                                                     r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.0f);
            g.setColour (juce::Colour (0xff3b475a));
        }
        // Uses the colour that the branch above set last, so that setColour has to stay the final
        // one in its branch.
        g.strokePath (shape, juce::PathStrokeType (0.8f));
        if (! last)
        {
            g.setColour (juce::Colour (0x80000000));
            g.fillRect (r.getRight() - 1.0f, r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
        }
        const bool on = i == selected;
        simplifyText (g, labels[i], r, uikit::uiCondensedFontSemiBold (on ? 9.5f : 9.0f), on ? juce::Colours::white : juce::Colour (0xff9fb0c6),
                  juce::Justification::centred);
    }
}

void simplifyToggle (juce::Graphics& g, juce::Rectangle<float> r, bool checked, const juce::String& label, juce::Colour c)
{
    if (r.isEmpty())
        return;
    if (checked)
        g.setGradientFill (juce::ColourGradient (c.darker (0.1f), 0.0f, r.getY(), c.darker (0.45f), 0.0f, r.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0101625), 0.0f, r.getY(), juce::Colour (0xf0080c14), 0.0f,
                                                 r.getBottom(), false));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (checked ? c.darker (0.55f) : juce::Colour (0xff3b475a));
    g.drawRoundedRectangle (r, 4.0f, 0.8f);
    simplifyText (g, label, r, uikit::uiCondensedFontSemiBold (9.0f), checked ? juce::Colours::white : juce::Colour (0xff9fb0c6),
              juce::Justification::centred);
}

// The knob's centre runs over the full track: on a track from 100 to 300, a value of 0.25 puts it
// at 150. At 0 and 1 it hangs 7 pixels past the end, so the layout needs that room. Values outside
// 0..1 are drawn at the nearer end.
void simplifySlider (juce::Graphics& g, juce::Rectangle<float> r, double value, juce::Colour c)
{
    if (r.isEmpty())
        return;
    const float cy = r.getCentreY(), v = (float) juce::jlimit (0.0, 1.0, value);
    g.setColour (juce::Colour (0xff080c14));
    g.fillRoundedRectangle (r.getX(), cy - 3.0f, r.getWidth(), 6.0f, 3.0f);
    g.setColour (juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (r.getX(), cy - 3.0f, r.getWidth(), 6.0f, 3.0f, 0.6f);
    g.setGradientFill (juce::ColourGradient (c.darker (0.1f), r.getX(), 0.0f, c.darker (0.4f), r.getRight(), 0.0f, false));
    // The fill is at least as wide as the track is high, so its round ends keep their shape near
    // zero, where the knob covers it.
    g.fillRoundedRectangle (r.getX(), cy - 3.0f, std::max (r.getWidth() * v, 6.0f), 6.0f, 3.0f);
    const float kx = r.getX() + r.getWidth() * v;
    g.setColour (juce::Colour (0x80000000));
    g.fillEllipse (kx - 7.0f, cy - 6.0f, 14.0f, 14.0f);
    g.setColour (juce::Colours::white);
    g.fillEllipse (kx - 7.0f, cy - 7.0f, 14.0f, 14.0f);
    g.setColour (c);
    g.drawEllipse (kx - 7.0f, cy - 7.0f, 14.0f, 14.0f, 1.6f);
}

void simplifyButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, const juce::String& hint, juce::Colour c,
                       bool primary)
{
    const auto shape = uikit::roundedTabPath (r, 4.0f, 5.0f);
    if (primary)
        g.setGradientFill (juce::ColourGradient (c.brighter (0.08f), 0.0f, r.getY(), c.darker (0.3f), 0.0f, r.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1c2534), 0.0f, r.getY(), juce::Colour (0xff101724), 0.0f,
                                                 r.getBottom(), false));
    g.fillPath (shape);
    g.setColour (primary ? c.brighter (0.35f).withAlpha ((juce::uint8) 0xcc) : simplifySlate);
    g.strokePath (shape, juce::PathStrokeType (0.9f));
    const auto labelFont = uikit::uiCondensedFontSemiBold (10.5f), hintFont = uikit::uiCondensedFontSemiBold (8.5f);
    const float lw = labelFont.getStringWidthFloat (label), hw = hintFont.getStringWidthFloat (hint);
    // Centres label and hint as one group with a gap of 6. A label of 40 and a hint of 24 make 70,
    // so the group starts 35 left of the centre and the hint 11 right of it.
    const float x = r.getCentreX() - (lw + 6.0f + hw) / 2.0f;
    // The 2 spare pixels absorb the rounding in simplifyText(), which could otherwise make the box
    // too narrow and bring on the ellipsis.
    simplifyText (g, label, { x, r.getY(), lw + 2.0f, r.getHeight() }, labelFont, primary ? juce::Colours::white : juce::Colour (0xffcbd5e1),
              juce::Justification::centredLeft);
    simplifyText (g, hint, { x + lw + 6.0f, r.getY() + 1.0f, hw + 2.0f, r.getHeight() }, hintFont,
              primary ? juce::Colours::white.withAlpha ((juce::uint8) 0xb2) : juce::Colour (0xff7c8aa0), juce::Justification::centredLeft);
}

// y and h arrive already scaled, while the column, 18 to 96 units, is scaled here. It ends where
// paint() starts the controls.
void simplifyRowLabel (juce::Graphics& g, const juce::String& text, float s, float y, float h)
{
    simplifyText (g, text, { 18.0f * s, y, 78.0f * s, h }, uikit::uiCondensedFontSemiBold (9.0f), juce::Colour (0xff8a98ad),
              juce::Justification::centredLeft);
}
} // namespace

void PitchSimplifyDialog::paint (juce::Graphics& g)
{
    // Has to come first, because the close, toggle, slider and button rectangles below are read
    // from the layout. The pill rows are placed by numbers in paint() instead, so moving one means
    // moving its hit rectangles too.
    layOut();
    const float s = scale();
    const float W = (float) getWidth(), H = (float) getHeight();
    // Leaves a margin of 18 units on both sides and 78 for the row labels. At scale 1 and a width
    // of 460, CX is 96 and CW is 346, so the controls end at 442, on the right margin.
    const float IW = W - 36.0f * s, CX = 96.0f * s, CW = IW - 78.0f * s, rowH = 24.0f * s;
    const auto accent = themes.accent();
    // With the mouse elsewhere the point lies far outside the panel, so no hover test below can
    // match.
    const auto mouse = isMouseOver (true) ? getMouseXYRelative().toFloat() : juce::Point<float> (-1.0e6f, -1.0e6f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf4141c2c), 0.0f, 0.0f, juce::Colour (0xf40b111c), 0.0f, H, false));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 7.0f);
    g.setColour (juce::Colour (0x2affffff));
    g.drawRoundedRectangle (0.5f, 0.5f, W - 1.0f, H - 1.0f, 7.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (7.0f, 1.0f, W - 14.0f, 1.0f);

    simplifyText (g, "SIMPLIFY PITCH", { 18.0f * s, 12.0f * s, IW - 30.0f * s, 22.0f * s }, uikit::uiCondensedFontSemiBold (14.0f),
              juce::Colours::white, juce::Justification::centredLeft);
    g.setColour (juce::Colour (0x40ffffff));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            g.fillEllipse (W / 2.0f - 9.0f * s + 8.0f * s * (float) i, 7.0f * s + 6.0f * s * (float) j, 3.0f * s, 3.0f * s);
    tidykit::drawCloseCross (g, closeRect, closeRect.contains (mouse) ? juce::Colours::white : simplifyDim, 1.4f);

    // The result line, drawn also before the first result arrives.
    const auto countsFont = uikit::uiFont (10.5f);
    const auto counts = countsText();
    const float countsWidth = countsFont.getStringWidthFloat (counts) + 8.0f * s;
    simplifyText (g, counts, { 18.0f * s, 36.0f * s, countsWidth, 16.0f * s }, countsFont, simplifyGrey, juce::Justification::centredLeft);
    // The arrow leads the text: the UI fonts have no arrow glyph, so it is drawn.
    const juce::Rectangle<float> resultBox (18.0f * s + countsWidth, 36.0f * s, IW - countsWidth, 16.0f * s);
    tidykit::drawRightArrow (g, resultBox.withWidth (14.0f * s), accent);
    // substring (1) drops the first character whatever it is, so resultText() has to keep exactly
    // one arrow character in front.
    simplifyText (g, resultText().substring (1), resultBox.withTrimmedLeft (10.0f * s), uikit::uiFontSemiBold (11.0f), accent,
              juce::Justification::centredLeft);
    // Amber starts above 25 cents; exactly 25 is still grey.
    simplifyText (g, errorText(), { 18.0f * s, 36.0f * s, IW, 16.0f * s }, uikit::uiFont (10.0f), maxErrorCents > 25.0 ? simplifyAmber : simplifyGrey,
              juce::Justification::centredRight);

    // Any mode other than 0 is shown as geometric. CURVE FIT then looks off and grey even if
    // settings.curveFit is true, because painting leaves the setting itself alone.
    const bool musical = settings.mode == 0;
    simplifyRowLabel (g, "MODE", s, 58.0f * s, rowH);
    simplifyPillRow (g, { CX, 58.0f * s, CW - 92.0f * s, rowH }, { "MUSICAL", "GEOMETRIC" }, musical ? 0 : 1, accent);
    simplifyToggle (g, curveFitRect, settings.curveFit && musical, "CURVE FIT", musical ? accent : simplifySlate);

    simplifyRowLabel (g, "PRESET", s, 90.0f * s, rowH);
    simplifyPillRow (g, { CX, 90.0f * s, CW, rowH }, { "LEAN", "BALANCED", "DETAIL" }, litPreset(), accent);

    simplifyRowLabel (g, "STRENGTH", s, 124.0f * s, 16.0f * s);
    simplifyText (g, strengthText(), { W - 118.0f * s, 124.0f * s, 100.0f * s, 16.0f * s }, uikit::uiFontSemiBold (10.5f), juce::Colours::white,
              juce::Justification::centredRight);
    simplifySlider (g, strengthTrack, settings.strength, accent);

    const bool hover = advancedRect.contains (mouse);
    const auto headerColour = advancedShown || hover ? juce::Colours::white : simplifyGrey;
    const juce::Rectangle<float> header (18.0f * s, 150.0f * s, 118.0f * s, 20.0f * s);
    tidykit::drawDisclosure (g, header, advancedShown, headerColour);
    simplifyText (g, "  ADVANCED", header.withTrimmedLeft (6.0f * s), uikit::uiFontSemiBold (10.0f), headerColour, juce::Justification::centredLeft);
    if (! advancedShown)
        simplifyText (g, advancedSummary(), { CX + 40.0f * s, 150.0f * s, CW - 40.0f * s, 20.0f * s }, uikit::uiFont (9.5f), simplifyDim,
                  juce::Justification::centredRight);
    else
    {
        // Without a quantize step LEVELS ONLY is drawn off and grey, whatever settings.levelsOnly
        // holds.
        const bool stepping = settings.quantizeStep > 0.0;
        simplifyRowLabel (g, "QUANTIZE", s, 176.0f * s, rowH);
        juce::StringArray quantizeLabels { "OFF", "1/4", "1/2", "SEMI", "WHOLE" };
        // GRID goes last so that the fixed choices keep indexes 0 to 4. Adding it narrows the
        // pills: a row of 250 has 50 for each of five and about 41.7 for each of six, and the hit
        // rectangles have to be divided the same way.
        if (gridAvailable)
            quantizeLabels.add ("GRID");
        simplifyPillRow (g, { CX, 176.0f * s, CW - 100.0f * s, rowH }, quantizeLabels, quantizeIndex(), simplifyAmber);
        simplifyToggle (g, levelsRect, settings.levelsOnly && stepping, "LEVELS ONLY", stepping ? simplifyAmber : simplifySlate);
        simplifyRowLabel (g, "TIME SNAP", s, 208.0f * s, rowH);
        simplifyPillRow (g, { CX, 208.0f * s, CW, rowH }, { "OFF", "1/32", "1/16", "1/8", "1/4", "1/2" }, timeSnapIndex, simplifyAmber);
        simplifyRowLabel (g, "REACH", s, 240.0f * s, 16.0f * s);
        simplifyText (g, reachText(), { W - 118.0f * s, 240.0f * s, 100.0f * s, 16.0f * s }, uikit::uiFontSemiBold (10.5f),
                  timeSnapIndex == 0 ? simplifyDim : juce::Colours::white, juce::Justification::centredRight);
        // With time snap OFF the slider turns grey but still shows the stored reach.
        simplifySlider (g, reachTrack, reachFraction, timeSnapIndex > 0 ? simplifyAmber : simplifySlate);
    }

    simplifyButton (g, applyRect, "APPLY", "Enter", accent, true);
    simplifyButton (g, cancelRect, "CANCEL", "Esc", accent, false);
    // The text box ends 240 units short of the right margin to leave room for the buttons.
    simplifyText (g, "Previews live on the roll", { 18.0f * s, buttonsY, IW - 240.0f * s, 26.0f * s }, uikit::uiFont (9.5f), simplifyDim,
              juce::Justification::centredLeft);
}
} // namespace glimmerkey::dialogs
