#include "pianoroll/panels/PreferenceRowKit.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/RollLinks.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::preferencesmodal
{
namespace
{
const juce::Colour grey (0xff94a3b8), slate (0xff475569), edge (0xff334155);

juce::Colour times (juce::Colour c, float k)
{
    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * k), (juce::uint8) (c.getGreen() * k), (juce::uint8) (c.getBlue() * k), c.getAlpha());
}

/** Only the outer corners of a bar are rounded: the left ones of its first segment, the right
    ones of its last. */
juce::Path segmentPath (juce::Rectangle<float> r, bool first, bool last)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 2.5f, 2.5f, first, last, first, last);
    return p;
}

void drawCheckbox (juce::Graphics& g, juce::Rectangle<float> box, bool on, juce::Colour colour, float s)
{
    g.setColour (on ? colour : edge);
    g.fillRoundedRectangle (box, 2.5f * s);
    g.setColour (juce::Colour (0x25ffffff));
    g.drawRoundedRectangle (box, 2.5f * s, juce::jmax (0.6f * s, 0.6f));
    if (! on)
        return;
    const float b = box.getWidth();
    juce::Path tick;
    tick.startNewSubPath (box.getX() + 0.22f * b, box.getY() + 0.52f * b);
    tick.lineTo (box.getX() + 0.42f * b, box.getY() + 0.72f * b);
    tick.lineTo (box.getX() + 0.78f * b, box.getY() + 0.30f * b);
    const float r = colour.getFloatRed(), gr = colour.getFloatGreen(), bl = colour.getFloatBlue();
    const bool bright = std::sqrt (0.241f * r * r + 0.691f * gr * gr + 0.068f * bl * bl) > 0.6f;
    g.setColour (bright ? juce::Colour (0xff0f172a) : juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (juce::jmax (0.14f * b, 1.6f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawSegment (juce::Graphics& g, const PrefsItem& item, juce::Colour accent, float s)
{
    const auto r = item.bounds;
    const auto path = segmentPath (r, item.first, item.last);
    if (item.on)
        g.setGradientFill (juce::ColourGradient (times (accent, 0.9090909f), 0.0f, r.getY(), times (accent, 0.71428573f), 0.0f, r.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
    g.fillPath (path);
    g.setColour (item.on ? times (accent, 0.6666667f) : slate);
    g.strokePath (path, juce::PathStrokeType (juce::jmax (0.8f * s, 0.8f)));
    g.setColour (item.on ? juce::Colours::white : grey);
    g.setFont (item.small && ! item.on ? uikit::uiFont (item.fontSize) : uikit::uiFontSemiBold (item.fontSize));
    g.drawText (item.text, r, juce::Justification::centred, true);
    if (! item.last && item.kind == PrefsItem::Kind::segment)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (r.getRight() - 0.5f, r.getY() + 2.0f * s, 1.0f, r.getHeight() - 4.0f * s);
    }
}

void drawSlider (juce::Graphics& g, const PrefsItem& item, const prefrows::Metrics& m, juce::Colour accent)
{
    const float s = m.s;
    const auto head = juce::Rectangle<float> (item.bounds.getX(), item.track.getY() - 7.0f * s - m.heading, item.bounds.getWidth(), m.heading);
    g.setColour (accent);
    g.setFont (uikit::uiFontSemiBold (13.5f));
    g.drawText (item.text, head, juce::Justification::centredLeft, false);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.5f));
    g.drawText (item.suffix, head, juce::Justification::centredRight, false);

    const float d = juce::jmax (4.0f * s, 4.0f), cy = item.track.getCentreY(), x0 = item.track.getX(), len = item.track.getWidth();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e1220), 0.0f, cy - d, juce::Colour (0xff1a2030), 0.0f, cy + d, false));
    g.fillRoundedRectangle (x0, cy - d / 2.0f, len, d, d / 2.0f);
    const float p = item.position, knobX = x0 + p * len;
    if (p > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (times (accent, 0.8333333f), x0, cy, accent, x0 + p * len, cy, false));
        g.fillRoundedRectangle (x0, cy - d / 2.0f, p * len, d, d / 2.0f);
    }
    const float k = m.knob;
    juce::Path knob;
    knob.addEllipse (knobX - k, cy - k, 2.0f * k, 2.0f * k);
    juce::DropShadow (juce::Colour (0x60000000), (int) juce::jmax (3.0f * s, 1.0f), { 0, (int) juce::jmax (s, 1.0f) }).drawForPath (g, knob);
    const auto lighter = [] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) * 0.86956525f); };
    const auto top = juce::Colour::fromRGB (lighter (accent.getRed()), lighter (accent.getGreen()), lighter (accent.getBlue()));
    g.setGradientFill (juce::ColourGradient (top, knobX, cy - k, times (accent, 0.8333333f), knobX, cy + k, false));
    g.fillPath (knob);
    const float dot = juce::jmax (2.0f * s, 2.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.fillEllipse (knobX - dot, cy - dot, 2.0f * dot, 2.0f * dot);

    const float endsY = item.track.getBottom() + 2.0f * s, boxW = juce::jmax (40.0f * s, 24.0f);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Slow", juce::Rectangle<float> (item.bounds.getX(), endsY, boxW, m.hintLine), juce::Justification::centredLeft, false);
    g.drawText ("Fast", juce::Rectangle<float> (item.bounds.getRight() - boxW, endsY, boxW, m.hintLine), juce::Justification::centredRight, false);
}

void drawItem (juce::Graphics& g, const PrefsItem& item, const prefrows::Metrics& m, juce::Colour accent)
{
    const float s = m.s;
    const auto r = item.bounds;
    using K = PrefsItem::Kind;
    switch (item.kind)
    {
        case K::heading:
            g.setColour (accent);
            g.setFont (uikit::uiFontSemiBold (13.5f));
            g.drawText (item.text, r, juce::Justification::centredLeft, true);
            break;
        case K::toggle:
        {
            const auto colour = item.colour.isTransparent() ? accent : item.colour;
            drawCheckbox (g, { r.getX(), r.getCentreY() - m.box / 2.0f, m.box, m.box }, item.on, colour, s);
            const float labelX = r.getX() + m.box + 9.0f * s, labelW = juce::jmax (r.getWidth() - m.box - 9.0f * s, 10.0f * s);
            const auto font = uikit::uiFontSemiBold (14.0f);
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText (item.text, juce::Rectangle<float> (labelX, r.getY(), labelW, r.getHeight()), juce::Justification::centredLeft, true);
            if (item.suffix.isNotEmpty())
            {
                const float textW = font.getStringWidthFloat (item.text);
                g.setColour (grey);
                g.setFont (uikit::uiFont (11.0f));
                g.drawText (item.suffix, juce::Rectangle<float> (labelX + textW + 6.3f * s, r.getY(), juce::jmax (labelW - textW - 9.0f * s, 10.0f * s), r.getHeight()),
                            juce::Justification::centredLeft, true);
            }
            break;
        }
        case K::hint:
        {
            juce::StringArray lines;
            lines.addLines (item.text);
            g.setColour (grey);
            g.setFont (uikit::uiFont (12.0f));
            for (int i = 0; i < lines.size(); ++i)
                g.drawText (lines[i], juce::Rectangle<float> (r.getX(), r.getY() + m.hintLine * (float) i, r.getWidth(), m.hintLine),
                            juce::Justification::centredLeft, false);
            break;
        }
        case K::label:
            g.setColour (grey);
            g.setFont (uikit::uiFont (12.0f));
            g.drawText (item.text, r, juce::Justification::centredLeft, true);
            break;
        case K::caption:
            g.setColour (juce::Colours::white);
            g.setFont (uikit::uiFontSemiBold (14.0f));
            g.drawText (item.text, r, juce::Justification::centredLeft, true);
            break;
        case K::barShadow:
        {
            juce::Path bar;
            bar.addRoundedRectangle (r, 2.5f);
            juce::DropShadow (juce::Colour (0x40000000), (int) juce::jmax (3.0f * s, 1.0f), { 0, (int) juce::jmax (2.0f * s, 1.0f) }).drawForPath (g, bar);
            break;
        }
        case K::segment: drawSegment (g, item, accent, s); break;
        case K::slider: drawSlider (g, item, m, accent); break;
        case K::link:
        {
            const auto font = uikit::uiFont (item.fontSize);
            g.setColour (accent);
            g.setFont (font);
            g.drawText (item.text, r, juce::Justification::centredLeft, true);
            if (item.underlined)
                g.fillRect (r.getX(), r.getY() + m.hintLine / 2.0f + 0.4f * font.getHeight(), r.getWidth(), 1.0f);
            break;
        }
        case K::text:
            g.setColour (item.colour);
            g.setFont (uikit::uiFont (item.fontSize));
            g.drawText (item.text, r, juce::Justification::centredLeft, true);
            break;
        case K::separator:
            g.setColour (juce::Colour (0x18ffffff));
            g.fillRect (r);
            break;
    }
}

void drawTabs (juce::Graphics& g, const PrefsLayout& l, juce::Point<float> pointer, juce::Colour accent)
{
    const float s = l.s;
    const auto& first = l.tabs.front();
    g.setColour (juce::Colour (0xff2a3446));
    g.fillRect (l.card.getX(), first.getBottom() - 0.5f, l.card.getWidth(), s);
    for (int i = 0; i < 5; ++i)
    {
        const auto cell = l.tabs[(size_t) i];
        const bool selected = i == l.page, hovered = cell.contains (pointer);
        const auto shape = cell.withTrimmedTop (0.75f).reduced (0.75f, 0.0f);
        const float cornerW = juce::jmin ((cell.getWidth() - 1.5f) / 2.0f, 5.0f), cornerH = juce::jmin ((cell.getHeight() - 0.75f) / 2.0f, 5.0f);
        juce::Path p;
        p.startNewSubPath (shape.getX(), shape.getBottom());
        p.lineTo (shape.getX(), shape.getY() + cornerH);
        p.cubicTo (shape.getX(), shape.getY() + cornerH * 0.45f, shape.getX() + cornerW * 0.45f, shape.getY(), shape.getX() + cornerW, shape.getY());
        p.lineTo (shape.getRight() - cornerW, shape.getY());
        p.cubicTo (shape.getRight() - cornerW * 0.45f, shape.getY(), shape.getRight(), shape.getY() + cornerH * 0.45f, shape.getRight(), shape.getY() + cornerH);
        p.lineTo (shape.getRight(), shape.getBottom());
        if (selected)
        {
            g.setColour (juce::Colour (0xff0d1120));
            g.fillPath (p);
            g.setColour (accent.withAlpha ((juce::uint8) 0x8c));
            g.strokePath (p, juce::PathStrokeType (1.4f));
            g.setColour (juce::Colour (0xff0d1120));
            g.fillRect (cell.getX() + 1.0f, cell.getBottom() - 2.0f, cell.getWidth() - 2.0f, 3.0f);
        }
        else
        {
            g.setColour (juce::Colour (hovered ? 0xff141a2a : 0xff0a0d16));
            g.fillPath (p);
            g.setColour (juce::Colour (hovered ? 0xff3b4a63 : 0xff222b3c));
            g.strokePath (p, juce::PathStrokeType (0.8f));
        }
        g.setColour (selected ? juce::Colours::white : juce::Colour (hovered ? 0xffc7d2e2 : 0xff7f8ea6));
        g.setFont (uikit::uiCondensedFontSemiBold (14.5f));
        g.drawText (pageNames[i], cell, juce::Justification::centred, false);
    }
}

void drawScrollBar (juce::Graphics& g, const PrefsLayout& l, const PreferencesModalDrags& modal, juce::Colour accent)
{
    if (l.track.isEmpty())
        return;
    const float s = l.s, bw = l.track.getWidth();
    g.setColour (juce::Colour (0x15ffffff));
    g.fillRoundedRectangle (l.track, bw / 2.0f);
    g.setColour (accent.withAlpha (modal.thumbDragging ? 0.85f : 0.55f));
    g.fillRoundedRectangle (l.thumb, bw / 2.0f);
    const float t = juce::jmax (s, 1.0f), vh = l.viewport.getHeight(), f = juce::jmin (vh / 4.0f, 14.0f * s);
    const float x = l.card.getX() + t, w = l.card.getWidth() - 2.0f * t, top = l.viewport.getY(), bottom = l.viewport.getBottom();
    if (l.scroll < l.maxScroll - 0.5f)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00060a12), 0.0f, bottom - f, juce::Colour (0xe0060a12), 0.0f, bottom, false));
        g.fillRect (x, bottom - f, w, f);
    }
    if (l.scroll > 0.5f)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xe00e1220), 0.0f, top, juce::Colour (0x00060a12), 0.0f, top + f, false));
        g.fillRect (x, top, w, f);
    }
}
} // namespace

juce::Rectangle<int> paint (const RollPaintContext& c, const PreferencesModalDrags& modal, const RollLinks& links)
{
    if (! isModalOpen (c.state, "preferences"))
        return {};
    auto& g = c.g;
    const PrefsInputs in { c.geometry, c.preferences, c.shortcuts, c.processor,
                           static_cast<bool> (links.toggleFullscreen), links.isFullscreen && links.isFullscreen(),
                           c.state.panels.preferencesModal.offset, links.privacyAddress };
    const auto l = layOut (in);
    const prefrows::Metrics m (l.s);
    const float s = l.s;
    const auto accent = c.themes.accent();

    g.setColour (juce::Colour (0xcc0a0f1a));
    g.fillRect (0, 0, c.geometry.width(), c.geometry.height());

    const auto card = l.card;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, card.getY(), juce::Colour (0xf2060a12), 0.0f, card.getBottom(), false));
    g.fillRoundedRectangle (card, 5.0f * s);
    g.setColour (edge);
    g.drawRoundedRectangle (card.reduced (m.thin / 2.0f), 5.0f * s, m.thin);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (card.getX() + 5.0f * s, card.getY(), card.getWidth() - 10.0f * s, m.thin);

    {
        // The close cross as two strokes: the UI fonts have no glyph for it.
        const auto centre = l.close.getCentre();
        const float h = 16.0f * s * 0.3f, w = juce::jmax (1.2f, 1.6f * s);
        g.setColour (l.close.contains (modal.pointer) ? juce::Colours::white : juce::Colour (0xff64748b));
        g.drawLine (centre.x - h, centre.y - h, centre.x + h, centre.y + h, w);
        g.drawLine (centre.x - h, centre.y + h, centre.x + h, centre.y - h, w);
    }
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (21.0f));
    g.drawText ("User Preferences",
                juce::Rectangle<float> (l.contentX, card.getY() + 18.0f * s, juce::jmax (l.contentWidth - l.close.getWidth() - 8.0f * s, 20.0f), m.title),
                juce::Justification::centredLeft, true);
    drawTabs (g, l, modal.pointer, accent);

    if (l.viewport.getHeight() > 0.0f)
    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (l.viewport.getSmallestIntegerContainer());
        for (const auto& item : l.items)
            if (item.bounds.intersects (l.viewport) || item.kind == PrefsItem::Kind::slider)
                drawItem (g, item, m, accent);
    }
    drawScrollBar (g, l, modal, accent);
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}
} // namespace glimmerkey::pianoroll::preferencesmodal
