/*
 * Paints the whole oscilloscope panel from one layout computed at the start of each paint, so the
 * painters agree on where everything lies. The full panel is built back to front: background,
 * title row, the current view's picture, footer controls, resize grip and finally the open colour
 * picker. Compact mode draws just the picture and a few handles over it. Geometry comes from the
 * layout, while values and button states are read from the wave, xy, chord and groove views.
 * Painting leaves the settings alone; the picker's two cached gradient images are the panel
 * members assigned here.
 */
#include "windows/oscilloscope/Oscilloscope.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
/** A rounded button of the footer: filled, outlined when current, with its text. */
void scopeButton (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, bool current, juce::Colour accent, float u,
                  juce::Colour currentFill, juce::Colour idleFill, juce::Colour idleText, const juce::Font& font)
{
    g.setColour (current ? currentFill : idleFill);
    g.fillRoundedRectangle (box, 3.0f * u);
    if (current)
    {
        // The outline is inset by half a pixel because a stroke is centred on its path: a 1 pixel
        // line then lies wholly inside the box.
        g.setColour (accent);
        g.drawRoundedRectangle (box.reduced (0.5f), 3.0f * u, 1.0f);
    }
    g.setColour (current ? juce::Colours::white : idleText);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, false);
}
} // namespace

void Oscilloscope::paint (juce::Graphics& g)
{
    const auto l = layout();
    // Compact mode returns before any background is filled, so the picture and its handles are all
    // that is painted.
    if (compact)
    {
        paintView (g, l);
        paintCompactHandles (g, l);
        return;
    }
    g.fillAll (juce::Colour (0xff0a1520));
    g.setColour (juce::Colour (0x30ffffff));
    g.drawRect (getLocalBounds(), 1);
    paintChrome (g, l);
    // The wave view gets this same colour as its image background, so a sliver left uncovered when
    // the area is rounded to whole pixels does not stand out.
    g.setColour (juce::Colour (0xff060e18));
    g.fillRect (l.viewArea);
    paintView (g, l);
    paintFooter (g, l);

    // The resize grip: two diagonals from its bottom edge to its right edge.
    const float u = unit();
    g.setColour (juce::Colour (0x44ffffff));
    const auto grip = l.resizeGrip;
    for (float d : { 4.0f * u, 8.0f * u })
        g.drawLine (grip.getRight() - d, grip.getBottom(), grip.getRight(), grip.getBottom() - d, 1.0f);
    // The picker is painted last because it must cover the view and the footer.
    if (pickerOpen)
        paintPicker (g, l);
}

void Oscilloscope::paintView (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const auto area = l.viewArea;
    // The wave and xy views receive the display scale, the chord and groove views the layout unit.
    // The wave view needs the scale to size its off-screen image in physical pixels.
    const float displayScale = juce::Component::getApproximateScaleFactorForComponent (this);
    switch (view)
    {
        case View::wave:
            // The last argument asks for the full panel look. Compact mode passes a transparent
            // background and false, which makes the wave view fade its old traces by alpha and
            // leave out the grid.
            wave.draw (g, rings, area.toNearestInt(), compact ? juce::Colours::transparentBlack : juce::Colour (0xff060e18), traceColour,
                       displayScale, ! compact);
            break;
        case View::xy: xy.draw (g, area.toNearestInt(), traceColour, displayScale); break;
        case View::chord: chord.draw (g, area, traceColour, u); break;
        case View::groove: groove.draw (g, area, traceColour, u, now()); break;
    }
}

void Oscilloscope::paintChrome (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    // The accent is an optional callback. Calling an empty std::function throws, so each painter
    // tests it first and falls back to the same green.
    const auto themeAccent = accent ? accent() : juce::Colour (0xff22c55e);
    // The pointer is read at paint time, so the highlight changes only when something causes a
    // repaint.
    const bool pillHover = hovered && l.titlePill.contains (getMouseXYRelative().toFloat());
    g.setColour (juce::Colour (pillHover ? 0x26ffffffu : 0x14ffffffu));
    g.fillRoundedRectangle (l.titlePill, 3.0f * u);
    g.setColour (themeAccent.withAlpha (pillHover ? 0.8f : 0.5f));
    g.drawRoundedRectangle (l.titlePill.reduced (0.5f), 3.0f * u, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.92f));
    g.setFont (uikit::uiFontSemiBold (10.0f));
    // The symbol is given as UTF-8 bytes and must pass through fromUTF8, since a juce::String
    // built from a plain char pointer expects ASCII.
    g.drawText (viewName (view) + "  " + juce::String::fromUTF8 ("\xe2\x96\xbe"), l.titlePill, juce::Justification::centred, false);

    g.setColour (juce::Colour (0x66ffffff));
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (juce::String::fromUTF8 ("\xe2\x9c\x95"), l.close, juce::Justification::centred, false);

    // The background toggle: a dashed square.
    const bool toggleHover = hovered && l.backgroundToggle.contains (getMouseXYRelative().toFloat());
    // The square takes the shorter edge, so it stays square in an oblong box. With u = 1, a 16 by
    // 20 box gives 16 - 5 - 1 = 10.
    const float side = std::min (l.backgroundToggle.getWidth(), l.backgroundToggle.getHeight()) - 5.0f * u - 1.0f;
    const auto square = juce::Rectangle<float> (side, side).withCentre (l.backgroundToggle.getCentre());
    juce::Path outline;
    outline.addRectangle (square);
    juce::Path dashed;
    const float dashes[] = { 2.2f * u, 1.8f * u };
    // createDashedStroke yields the outlines of the finished dashes, which is why the result is
    // filled and not stroked. The final 2 is the length of the dash array: 2.2 u drawn, 1.8 u left
    // open, repeating every 4 u.
    juce::PathStrokeType (1.2f * u).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (juce::Colour (toggleHover ? 0xddffffffu : 0x88ffffffu));
    g.fillPath (dashed);

    // The swatch shows the custom colour when one is set and otherwise follows the theme accent.
    g.setColour (customColour.value_or (themeAccent));
    g.fillRect (l.swatch);
    g.setColour (pickerOpen ? juce::Colours::white : juce::Colour (0x66ffffff));
    g.drawRect (l.swatch, 1.0f);
}

void Oscilloscope::paintCompactHandles (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const auto mouse = getMouseXYRelative().toFloat();
    // An empty rectangle in the layout means that the item is not shown, so each part is tested
    // before it is drawn.
    if (! l.moveHandle.isEmpty())
    {
        g.setColour (juce::Colour (l.moveHandle.contains (mouse) ? 0x88ffffffu : 0x33ffffffu));
        const auto c = l.moveHandle.getCentre();
        const float r = 6.0f * u, head = 2.2f * u;
        juce::Path arrows;
        arrows.startNewSubPath (c.x - r, c.y);
        arrows.lineTo (c.x + r, c.y);
        arrows.startNewSubPath (c.x, c.y - r);
        arrows.lineTo (c.x, c.y + r);
        // Each direction adds an open arrowhead: from one barb to the tip and on to the other
        // barb. For (1, 0) with u = 1 the tip is 6 right of the centre and the barbs lie 2.2 back
        // from it, 2.2 above and 2.2 below.
        for (auto [dx, dy] : { std::pair<float, float> { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
        {
            const juce::Point<float> tip (c.x + dx * r, c.y + dy * r);
            arrows.startNewSubPath (tip.x - dx * head - dy * head, tip.y - dy * head - dx * head);
            arrows.lineTo (tip);
            arrows.lineTo (tip.x - dx * head + dy * head, tip.y - dy * head + dx * head);
        }
        // Shafts and heads share one path and are stroked once. Separate strokes in this
        // translucent colour would look brighter where they overlap.
        g.strokePath (arrows, juce::PathStrokeType (1.2f * u));
    }
    if (! l.backgroundToggle.isEmpty())
    {
        const auto colour = juce::Colour (l.backgroundToggle.contains (mouse) ? 0xaaffffffu : 0x44ffffffu);
        const float side = std::min (l.backgroundToggle.getWidth(), l.backgroundToggle.getHeight()) - 5.0f * u;
        const auto square = juce::Rectangle<float> (side, side).withCentre (l.backgroundToggle.getCentre());
        // The fill takes its alpha from the outline colour, so hovering brightens both together:
        // 0x44 gives a fill alpha of about 24, 0xaa about 60.
        g.setColour (colour.withMultipliedAlpha (0.35f));
        g.fillRect (square.reduced (2.0f * u));
        g.setColour (colour);
        g.drawRect (square, 1.2f * u);
    }
    if (! l.lockedText.isEmpty())
    {
        g.setColour (juce::Colour (0xaaf59e0b));
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.drawText ("LOCKED", l.lockedText, juce::Justification::centredRight, false);
    }
}

void Oscilloscope::paintFooter (juce::Graphics& g, const OscilloscopeLayout& l)
{
    if (! l.footerShown)
        return;
    g.setColour (juce::Colour (0xe0060a12));
    g.fillRect (l.footer);
    g.setColour (juce::Colour (0x18ffffff));
    // withHeight keeps the top edge, so this is a 1 pixel separator along the top of the footer.
    g.fillRect (l.footer.withHeight (1.0f));
    // The chord and groove footers set no font of their own and rely on this one.
    g.setFont (uikit::uiFont (9.0f));
    switch (view)
    {
        case View::wave:
            paintWaveControls (g, l);
            // The controls leave their own colour in the graphics context, so the info row has to
            // set its colour after them.
            g.setColour (juce::Colour (0xff94a3b8));
            g.drawText (wave.infoLeft(), l.infoRow, juce::Justification::centredLeft, false);
            g.drawText (wave.infoRight(), l.infoRow, juce::Justification::centredRight, false);
            break;
        case View::xy:
            paintXyControls (g, l);
            g.setColour (juce::Colour (0xff94a3b8));
            g.drawText ("XY Lissajous", l.infoRow, juce::Justification::centredLeft, false);
            g.drawText (xy.infoRight(), l.infoRow, juce::Justification::centredRight, false);
            break;
        case View::chord: paintChordFooter (g, l); break;
        case View::groove: paintGrooveFooter (g, l); break;
    }
}

void Oscilloscope::paintWaveControls (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const auto themeAccent = accent ? accent() : juce::Colour (0xff22c55e);
    // The index is compared with the mode cast to int, so these labels must stay in the order of
    // the mode enum's values.
    const char* modes[] = { "Follow", "MIDI", "Snap", "Free" };
    for (int i = 0; i < 4; ++i)
        scopeButton (g, l.modeButtons[(size_t) i], modes[i], (int) wave.mode == i, themeAccent, u, themeAccent.withAlpha ((juce::uint8) 0x4c),
                     juce::Colour (0x22ffffff), juce::Colour (0x88ffffff), uikit::uiFontSemiBold (8.5f));
    // The learn button has three faces: pulsing while a note is awaited, showing the note's name
    // once one is locked, and idle otherwise. Learning is tested first, so it hides a note that is
    // already locked.
    if (! l.learn.isEmpty())
    {
        const auto font = uikit::uiFontSemiBold (8.5f);
        if (wave.learning)
        {
            // The sine is mapped to 0 to 1 and then to an alpha between 0.4 and 0.8. The time is
            // reduced with fmod while still a double, because a large clock value cast to float
            // would lose the small steps that make the pulse smooth.
            const float pulse = 0.4f + 0.4f * (0.5f + 0.5f * std::sin (0.008f * (float) std::fmod (now(), 1.0e6)));
            g.setColour (themeAccent.withAlpha ((juce::uint8) 0x4c));
            g.fillRoundedRectangle (l.learn, 3.0f * u);
            g.setColour (themeAccent.withAlpha (pulse));
            g.drawRoundedRectangle (l.learn.reduced (0.5f), 3.0f * u, 1.0f);
            g.setFont (font);
            g.drawText ("LEARN", l.learn, juce::Justification::centred, false);
        }
        else if (wave.lockedNoteId >= 0 && wave.lockedNoteNumber >= 0)
        {
            // Both the note's id and its number must be valid to get here. Without a noteName
            // callback the name comes from JUCE with sharps and middle C as octave 4, so note 60
            // reads C4.
            g.setColour (themeAccent.withAlpha (0.2f));
            g.fillRoundedRectangle (l.learn, 3.0f * u);
            g.setColour (themeAccent);
            g.drawRoundedRectangle (l.learn.reduced (0.5f), 3.0f * u, 1.0f);
            g.setFont (font);
            g.drawText (noteName ? noteName (wave.lockedNoteNumber) : juce::MidiMessage::getMidiNoteName (wave.lockedNoteNumber, true, true, 4),
                        l.learn, juce::Justification::centred, false);
        }
        else
            scopeButton (g, l.learn, "LEARN", false, themeAccent, u, {}, juce::Colour (0x15ffffff), juce::Colour (0x88ffffff), font);
    }
    // Boxes the layout left empty are skipped. The five indices match the wave view's snap labels
    // and beat lengths.
    for (int i = 0; i < 5; ++i)
        if (! l.snapButtons[(size_t) i].isEmpty())
            scopeButton (g, l.snapButtons[(size_t) i], WaveView::snapLabel (i), wave.snapIndex == i, themeAccent, u,
                         themeAccent.withAlpha ((juce::uint8) 0x40), juce::Colour (0x15ffffff), juce::Colour (0x77ffffff),
                         uikit::uiFontSemiBold (8.0f));
    const char* sides[] = { "Low", "High" };
    // Comparing followTop with (i == 1) lights Low when it is false and High when it is true, so
    // the two are never lit together.
    for (int i = 0; i < 2; ++i)
        if (! l.lowHigh[(size_t) i].isEmpty())
            scopeButton (g, l.lowHigh[(size_t) i], sides[i], wave.followTop == (i == 1), themeAccent, u,
                         themeAccent.withAlpha ((juce::uint8) 0x40), juce::Colour (0x15ffffff), juce::Colour (0x77ffffff),
                         uikit::uiFontSemiBold (9.0f));
}

void Oscilloscope::paintXyControls (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const auto themeAccent = accent ? accent() : juce::Colour (0xff22c55e);
    auto font = uikit::uiFontSemiBold (8.5f);
    font.setExtraKerningFactor (0.01f);
    for (int i = 0; i < 3; ++i)
    {
        const auto track = l.xySliders[(size_t) i];
        g.setColour (juce::Colour (0x15ffffff));
        g.fillRoundedRectangle (track, 3.0f * u);
        // The bar runs inside a margin of 2 u on each side. With u = 1, a track 104 wide and a
        // fraction of 0.5 give a bar of 50.
        const float barWidth = (track.getWidth() - 4.0f * u) * xy.parameterFraction (i);
        g.setColour (themeAccent.withAlpha ((juce::uint8) 0x38));
        g.fillRoundedRectangle (track.getX() + 2.0f * u, track.getY() + 2.0f * u, barWidth, 10.0f * u, 2.0f * u);
        g.setColour (themeAccent);
        // The 4 u wide knob is centred on the bar's end. At fraction 0 it starts at the track's
        // left edge and at 1 it ends at the right edge, so it stays inside the track for fractions
        // from 0 to 1.
        g.fillRoundedRectangle (track.getX() + 2.0f * u + barWidth - 2.0f * u, track.getY() + 1.0f * u, 4.0f * u, 12.0f * u, 2.0f * u);
        g.setColour (juce::Colour (0xbbffffff));
        g.setFont (font);
        // The text goes on top of the bar and knob, so it stays readable at any setting.
        g.drawText (xy.parameterText (i), track, juce::Justification::centred, false);
    }
}

void Oscilloscope::paintChordFooter (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const auto themeAccent = accent ? accent() : juce::Colour (0xff22c55e);
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("SPIN", l.spinLabel, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0x30ffffff));
    g.fillRect (l.spinSlider);
    g.setColour (themeAccent.withAlpha (0.8f));
    // The full bar is 70 u long, a number that has to agree with the slider's width in the layout.
    // A fraction of 0.5 gives 35 u, and at 0 a stub of 2 u remains visible.
    g.fillRect (l.spinSlider.withWidth (std::max (2.0f * u, 70.0f * u * chord.spinFraction())));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText (chord.spinText(), l.spinValue, juce::Justification::centredLeft, false);
    g.setColour (chord.sync ? themeAccent.withAlpha (0.22f) : juce::Colour (0x18ffffff));
    g.fillRect (l.syncToggle);
    g.setColour (chord.sync ? themeAccent : juce::Colour (0x40ffffff));
    g.drawRect (l.syncToggle, 1.0f);
    // This colour serves both the SYNC label and the interval text, so the two light up together.
    const auto textColour = chord.sync ? themeAccent.brighter (0.3f) : juce::Colour (0xff94a3b8);
    g.setColour (textColour);
    g.drawText ("SYNC", l.syncToggle, juce::Justification::centred, false);
    g.drawText (chord.intervalText(), l.infoRow, juce::Justification::centredRight, false);
}

void Oscilloscope::paintGrooveFooter (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const auto themeAccent = accent ? accent() : juce::Colour (0xff22c55e);
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("FADE", l.fadeLabel, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0x30ffffff));
    g.fillRoundedRectangle (l.fadeSlider, 3.0f * u);
    g.setColour (themeAccent.withAlpha (0.8f));
    // A fade of 0.15 to 4.0 seconds maps to 0 to 86 u, since 0.15 + 3.85 = 4.0. A fade of 2.075
    // gives 43 u; the shortest ones keep a stub of 4 u so the rounded bar stays visible.
    g.fillRoundedRectangle (l.fadeSlider.withWidth (std::max (86.0f * u * (groove.fade - 0.15f) / 3.85f, 4.0f * u)), 3.0f * u);
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText (juce::String (groove.fade, 1) + " s", l.fadeValue, juce::Justification::centredLeft, false);

    g.setColour (groove.sustain ? themeAccent.withAlpha (0.25f) : juce::Colour (0x18ffffff));
    g.fillRoundedRectangle (l.sustainBox, 2.0f * u);
    g.setColour (groove.sustain ? themeAccent : juce::Colour (0xff64748b));
    g.drawRoundedRectangle (l.sustainBox, 2.0f * u, 1.0f);
    if (groove.sustain)
    {
        const auto b = l.sustainBox;
        juce::Path tick;
        // The tick's points are fractions of the box, so it scales along with it. In a 10 by 10
        // box it runs from (2.2, 5.2) down to (4.4, 7.5) and up to (8, 2.8).
        tick.startNewSubPath (b.getX() + 0.22f * b.getWidth(), b.getY() + 0.52f * b.getHeight());
        tick.lineTo (b.getX() + 0.44f * b.getWidth(), b.getY() + 0.75f * b.getHeight());
        tick.lineTo (b.getX() + 0.8f * b.getWidth(), b.getY() + 0.28f * b.getHeight());
        g.setColour (themeAccent);
        g.strokePath (tick, juce::PathStrokeType (1.4f * u));
    }
    const auto labelColour = juce::Colour (groove.sustain ? 0xffcbd5e1u : 0xff94a3b8u);
    g.setColour (labelColour);
    g.drawText ("SUSTAIN", l.sustainLabel, juce::Justification::centredLeft, false);
    g.drawText ("down / up / sync", l.infoRow, juce::Justification::centredRight, false);
}

// The gradients are rendered pixel by pixel into cached images, and the markers are drawn over
// them on each paint. Moving a marker within the square therefore costs no new image.
void Oscilloscope::paintPicker (juce::Graphics& g, const OscilloscopeLayout& l)
{
    const float u = unit();
    const float displayScale = juce::Component::getApproximateScaleFactorForComponent (this);
    g.setColour (juce::Colour (0xf0101824));
    g.fillRect (l.picker);
    g.setColour (juce::Colour (0x44ffffff));
    g.drawRect (l.picker, 1.0f);

    // The image is sized in physical pixels to stay sharp: a square 100 wide at scale 2 gets 200
    // columns. The minimum of 1 keeps the image valid when the box is empty.
    const int sw = juce::jmax (1, juce::roundToInt (l.pickerSquare.getWidth() * displayScale));
    const int sh = juce::jmax (1, juce::roundToInt (l.pickerSquare.getHeight() * displayScale));
    // The square depends on its size and on the hue, so a change in either rebuilds it.
    if (squareImage.getWidth() != sw || squareImage.getHeight() != sh || squareHue != pickerHue)
    {
        // The image need not be cleared, because the loops below write every pixel.
        squareImage = juce::Image (juce::Image::RGB, sw, sh, false);
        // Saturation grows from left to right and brightness falls from top to bottom. With 100
        // rows the top one has brightness 1 and the last one 0.01.
        for (int r = 0; r < sh; ++r)
            for (int j = 0; j < sw; ++j)
                squareImage.setPixelAt (j, r, juce::Colour::fromHSV (pickerHue, (float) j / sw, 1.0f - (float) r / sh, 1.0f));
        squareHue = pickerHue;
    }
    g.drawImage (squareImage, l.pickerSquare);
    const int hw = juce::jmax (1, juce::roundToInt (l.pickerHue.getWidth() * displayScale));
    const int hh = juce::jmax (1, juce::roundToInt (l.pickerHue.getHeight() * displayScale));
    // The strip shows the whole hue range whatever is picked, so only a new size makes it stale.
    if (hueImage.getWidth() != hw || hueImage.getHeight() != hh)
    {
        hueImage = juce::Image (juce::Image::RGB, hw, hh, false);
        for (int j = 0; j < hw; ++j)
            for (int r = 0; r < hh; ++r)
                hueImage.setPixelAt (j, r, juce::Colour::fromHSV ((float) j / hw, 1.0f, 1.0f, 1.0f));
    }
    g.drawImage (hueImage, l.pickerHue);

    g.setColour (juce::Colours::white);
    // The mark uses the same axes as the image, with brightness turned over. In a square 100 wide,
    // saturation 0.25 and brightness 1 put it 25 from the left on the top edge.
    const juce::Point<float> mark (l.pickerSquare.getX() + pickerSaturation * l.pickerSquare.getWidth(),
                                   l.pickerSquare.getY() + (1.0f - pickerBrightness) * l.pickerSquare.getHeight());
    g.drawEllipse (juce::Rectangle<float> (8.0f * u, 8.0f * u).withCentre (mark), 1.5f);
    const float hx = l.pickerHue.getX() + pickerHue * l.pickerHue.getWidth();
    // The hue marker is 2 u taller than the strip and centred on it, so it sticks out by u above
    // and below.
    g.drawRect (juce::Rectangle<float> (4.0f * u, l.pickerHue.getHeight() + 2.0f * u).withCentre ({ hx, l.pickerHue.getCentreY() }), 1.5f);

    g.setColour (juce::Colour (0x22ffffff));
    g.fillRect (l.pickerReset);
    g.setColour (juce::Colour (0x88ffffff));
    g.setFont (uikit::uiFontSemiBold (8.0f));
    g.drawText ("Reset", l.pickerReset, juce::Justification::centred, false);
    g.setColour (juce::Colour (0x88ffffff));
    g.drawRect (l.pickerByVolume, 1.0f);
    if (byVolume)
    {
        g.setColour (accent ? accent() : juce::Colour (0xff22c55e));
        g.fillRect (l.pickerByVolume.reduced (2.0f * u));
    }
    // The label is dimmer while a custom colour is set; the check box beside it looks the same
    // either way.
    g.setColour (juce::Colour (customColour.has_value() ? 0x55ffffffu : 0xaaffffffu));
    g.setFont (uikit::uiFont (8.0f));
    g.drawText ("By volume", l.pickerByVolumeLabel, juce::Justification::centredLeft, false);
}
} // namespace glimmerkey::windows
