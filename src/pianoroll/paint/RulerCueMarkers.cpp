/*
 * Draws the trigger cues over the ruler and the grid when the view mode is 1. drawRulerCueMarkers
 * picks the list of cues, lets drawSelectedCue lay down the shading, return pill and name of the
 * selected one, and then draws the numbered diamonds on top. Sizes come from one RulerBand taken
 * from the context. cueReturnMarkerBounds is the single source of the return pill's place, so
 * drawing and hit-testing agree.
 */
#include "pianoroll/paint/RulerCueMarkers.h"

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/triggers/TriggerCue.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float cueShadeFactor = 0.7692308f; ///< selected cues lighter, outlines darker
const juce::String returnGlyph = juce::String::fromUTF8 ("\xe2\x86\xa9");

// The ruler's measures as floats, so that the helpers share one set of numbers.
struct RulerBand
{
    // Keyboard width, view width, view height, header height, ruler height and UI scale.
    // rulerBandOf fills them by position, so a change of order here must be made there too.
    float K, W, H, Hh, Hr, s;
};

RulerBand rulerBandOf (const RollPaintContext& c)
{
    const auto& geo = c.geometry;
    return { (float) geo.keyboardWidth(), (float) geo.width(), (float) geo.height(), (float) geo.headerHeight(),
             (float) c.state.header.rulerHeight, geo.uiScale() };
}

// Amounts to the smaller of height - 3 and 8 scaled pixels. Measuring the pill and drawing its
// glyph both use this font; with different ones the glyph might not fit its pill.
juce::Font returnMarkerFont (const RulerBand& b, float height)
{
    return uikit::uiFontSemiBold (juce::jmin ((height - 3.0f) / b.s, 8.0f) * b.s);
}

void drawSelectedCue (const RollPaintContext& c, const RulerBand& b, const processor::TriggerCue& cue, int index)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto colour = cueColour (cue.colorIndex);
    // An end beat of zero or less means the cue has no end of its own, and the span then runs to
    // the marker end worked out from the time state and the notes.
    const double end = cue.endBeat > 0.0 ? cue.endBeat : loopflags::markerEnd (c.state.time, c.notes);
    const float xs = juce::jmax (b.K, geo.beatToX (cue.beat));
    const float xe = juce::jmin (b.W, geo.beatToX (end));
    if (xe > xs)
    {
        g.setColour (at (colour, 0.18f));
        g.fillRect (juce::Rectangle<float> (xs, b.Hh - b.Hr, xe - xs, b.Hr));
        g.setColour (at (colour, 0.04f));
        g.fillRect (juce::Rectangle<float> (xs, b.Hh, xe - xs, b.H - b.Hh));
        g.setColour (at (colour, 0.6f));
        g.fillRect (juce::Rectangle<float> (xs, b.Hh - b.Hr, 1.0f, b.H - b.Hh + b.Hr));
        g.fillRect (juce::Rectangle<float> (xe, b.Hh - b.Hr, 1.0f, b.H - b.Hh + b.Hr));
    }

    // Tested apart from the span, so the return point can show even when the span is out of view.
    const auto returnPill = cueReturnMarkerBounds (c, cue);
    if (! returnPill.isEmpty())
    {
        g.setColour (at (colour, 0.45f));
        drawDashedVerticalLine (g, returnPill.getCentreX(), b.Hh - b.Hr, b.H, 4.0f, 4.0f, 1.0f);
        g.setColour (at (colour, 0.6f));
        g.fillRoundedRectangle (returnPill, 2.5f);
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.setFont (returnMarkerFont (b, returnPill.getHeight()));
        g.drawText (returnGlyph, returnPill, juce::Justification::centred, false);
    }

    if (xe > xs)
    {
        // A nameless cue is called by its place counted from 1, the same number its diamond bears.
        const auto name = cue.name.isNotEmpty() ? cue.name : "Trigger " + juce::String (index + 1);
        const float h = juce::jmin (b.Hr - 4.0f, 13.0f * b.s);
        const auto font = uikit::uiFontSemiBold (juce::jmin ((h - 4.0f) / b.s, 9.0f) * b.s);
        const float w = font.getStringWidthFloat (name) + 8.0f * b.s;
        // Centred on the visible part of the span, so the name moves along while the cue is partly
        // scrolled away.
        const juce::Rectangle<float> pill ((xs + xe - w) * 0.5f, b.Hh - b.Hr + 2.0f, w, h);
        g.setColour (at (colour, 0.7f));
        g.fillRoundedRectangle (pill, 3.0f * b.s);
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.setFont (font);
        g.drawText (name, pill, juce::Justification::centred, false);
    }
}
} // namespace

// A return point must be non-negative and after the cue's start: a cue at beat 4 that loops back
// to 4 has no pill. The pill is centred on the point, ends 1 pixel above the ruler's foot and is
// at least 14 scaled pixels wide.
juce::Rectangle<float> cueReturnMarkerBounds (const RollPaintContext& c, const processor::TriggerCue& cue)
{
    if (! (cue.loopBack >= 0.0 && cue.loopBack > cue.beat) || ! c.geometry.hasGrid())
        return {};
    const auto b = rulerBandOf (c);
    const float x = c.geometry.beatToX (cue.loopBack);
    if (! (x > b.K && x < b.W))
        return {};
    const float h = juce::jmin (b.Hr - 4.0f, 11.0f * b.s);
    if (h <= 0.0f)
        return {};
    const float w = juce::jmax (returnMarkerFont (b, h).getStringWidthFloat (returnGlyph) + 6.0f * b.s, 14.0f * b.s);
    return { x - w * 0.5f, b.Hh - 1.0f - h, w, h };
}

juce::Rectangle<int> drawRulerCueMarkers (const RollPaintContext& c)
{
    if (c.state.marks.viewMode != 1 || ! c.geometry.hasGrid())
        return {};
    // An open trigger setup shows its own cues with their selection; else the processor's, dimmed.
    const std::vector<processor::TriggerCue>* cues = c.cues;
    // Holds the processor's cues while the pointer above refers to them, so it has to live until
    // the drawing is done.
    std::vector<processor::TriggerCue> processorCues;
    int selected = -1;
    float dim = 1.0f;
    if (cues != nullptr)
        selected = c.selectedCue;
    else if (c.processor != nullptr)
    {
        processorCues = processor::sketchFacet (c.processor)->triggerCues();
        cues = &processorCues;
        dim = 0.35f;
    }
    if (cues == nullptr || cues->empty())
        return {};
    const auto b = rulerBandOf (c);
    auto& g = c.g;
    const auto& geo = c.geometry;
    const juce::Graphics::ScopedSaveState save (g);
    const int count = (int) cues->size();
    // An index outside the list counts as no selection. The selected cue goes first, so its
    // shading lies beneath all the diamonds.
    if (selected >= 0 && selected < count)
        drawSelectedCue (c, b, (*cues)[(size_t) selected], selected);
    else
        selected = -1;

    for (int i = 0; i < count; ++i)
    {
        const auto& cue = (*cues)[(size_t) i];
        // Full strength marks the open setup, where disabled cues appear in grey; in the dimmed
        // view they are left out. Numbers follow the place in the full list, so with the second of
        // three cues disabled the view shows 1 and 3.
        if (dim < 1.0f && ! cue.enabled)
            continue;
        const float x = geo.beatToX (cue.beat);
        if (! (x >= b.K && x <= b.W))
            continue;
        const bool isSelected = i == selected;
        auto colour = cue.enabled ? cueColour (cue.colorIndex) : juce::Colour (0xff475569);
        if (isSelected)
            colour = lighten (colour, cueShadeFactor);
        const float r = isSelected ? 7.0f : 5.0f;
        // Puts the diamond's lower tip 1 pixel above the ruler's foot for either radius.
        const float cy = b.Hh - r - 1.0f;
        // The selected cue needs no dashed line, as drawSelectedCue already marks its edges.
        if (! isSelected)
        {
            g.setColour (at (colour, dim < 1.0f ? 0.07f : 0.15f));
            drawDashedVerticalLine (g, x, b.Hh, b.H, 5.0f, 5.0f, 1.0f);
        }
        juce::Path diamond;
        diamond.addQuadrilateral (x, cy - r, x + r, cy, x, cy + r, x - r, cy);
        g.setColour (at (colour, 0.9f * dim));
        g.fillPath (diamond);
        g.setColour (at (darken (colour, cueShadeFactor), 0.7f * dim));
        g.strokePath (diamond, juce::PathStrokeType (0.8f));

        const float diamondTop = cy - r;
        // The number takes the room between the diamond and the band's top, at least 8 pixels but
        // no more than 10 scaled ones. At scale 1 and ruler height 24, radius 5 leaves 12 and
        // gives 10, while radius 7 leaves 8.
        const float m = juce::jmin (juce::jmax (diamondTop - 1.0f - (b.Hh - b.Hr), 8.0f), 10.0f * b.s);
        const auto font = uikit::uiFontSemiBold (juce::jmin (m / b.s, 8.0f) * b.s).withExtraKerningFactor (0.01f);
        const auto number = juce::String (i + 1);
        const float w = juce::jmax (font.getStringWidthFloat (number) + 6.0f, 12.0f);
        g.setColour (at (colour, dim));
        g.setFont (font);
        g.drawText (number, juce::Rectangle<float> (x - w * 0.5f, diamondTop - 1.0f - m, w, m), juce::Justification::centred, false);
    }
    return juce::Rectangle<float> (b.K, b.Hh - b.Hr, b.W - b.K, b.H - b.Hh + b.Hr).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
