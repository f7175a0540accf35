/*
 * Draws the piano roll's grid from back to front: EDO bands or row shading, washes for the scale
 * and the primary note's intervals, row lines, then bar, beat, subdivision, dotted and groove
 * lines. paint runs these steps in order, and because most colours are translucent, changing the
 * order changes the look. The methods are const and read shared state, so the same state and clip
 * give the same picture; cacheKey and cacheKeyWithoutScroll condense that state into a number by
 * which a kept picture can be recognised. paintDimmedStart stands apart and is not called by
 * paint.
 */
#include "pianoroll/paint/GridLayers.h"

#include "model/NoteData.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintFrame.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
bool isBlackKey (int pitch) noexcept
{
    // Taking the remainder twice keeps negative pitches within 0 to 11, with C as 0.
    const int pc = ((pitch % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

int wrap (int v, int n) noexcept
{
    // Always lands in 0 to n - 1 for a positive n, as in wrap (-1, 12) = 11.
    return ((v % n) + n) % n;
}

/** One subdivision level of the beat: its positions, when it shows and how strongly. */
struct Level
{
    // A count of 4 with oddOnly gives 1/4 and 3/4; 2/4 is left out because the level with count 2
    // already draws it.
    int count;         ///< positions are multiples of 1 / count
    bool oddOnly;      ///< only the odd multiples
    int needDivisions; ///< the grid's divisions must be at least this
    float needPixels;  ///< and the pixels per beat
    // The second straight level at 195 pixels per beat gives (195 - 130) x 0.3 / 130 + 0.1 = 0.25,
    // halfway between its limits 0.1 and 0.4.
    float from, scale, span, offset, lo, hi; ///< ramp: (m - from) x scale / span + offset in lo..hi
    // In both tables this equals hi, so a grid fixed at this count shows its lines at full
    // strength as soon as the thresholds let them appear.
    float fixed;       ///< the ramp's value when the grid is fixed at exactly this count
    float cScale, cCap;///< c(u) = min (cScale x u, cCap); 0 for the first level

    float ramp (float m) const noexcept { return juce::jlimit (lo, hi, (m - from) * scale / span + offset); }
};

// Ordered from coarse to fine. The first entry has to stay first: paintVerticalLines gives it an
// alpha formula of its own, and its cScale and cCap of 0 would make it invisible under the other
// one.
constexpr Level straightLevels[] = {
    { 2, true, 2, 8.0f, 56.0f, 0.3f, 84.0f, 0.12f, 0.12f, 0.42f, 0.42f, 0.0f, 0.0f },
    { 4, true, 4, 16.0f, 130.0f, 0.3f, 130.0f, 0.1f, 0.1f, 0.4f, 0.4f, 0.42f, 0.6f },
    { 8, true, 8, 32.0f, 220.0f, 0.19f, 260.0f, 0.06f, 0.06f, 0.25f, 0.25f, 0.3f, 0.57f },
    { 16, true, 16, 64.0f, 500.0f, 0.165f, 500.0f, 0.035f, 0.035f, 0.2f, 0.2f, 0.2f, 0.54f },
    { 32, true, 32, 128.0f, 1100.0f, 0.11f, 900.0f, 0.03f, 0.03f, 0.14f, 0.14f, 0.12f, 0.51f },
};
// The first level takes every multiple, as no coarser level draws 1/3 or 2/3; the finer ones again
// add only the odd multiples.
constexpr Level tripletLevels[] = {
    { 3, false, 3, 12.0f, 80.0f, 0.3f, 100.0f, 0.12f, 0.12f, 0.42f, 0.42f, 0.0f, 0.0f },
    { 6, true, 6, 24.0f, 180.0f, 0.3f, 180.0f, 0.1f, 0.1f, 0.4f, 0.4f, 0.42f, 0.6f },
    { 12, true, 12, 48.0f, 320.0f, 0.19f, 380.0f, 0.06f, 0.06f, 0.25f, 0.25f, 0.3f, 0.57f },
    { 24, true, 24, 96.0f, 720.0f, 0.105f, 680.0f, 0.035f, 0.035f, 0.14f, 0.14f, 0.2f, 0.54f },
};

// Indexed by semitones above the primary note, octaves folded together: the unison weighs 1, the
// fifth (7) 0.9 and the tritone (6) only 0.08.
constexpr float intervalWeights[12] = { 1.0f, 0.1f, 0.35f, 0.65f, 0.7f, 0.8f, 0.08f, 0.9f, 0.4f, 0.5f, 0.3f, 0.15f };

/** FNV-1a over the bits of each value. */
struct Fingerprint
{
    // The starting basis; each value is then mixed in as one unit, so the order of the add calls
    // is part of the result.
    std::uint64_t value = 0xcbf29ce484222325ull;

    template <typename T>
    void add (T v) noexcept
    {
        // Zeroed first, so that a bool or a float leaves no undefined bytes in the hash. Only the
        // first eight bytes of a value count, so larger types have to be added field by field.
        std::uint64_t bits = 0;
        std::memcpy (&bits, &v, juce::jmin (sizeof (T), sizeof (bits)));
        value = (value ^ bits) * 1099511628211ull;
    }
};

/** The visible rows: indices r0..r1 whose rows touch the header..bottom span and the clip. */
struct RowRange
{
    // The default is an empty range, on which loops from first to last do nothing.
    int first = 0, last = -1;
};

RowRange visibleRows (const RollGeometry& geo)
{
    RowRange r;
    // Clamped before the conversion to int, which is undefined for a double out of range. With a
    // scroll of 10.5 and 20 rows in view the range is 10 to 31, so partly visible rows are
    // included.
    const double top = juce::jlimit (-1.0e6, 1.0e6, (double) geo.scrollRows());
    r.first = juce::jmax (0, (int) top);
    r.last = juce::jmin ((int) juce::jmin (1.0e6, (double) geo.visibleRowCount() + top) + 1, geo.rowCount() - 1);
    return r;
}

/** Each visible row tinted by its interval to the primary note (only scale rows while the scale
    highlight is on), with a stronger strip at the keys' edge. */
void paintGridIntervalWash (juce::Graphics& g, const RollPaintContext& c)
{
    const auto& state = c.state;
    if (! state.scale.predictor)
        return;
    // The primary id may belong to no note, and then there is nothing to measure intervals from.
    const auto* note = c.notes.findById (state.selection.primaryId);
    if (note == nullptr)
        return;
    const auto& geo = c.geometry;
    const float rowH = geo.rowHeight();
    const float W = (float) geo.width(), K = (float) geo.keyboardWidth(), header = (float) geo.headerHeight();
    const float bottom = (float) geo.height();
    const auto clip = g.getClipBounds().toFloat();
    const auto visible = [&] (float y) { return y + rowH >= header && y <= bottom && y + rowH >= clip.getY() - 4.0f && y <= clip.getBottom() + 4.0f; };
    const PitchGrid pitchGrid (state.grid, state.scale);
    const auto colour = note->hasCustomColours ? juce::Colour (note->colourA) : c.themes.accent();
    const auto rows = visibleRows (geo);
    for (int r = rows.first; r <= rows.last; ++r)
    {
        const int pitch = geo.pitchAtRow (r);
        const float y = geo.noteRowToY (pitch);
        if (! visible (y) || (state.scale.highlight && ! pitchGrid.isInScale (pitch)))
            continue;
        // Both pitches are folded into one octave and their difference is wrapped upwards: row 60
        // against a primary note 64 gives 0 - 4 = -4, so 8 and a weight of 0.4.
        const float w = intervalWeights[wrap (wrap (pitch, 12) - wrap (note->noteNumber, 12), 12)];
        g.setColour (at (colour, w * 0.15f));
        g.fillRect (juce::Rectangle<float> (K, y, W - K, rowH));
        g.setColour (at (colour, w * 0.5f));
        g.fillRect (juce::Rectangle<float> (K, y, 3.0f, rowH));
    }
}
} // namespace

float GridLayers::barAlpha (float x) noexcept
{
    // Faint opacities are lifted by the square root, which is the larger term below 0.49: 0.25
    // gives 0.35 and, after the factor, about 0.54.
    return juce::jlimit (0.0f, 1.0f, juce::jmax (0.7f * std::sqrt (juce::jmax (x, 0.0f)), x) * 1.55f);
}

float GridLayers::beatAlpha (float m, float x) noexcept
{
    // Beat lines fade in between 14 and 24 pixels per beat: at 19 the factor is 0.5.
    // paintVerticalLines computes the same ramp to decide whether to draw them at all.
    const float fs = m < 14.0f ? 0.0f : (m < 24.0f ? (m - 14.0f) / 10.0f : 1.0f);
    return juce::jlimit (0.0f, 1.0f, juce::jmax (0.7f * std::sqrt (juce::jmax (x, 0.0f)), x) * fs);
}

std::pair<double, double> GridLayers::beatRange() const
{
    const auto& geo = c.geometry;
    // Whole beats that cover the view, up to the song's end: a scroll of 3.2 with 8 beats in view
    // gives 3 to 12. Scrolled past the end, the second value can be the smaller one, and the line
    // loops then do not run.
    const double first = std::floor (geo.scrollBeats());
    const double last = std::floor (juce::jmin (1.0e12, (double) geo.visibleBeatCount() + geo.scrollBeats())) + 1.0;
    return { first, juce::jmin (last, f.songEnd) };
}

float GridLayers::groovedX (double beat) const
{
    const auto& groove = c.state.groove.current;
    // Only the drawn place is shifted. Callers keep the straight beat for their own sums, such as
    // which groove step a line belongs to.
    return c.geometry.beatToX (f.grooveActive ? engines::applyGroove (beat, groove) : beat);
}

std::uint64_t GridLayers::cacheKey() const
{
    Fingerprint k;
    // Built on the scroll-free key, so a value added there counts here as well.
    k.add (cacheKeyWithoutScroll());
    k.add (c.geometry.scrollBeats());
    k.add (c.geometry.scrollRows());
    return k.value;
}

bool GridLayers::movesWithScroll() const
{
    // The EDO step names keep their place beside the keyboard while time scrolls, so that grid is
    // not simply shifted by a scroll. Folded rows are ruled out too.
    return ! f.edoGrid && ! c.geometry.isFolded();
}

juce::Rectangle<int> GridLayers::drawnArea() const
{
    const auto& geo = c.geometry;
    return juce::Rectangle<int>::leftTopRightBottom (geo.keyboardWidth(), geo.headerHeight(), geo.width(), geo.height());
}

std::uint64_t GridLayers::cacheKeyWithoutScroll() const
{
    const auto& s = c.state;
    const auto& geo = c.geometry;
    const auto& themes = c.themes;
    // Whatever a layer starts to read has to be added here if it changes the look; otherwise a
    // picture kept under this key would stay on screen after the setting changes. The scroll is
    // left out on purpose and comes in through cacheKey.
    Fingerprint k;
    k.add (geo.width());
    k.add (geo.height());
    k.add (geo.keyboardWidth());
    k.add (geo.headerHeight());
    k.add (geo.pixelsPerBeat());
    k.add (geo.rowHeight());
    k.add (geo.uiScale());
    const auto grid = c.layout.grid;
    k.add (grid.getX());
    k.add (grid.getY());
    k.add (grid.getWidth());
    k.add (grid.getHeight());
    k.add (s.grid.gridSetting);
    k.add (s.grid.triplet);
    k.add (s.grid.dotted);
    k.add (f.divisionsPerBeat);
    k.add (s.time.numerator);
    k.add (s.time.denominator);
    k.add (s.marks.playbackStartBar);
    k.add (s.grid.edo);
    k.add (s.scale.highlight);
    k.add (s.scale.root);
    k.add (s.scale.mode);
    k.add (s.scale.predictor);
    k.add (s.selection.primaryId);
    // The note can be moved or recoloured while its id stays the same, so what the interval wash
    // reads from it goes in too.
    if (s.scale.predictor)
        if (const auto* n = c.notes.findById (s.selection.primaryId))
        {
            k.add (n->noteNumber);
            k.add (n->hasCustomColours);
            k.add (n->colourA);
        }
    k.add (s.look.flatBackground);
    k.add (s.grid.gridVisible);
    k.add (s.grid.gridOpacity);
    k.add (c.preferences.scaleWashBrightness);
    k.add (themes.currentIndex());
    k.add (themes.gridTone());
    k.add (themes.background().getARGB());
    k.add (themes.accent().getARGB());
    k.add (themes.gridLineColour().getARGB());
    k.add (themes.rowShadeLight().getARGB());
    k.add (themes.rowShadeDark().getARGB());
    k.add (themes.rowShadeSaturated().getARGB());
    k.add (themes.rowShadeDarker().getARGB());
    k.add (themes.gridLineMidColour().getARGB());
    k.add (themes.gridLineStrongColour().getARGB());
    k.add (themes.gridLineAccentColour().getARGB());
    const auto& groove = s.groove.current;
    k.add (groove.enabled);
    k.add (s.groove.dialogOpen);
    k.add (groove.stepsPerBeat);
    k.add (groove.amount);
    k.add (groove.tighten);
    k.add (groove.swing);
    k.add (groove.accent);
    for (auto offset : groove.stepOffsets)
        k.add (offset);
    k.add (f.songEnd);
    // The number of rows alone would not do: another set of pitches of the same size gives a
    // different picture.
    if (geo.isFolded())
        for (int i = 0; i < geo.rowCount(); ++i)
            k.add (geo.foldedRows().pitchOfRow (i));
    return k.value;
}

void GridLayers::paint (juce::Graphics& g) const
{
    if (! c.geometry.hasGrid())
        return;
    // Can be called in either mode: without an EDO grid this returns at once, and with one
    // paintRows adds only the interval wash. The lines come last so that no row shading covers
    // them.
    paintEdoRows (g);
    paintRows (g);
    if (c.state.grid.gridVisible)
    {
        paintVerticalLines (g);
        paintDottedAndGroove (g);
    }
}

void GridLayers::paintDimmedStart (juce::Graphics& g) const
{
    if (! c.geometry.hasGrid())
        return;
    // The time before the bar playback starts from is dimmed.
    const int startBar = c.state.marks.playbackStartBar;
    if (startBar > 1)
    {
        const auto& geo = c.geometry;
        const float from = juce::jmax ((float) geo.keyboardWidth(), geo.beatToX (0.0));
        // Bars count from 1, so a start at bar 5 with 4 beats per bar dims up to beat 16. The left
        // end stays clear of the keyboard and does not reach before beat 0.
        const float to = geo.beatToX (f.beatsPerBar * (startBar - 1));
        if (to > from)
        {
            g.setColour (juce::Colour (0x50000000));
            g.fillRect (juce::Rectangle<float> (from, (float) geo.headerHeight(), to - from, c.layout.grid.getHeight()));
        }
    }
}

void GridLayers::paintEdoRows (juce::Graphics& g) const
{
    if (! f.edoGrid)
        return;
    const auto& geo = c.geometry;
    const auto& themes = c.themes;
    const int Q = f.edoDivisions;
    // The size of one step in semitones, about 0.63 for 19 divisions. Step 0 lies on pitch 60, and
    // steps are counted from there in both directions.
    const double step = 12.0 / Q;
    const float rowH = geo.rowHeight();
    const float stepPx = rowH * (float) step;
    const float W = (float) geo.width(), K = (float) geo.keyboardWidth(), header = (float) geo.headerHeight();
    const float bottom = (float) geo.height();
    const float s = geo.uiScale();
    const float go = c.state.grid.gridOpacity;
    const int rootDegree = PitchGrid (c.state.grid, c.state.scale).edoRootDegree();
    const auto clip = g.getClipBounds();
    // Pitch rises as y falls, so the bottom edge gives the lowest step. One more step on either
    // side covers bands that are only partly in view.
    const int from = (int) std::floor ((geo.yToPitch (bottom) - 60.0) / step) - 1;
    const int to = (int) std::ceil ((geo.yToPitch (header) - 60.0) / step) + 1;
    const auto light = themes.rowShadeLight(), dark = themes.rowShadeDark(), accent = themes.accent();
    const auto line = themes.gridLineColour();
    const auto font = uikit::uiCondensedFontSemiBold (juce::jlimit (7.5f, 11.0f, stepPx * 0.62f / s));
    for (int i = juce::jmax (from, -100000); i <= juce::jmin (to, 100000); ++i)
    {
        const double p = 60.0 + i * step;
        if (p < -0.6 || p > 127.6)
            continue;
        // A band reaches half a step above and below its pitch; the half row added leads from the
        // row's top to its centre line.
        const float top = geo.pitchToY (p + step * 0.5) + rowH * 0.5f;
        const float low = geo.pitchToY (p - step * 0.5) + rowH * 0.5f;
        if (low < header || top > bottom)
            continue;
        // d counts the degree from pitch 60, rd from the scale's root: with 19 divisions and root
        // degree 3, step -1 has d = 18 and rd = 15.
        const int d = wrap (i, Q);
        const int rd = wrap (d - rootDegree, Q);
        const juce::Rectangle<float> band (K, top, W - K, low - top);
        // The shade alternates by degree, so with an odd number of divisions the last degree and
        // the next degree 0 share one.
        g.setColour ((d % 2) != 0 ? dark : light);
        g.fillRect (band);
        if (rd == 0)
        {
            g.setColour (at (accent, 0.07f));
            g.fillRect (band);
        }
        if (top > header)
        {
            // The top edge of the last degree borders on the next root, so this line is drawn more
            // than twice as strong to mark the octave.
            g.setColour (alphaTimes (line, (rd == Q - 1 ? 2.2f : 1.0f) * go));
            g.fillRect (juce::Rectangle<float> ((float) clip.getX(), std::floor (top), (float) clip.getWidth(), 1.0f));
        }
        // Names need steps of at least 9 scaled pixels, and from 13 on they are drawn more firmly.
        // The text starts with the degree from the root and the division count, such as 7\\19.
        if (stepPx >= 9.0f * s)
        {
            const auto text = juce::String (rd) + "\\" + juce::String (Q) + "  " + edoStepName (p, Q);
            g.setFont (font);
            g.setColour (at (rd == 0 ? accent : juce::Colour (0xff64748b), stepPx >= 13.0f * s ? 0.85f : 0.55f));
            const float centre = geo.pitchToY (p) + rowH * 0.5f;
            g.drawText (text,
                        juce::Rectangle<int> ((int) (K + 5.0f * s), (int) (centre - stepPx * 0.5f),
                                              (int) std::ceil (font.getStringWidthFloat (text) + 6.0f * s), (int) stepPx),
                        juce::Justification::centredLeft, true);
        }
    }
}

void GridLayers::paintRows (juce::Graphics& g) const
{
    if (f.edoGrid)
    {
        // The degree bands replace the rows' shading; the intervals to the primary note still show.
        paintGridIntervalWash (g, c);
        return;
    }
    const auto& geo = c.geometry;
    const auto& themes = c.themes;
    const auto& state = c.state;
    const float rowH = geo.rowHeight();
    const float W = (float) geo.width(), K = (float) geo.keyboardWidth(), header = (float) geo.headerHeight();
    const float bottom = (float) geo.height();
    const float ps = f.physicalScale;
    // Rounds to physical pixels: at a scale of 1.5, 10.4 becomes 16 / 1.5, about 10.67. Adjoining
    // rows and groups round their common edge alike, which leaves neither a gap nor a double line.
    const auto snap = [ps] (float v) { return std::round (v * ps) / ps; };
    const auto clip = g.getClipBounds().toFloat();
    const auto rows = visibleRows (geo);
    const bool flat = state.look.flatBackground;
    const auto light = themes.rowShadeLight(), dark = themes.rowShadeDark();
    const auto saturated = themes.rowShadeSaturated(), darker = themes.rowShadeDarker();

    const double barLen = f.beatsPerBar;
    const double ppb = geo.pixelsPerBeat();
    int groupBars = 4;
    // Shaded groups double until they are 96 pixels wide or hold 64 bars. With 4 beats per bar at
    // 2 pixels per beat, 4 bars make 32 pixels, 8 make 64 and 16 make 128, so 16 it is.
    while (groupBars * barLen * ppb < 96.0 && groupBars < 64)
        groupBars *= 2;
    const double groupBeats = groupBars * barLen;
    const auto [bf, bl] = beatRange();
    const double g0 = std::floor (bf / groupBeats), g1 = std::floor (bl / groupBeats);
    // Groups narrower than two pixels could not be told apart: one shade per row then.
    const bool merged = groupBeats * ppb < 2.0 || g1 - g0 > 4096.0;
    // Only the groups the clip reaches (with a pixel to spare either side).
    const double firstGroup = std::floor (geo.xToBeat (clip.getX() - 2.0f) / groupBeats);
    const double lastGroup = std::floor (geo.xToBeat (clip.getRight() + 2.0f) / groupBeats);

    const auto visible = [&] (float y) { return y + rowH >= header && y <= bottom && y + rowH >= clip.getY() - 4.0f && y <= clip.getBottom() + 4.0f; };
    for (int r = rows.first; r <= rows.last; ++r)
    {
        const int pitch = geo.pitchAtRow (r);
        const float y = geo.noteRowToY (pitch);
        if (! visible (y))
            continue;
        const float top = snap (y), low = snap (y + rowH);
        const bool black = ! flat && isBlackKey (pitch);
        const auto shade = [&] (bool odd) { return black ? (odd ? darker : dark) : (odd ? saturated : light); };
        if (merged)
        {
            g.setColour (shade (false));
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (K, top, W, low));
            continue;
        }
        for (double j = juce::jmax (g0, firstGroup); j <= juce::jmin (g1, lastGroup); ++j)
        {
            const float x0 = snap (juce::jmax (K, geo.beatToX (j * groupBeats)));
            const float x1 = snap (juce::jmin (W, geo.beatToX ((j + 1.0) * groupBeats)));
            if (x1 <= x0)
                continue;
            // The shade follows the group's number in the song, not its place in the view, so it
            // does not flip while scrolling.
            g.setColour (shade (std::fmod (std::abs (j), 2.0) == 1.0));
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x0, top, x1, low));
        }
    }

    // Seams under C and F, where two white keys meet.
    if (! flat)
    {
        const auto base = light;
        const bool brightBase = brightnessOf (base) > 0.5f;
        for (int r = rows.first; r <= rows.last; ++r)
        {
            const int l = geo.pitchAtRow (r);
            const int pc = wrap (l, 12);
            if (l <= 0 || (pc != 0 && pc != 5))
                continue;
            const float y = std::floor (geo.noteRowToY (l) + rowH);
            if (y < header || y > bottom)
                continue;
            const float amount = pc == 0 ? 0.13f : 0.07f;
            // The seam moves away from the base shade, darker on a bright one and lighter on a
            // dark one, and is stronger under C than under F.
            g.setColour (base.interpolatedWith (brightBase ? juce::Colours::black : juce::Colours::white, amount));
            g.fillRect (juce::Rectangle<float> (K, y, W - K, 1.0f));
        }
    }

    // The scale's rows, the root brighter.
    const PitchGrid pitchGrid (state.grid, state.scale);
    const float b = c.preferences.scaleWashBrightness;
    const auto accent = themes.accent();
    if (state.scale.highlight && ! geo.isFolded() && b > 0.001f)
    {
        // At a brightness of 1 the root gets an alpha of 0.115 and the other tones 0.04. The
        // limits keep the row shading visible under high settings; the root reaches its own at
        // about 3.9.
        const auto rootColour = at (lighten (accent, 0.7407f), juce::jlimit (0.0f, 0.45f, b * 0.115f));
        const auto toneColour = at (accent, juce::jlimit (0.0f, 0.3f, b * 0.04f));
        const int root = wrap (state.scale.root, 12);
        for (int r = rows.first; r <= rows.last; ++r)
        {
            const int pitch = geo.pitchAtRow (r);
            const float y = geo.noteRowToY (pitch);
            if (! visible (y) || ! pitchGrid.isInScale (pitch))
                continue;
            g.setColour (wrap (pitch, 12) == root ? rootColour : toneColour);
            g.fillRect (juce::Rectangle<float> (K, y, W - K, rowH));
        }
    }

    paintGridIntervalWash (g, c);

    if (state.grid.gridVisible)
    {
        const auto grid = c.layout.grid;
        g.setColour (alphaTimes (themes.gridLineColour(), state.grid.gridOpacity * 0.55f));
        for (int r = rows.first; r <= rows.last + 1; ++r)
        {
            const float y = geo.noteRowToY (geo.pitchAtRow (r));
            if (y < header || y > bottom)
                continue;
            g.fillRect (juce::Rectangle<float> (grid.getX(), std::floor (y), grid.getWidth(), 1.0f));
        }
    }
}

void GridLayers::paintVerticalLines (juce::Graphics& g) const
{
    const auto& geo = c.geometry;
    const auto& themes = c.themes;
    const auto& state = c.state;
    const auto grid = c.layout.grid;
    const float top = grid.getY(), bottom = (float) geo.height();
    const float m = geo.pixelsPerBeat();
    const float go = state.grid.gridOpacity;
    const float s = f.physicalScale;
    // Bars that are not a multiple of 4 fade in between 5 and 10 pixels per beat.
    const float fb = m < 5.0f ? 0.0f : (m < 10.0f ? (m - 5.0f) / 5.0f : 1.0f);
    const float fs = m < 14.0f ? 0.0f : (m < 24.0f ? (m - 14.0f) / 10.0f : 1.0f);
    const double barLen = f.beatsPerBar;
    const auto [bf, bl] = beatRange();
    // Lines the clip leaves out are not drawn at all: a narrow strip (what a scroll uncovered, a
    // playhead's trail) then costs its pixels, not the view's lines.
    const auto clip = g.getClipBounds().toFloat().expanded (8.0f, 0.0f);
    const auto inside = [&] (float x) { return x >= grid.getX() && x <= grid.getRight() && x >= clip.getX() && x <= clip.getRight(); };
    const auto strong = themes.gridLineStrongColour();
    const auto fourBar = f.lightTheme ? darken (strong, 0.8f) : lighten (strong, 0.8f);

    // Bars: every bar whose index is a multiple of 4, the others as they fade in. Lines closer
    // than a pixel are drawn once (the stride grows in powers of two).
    const double b0 = std::floor (bf / barLen), b1 = std::floor (bl / barLen);
    double stride = 1.0;
    if (fb <= 0.01f)
    {
        // While only every fourth bar shows, the rest are skipped. Beat lines lose nothing by
        // this, since they need more than 14 pixels per beat and the stride is then 1. At 0.05
        // pixels per beat and 4 beats per bar, 4 bars make 0.8 pixels, so the stride becomes 8.
        stride = 4.0;
        while (stride * barLen * m < 1.0 && stride < 1.0e9)
            stride *= 2.0;
    }
    // Widths in whole physical pixels, at least 1: four-bar, bar and beat lines get 2, 1 and 1 at
    // a scale of 1, and 4, 3 and 2 at a scale of 2.
    const float kFour = juce::jmax (1.0f, std::floor (2.0f * s + 0.25f));
    const float kBar = juce::jmax (1.0f, std::floor (1.5f * s + 0.25f));
    const float kBeat = juce::jmax (1.0f, std::floor (s + 0.25f));
    const auto fourColour = alphaTimes (fourBar, juce::jmin (1.0f, barAlpha (go) * 1.1f));
    const auto barColour = alphaTimes (strong, barAlpha (go) * fb);
    const auto beatColour = alphaTimes (themes.gridLineMidColour(), beatAlpha (m, go));
    const bool beats = f.divisionsPerBeat > 0 && fs > 0.01f;
    const int num = juce::jlimit (1, 64, state.time.numerator);
    // The length of one counted beat in quarter notes: in 6/8 it is 0.5, so the beat lines lie 0.5
    // to 2.5 after the bar line.
    const double beatStep = 4.0 / juce::jlimit (1, 64, state.time.denominator);
    // Starting on a multiple of the stride keeps the bars drawn the same while the view scrolls.
    // With a stride of 1 the first bar may begin left of the view, as its beats can still be
    // inside.
    for (double j = std::ceil (b0 / stride) * stride; j <= b1; j += stride)
    {
        const double start = j * barLen;
        const float x = geo.beatToX (start);
        if (inside (x))
        {
            const bool four = std::fmod (std::abs (j), 4.0) == 0.0;
            if (four || fb > 0.01f)
            {
                g.setColour (four ? fourColour : barColour);
                fillCrispVerticalLine (g, x, top, bottom, s, four ? kFour : kBar);
            }
        }
        if (beats)
        {
            g.setColour (beatColour);
            // Starts at 1 because the bar line already marks beat 0.
            for (int k = 1; k < num; ++k)
            {
                const float bx = geo.beatToX (start + k * beatStep);
                if (inside (bx))
                    fillCrispVerticalLine (g, bx, top, bottom, s, kBeat);
            }
        }
    }

    // Subdivisions, level by level, each from its own pixel and divisions threshold.
    const int D = f.divisionsPerBeat;
    const float V = std::sqrt (juce::jmax (go, 0.0f));
    const float w = juce::jlimit (0.0f, 1.0f, juce::jmax (0.7f * V, go) * fs);
    // Strengthens the finer levels when zoomed in: 1 up to 150 pixels per beat, rising to 4 at
    // 1400.
    const float u = juce::jlimit (1.0f, 4.0f, (m - 150.0f) * 3.0f / 1250.0f + 1.0f);
    const bool fixedGrid = state.grid.gridSetting >= 0;
    const auto accentLine = themes.gridLineAccentColour();
    const auto accent = themes.accent();
    const auto& groove = state.groove.current;
    const double steps = groove.stepsPerBeat < 2 ? 1.0 : (double) groove.stepsPerBeat;
    const bool dialogOpen = state.groove.dialogOpen;
    bool firstLevel = true;
    const Level* levels = state.grid.triplet ? tripletLevels : straightLevels;
    const int levelCount = state.grid.triplet ? (int) std::size (tripletLevels) : (int) std::size (straightLevels);
    for (int li = 0; li < levelCount; ++li)
    {
        const auto& level = levels[li];
        const bool first = std::exchange (firstLevel, false);
        // Both must hold: a grid with enough divisions, and enough pixels to tell the lines apart.
        if (D < level.needDivisions || m < level.needPixels)
            continue;
        const float r = (fixedGrid && D == level.count) ? level.fixed : level.ramp (m);
        // The smaller of a ceiling and the ramped strength. For the second straight level at 195
        // pixels per beat and an opacity of 0.25, the ceiling is about 0.16 and the ramp gives
        // 1.108 x 0.5 x 0.25, about 0.14, which is used.
        const float alpha = first ? juce::jmin (0.62f * w, V * r)
                                  : juce::jmin (w * juce::jmin (level.cScale * u, level.cCap), u * V * r);
        for (double beat = bf; beat < bl; beat += 1.0)
            for (int k = 1; k < level.count; ++k)
            {
                if (level.oddOnly && (k % 2) == 0)
                    continue;
                const double b = beat + (double) k / level.count;
                const float x = groovedX (b);
                if (! inside (x))
                    continue;
                float a = alpha;
                juce::Colour colour = accentLine;
                if (f.grooveActive)
                {
                    // Taken from the straight position, as the shifted one would seldom fall on a
                    // step. With 4 steps per beat, 0.25 is step 1 and odd, while 0.125 falls
                    // between steps and is dimmed to 45%.
                    const double stepPos = b * steps;
                    // The tolerance absorbs rounding in fractions such as 1/3, which a double
                    // cannot hold exactly.
                    const bool onStep = std::abs (stepPos - std::round (stepPos)) <= 1.0e-6;
                    const bool odd = onStep && (((long long) std::llround (stepPos)) % 2) != 0;
                    if (dialogOpen && odd && std::abs (engines::applyGroove (b, groove) - b) > 1.0e-9)
                    {
                        // While the groove dialog is open, odd steps that the groove really moves
                        // stand out in the accent colour: an alpha of 0.14 becomes 0.67.
                        colour = accent;
                        a = juce::jlimit (0.35f, 0.9f, a * 3.0f + 0.25f);
                    }
                    else if (! onStep)
                        a *= 0.45f;
                }
                g.setColour (at (colour, a));
                fillCrispVerticalLine (g, x, top, bottom, s, 1.0f);
            }
    }
}

void GridLayers::paintDottedAndGroove (juce::Graphics& g) const
{
    const auto& geo = c.geometry;
    const auto& state = c.state;
    const auto grid = c.layout.grid;
    const float top = grid.getY(), bottom = (float) geo.height();
    const float m = geo.pixelsPerBeat();
    const float go = state.grid.gridOpacity;
    const auto accent = c.themes.accent();
    const double barLen = f.beatsPerBar;
    const auto [bf, bl] = beatRange();
    const auto clip = g.getClipBounds().toFloat().expanded (8.0f, 0.0f);
    const auto inside = [&] (float x) { return x >= grid.getX() && x <= grid.getRight() && x >= clip.getX() && x <= clip.getRight(); };

    const int n = state.grid.gridSetting;
    // The upper limit keeps the shift within an int. A setting of 0 or below has no dotted lines.
    if (state.grid.dotted && n > 0 && n <= 30)
    {
        // One and a half times the plain spacing: setting 1 gives 1.5 beats, setting 3 gives
        // 0.375.
        const double spacing = 1.5 / (double) (1 << (n - 1));
        // Dotted lines closer than two pixels would only wash the grid over: left out.
        if (spacing * m >= 2.0)
        {
            g.setColour (at (accent, juce::jmax (0.3f, go * 0.5f)));
            for (double bar = std::floor (bf / barLen); bar * barLen < bl; bar += 1.0)
            {
                const double start = bar * barLen, end = start + barLen;
                // Counted anew from each bar line: 4 beats with a spacing of 1.5 give lines at 1.5
                // and 3, and the next bar goes on at 5.5. The small margin stops rounding from
                // adding a line on the next bar.
                for (double p = start + spacing; p < end - 1.0e-6; p += spacing)
                {
                    const float x = groovedX (p);
                    if (inside (x))
                        g.fillRect (juce::Rectangle<float> (std::round (x) - 0.5f, top, 1.0f, bottom - top));
                }
            }
        }
    }

    if (f.grooveActive)
    {
        const auto& groove = state.groove.current;
        // At least 1, because the step count divides below; with a single step the loop over k
        // draws nothing.
        const int steps = juce::jmax (1, groove.stepsPerBeat);
        const bool open = state.groove.dialogOpen;
        const float width = open ? 1.4f : 1.1f;
        // Groove lines closer than two pixels are left out.
        if (m / (float) steps >= 2.0f)
        {
            g.setColour (at (accent, (open ? 0.55f : 0.3f) * go));
            for (double beat = bf; beat < bl; beat += 1.0)
                for (int k = 1; k < steps; k += 2)
                {
                    const double b = beat + (double) k / steps;
                    // A step that the groove leaves in place gets no line of its own.
                    if (std::abs (engines::applyGroove (b, groove) - b) < 1.0e-9)
                        continue;
                    const float x = groovedX (b);
                    if (inside (x))
                        g.fillRect (juce::Rectangle<float> (x - width * 0.5f, top, width, bottom - top));
                }
        }
    }
}
} // namespace glimmerkey::pianoroll
