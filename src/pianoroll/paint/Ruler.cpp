/*
 * Paints the ruler band and answers where its two clickable boxes lie. Work is split over two
 * passes that share memory.rulerTicks: drawBeatNumbers empties and refills the list while it draws
 * the band and the numbers, and drawTimelineBar later paints those ticks, so the numbers must be
 * drawn first in a paint. The second pass then adds what reaches down over the grid: scrub line,
 * start marker, time selection and, at the end, the cue markers. The chip and the close button are
 * drawn at bounds read from the layout, under the names "rulerSound" and "timeSelectionClose".
 */
#include "pianoroll/paint/Ruler.h"

#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/paint/GridLayers.h"
#include "pianoroll/paint/GridPasses.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/RulerCueMarkers.h"
#include "prefs/Preferences.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
juce::Colour rulerColour (const prefs::ThemeStore& themes)
{
    return themes.currentTheme().rulerBackground();
}

/** The beat within its bar, from 1, for a beat counted from the first bar (g = beat + bar x (F - 1)). */
int beatInBar (double g, double barBeats, double unit, int numerator, double* barOut = nullptr)
{
    // In 4/4, g = 9 lies in bar 2 counted from 0, one beat after that bar's start, so the result
    // is 2.
    const double bar = std::floor (g / barBeats);
    if (barOut != nullptr)
        *barOut = bar;
    // Rounding to the nearest unit absorbs small errors in g, which truncation would turn into the
    // beat before. The test that follows keeps non-finite or huge values away from the cast to
    // int, which could not hold them.
    const double c = std::round ((g - bar * barBeats) / unit);
    if (! std::isfinite (c) || std::abs (c) > 1.0e9)
        return 1;
    // Close to a bar's end the rounding can reach the next downbeat: 3.9 in 4/4 rounds to 4 and
    // would give beat 5, so the result is held to the numerator.
    return juce::jmin (numerator, (int) c + 1);
}

// Draws the chip from the layout's bounds and skips it when they are empty. Both drawBeatNumbers
// paths end with it, so it shows without a grid too and lies over the freshly filled band.
void drawRulerSoundChip (const RollPaintContext& c)
{
    const auto chip = c.layout.boundsOf ("rulerSound");
    if (chip.isEmpty())
        return;
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const bool on = c.preferences.rulerSound;
    const bool hovered = c.state.hover.mouseInside && chip.contains (c.state.hover.mouse);
    const auto accent = c.themes.accent();
    g.setColour (juce::Colour (hovered ? 0xff161d2a : 0xff0d1117));
    g.fillRoundedRectangle (chip, 3.0f * s);
    g.setColour (on ? accent.withAlpha (hovered ? 0.85f : 0.5f) : juce::Colour (hovered ? 0xff475569 : 0xff2a3442));
    g.drawRoundedRectangle (chip.reduced (0.5f), 3.0f * s, 1.0f);
    const float glyph = chip.getHeight() - 2.0f * s;
    drawSpeakerGlyph (g, juce::Rectangle<float> (glyph, glyph).withCentre (chip.getCentre()), on, accent);
}
} // namespace

// Shifts the beat by the bars before firstBar, then splits it into bar and beat. In 4/4 from bar
// 1, beat 9 gives "3.2"; from bar 5, beat 0 becomes 16 and gives "5.1". In 6/8 a bar is 3 beats
// and a unit 0.5, so beat 4 gives "2.3".
juce::String beatLabel (double beat, int numerator, int denominator, double firstBar)
{
    // Both parts of the signature are held to 1..64, so neither the bar length nor the unit can
    // become zero or divide by zero.
    const int n = juce::jlimit (1, 64, numerator);
    const double barBeats = n * 4.0 / juce::jlimit (1, 64, denominator);
    const double unit = 4.0 / juce::jlimit (1, 64, denominator);
    double bar = 0.0;
    const int inBar = beatInBar (beat + barBeats * (firstBar - 1.0), barBeats, unit, n, &bar);
    return juce::String ((juce::int64) bar + 1) + "." + juce::String (inBar);
}

juce::Rectangle<int> drawBeatNumbers (const RollPaintContext& c, RollPaintMemory& memory)
{
    auto& ticks = memory.rulerTicks;
    // Emptied before the return for a missing grid, so that drawTimelineBar cannot paint ticks
    // left from an earlier paint.
    ticks.clear();
    // The numbers and ticks stand over the grid's lines, so they are drawn at the scroll the grid
    // is: while a view scrolls by part of a pixel they then move by whole pixels, and each
    // number keeps its picture.
    const auto rounded = GridLayers (c, memory.frame).movesWithScroll() ? wholePixelScroll (c.geometry, physicalScaleOf (c.g))
                                                                         : WholePixelScroll { c.geometry, {}, false };
    const auto& geo = rounded.geometry;
    auto& g = c.g;
    const auto& state = c.state;
    const auto& themes = c.themes;
    const float W = (float) geo.width(), K = (float) geo.keyboardWidth(), Hh = (float) geo.headerHeight();
    const float Hr = (float) state.header.rulerHeight;
    const float s = geo.uiScale();
    const auto R = rulerColour (themes);
    g.setColour (R);
    g.fillRect (juce::Rectangle<float> (0.0f, Hh - Hr, W, Hr));
    if (W > K)
    {
        g.setColour (themes.gridLineStrongColour());
        g.fillRect (juce::Rectangle<float> (K, Hh - 1.0f, W - K, 1.0f));
    }
    // The whole band counts as drawn, including the corner over the keys.
    const juce::Rectangle<int> drew (0, (int) (Hh - Hr), (int) W, (int) Hr);
    if (! geo.hasGrid())
    {
        drawRulerSoundChip (c);
        return drew;
    }

    const int n = juce::jlimit (1, 64, state.time.numerator);
    const double M = state.time.beatsPerBar();
    const double u = 4.0 / juce::jlimit (1, 64, state.time.denominator);
    const double F = state.time.startBar;
    const float ppb = geo.pixelsPerBeat();
    const int P = memory.frame.divisionsPerBeat;
    const double scroll = geo.scrollBeats();
    // The whole beat at or before the start of the bar at the left edge. With 4 beats to a bar,
    // scroll 9.7 gives 8; with 3.5, scroll 4.2 gives 3, as the bar's start is floored again.
    // Starting on a whole beat lets addTicks step by 1.0 and add its offsets; what falls left of
    // the grid is dropped by inside().
    const double b0 = std::floor (std::floor (std::floor (scroll) / M) * M);
    // One past the last whole beat in view, but not beyond the song's end. The cap of 1e12 also
    // keeps the loops moving, because adding 1.0 to a double past 2^53 no longer changes it.
    const double b1 = juce::jmin (std::floor (juce::jmin (1.0e12, scroll + geo.visibleBeatCount())) + 1.0, memory.frame.songEnd);
    const auto inside = [&] (float x) { return x >= K && x <= W; };
    const auto contrast = themes.contrastText();

    // Subdivision ticks: only where each level has room. Whole beats past the pixels' reach are
    // not walked (the zoom thresholds keep the count to the visible width).
    const auto addTicks = [&] (const double* offsets, int count, float length, float alpha) {
        const auto colour = at (contrast, alpha);
        for (double i = b0; i < b1; i += 1.0)
            for (int k = 0; k < count; ++k)
            {
                const float x = geo.beatToX (i + offsets[k]);
                if (inside (x))
                    ticks.push_back ({ std::floor (x), Hh - 1.0f - length, Hh - 1.0f, colour });
            }
    };
    // Each level needs a fine enough division and enough zoom. At its threshold the ticks of that
    // level and the coarser ones stand 4 pixels apart: 16 / 4, 32 / 8, 12 / 3 and 24 / 6. The
    // finer list holds only the positions the coarser one lacks, so no tick is collected twice.
    if (! state.grid.triplet)
    {
        static const double quarters[] = { 0.25, 0.5, 0.75 };
        static const double eighths[] = { 0.125, 0.375, 0.625, 0.875 };
        // The ticks grow stronger with the zoom: alpha stays at 0.15 up to 130 pixels per beat and
        // reaches 0.45 at 260. The other levels use the same ramp with their own limits.
        if (P > 3 && ppb >= 16.0f)
            addTicks (quarters, 3, 4.0f, juce::jlimit (0.15f, 0.45f, (ppb - 130.0f) * 0.3f / 130.0f + 0.15f));
        if (P >= 8 && ppb >= 32.0f)
            addTicks (eighths, 4, 3.0f, juce::jlimit (0.1f, 0.35f, (ppb - 220.0f) * 0.25f / 260.0f + 0.1f));
    }
    else
    {
        static const double thirds[] = { 1.0 / 3.0, 2.0 / 3.0 };
        static const double sixths[] = { 1.0 / 6.0, 0.5, 5.0 / 6.0 };
        if (P > 2 && ppb >= 12.0f)
            addTicks (thirds, 2, 4.0f, juce::jlimit (0.15f, 0.45f, (ppb - 80.0f) * 0.3f / 100.0f + 0.15f));
        if (P >= 6 && ppb >= 24.0f)
            addTicks (sixths, 3, 3.0f, juce::jlimit (0.1f, 0.35f, (ppb - 180.0f) * 0.25f / 180.0f + 0.1f));
    }

    // With a fractional bar length, b0 may lie just before its bar, so the first index can be one
    // bar early; the x tests below skip what is out of view.
    const double firstBar = std::floor (b0 / M), lastBar = std::floor (b1 / M);
    if (P >= 1 && ppb > 14.0f * s && n > 1)
    {
        // Beat numbers fade in instead of popping up: at scale 1 they are invisible at 14 pixels
        // per beat, half strength at 19 and full from 24.
        const float fade = ppb < 24.0f * s ? (ppb - 14.0f * s) / (10.0f * s) : 1.0f;
        const auto colour = at (contrast, 0.55f * fade);
        const auto beatFont = uikit::uiFont (9.0f);
        // Starts at k = 1 because the downbeat belongs to the bar numbers below.
        for (double j = firstBar; j <= lastBar; ++j)
            for (int k = 1; k < n; ++k)
            {
                // k counts units of the denominator, not quarter beats: in 6/8 the unit is 0.5, so
                // k = 3 lies 1.5 beats into the bar.
                const double beat = j * M + k * u;
                const float x = geo.beatToX (beat);
                if (! inside (x))
                    continue;
                memory.labels.draw (g, { beatLabel (beat, n, state.time.denominator, F), beatFont, colour,
                                         juce::Rectangle<float> (x - 20.0f * s, Hh - Hr, 40.0f * s, Hr - 5.0f * s),
                                         juce::Justification::centred, false });
                ticks.push_back ({ x, Hh - 4.0f * s, Hh, colour });
            }
    }

    const auto barColour = juce::Colour (R.getBrightness() > 0.5f ? 0xff0f172au : 0xfff1f5f9u);
    const auto barFont = uikit::uiFontSemiBold (10.0f);
    const bool fractional = F - std::floor (F) > 0.01;
    // Bar index 2 with F = 1 reads "3". When the start bar is not whole, the beat is added to show
    // where the bar line falls: F = 1.5 in 4/4 gives "1.3" for index 0.
    const auto barText = [&] (double j) {
        juce::String text ((juce::int64) std::floor (j + F - 1.0) + 1);
        if (fractional)
            text << "." << beatInBar (j * M + M * (F - 1.0), M, u, n);
        return text;
    };
    // The last bar's label stands in for the width of all of them, and 8 scaled pixels are kept as
    // a gap.
    const float lastWidth = textWidth (barFont, barText (lastBar));
    // Every bar is numbered while beats have room or the label fits in one bar. Otherwise the step
    // doubles until it fits, up to 1024: bars 20 pixels wide with a label and gap of 22 give step
    // 2.
    double step = 1.0;
    if (! ((P > 0 && ppb > 14.0f * s) || lastWidth + 8.0f * s <= M * ppb))
        while (step < 1024.0 && lastWidth + 8.0f * s > M * ppb * step)
            step *= 2.0;
    // Starting on a multiple of the step keeps the same bars numbered while the view scrolls: with
    // step 4 and first bar 5, numbering begins at index 8.
    for (double j = std::ceil (firstBar / step) * step; j <= lastBar; j += step)
    {
        const float x = geo.beatToX (j * M);
        // Bars in the last 4 pixels get neither number nor tick.
        if (x < K || x >= W - 4.0f)
            continue;
        memory.labels.draw (g, { barText (j), barFont, barColour,
                                 juce::Rectangle<float> (x - 20.0f * s, Hh - Hr, 40.0f * s, Hr - 5.0f * s),
                                 juce::Justification::centred, false });
        ticks.push_back ({ x, Hh - 7.0f * s, Hh, barColour });
    }
    drawRulerSoundChip (c);
    return drew;
}

// The box sits 2 pixels inside the top right corner of the visible part of the selection, so it
// stays in reach when the selection runs on past the right edge. It is empty unless that part is
// wider than 2.5 boxes: at scale 1 with a ruler height of 20 the box is 12 and needs more than 30
// pixels.
juce::Rectangle<float> timeSelectionCloseButton (const RollState& state, const RollGeometry& geo)
{
    const auto& marks = state.marks;
    if (! marks.selectionActive || ! (marks.selectionEnd > marks.selectionStart) || ! geo.hasGrid())
        return {};
    const float W = (float) geo.width(), K = (float) geo.keyboardWidth(), Hh = (float) geo.headerHeight();
    const float Hr = (float) state.header.rulerHeight;
    const float xs = juce::jmax (K, geo.beatToX (marks.selectionStart));
    const float xe = juce::jmin (W, geo.beatToX (marks.selectionEnd));
    const float b = juce::jmin (12.0f * geo.uiScale(), Hr - 4.0f);
    if (! (xe > xs) || xe - xs <= 2.5f * b || b <= 0.0f)
        return {};
    return { xe - b - 2.0f, Hh - Hr + 2.0f, b, b };
}

// Centred vertically in the band, with its right edge 5 scaled pixels from the grid. At scale 1
// and ruler height 24 it is 26 by 18 and needs keys at least 34 wide; below 8 pixels of height it
// is dropped.
juce::Rectangle<float> rulerSoundChip (const RollState& state, const RollGeometry& geo)
{
    const float s = geo.uiScale(), K = (float) geo.keyboardWidth(), Hh = (float) geo.headerHeight();
    const float Hr = (float) state.header.rulerHeight;
    const float h = juce::jmin (18.0f * s, Hr - 6.0f), w = h + 8.0f * s;
    if (h < 8.0f || K < w + 8.0f * s)
        return {};
    return { K - 5.0f * s - w, Hh - Hr + (Hr - h) * 0.5f, w, h };
}

// Relies on the ticks that drawBeatNumbers collected for this paint. The returned area reaches
// from the ruler's top to the view's bottom when there is a grid, since several marks run down
// through it.
juce::Rectangle<int> drawTimelineBar (const RollPaintContext& c, RollPaintMemory& memory)
{
    const auto& geo = c.geometry;
    auto& g = c.g;
    const auto& state = c.state;
    const auto& themes = c.themes;
    const float W = (float) geo.width(), H = (float) geo.height(), K = (float) geo.keyboardWidth();
    const float Hh = (float) geo.headerHeight(), Hr = (float) state.header.rulerHeight;
    if (W <= K)
        return {};
    // The strip is filled before the ticks, which would otherwise disappear under it.
    g.setColour (rulerColour (themes));
    g.fillRect (juce::Rectangle<float> (K, Hh - 6.0f, W - K, 6.0f));
    g.setColour (juce::Colour (0x1e, 0x29, 0x3b).withAlpha (0.6f));
    g.fillRect (juce::Rectangle<float> (K, Hh - 6.0f, W - K, 1.0f));
    for (const auto& tick : memory.rulerTicks)
    {
        g.setColour (tick.colour);
        g.fillRect (juce::Rectangle<float> (tick.x, tick.top, 1.0f, tick.bottom - tick.top));
    }
    if (! geo.hasGrid())
        return { (int) K, (int) (Hh - 6.0f), (int) (W - K), 6 };

    const auto accent = themes.accent();
    const auto& audition = state.audition;
    if (audition.scrubActive && audition.scrubX >= K)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 178));
        g.fillRect (juce::Rectangle<float> (audition.scrubX - 0.75f, Hh, 1.5f, H - Hh));
    }

    // The playback start marker: where the transport starts from.
    const auto& look = state.look;
    const double startBeat = playStartBeat (state);
    const float xm = geo.beatToX (startBeat);
    if (xm >= K && xm <= W)
    {
        // The marker grows with the playhead's thickness: factor 0.85 at thickness 1, 1.0 at 2 and
        // 1.15 at 3. Its tip stays on the start beat at the ruler's foot.
        const float k = (look.playheadThickness - 1.0f) * 0.15f + 0.85f;
        juce::Path marker;
        marker.addTriangle (xm - 4.0f * k, Hh - 7.0f * k, xm + 4.0f * k, Hh - 7.0f * k, xm, Hh);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
        g.fillPath (marker, juce::AffineTransform::translation (1.0f, 1.0f));
        const juce::Colour playhead (look.playheadColour);
        const bool dragged = state.marks.markerDragging;
        g.setColour (dragged ? lighten (playhead, 1.0f / 1.3f) : playhead);
        g.fillPath (marker);
        const float width = juce::jmax (look.playheadThickness * 0.5f, 1.0f);
        g.setColour (playhead.withMultipliedAlpha (dragged ? 0.3f : 0.1f));
        g.fillRect (juce::Rectangle<float> (xm - width * 0.5f, Hh, width, H - Hh));
    }

    const auto& marks = state.marks;
    if (marks.selectionActive && marks.selectionEnd > marks.selectionStart)
    {
        // Both ends are held to the visible grid. A selection scrolled out of view ends up with xe
        // at or before xs and draws nothing; one that begins further left gets its edge line at
        // the grid's border.
        const float xs = juce::jmax (K, geo.beatToX (marks.selectionStart));
        const float xe = juce::jmin (W, geo.beatToX (marks.selectionEnd));
        if (xe > xs)
        {
            const juce::Colour red (0xffef4444);
            g.setColour (red.withAlpha (0.35f));
            g.fillRect (juce::Rectangle<float> (xs, Hh - Hr, xe - xs, Hr));
            g.setColour (red.withAlpha (0.06f));
            g.fillRect (juce::Rectangle<float> (xs, Hh, xe - xs, H - Hh));
            g.setColour (red.withAlpha (0.5f));
            g.fillRect (juce::Rectangle<float> (xs, Hh - Hr, 1.0f, H - Hh + Hr));
            g.fillRect (juce::Rectangle<float> (xe, Hh - Hr, 1.0f, H - Hh + Hr));
            const auto button = c.layout.boundsOf ("timeSelectionClose");
            if (! button.isEmpty())
            {
                const bool hovered = marks.closeButtonHovered;
                g.setColour (juce::Colour (hovered ? 0xffef4444u : 0xb0ef4444u));
                g.fillRoundedRectangle (button, 2.0f);
                g.setColour (juce::Colours::white.withAlpha (hovered ? 1.0f : 0.9f));
                const auto cross = button.reduced (button.getWidth() * 0.3f);
                g.drawLine (juce::Line<float> (cross.getTopLeft(), cross.getBottomRight()), 1.4f);
                g.drawLine (juce::Line<float> (cross.getTopRight(), cross.getBottomLeft()), 1.4f);
            }
        }
    }
    // Comes last so that the cue markers lie over the ticks, the start marker and the selection.
    drawRulerCueMarkers (c);
    return { (int) K, (int) (Hh - Hr), (int) (W - K), (int) std::ceil (H - Hh + Hr) };
}
} // namespace glimmerkey::pianoroll
