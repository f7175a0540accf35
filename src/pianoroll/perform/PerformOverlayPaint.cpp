/*
 * Draws the Perform tool's overlay from the rectangles that performpanel::layOut returns, the same
 * ones the press and hover code test against, so what is painted and what reacts to the pointer
 * stay together. paintOverlay is the way in: it lays out, draws the take and the pointer's row
 * clipped to the grid, then the banner, the options button and, when open, the panel on top. The
 * helpers read the roll's state, the transport and the preferences and change none of them. Later
 * drawing covers earlier drawing, so the order of the calls matters.
 */
#include "pianoroll/perform/PerformOverlayPaint.h"

#include "pianoroll/brush/BrushPainting.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/perform/PerformPanel.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::performpaint
{
namespace
{
const juce::Colour red (0xffef4444);

// Gives the y of a fractional pitch, measured at the middle of a row. The pitch is rounded to its
// nearest row and the remainder is taken off, because y grows downwards: with rows 20 px high,
// 60.25 lies 10 - 5 = 5 px below the top of row 60.
float takeY (const RollGeometry& geo, double pitch)
{
    // In a folded roll the geometry places the pitch itself; the step of one row height per
    // semitone below is used only when the roll is not folded.
    if (geo.isFolded())
        return geo.pitchToY (pitch) + geo.rowHeight() / 2.0f;
    const int row = (int) std::lround (pitch);
    return geo.noteRowToY (row) + geo.rowHeight() / 2.0f - (float) (pitch - row) * geo.rowHeight();
}

// Multiplies the three colour channels and leaves alpha alone, so a factor below 1 darkens the
// colour without making it more transparent.
juce::Colour scaled (juce::Colour c, float factor)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * factor, c.getFloatGreen() * factor, c.getFloatBlue() * factor, c.getFloatAlpha());
}

/** Where the pointer is: the held pointer while the button is down (drags do not move the
    hover's), else the hover's. */
juce::Point<float> pointerOf (const RollPaintContext& c, const PerformPanelState& panel)
{
    return panel.pointerKnown ? panel.pointer : c.state.hover.mouse;
}

void paintTake (const RollPaintContext& c, const PerformPanelState& panel, bool live)
{
    const auto& take = c.state.gesture.perform;
    // A press while playing stores a single sample, so nothing of the take shows until sampling
    // has added a second one.
    if (take.samples.size() < 2)
        return;
    const auto& geo = c.geometry;
    auto& g = c.g;
    double lo = take.samples.front().pitch, hi = lo;
    juce::Path path;
    bool first = true;
    for (const auto& s : take.samples)
    {
        lo = std::min (lo, s.pitch);
        hi = std::max (hi, s.pitch);
        const juce::Point<float> p (geo.beatToX (s.beat), takeY (geo, s.pitch));
        // A sample without a finite position is left out of the path. The flag stays set until a
        // usable point comes, so the sub-path opens there.
        if (! std::isfinite (p.x) || ! std::isfinite (p.y))
            continue;
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
    // A live take reaches to the playhead, which may be past the last sample; otherwise the take
    // ends at its last sample.
    const double endBeat = live ? c.state.transport.playheadBeat.load() : take.samples.back().beat;
    // The live end of the line goes to the centre of the row under the pointer, not to the exact
    // pitch, so it can step by whole rows between samples.
    if (live && (panel.pointerKnown || c.state.hover.mouseInside))
    {
        const int row = geo.yToNoteNumber (pointerOf (c, panel).y);
        path.lineTo (geo.beatToX (endBeat), geo.noteRowToY (row) + geo.rowHeight() / 2.0f);
    }
    const float x0 = geo.beatToX (take.samples.front().beat), x1 = geo.beatToX (endBeat);
    // The band behind the path is drawn only when it would be wider than 1 px.
    if (x1 - x0 > 1.0f)
    {
        // The band is one row high however far the take ranges, and sits on the row midway between
        // the lowest and highest sample: a take from 60 to 63 gives 61.5, which rounds to row 62.
        const int middle = (int) std::lround ((hi + lo) / 2.0);
        g.setColour (red.withAlpha (0.12f));
        g.fillRoundedRectangle ({ x0, geo.noteRowToY (middle), x1 - x0, geo.rowHeight() }, 2.0f);
    }
    g.setColour (red.withAlpha (0.8f));
    g.strokePath (path, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved));
}

void paintOptionsIcon (juce::Graphics& g, juce::Rectangle<float> button)
{
    // Only the y of this centred square is used. The 5.5 px added to the button's x centres an 11
    // px line in a button 22 px wide, the width layOut gives it, so a change of that width needs a
    // change here.
    const auto inner = button.withSizeKeepingCentre (11.0f, 11.0f);
    const float heights[] = { 0.15f, 0.5f, 0.85f };
    const float knobs[] = { 0.7f, 0.3f, 0.55f };
    g.setColour (juce::Colour (0xffcbd5e1));
    for (int i = 0; i < 3; ++i)
    {
        // Heights and knob positions are fractions of the 11 px icon. The 0.6 and 2 px taken off
        // centre the 1.2 px line and the 4 px knob on the same y.
        const float y = inner.getY() + heights[i] * 11.0f;
        g.fillRect (button.getX() + 5.5f, y - 0.6f, 11.0f, 1.2f);
        g.fillEllipse (button.getX() + 5.5f + knobs[i] * 11.0f - 2.0f, y - 2.0f, 4.0f, 4.0f);
    }
}

void paintRowMarker (const RollPaintContext& c, const PerformPanelState& panel, bool recording)
{
    const auto& geo = c.geometry;
    const auto grid = geo.noteGridArea();
    const auto mouse = pointerOf (c, panel);
    // The marker needs a known pointer, held or hovering, that lies inside the grid. A drag that
    // leaves the grid hides the marker while the take can go on.
    if (! (panel.pointerKnown || c.state.hover.mouseInside) || ! grid.contains (mouse))
        return;
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const int row = geo.yToNoteNumber (mouse.y);
    const float top = geo.noteRowToY (row);
    g.setColour (recording ? red.withAlpha (0.15f) : accent.withAlpha (0.1f));
    g.fillRect (grid.getX(), top, grid.getWidth(), geo.rowHeight());

    // Measures how far the pointer lies above the row's centre, as hundredths of the row height: 5
    // px above the centre of a 20 px row is 25 cents, 5 px below is -25. The height is taken as at
    // least 1 px so the division holds for very small rows.
    const double cents = (geo.rowHeight() / 2.0f + top - mouse.y) / juce::jmax (1.0f, geo.rowHeight()) * 100.0;
    // The row is limited to 0..127 before the cents are added, so the label stays within half a
    // semitone or so of a MIDI note.
    const auto text = brushpaint::pitchLabel (c, juce::jlimit (0, 127, row) + cents / 100.0);
    const auto font = uikit::uiFontSemiBold (13.0f);
    // This box must stay inside performpanel::readoutArea, which hover repaints as the pointer
    // moves. That area ends 228 px right of the pointer, so with the 18 px offset and 14 px of
    // padding there is room for 196 px of text; anything drawn beyond it could leave traces
    // behind.
    const juce::Rectangle<float> box (mouse.x + 18.0f, mouse.y - 10.0f, (float) font.getStringWidth (text) + 14.0f, 20.0f);
    g.setColour (juce::Colour (recording ? 0xdd3b0a0a : 0xdd0a0f1a));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour ((recording ? red : accent).withAlpha (0.5f));
    g.drawRoundedRectangle (box, 5.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.95f));
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, false);
}

void paintOptionsPanel (const RollPaintContext& c, const PerformOverlayLayout& l)
{
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const auto& prefs = c.preferences;
    // The mode is used as an index into the names and the descriptions, so a stored value outside
    // 0..2 is brought into range first.
    const int mode = juce::jlimit (0, 2, prefs.recordSimplifyMode);
    // Mode 2 dims the detail row's colours here; the strength keeps its value and is still shown.
    const bool off = mode == 2;
    const auto p = l.panel;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), p.getX(), p.getY(), juce::Colour (0xf2060a12), p.getX(), p.getBottom(), false));
    g.fillRoundedRectangle (p, 6.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (p.reduced (0.5f), 6.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText ("Reduction", l.title, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff7c8aa0));
    g.setFont (uikit::uiFont (9.0f));
    g.drawText ("shared with MPE recording", l.title.translated (0.0f, 1.0f), juce::Justification::centredRight, false);

    for (int i = 0; i < 3; ++i)
    {
        const auto r = l.modes[(size_t) i];
        juce::Path shape;
        // The four flags are top left, top right, bottom left and bottom right. Only the outer
        // corners of the first and last segment are rounded, so the three read as one control.
        shape.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 3.0f, 3.0f, i == 0, i == 2, i == 0, i == 2);
        const bool chosen = i == mode;
        if (chosen)
            g.setGradientFill (juce::ColourGradient (scaled (accent, 0.909f), r.getX(), r.getY(), scaled (accent, 0.714f), r.getX(), r.getBottom(), false));
        else
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), r.getX(), r.getY(), juce::Colour (0xf0040810), r.getX(), r.getBottom(), false));
        g.fillPath (shape);
        g.setColour (chosen ? scaled (accent, 0.667f) : juce::Colour (0xff475569));
        g.strokePath (shape, juce::PathStrokeType (0.8f));
        g.setColour (chosen ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (performpanel::modeNames[i], r, juce::Justification::centred, false);
        // The divider straddles the joint between two segments. It is drawn with the right-hand
        // one, after its fill, because that fill would cover half of it.
        if (i > 0)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (r.getX() - 0.5f, r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
        }
    }
    // The order must match performpanel::modeNames, since the same mode number picks from both.
    static const char* const descriptions[] = { "Keeps holds flat, vibrato peaks and on-beat landmarks",
                                                "Plain shape-preserving reduction (Douglas-Peucker)",
                                                "Ships every raw stroke sample" };
    g.setColour (juce::Colour (0xff7c8aa0));
    g.setFont (uikit::uiFont (9.0f));
    g.drawText (descriptions[mode], l.description, juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (off ? 0xff475569 : 0xffcbd5e1));
    g.setFont (uikit::uiFontSemiBold (10.0f));
    g.drawText ("Pitch detail", l.detailLabel, juce::Justification::centredLeft, false);
    const auto s = l.detailSlider;
    const float strength = juce::jlimit (0.0f, 1.0f, prefs.recordSimplifyStrength);
    // The cast picks the overload that takes alpha as 0..255 rather than as a 0..1 float; 0x33 is
    // 51 of 255, or 20 percent.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (s.getX(), s.getY() + 5.5f, s.getWidth(), 5.0f, 2.5f);
    // The fill never gets shorter than 5 px, the track's own height, so its rounded ends keep
    // their shape at strength 0. At 0.5 on the 154 px slider it is 77 px.
    const float fill = juce::jmax (strength * s.getWidth(), 5.0f);
    g.setColour (accent.withAlpha (off ? 0.2f : 0.5f));
    g.fillRoundedRectangle (s.getX(), s.getY() + 5.5f, fill, 5.0f, 2.5f);
    // The knob is centred on the end of the fill and, 8 px down, on the middle of the 16 px
    // slider. At strength 0 its left edge meets the slider's.
    const juce::Rectangle<float> knob (s.getX() + fill - 5.0f, s.getY() + 8.0f - 5.0f, 10.0f, 10.0f);
    g.setColour (off ? juce::Colour (0xff64748b) : accent);
    g.fillEllipse (knob);
    g.setColour (scaled (accent, 0.714f));
    g.drawEllipse (knob, 0.8f);
    g.setColour (off ? juce::Colour (0xff475569) : accent);
    // The percentage is cut, not rounded, so 0.999 shows as 99%. The font set for "Pitch detail"
    // is still active here and for "LFO Capture" below.
    g.drawText (juce::String ((int) (strength * 100.0f)) + "%", l.detailValue, juce::Justification::centredLeft, false);

    const bool capture = prefs.recordCaptureLFOs;
    g.setColour (juce::Colour (0xffcbd5e1));
    g.drawText ("LFO Capture", l.captureRow.withWidth (78.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (9.0f));
    // The 36 px kept free on the right hold the 32 px switch and a 4 px gap.
    g.drawText ("vibrato becomes a real LFO", l.captureRow.withTrimmedLeft (82.0f).withTrimmedRight (36.0f), juce::Justification::centredLeft, false);
    const auto sw = l.captureSwitch;
    g.setColour (capture ? accent.withAlpha ((juce::uint8) 0x66) : juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (sw, 8.0f);
    g.setColour (capture ? accent : juce::Colour (0xff64748b));
    // The 14 px thumb moves 16 px inside the 32 px switch, which leaves a 1 px margin at either
    // end.
    g.fillEllipse (sw.getX() + 1.0f + (capture ? 16.0f : 0.0f), sw.getY() + 1.0f, 14.0f, 14.0f);
}
} // namespace

juce::Rectangle<int> paintOverlay (const RollPaintContext& c, const PerformPanelState& panel)
{
    const auto l = performpanel::layOut (c.state, c.geometry, panel);
    // The banner is empty with another tool or without a grid; then nothing is drawn and an empty
    // area is returned.
    if (l.banner.isEmpty())
        return {};
    auto& g = c.g;
    const auto& take = c.state.gesture.perform;
    const bool playing = c.state.transport.playing.load();
    // layOut makes the same test when it sizes the banner for the red dot, so the two must change
    // together.
    const bool recording = take.recording && playing;
    const auto accent = c.themes.accent();
    const auto grid = c.geometry.noteGridArea();

    g.saveState();
    // Samples may lie outside the visible beats, so the path is clipped to keep it off the keys.
    // The clip is lifted before the controls are drawn, since the options panel may reach past the
    // grid.
    g.reduceClipRegion (grid.getSmallestIntegerContainer());
    paintTake (c, panel, recording);
    paintRowMarker (c, panel, recording);
    g.restoreState();

    const auto b = l.banner;
    g.setColour (juce::Colour (recording ? 0xdd7f1d1d : 0xdd0f172a));
    g.fillRoundedRectangle (b, 5.0f);
    g.setColour (recording ? red.withAlpha (0.7f) : juce::Colour (0xff334155));
    g.drawRoundedRectangle (b, 5.0f, 1.0f);
    // A red dot while the take records; the text makes room for it only then.
    if (recording)
    {
        g.setColour (red);
        g.fillEllipse (b.getX() + 6.0f, b.getY() + 7.0f, 8.0f, 8.0f);
    }
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (uikit::uiFont (11.0f));
    // The dot covers 6 to 14 px from the left edge, so the text starts at 18 while recording and
    // at 4 otherwise.
    g.drawText (l.bannerText, b.withTrimmedLeft (recording ? 18.0f : 4.0f).withTrimmedRight (4.0f), juce::Justification::centred, false);

    const auto o = l.optionsButton;
    g.setColour (panel.optionsOpen ? accent.withAlpha (0.25f) : juce::Colour (recording ? 0xdd7f1d1d : 0xdd0f172a));
    g.fillRoundedRectangle (o, 5.0f);
    g.setColour (panel.optionsOpen ? accent : juce::Colour (0xff334155));
    g.drawRoundedRectangle (o, 5.0f, 1.0f);
    paintOptionsIcon (g, o);

    if (! l.panel.isEmpty())
        paintOptionsPanel (c, l);
    // The result covers what was drawn. An empty panel adds nothing to the union, so with the
    // panel closed this is the grid alone.
    return grid.getSmallestIntegerContainer().getUnion (l.panel.getSmallestIntegerContainer());
}
} // namespace glimmerkey::pianoroll::performpaint
