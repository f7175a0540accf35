/*
 * Paints the panel from top to bottom out of the layout, the sampler and the panel state, changing
 * none of them. The header row and waveform strip come first, then the sample row, then one pass
 * over the control table that lays each section card just before the first control standing on it.
 * While files are dragged over, painting ends after the strip. Many coordinates are fixed design
 * units that repeat positions held by the layout or the table, so moving a control means changing
 * both.
 */
#include "views/instruments/sampler/SamplerPanelPainter.h"

#include "instruments/BuiltInSamplerControls.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "views/instruments/common/FilterResponse.h"
#include "views/instruments/common/InstrumentCanvas.h"

#include <cmath>

namespace glimmerkey::views
{
namespace
{
using Rect = juce::Rectangle<float>;
// The violet is the same value SamplerControls::colour() gives the filter controls, so curve and
// knobs match.
const juce::Colour captionGrey (0xff8496ad), violet (0xffa78bfa);

juce::Font regularFont (float size) { return scaleFontForUi (uikit::uiFont (size)); }
juce::Font semiBoldFont (float size) { return scaleFontForUi (uikit::uiFontSemiBold (size)); }
juce::Font condensedFont (float size) { return scaleFontForUi (uikit::uiCondensedFontSemiBold (size)); }

void drawSectionCard (juce::Graphics& g, Rect r, juce::Colour accent, const juce::String& title)
{
    // The order is background, outline, accent bar, title, as later calls paint over earlier ones.
    fillRoundedVerticalBands (g, r, 8.0f, juce::Colour (0xff0d1322), juce::Colour (0xff0a0e18));
    g.setColour (juce::Colour (0xff242f47));
    g.drawRoundedRectangle (r.reduced (0.5f), 8.0f, 1.0f);
    g.setColour (accent);
    g.fillRoundedRectangle (r.getX() + 12.0f, r.getY() + 7.0f, 3.0f, 10.0f, 1.5f);
    g.setFont (condensedFont (11.5f));
    g.setColour (juce::Colour (0xffa8b8ce));
    g.drawText (title, juce::Rectangle<int> ((int) r.getX() + 22, (int) r.getY() + 2, (int) r.getWidth() - 30, 20), juce::Justification::centredLeft,
                true);
}

void drawSelector (juce::Graphics& g, Rect r, const juce::String& title, const juce::String& value, juce::Colour colour)
{
    // The frame sits 2 units inside the control's box, so the pressable area is slightly larger
    // than what is seen. The clamps keep width and height from going negative for a tiny box.
    const Rect box (r.getX() + 2.0f, r.getY() + 2.0f, juce::jmax (0.0f, r.getWidth() - 4.0f), juce::jmax (0.0f, r.getHeight() - 4.0f));
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colour (0xff2c3750));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
    g.setFont (condensedFont (8.5f));
    g.setColour (captionGrey);
    g.drawText (title, Rect (r.getX() + 4.0f, r.getY() + 6.0f, r.getWidth() - 8.0f, 12.0f), juce::Justification::centred, true);
    g.setFont (semiBoldFont (12.5f));
    g.setColour (colour);
    g.drawText (value, Rect (r.getX() + 4.0f, r.getY() + 18.0f, r.getWidth() - 8.0f, juce::jmax (0.0f, r.getHeight() - 22.0f)),
                juce::Justification::centred, true);
}

// The frame shared by the envelope and filter graphs. It is 287.95 wide, and both graphs use the
// inner 281.95, leaving 3 units on either side.
void drawDisplayBox (juce::Graphics& g, float x)
{
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (x, 260.0f, 287.95f, 126.0f, 6.0f);
    g.setColour (juce::Colour (0xff27324a));
    g.drawRoundedRectangle (x + 0.5f, 260.5f, 286.95f, 125.0f, 6.0f, 1.0f);
}

void drawEnvelope (juce::Graphics& g, const instruments::BuiltInSamplerControls& s)
{
    drawDisplayBox (g, 99.525f);
    const float W = 281.95f, x0 = 102.525f, base = 383.0f, peak = 265.0f;
    const double a = s.getAttack(), h = s.getHold(), d = s.getDecay(), r = s.getRelease();
    // Sustain has no duration, so it gets a fixed 0.2 s share of the width. With attack 0.005,
    // hold 0, decay 0.1 and release 0.05 the total is 0.355 s, and sustain takes about 159 of the
    // 281.95 units.
    double total = a + h + d + r + 0.2;
    if (total < 0.001)
        total = 1.0;
    // Very short stages are widened to 4 units to stay visible, while an attack or hold of
    // practically zero takes no width. Decay, sustain and release keep at least 4 in either case.
    float widths[5] { a <= 0.0001 ? 0.0f : juce::jmax (4.0f, (float) (a / total) * W), juce::jmax ((float) (h / total) * W, h > 0.0001 ? 4.0f : 0.0f),
                      juce::jmax (4.0f, (float) (d / total) * W), juce::jmax (4.0f, (float) (0.2 / total) * W),
                      juce::jmax (4.0f, (float) (r / total) * W) };
    float sum = 0.0f;
    for (float w : widths)
        sum += w;
    // The minimum widths can push the sum past W, so all five are scaled back to make the release
    // end exactly at the right edge.
    for (float& w : widths)
        w *= W / sum;
    // A sustain of 0 lies on the base line at 383, and 0.5 gives 383 - 58 = 325.
    const float sustainY = base - 116.0f * (float) s.getSustain();
    float x = x0;
    juce::Path outline;
    outline.startNewSubPath (x, base);
    // The height at the end of each stage: attack rises to the peak, hold stays there, decay falls
    // to the sustain level, sustain keeps it, release returns to the base.
    const float ys[] { peak, peak, sustainY, sustainY, base };
    float starts[5];
    for (int i = 0; i < 5; ++i)
    {
        // Each start is noted before x advances, because the letters below are placed under their
        // stages.
        starts[i] = x;
        x += widths[i];
        outline.lineTo (x, ys[i]);
    }
    // The fill works on a copy, so the stroke does not gain the closing edge along the base.
    auto area = outline;
    area.lineTo (x, base);
    area.closeSubPath();
    g.setColour (juce::Colour (0xfff59e0b).withAlpha (0.1f));
    g.fillPath (area);
    g.setColour (juce::Colour (0xfffbbf24).withAlpha (0.8f));
    g.strokePath (outline, juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setFont (regularFont (7.0f));
    g.setColour (juce::Colour (0xff475569));
    static const char* const letters[] { "A", "H", "D", "S", "R" };
    for (int i = 0; i < 5; ++i)
        if (i != 1 || widths[1] > 2.0f)
            g.drawText (letters[i], juce::Rectangle<int> ((int) (i == 0 ? 102.0f : starts[i]), 384, (int) widths[i], 10), juce::Justification::centred,
                        false);
}

void drawFilterResponse (juce::Graphics& g, const instruments::BuiltInSamplerControls& s)
{
    drawDisplayBox (g, 572.525f);
    const bool on = s.isFilterEnabled();
    juce::Path curve;
    // One point per unit of width, spaced evenly in log frequency: i = 0 is 20 Hz and i = 141
    // about 633 Hz. The same mapping places the cutoff line below, so the two must change
    // together.
    for (int i = 0; i <= 280; ++i)
    {
        const double f = 20.0 * std::pow (1000.0, i / 281.95);
        // The clamp keeps the curve inside the box, whose inner edges are 263 and 383: 18 dB lands
        // at 282.5 and -24 dB at 377.
        const double m = juce::jlimit (-24.0, 18.0, filterMagnitudeDb (s.getFilterType(), s.getFilterCutoff(), s.getFilterResonance(), f, 48000.0));
        const juce::Point<float> p (575.525f + (float) i, (float) (323.0 - m / 24.0 * 54.0));
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    // The area is closed down to the bottom edge on a copy, leaving the curve itself open for its
    // stroke.
    auto area = curve;
    area.lineTo (857.475f, 383.0f);
    area.lineTo (575.525f, 383.0f);
    area.closeSubPath();
    // A switched-off filter keeps its curve, only fainter, so its settings can still be read.
    g.setColour (violet.withAlpha (on ? 0.1f : 0.04f));
    g.fillPath (area);
    g.setColour (violet.withAlpha (on ? 0.7f : 0.25f));
    g.strokePath (curve, juce::PathStrokeType (1.5f));
    g.setColour (juce::Colour (0x15ffffffu));
    // The 0 dB line: a magnitude of 0 maps to y = 323 in the loop above.
    g.drawLine (575.525f, 323.0f, 857.475f, 323.0f, 1.0f);
    // The inverse of the frequency formula above, cut to a whole unit: 632.5 Hz gives half the
    // width, 716.5, drawn at 716.
    const float cutX = (float) (int) (575.525 + 281.95 * std::log (s.getFilterCutoff() / 20.0) / std::log (1000.0));
    g.setColour (violet.withAlpha (0.3f));
    g.drawLine (cutX, 263.0f, cutX, 383.0f, 1.0f);
}

void drawFilterToggle (juce::Graphics& g, Rect box, bool on)
{
    g.setColour (juce::Colour (on ? 0xff22c55e : 0xff2d3a4f));
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (juce::Colour (0xff475569));
    g.drawRoundedRectangle (box, 2.5f, 1.0f);
    if (! on)
        return;
    juce::Path tick;
    // The tick follows the box sideways, but its heights are absolute and fit a box whose top is
    // at 239.5, as compute() places it.
    tick.startNewSubPath (box.getX() + 2.5f, 246.0f);
    tick.lineTo (box.getX() + 5.2f, 249.5f);
    tick.lineTo (box.getX() + 10.5f, 242.0f);
    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (1.5f));
}
} // namespace

void SamplerPanelPainter::paint (juce::Graphics& g, const prefs::ThemeStore& themes, const instruments::BuiltInSamplerControls& s, const SamplerPanelLayout& l, const SamplerPanelState& st)
{
    const auto& theme = themes;
    const auto accent = theme.accent();
    g.setColour (accent.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (l.load, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (l.load, 4.0f, 1.0f);
    g.setFont (semiBoldFont (10.0f));
    g.setColour (accent);
    g.drawText ("LOAD", l.load, juce::Justification::centred, true);

    const bool loaded = s.hasSample();
    const auto zone = s.currentZone();
    g.setFont (regularFont (12.0f));
    g.setColour (loaded ? theme.textPrimary() : theme.textSecondary());
    // The name needs both a loaded sample and a zone; if either is absent the placeholder text is
    // used.
    g.drawText (loaded && zone != nullptr ? zone->name : juce::String ("No sample loaded"), Rect (83.0f, 5.0f, 551.0f, 32.0f),
                juce::Justification::centredLeft, true);
    std::array<Rect, 3> tabs;
    drawInstrumentTabs (g, 644.0f, 9.0f, 1, condensedFont (11.0f), tabs);
    drawGearButton (g, l.gear, l.gear.contains (st.hover));

    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (l.waveform, 6.0f);
    if (st.fileDragOver)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x26));
        g.fillRoundedRectangle (l.waveform, 6.0f);
        g.setColour (accent);
        g.drawRoundedRectangle (l.waveform, 6.0f, 2.0f);
        g.setFont (semiBoldFont (14.0f));
        g.drawText ("Drop sample here", l.waveform, juce::Justification::centred, true);
        // Nothing below the strip is painted during a file drag, in step with the layout, which
        // turns the controls off for the same time.
        return;
    }
    g.setColour (juce::Colour (0xff27324a));
    g.drawRoundedRectangle (l.waveform, 6.0f, 1.0f);
    // The same test guards the markers in SamplerPanelLayout::compute(), so markers can be grabbed
    // only when a waveform is drawn. It also protects the dereference of zone.
    if (zone != nullptr && zone->length > 0 && zone->left != nullptr)
    {
        SampleWaveformView::draw (g, l.waveform, *zone, st, accent);
    }
    else
    {
        g.setFont (regularFont (13.0f));
        g.setColour (theme.textSecondary());
        g.drawText ("Drag & drop a sample here, or click LOAD", l.waveform, juce::Justification::centred, true);
    }
    // A refused file's reason takes the hint line.
    g.setFont (condensedFont (8.0f));
    // The status stays until a later load succeeds, so it hides the Shift and scroll hint until
    // then.
    if (st.status.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff59e0b));
        g.drawText (st.status, Rect (10.0f, 145.0f, 940.0f, 10.0f), juce::Justification::centred, true);
    }
    else if (loaded)
    {
        g.setColour (juce::Colour (0xff5b6c84));
        g.drawText ("Hold Shift to snap to zero crossing  |  Scroll to zoom", Rect (10.0f, 145.0f, 940.0f, 10.0f), juce::Justification::centred, true);
    }

    g.setColour (juce::Colour (0xff22c55e));
    g.fillRoundedRectangle (10.0f, 158.0f, 3.0f, 10.0f, 1.5f);
    const auto titleFont = condensedFont (10.5f);
    g.setFont (titleFont);
    g.setColour (juce::Colour (0xffa8b8ce));
    g.drawText ("SAMPLE", Rect (20.0f, 156.0f, 120.0f, 14.0f), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x14ffffffu));
    // The rule starts 6 units after the measured title, which begins at x = 20, and so adapts to
    // the font.
    g.drawLine (26.0f + titleFont.getStringWidthFloat ("SAMPLE"), 163.0f, 950.0f, 163.0f, 1.0f);

    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (l.root, 6.0f);
    g.setColour (juce::Colour (0xff2c3750));
    g.drawRoundedRectangle (l.root, 6.0f, 1.0f);
    g.setFont (condensedFont (8.5f));
    g.setColour (captionGrey);
    g.drawText ("ROOT", Rect (281.0f, 176.0f, 68.0f, 12.0f), juce::Justification::centred, true);
    g.setFont (semiBoldFont (14.0f));
    g.setColour (juce::Colour (0xff22c55e));
    // Without a zone the root falls back to note 60, shown as "C5".
    g.drawText (SamplerControls::noteNameSharp (zone != nullptr ? zone->rootNote : 60), Rect (281.0f, 188.0f, 68.0f, 26.0f),
                juce::Justification::centred, true);
    juce::Path arrow;
    arrow.addTriangle (336.0f, 198.0f, 342.0f, 198.0f, 339.0f, 202.0f);
    g.setColour (theme.textDim());
    g.fillPath (arrow);

    // The flags make each card appear once, ahead of its controls; painted any later, a card would
    // cover the knobs already drawn on it.
    bool envelopeDrawn = false, filterDrawn = false;
    for (const auto& c : SamplerControls::table())
    {
        if (c.id >= SamplerControls::attack && ! envelopeDrawn)
        {
            drawSectionCard (g, { 10.0f, 234.0f, 467.0f, 360.0f }, juce::Colour (0xfffbbf24), "ENVELOPE");
            drawEnvelope (g, s);
            envelopeDrawn = true;
        }
        if (c.id >= SamplerControls::filterPower && ! filterDrawn)
        {
            drawSectionCard (g, { 483.0f, 234.0f, 467.0f, 360.0f }, juce::Colour (0xff38bdf8), "FILTER");
            drawFilterToggle (g, l.filterBox, s.isFilterEnabled());
            drawFilterResponse (g, s);
            filterDrawn = true;
        }
        const auto colour = SamplerControls::colour (s, c.id, theme.textDim());
        if (c.knob)
            drawInstrumentKnob (g, c.centreX, c.top, c.caption, SamplerControls::valueText (s, c.id), SamplerControls::arc (s, c.id), colour,
                                st.hover.getDistanceFrom ({ c.centreX, c.top + 22.0f }) < 22.0f, { { -32.0f, 22.0f, 64.0f, 13.0f }, captionGrey });
        else
            drawSelector (g, c.box, c.caption, SamplerControls::valueText (s, c.id), colour);
    }
}
} // namespace glimmerkey::views
