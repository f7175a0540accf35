/*
 * Paints the rows of a settings column (switches, segment groups and sliders) and works out where
 * each can be clicked. The row painters write their hit boxes before or apart from the drawing, so
 * a pass whose row has no Graphics yields the same geometry as a painted one. Toggle and segment
 * rows return the y for the row after them, while the slider takes its own position and returns
 * nothing. Shades for borders and gradients are derived from the row's accent, so a new accent
 * recolours the selected parts.
 */
#include "pianoroll/design/DesignWidgets.h"

#include "pianoroll/paint/PaintHelpers.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Colour designLabel (0xffcbd5e1), designMuted (0xff94a3b8), designHint (0xff64748b);

// Leaves its font and colour set on `g`, so a painter that draws a shape after text must set its
// colour again first.
void designText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                 juce::Rectangle<float> box, juce::Justification j)
{
    g.setFont (font);
    g.setColour (colour);
    drawTextIn (g, text, box, j);
}
} // namespace

juce::Colour scaledChannels (juce::Colour colour, float k)
{
    // The clamp comes before the narrowing cast, so a factor above 1 saturates at 255 instead of
    // wrapping. Fractions are cut off: 200 at 0.71428573 gives 142.
    const auto channel = [k] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) ((float) v * k)); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
}

juce::Path groupSegmentPath (juce::Rectangle<float> box, float radius, bool first, bool last)
{
    juce::Path p;
    // The four flags run top left, top right, bottom left, bottom right, so `first` rounds both
    // left corners and `last` both right ones. A group of one gets all four, a middle segment
    // none.
    p.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), radius, radius, first, last, first, last);
    return p;
}

void drawDesignButton (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float scale)
{
    g.setColour (juce::Colour (0xff0d1117));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (box, 3.0f, 0.8f);
    designText (g, text, uikit::uiFontSemiBold (11.0f), designLabel, box, juce::Justification::centred);
}

float drawDesignToggleRow (const DesignRow& row, const juce::String& label, const juce::String& hint, bool value,
                           juce::Rectangle<float>& hit)
{
    const float s = row.s;
    const juce::Rectangle<float> track (row.x + row.width - 32.0f * s, row.y, 32.0f * s, 16.0f * s);
    // The clickable area is larger than the track: at scale 1 a 32 by 16 track takes clicks over
    // 52 by 24. It is set outside the Graphics check so that a layout pass fills it too.
    hit = track.expanded (10.0f * s, 4.0f * s);
    if (auto* g = row.g)
    {
        designText (*g, label, uikit::uiFontSemiBold (11.0f), designLabel, { row.x, row.y, row.width * 0.4f, 16.0f * s },
                    juce::Justification::centredLeft);
        designText (*g, hint, uikit::uiFont (9.0f), designHint, { row.x + row.width * 0.4f, row.y, row.width * 0.4f, 16.0f * s },
                    juce::Justification::centredLeft);
        g->setColour (value ? row.accent.withAlpha ((juce::uint8) 0x66) : juce::Colour (0x33ffffff));
        g->fillRoundedRectangle (track, 8.0f);
        // The knob keeps one pixel clear of the track on every side: at scale 1 it is 14 wide,
        // starting 1 from the left edge when off and ending 1 from the right edge when on.
        const float d = 16.0f * s - 2.0f;
        const float kx = value ? track.getRight() - 1.0f - d : track.getX() + 1.0f;
        g->setColour (value ? row.accent : designHint);
        g->fillEllipse (kx, track.getY() + 1.0f, d, d);
    }
    return row.y + 22.0f * s;
}

// `hits` must have room for `count` rectangles and `options` must hold as many strings. A
// `selected` outside the range simply highlights no segment.
float drawDesignSegmentRow (const DesignRow& row, const juce::String& label, const char* const* options, int count, int selected,
                            juce::Rectangle<float>* hits)
{
    const float s = row.s, h = 22.0f * s, labelW = 96.0f * s;
    if (row.g != nullptr)
        designText (*row.g, label, uikit::uiFont (11.0f), designLabel, { row.x, row.y, labelW, h }, juce::Justification::centredLeft);
    // Guards the division below; with no options `hits` is left untouched, yet the row still takes
    // its full height.
    if (count > 0)
    {
        // The segments share what the label leaves: at scale 1 a width of 336 with three options
        // gives (336 - 96) / 3 = 80 each.
        const float w = (row.width - labelW) / (float) count;
        for (int i = 0; i < count; ++i)
        {
            const juce::Rectangle<float> r (row.x + labelW + (float) i * w, row.y, w, h);
            // Stored before the Graphics check, since a layout pass needs the boxes as well.
            hits[i] = r;
            auto* g = row.g;
            if (g == nullptr)
                continue;
            const auto shape = groupSegmentPath (r, 2.5f, i == 0, i == count - 1);
            const bool on = i == selected;
            const auto top = on ? scaledChannels (row.accent, 0.9090909f) : juce::Colour (0xe0080c14);
            const auto bottom = on ? scaledChannels (row.accent, 0.71428573f) : juce::Colour (0xf0040810);
            g->setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
            g->fillPath (shape);
            g->setColour (on ? scaledChannels (row.accent, 0.6666667f) : juce::Colour (0xff475569));
            g->strokePath (shape, juce::PathStrokeType (0.8f));
            designText (*g, options[i], on ? uikit::uiFontSemiBold (11.0f) : uikit::uiFont (11.0f),
                        on ? juce::Colours::white : designMuted, r, juce::Justification::centred);
        }
    }
    return row.y + 28.0f * s;
}

void drawDesignSliderRow (const DesignRow& row, float x, float y, float width, const juce::String& label, float position,
                          const juce::String& valueText, juce::Rectangle<float>& hit)
{
    const float s = row.s;
    // A NaN would pass through the clamp, as its comparisons are all false, so any non-finite
    // position is turned into 0 first; this sends positive infinity to the left end too.
    const float p = juce::jlimit (0.0f, 1.0f, std::isfinite (position) ? position : 0.0f);
    // Covers the label as well as the track, and is set before the early return for a layout pass.
    hit = { x, y, width, 24.0f * s };
    auto* g = row.g;
    if (g == nullptr)
        return;
    const juce::Rectangle<float> labelBox (x, y, width, 14.0f * s);
    designText (*g, label, uikit::uiFont (11.0f), designLabel, labelBox, juce::Justification::centredLeft);
    designText (*g, valueText, uikit::uiFontSemiBold (11.0f), row.accent, labelBox, juce::Justification::centredRight);
    const float ty = y + 15.0f * s;
    g->setColour (juce::Colour (0x33ffffff));
    g->fillRoundedRectangle (x, ty, width, 4.0f, 2.0f);
    if (p > 0.0f)
    {
        g->setColour (row.accent.withAlpha ((juce::uint8) 0x80));
        g->fillRoundedRectangle (x, ty, width * p, 4.0f, 2.0f);
    }
    const float d = 10.0f * s;
    // Centred on the end of the filled part, so at 0 and 1 half the knob reaches past the track.
    const juce::Rectangle<float> knob (x + width * p - d * 0.5f, ty + 1.0f - d * 0.5f, d, d);
    g->setColour (row.accent);
    g->fillEllipse (knob);
    g->setColour (scaledChannels (row.accent, 0.71428573f));
    g->drawEllipse (knob, 0.8f);
}
} // namespace glimmerkey::pianoroll
