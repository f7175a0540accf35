/*
 * Paints a card button whose picture is picked by the `glyph` number. Each picture is laid out in
 * fractions of the button's size; play, pause and folder return early, and what remains shares one
 * speaker body that ends in either sound waves or a stroke.
 */
#include "views/voice/VoiceLnF.h"

#include "uikit/UiStyleKit.h"

namespace glimmerkey::views
{
void GlyphButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Rectangle<float> card (0.0f, 0.0f, w, h);
    uikit::drawCard (g, card, false, highlighted || down, juce::Colour());

    const float x0 = 0.3f * w, y0 = 0.28f * h, gw = 0.4f * w, gh = 0.44f * h, cy = y0 + gh * 0.5f;
    g.setColour (findColour (juce::TextButton::textColourOffId));
    juce::Path p;
    if (glyph == play)
    {
        p.addTriangle (x0, y0, x0, y0 + gh, x0 + gw, cy);
        g.fillPath (p);
        return;
    }
    if (glyph == pause)
    {
        const float bar = 0.34f * gw;
        g.fillRect (x0, y0, bar, gh);
        g.fillRect (x0 + gw - bar, y0, bar, gh);
        return;
    }
    if (glyph == folder)
    {
        // A folder: its tab on the top left, the body below.
        p.addRoundedRectangle (x0, y0 + 0.22f * gh, gw, 0.78f * gh, 1.0f);
        // The tab reaches down to 0.3 of the glyph height and the body starts at 0.22, so they
        // overlap and no seam shows between them.
        p.addRectangle (x0, y0, 0.42f * gw, 0.3f * gh);
        g.fillPath (p);
        return;
    }
    const float u = 0.3f * gw;
    p.addRectangle (x0, cy - 0.2f * gh, 0.7f * u, 0.4f * gh);
    // The cone's tip lies inside the box and opens to the right over the full glyph height.
    p.addTriangle (x0 + 0.7f * u, cy, x0 + 1.7f * u, y0, x0 + 1.7f * u, y0 + gh);
    g.fillPath (p);
    const float sx = x0 + 1.9f * u;
    if (glyph == speaker)
    {
        juce::Path arcs;
        for (const float radius : { 0.15f * gw, 0.3f * gw })
        {
            juce::Path arc;
            // JUCE measures arc angles clockwise from twelve o'clock, so 0.7 to 2.44 radians
            // (about 40 to 140 degrees) opens the waves to the right.
            arc.addCentredArc (sx, cy, radius, radius, 0.0f, 0.7f, 2.44f, true);
            arcs.addPath (arc);
        }
        g.strokePath (arcs, juce::PathStrokeType (1.3f));
        return;
    }
    // Any other number is the struck-through speaker.
    g.drawLine (sx, cy - 0.24f * gh, sx + 0.26f * gw, cy + 0.24f * gh, 1.4f);
}
} // namespace glimmerkey::views
