/*
 * Sizes, places and paints a small tip box from the texts, anchor and optional box held in a
 * HoverTip. The bounds query and the painter both run measure and then place, so for the same roll
 * size and scale they agree on the rectangle. Each paint also writes the tip's shown flag, and
 * returns an empty area while the title is empty or the tip's time has not come.
 */
#include "pianoroll/tips/HeaderTip.h"

#include "pianoroll/core/HoverTip.h"
#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Result of measure: place needs the size, and the painter reuses the two layouts, so the text is
// wrapped once per paint.
struct TipText
{
    juce::TextLayout body, footnote;
    float width = 0.0f, height = 0.0f, titleHeight = 0.0f;
};

juce::TextLayout wrapped (const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString a;
    a.append (text, font, colour);
    a.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    // The floor of 1 keeps the wrap width positive when the roll is narrower than the paddings
    // taken off it.
    layout.createLayout (a, juce::jmax (1.0f, width));
    return layout;
}

float widestLine (const juce::TextLayout& layout)
{
    float widest = 0.0f;
    for (int i = 0; i < layout.getNumLines(); ++i)
        widest = juce::jmax (widest, layout.getLine (i).getLineBoundsX().getLength());
    return widest;
}

// A box without a positive width and height counts as not given, and the tip is then placed from
// its anchor.
bool placedByCaller (const HoverTip& tip) noexcept
{
    return tip.box.getWidth() > 0.0f && tip.box.getHeight() > 0.0f;
}

// Wraps at the widest size allowed first, then shrinks the box to the text. At scale 1 in a 1000
// px roll the limit is 300 and the text wraps at 280; a widest line of 200 gives D = 222 and a 222
// px box, while one of 100 gives 122 and the box takes the 170 minimum. A caller's width is kept
// as it is.
TipText measure (const HoverTip& tip, float rollWidth, float s)
{
    TipText t;
    const auto title = uikit::uiFontSemiBold (12.0f);
    const bool explicitBox = placedByCaller (tip);
    float width = explicitBox ? tip.box.getWidth() : juce::jmin (rollWidth - 20.0f, 300.0f * s);
    t.body = wrapped (tip.body, uikit::uiFont (11.0f), juce::Colour (0xffcbd5e1), width - 20.0f * s);
    t.footnote = wrapped (tip.detail, uikit::uiFont (10.5f), juce::Colour (0xffeab308), width - 20.0f * s);
    const float D = 20.0f * s + juce::jmax (widestLine (t.body), widestLine (t.footnote), title.getStringWidthFloat (tip.title)) + 2.0f;
    if (! explicitBox)
        width = 170.0f * s > D ? 170.0f * s : juce::jmin (width, D);
    t.width = width;
    t.titleHeight = title.getHeight();
    t.height = 8.0f * s + (2.0f * s + t.titleHeight) + (std::ceil (t.body.getHeight()) + 2.0f) + 8.0f * s;
    // The painter's rule and its gaps take 6 * s + 1 px, so one of the 2 extra pixels here goes to
    // the rule. Change this sum together with the steps of y in drawHeaderTip.
    if (tip.detail.isNotEmpty())
        t.height += std::ceil (t.footnote.getHeight()) + 2.0f + 6.0f * s;
    return t;
}

juce::Rectangle<float> place (const HoverTip& tip, const TipText& t, float rollWidth, float rollHeight, float s)
{
    const auto anchor = tip.area;
    float x = anchor.getRight() - t.width;
    float y = anchor.getY() - 8.0f * s - t.height;
    if (placedByCaller (tip))
    {
        // Only the corner and height of the caller's box matter here; the tip's own height comes
        // from its text. With y 300, box height 20, tip height 60 and roll height 350, 360 passes
        // 346, so y becomes 220.
        x = tip.box.getX();
        y = tip.box.getY();
        // Past the bottom it goes above what the caller placed it under.
        if (y + t.height > rollHeight - 4.0f)
            y = tip.box.getY() - tip.box.getHeight() - t.height;
    }
    // The left margin wins when the tip is wider than the roll.
    x = x < 4.0f ? 4.0f : juce::jmax (4.0f, juce::jmin (x, rollWidth - t.width - 4.0f));
    // Runs last, so it also overrides a place given by the caller; the bottom edge is not tested
    // again after it.
    if (y < 4.0f)
        y = anchor.getBottom() + 8.0f * s;
    return { x, y, t.width, t.height };
}
} // namespace

void setHeaderTip (const RollContext& context, juce::Rectangle<float> anchor, const juce::String& title, const juce::String& body,
                   const juce::String& footnote)
{
    hovertips::set (context, anchor, title, body, footnote);
}

juce::Rectangle<float> headerTipBounds (const HoverTip& tip, float rollWidth, float uiScale, float rollHeight)
{
    return place (tip, measure (tip, rollWidth, uiScale), rollWidth, rollHeight, uiScale);
}

juce::Rectangle<int> drawHeaderTip (const RollPaintContext& c)
{
    auto& tip = const_cast<HoverTip&> (c.state.hover.tip); // the painter records that it showed the tip
    // The tip's time was set on the roll's clock: it is compared on that clock.
    const double now = c.clockMs > 0.0 ? c.clockMs : juce::Time::getMillisecondCounterHiRes();
    if (tip.title.isEmpty() || now < tip.showAtMs)
    {
        tip.shown = false;
        return {};
    }
    tip.shown = true;
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const float rollWidth = (float) c.geometry.width();
    const auto t = measure (tip, rollWidth, s);
    const auto box = place (tip, t, rollWidth, (float) c.geometry.height(), s);

    juce::Path shape;
    shape.addRoundedRectangle (box.reduced (0.5f), 6.0f * s);
    // The cast picks the overload that takes alpha as 0 to 255. The minimums keep a blur and an
    // offset at small scales.
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x80), (int) juce::jmax (8.0f * s, 4.0f),
                      { 0, (int) juce::jmax (2.0f * s, 1.0f) })
        .drawForPath (g, shape);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf80e1220), box.getY(), juce::Colour (0xf8060a12), box.getBottom()));
    g.fillPath (shape);
    g.setColour (juce::Colour (0xff334155));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0x12ffffff));
    // Inset by the corner radius, so the highlight stays on the straight part of the top edge.
    g.fillRect (juce::Rectangle<float> (box.getX() + 6.0f * s, box.getY() + 1.0f, box.getWidth() - 12.0f * s, 1.0f));

    const float left = box.getX() + 10.0f * s;
    float y = box.getY() + 8.0f * s;
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (tip.title, juce::Rectangle<float> (left, y, box.getWidth() - 20.0f * s, 2.0f * s + t.titleHeight),
                juce::Justification::centredLeft, true);
    y += 2.0f * s + t.titleHeight;
    // The layout needs no second wrap after the box shrank, because D already covered its widest
    // line.
    t.body.draw (g, { left, y, box.getWidth() - 20.0f * s, t.body.getHeight() });
    y += std::ceil (t.body.getHeight()) + 2.0f;
    if (tip.detail.isNotEmpty())
    {
        g.setColour (juce::Colour (0xff262630));
        g.fillRect (juce::Rectangle<float> (left, y + 3.0f * s, box.getRight() - 10.0f * s - left, 1.0f));
        y += 3.0f * s + 1.0f + 3.0f * s;
        t.footnote.draw (g, { left, y, box.getWidth() - 20.0f * s, t.footnote.getHeight() });
    }
    // Grown to take in the shadow: at scale 1 by 10 px, the 8 px blur plus its 2 px drop.
    return box.expanded (juce::jmax (8.0f * s, 4.0f) + 2.0f).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
