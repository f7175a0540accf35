#include "pianoroll/paint/ChannelOutlines.h"

#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/core/RollPaintContext.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::channelOutlines
{
juce::Colour channelColour (int channel)
{
    const int step = (((7 * channel - 7) % 15) + 15) % 15;
    return juce::Colour::fromHSV ((float) step / 15.0f, 0.7f, 1.0f, 1.0f);
}

juce::Rectangle<int> draw (const RollPaintContext& c)
{
    const auto& notes = c.notes;
    bool any = false;
    for (const auto& n : notes)
        any = any || n.outputChannel > 0;
    if (! any)
        return {};

    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto grid = geo.noteGridArea();
    const juce::Rectangle<float> clip (grid.getX(), grid.getY(), grid.getWidth(), (float) geo.height() - grid.getY());
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip.getSmallestIntegerContainer());
    const float h = geo.rowHeight();
    const juce::PathStrokeType stroke (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Rectangle<float> drawn;

    for (const auto& n : notes)
    {
        if (n.outputChannel <= 0)
            continue;
        const float x0 = geo.beatToX (n.startBeat), x1 = geo.beatToX (n.endBeat());
        const float w = x1 - x0;
        if (x1 <= grid.getX() || x0 >= grid.getRight() || w < 2.0f)
            continue;
        const auto colour = channelColour (n.outputChannel);
        g.setColour (colour);
        const double base = n.noteNumber + n.microPitch;
        float badgeTop = 0.0f;
        if (n.pitchPoints.empty() && n.pitchLfos.empty())
        {
            const float top = geo.pitchToY (base);
            const juce::Rectangle<float> box (x0 + 1.0f, top + 1.0f, juce::jmax (w - 2.0f, 2.0f), h - 2.0f);
            g.drawRoundedRectangle (box, 3.0f, 1.6f);
            badgeTop = top;
            drawn = drawn.getUnion (box);
        }
        else
        {
            const int segments = juce::jlimit (8, 256, (int) (w / 3.0f));
            juce::Path upper, lower;
            for (int i = 0; i <= segments; ++i)
            {
                const double t = (double) i / segments;
                const float x = x0 + w * (float) t;
                const float y = geo.pitchToY (base + n.pitchAtNormalized (t));
                if (i == 0)
                {
                    upper.startNewSubPath (x, y + 1.0f);
                    lower.startNewSubPath (x, y + h - 1.0f);
                    badgeTop = y;
                }
                else
                {
                    upper.lineTo (x, y + 1.0f);
                    lower.lineTo (x, y + h - 1.0f);
                }
            }
            g.strokePath (upper, stroke);
            g.strokePath (lower, stroke);
            drawn = drawn.getUnion (upper.getBounds().getUnion (lower.getBounds()));
        }
        if (w > 24.0f && h >= 9.0f)
        {
            const juce::Rectangle<float> badge (x0 + 3.0f, badgeTop + 2.0f, 13.0f, h - 4.0f);
            g.fillRoundedRectangle (badge, 2.0f);
            g.setColour (juce::Colour (0xff0a0e1a));
            // The row's height is in pixels already: the badge's text stays within it at any scale.
            g.setFont (uikit::uiFontSemiBold (juce::jmin ((h - 5.0f) / geo.uiScale(), 9.0f)).withExtraKerningFactor (0.01f));
            drawTextIn (g, juce::String (n.outputChannel), badge, juce::Justification::centred, false);
        }
    }
    return drawn.getIntersection (clip).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::channelOutlines
