/*
 * Paints the visible scan layers onto the note grid and then the active layer's time grip. draw()
 * works out the view in beats and pitches, and for each layer prefers the fine picture made for a
 * view, falling back to the coarse one through a cache that scrolls with the grid.
 * SpectrogramPaintState carries the caches, the guide line's bin and the grip rectangle from one
 * paint to the next; the time drag writes its shift there and reads the grip back. Fine pictures
 * are requested during a paint and picked up by whichever later paint finds them ready.
 */
#include "pianoroll/scan/SpectrogramLayerPainting.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "platform/Clock.h"
#include "prefs/ThemeStore.h"
#include "spectral/ScanLayerControls.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::spectrogramPainting
{
namespace
{
/** The plain 128-key mapping from the row of pitch 108 down, whatever the roll's folding. */
struct PitchRows
{
    // The two functions are inverses. With rows 10 high and y108 at 0, pitch 108 has its centre at
    // 5 and pitch 107 at 15, and y 15 gives 107 again. pitchAtY() divides by the row height, so
    // that must not be zero.
    float rowH = 0.0f, y108 = 0.0f;
    float centreY (double pitch) const noexcept { return (float) (108.0 - pitch) * rowH + y108 + rowH * 0.5f; }
    double pitchAtY (float y) const noexcept { return 108.0 - (double) (y - y108 - rowH * 0.5f) / rowH; }
};

// Finds the bin near the top of the scan's strong content, or -1 if there is none. It notes the
// highest strong bin of each loud enough frame and takes a value nine tenths up the sorted list,
// so a few stray high frames do not lift the result. The caller must have checked that `dense`
// holds frames times bins values.
int upperGuideBin (const spectral::SpectralAnalysisSnapshot& s)
{
    const auto frames = (size_t) juce::jmax (0, s.frameCount), bins = (size_t) juce::jmax (0, s.binCount);
    float maxLevel = 0.0f;
    for (const float level : s.frameLevel)
        maxLevel = juce::jmax (maxLevel, level);
    std::vector<int> tops;
    for (size_t f = 0; f < frames; ++f)
    {
        const float level = f < s.frameLevel.size() ? s.frameLevel[f] : 0.0f;
        // Frames below a quarter of the loudest level are left out. If no level is above zero the
        // limit is zero too, and no frame is skipped.
        if (level < 0.25f * maxLevel)
            continue;
        const float* row = s.dense.data() + f * bins;
        // Counts down from the top bin. The test comes before the decrement takes effect in the
        // body, so the unsigned index reaches 0 and stops without wrapping.
        for (size_t b = bins; b-- > 0;)
            if (row[b] >= 0.6f)
            {
                tops.push_back ((int) b);
                break;
            }
    }
    if (tops.empty())
        return -1;
    std::sort (tops.begin(), tops.end());
    // Integer arithmetic keeps the index in range: 11 entries give 100 / 10 = 10 * 9 / 10 = 9, and
    // a single entry gives 0.
    return tops[((tops.size() - 1) * 9) / 10];
}

/** Draws a picture stretched onto (x, y, w, h). A picture already at screen size (a fine picture
    of the view as it is) is copied as it stands; a stretched one is sampled without smoothing,
    which the renderers' pictures do not need and which keeps a full-screen frame cheap. */
void drawStretched (juce::Graphics& g, const juce::Image& image, float x, float y, float w, float h)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    const float sx = w / (float) image.getWidth(), sy = h / (float) image.getHeight();
    // The plain copy needs a scale of 1 and a whole-pixel position. On a display with two physical
    // pixels per unit, a picture made at physical size has a scale of 0.5 and takes the stretched
    // path.
    if (std::abs (sx - 1.0f) < 1.0e-3f && std::abs (sy - 1.0f) < 1.0e-3f && std::abs (x - std::round (x)) < 1.0e-3f
        && std::abs (y - std::round (y)) < 1.0e-3f)
    {
        g.drawImageAt (image, (int) std::round (x), (int) std::round (y));
        return;
    }
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (sx, sy).translated (x, y), false);
}

/** Calls `piece (cacheColumn, screenColumn, width)` for each run of the screen columns
    [first, end) that lies unbroken in the cache, whose columns are a ring starting at `ringStart`. */
template <typename Piece>
void forRingRuns (int ringStart, int width, int first, int end, Piece&& piece)
{
    // With a width of 10 and a ring starting at 7, the columns 0 to 10 come out as (7, 0, 3) and
    // then (0, 3, 7). A span no wider than the ring gives at most two runs. The width must be
    // above zero.
    while (first < end)
    {
        const int k = (ringStart + first) % width;
        const int run = juce::jmin (end - first, width - k);
        piece (k, first, run);
        first += run;
    }
}

/** The coarse picture over its target, through the layer's cache of the grid. The cache holds the
    picture as stretched with its origin on whole pixels, its columns kept as a ring. While the
    view scrolls (the same stretch, the origin moved) the ring turns and only the columns or rows
    the move uncovers are stretched anew: a scrolling frame costs a blit and a few strips instead
    of a full resample. */
void drawCoarse (juce::Graphics& g, SpectrogramPaintState& st, int layerId, const spectral::SpectralColourSnapshot& coarse,
                 juce::Rectangle<float> target)
{
    // Nothing in view leaves the cache as it is. That does no harm later, because the next move is
    // measured from the origin stored with the cache, not from the last frame.
    const auto shown = g.getClipBounds().getIntersection (target.getSmallestIntegerContainer());
    const auto area = st.gridArea;
    if (shown.isEmpty() || area.isEmpty())
        return;
    SpectrogramPaintState::CoarseCache* cache = nullptr;
    for (auto& c : st.coarseCaches)
        if (c.layerId == layerId)
            cache = &c;
    if (cache == nullptr)
    {
        st.coarseCaches.push_back ({});
        cache = &st.coarseCaches.back();
        cache->layerId = layerId;
    }
    const int w = area.getWidth(), h = area.getHeight();
    // Rounding to whole pixels lets kept columns and new strips line up; a fractional origin would
    // need the entire picture sampled again at each small move.
    const juce::Point<int> origin (juce::roundToInt (target.getX()), juce::roundToInt (target.getY()));
    // Stretches the picture into the screen columns [c0, c1) and rows [r0, r1) of the grid.
    const auto stretchIn = [&] (int c0, int c1, int r0, int r1) {
        forRingRuns (cache->ringStart, w, c0, c1, [&] (int k, int c, int run) {
            const juce::Rectangle<int> strip (k, r0, run, r1 - r0);
            // Needed before drawing: the image is created without clearing, and a reused strip
            // still holds the pixels that scrolled out, which would show through transparent
            // parts.
            cache->image.clear (strip);
            juce::Graphics cg (cache->image);
            cg.reduceClipRegion (strip);
            // The whole picture is placed and the clip lets one strip through. Adding k - c moves
            // it from screen column c to cache column k: with the picture starting 40 left of the
            // grid, c = 3 and k = 0 give -43, so picture column 43 lands where screen column 3 is
            // read.
            drawStretched (cg, coarse.image, (float) (origin.x - area.getX() + k - c), (float) (origin.y - area.getY()), target.getWidth(),
                           target.getHeight());
        });
    };
    // The address alone does not identify a picture, as a new one may be given the memory of the
    // old, so the generations are compared as well. Opacity is absent because it is applied when
    // the cache is drawn, not when it is filled.
    const bool sameStretch = cache->picture == &coarse && cache->snapshotGeneration == coarse.snapshotGeneration
                             && cache->settingsGeneration == coarse.settingsGeneration && cache->area == area && cache->image.isValid()
                             && std::abs (cache->size.x - target.getWidth()) < 0.01f && std::abs (cache->size.y - target.getHeight()) < 0.01f;
    const int dx = origin.x - cache->origin.x, dy = origin.y - cache->origin.y;
    // A move of a full grid width or height leaves no old pixels to keep, so it is treated like a
    // new picture.
    if (! sameStretch || std::abs (dx) >= w || std::abs (dy) >= h)
    {
        if (! cache->image.isValid() || cache->image.getWidth() != w || cache->image.getHeight() != h)
            cache->image = juce::Image (juce::Image::ARGB, w, h, false);
        cache->picture = &coarse;
        cache->snapshotGeneration = coarse.snapshotGeneration;
        cache->settingsGeneration = coarse.settingsGeneration;
        cache->area = area;
        cache->size = { target.getWidth(), target.getHeight() };
        cache->ringStart = 0;
        stretchIn (0, w, 0, h);
    }
    else if (dx != 0 || dy != 0)
    {
        // Rows move in the image; columns only turn the ring.
        if (dy != 0)
            cache->image.moveImageSection (0, juce::jmax (dy, 0), 0, juce::jmax (-dy, 0), w, h - std::abs (dy));
        // Moving right by dx means screen column 0 now reads dx columns earlier in the ring. With
        // w = 100, start 0 and dx = 5 the start becomes 95, and screen column 5 reads cache column
        // 0 as it should. The second modulo brings negative values back into range. It must come
        // before stretchIn(), which reads the new start.
        cache->ringStart = ((cache->ringStart - dx) % w + w) % w;
        // The new rows are filled over the full width, so the side strips need just the kept rows
        // and the corners are not stretched twice. With h = 80 and dy = 10, rows 0 to 10 are new
        // and the strips cover 10 to 80.
        const int keptTop = juce::jmax (dy, 0), keptBottom = h + juce::jmin (dy, 0);
        if (dy > 0)
            stretchIn (0, w, 0, dy);
        else if (dy < 0)
            stretchIn (0, w, keptBottom, h);
        if (dx > 0)
            stretchIn (0, dx, keptTop, keptBottom);
        else if (dx < 0)
            stretchIn (w + dx, w, keptTop, keptBottom);
    }
    // Both branches bring the image up to this origin, so it is stored once here, also when
    // nothing moved.
    cache->origin = origin;
    forRingRuns (cache->ringStart, w, 0, w, [&] (int k, int c, int run) {
        const auto piece = shown.getIntersection ({ area.getX() + c, area.getY(), run, h });
        if (piece.isEmpty())
            return;
        g.saveState();
        g.reduceClipRegion (piece);
        // The whole image is shifted so that cache column k falls on screen column c, and the clip
        // cuts it down to this run. Without the clip the other part of the ring would appear in
        // the wrong place.
        g.drawImageAt (cache->image, area.getX() + c - k, area.getY());
        g.restoreState();
    });
}

// Draws the grip centred on `t` and stores its rectangle for the next press to test.
void drawGrip (juce::Graphics& g, const RollPaintContext& pc, SpectrogramPaintState& st, float t, float guideY, bool hasGuide)
{
    const float s = pc.geometry.uiScale();
    const float gridTop = (float) pc.geometry.headerHeight(), rollH = (float) pc.geometry.height();
    const float w = 14.0f * s, h = 18.0f * s;
    float top = gridTop;
    if (hasGuide)
    {
        const float gy = guideY - h - 2.0f;
        // The grip sits just above the guide, held between the grid's top and the roll's bottom.
        // With the grid's top at 30 and a grip 18 high, a guide at 200 gives 180, while one at 40
        // would give 20 and is held at 30.
        top = gridTop > gy ? gridTop : juce::jmin (juce::jmax (rollH - h, gridTop), gy);
    }
    const float left = t - 7.0f * s;
    // Fully outside the grid's width nothing is drawn, and the rectangle stays empty as draw()
    // left it, so the grip cannot be pressed.
    if (! (left + w > (float) pc.geometry.keyboardWidth() && left < (float) pc.geometry.width()))
        return;
    const auto accent = pc.themes.accent();
    juce::Path grip;
    const float r = 3.0f * s, k = 0.45f * r;
    grip.startNewSubPath (left, top);
    grip.lineTo (left + w, top);
    grip.lineTo (left + w, top + h - r);
    grip.cubicTo (left + w, top + h - r + k, left + w - r + k, top + h, left + w - r, top + h);
    grip.lineTo (left + r, top + h);
    grip.cubicTo (left + r - k, top + h, left, top + h - r + k, left, top + h - r);
    grip.closeSubPath();
    g.setColour (st.timeDragActive ? accent : accent.withAlpha (0.85f));
    g.fillPath (grip);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (grip, juce::PathStrokeType (s));
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    for (int i = 1; i <= 3; ++i)
        g.fillEllipse (t - 1.0f, top + 4.0f * (float) i, 2.0f, 2.0f);
    // While dragging, a thin line runs from the grip to the bottom of the roll to show where the
    // layer's start falls against the notes.
    if (st.timeDragActive && top + h < rollH)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x59));
        g.fillRect ((float) juce::roundToInt (t), top + h, 1.0f, rollH - top - h);
    }
    st.gripRect = { left, top, w, h };
}
} // namespace

double pitchOfHz (double hz, double referencePitch, int octaveShift) noexcept
{
    // At a reference of 440, 440 Hz gives 69 and 880 Hz gives 81; an octave shift of -1 takes 12
    // off. The lower limit of 1 prevents a division by zero, but `hz` must be above zero for a
    // finite result.
    return std::log2 (hz / juce::jmax (referencePitch, 1.0)) * 12.0 + 69.0 + octaveShift * 12.0;
}

juce::Rectangle<int> draw (const RollPaintContext& pc, SpectrogramPaintState& st, const ScanFrequencyRange& range)
{
    // Emptied before the early returns, so a grip from an earlier paint cannot be pressed once its
    // layer is gone.
    st.gripRect = {};
    st.lastFineLayers = st.lastDrawnLayers = 0;
    const auto* set = pc.scanLayers;
    if (set == nullptr || set->layers().empty())
        return {};
    const auto startTicks = platform::Clock::ticks();
    const auto& geo = pc.geometry;
    const auto grid = geo.noteGridArea();
    const float gridTop = (float) geo.headerHeight(), rollH = (float) geo.height();
    PitchRows rows { geo.rowHeight(), geo.noteRowToY (108) };
    // The picture's bins are a quarter of a semitone, with centres from 21 to 107.75. An eighth of
    // a row is added at both ends for the outer halves of the edge bins, which makes the height 87
    // rows.
    const float coarseTop = rows.centreY (107.75) - rows.rowH / 8.0f;
    const float coarseHeight = rows.centreY (21.0) + rows.rowH / 8.0f - coarseTop;
    // This also rules out a row height of zero before pitchAtY() divides by it.
    if (! (coarseHeight > 1.0f) || ! geo.hasGrid())
        return {};
    auto& g = pc.g;
    g.saveState();
    g.reduceClipRegion (juce::Rectangle<float> (grid.getX(), gridTop, grid.getWidth(), rollH - gridTop).toNearestInt());

    // Fine pictures are sized in physical pixels, so they stay sharp on scaled displays; the
    // factor is held at 1 or more.
    const float k = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    spectral::FineViewport view;
    view.startBeat = geo.xToBeat (grid.getX());
    view.endBeat = geo.xToBeat (grid.getRight());
    view.topPitch = rows.pitchAtY (grid.getY());
    view.bottomPitch = rows.pitchAtY (grid.getBottom());
    view.width = juce::roundToInt (grid.getWidth() * k);
    view.height = juce::roundToInt (grid.getHeight() * k);
    view.lineSigma = juce::jlimit (0.8f, 2.5f, k * rows.rowH * 0.045f);
    st.lastViewport = view;
    st.gridArea = juce::Rectangle<float> (grid.getX(), gridTop, grid.getWidth(), rollH - gridTop).getSmallestIntegerContainer();
    const bool viewUsable = view.isValid();
    const std::int64_t viewPixels = (std::int64_t) view.width * view.height;
    // Limits the pixels that fine pictures may take in one paint. The active layer's share is
    // taken off first, so it is never refused. At 1920 by 1080, about 14.7 million remain, enough
    // for seven more layers; further ones are drawn coarse.
    std::int64_t budget = (std::int64_t) 1 << 24;
    budget -= viewPixels;

    st.coarseCaches.erase (std::remove_if (st.coarseCaches.begin(), st.coarseCaches.end(),
                                           [set] (const auto& c) { return set->find (c.layerId) == nullptr; }),
                           st.coarseCaches.end());
    // Found in a pass of its own, because a solo layer late in the list must already silence those
    // before it.
    bool anySolo = false;
    for (const auto& layer : set->layers())
        anySolo = anySolo || layer->solo;

    const int activeId = set->activeLayerId();
    bool gripSet = false, hasGuide = false;
    float gripX = 0.0f, guideY = 0.0f;
    for (const auto& layer : set->layers())
    {
        auto& analyzer = *layer->analyzer;
        if (! layer->visible || (anySolo && ! layer->solo))
        {
            // A layer that is not shown gives up its view caches.
            analyzer.resetViewCaches();
            continue;
        }
        const auto coarse = analyzer.colourImage();
        if (coarse == nullptr || ! coarse->image.isValid())
            continue;
        const bool active = layer->id == activeId;
        const float xs = geo.beatToX (coarse->spanStartBeat);
        float shift = 0.0f;
        if (active)
        {
            if (st.timeDragActive)
                shift = geo.beatToX (coarse->spanStartBeat + st.timeDragBeats) - xs;
            const auto& source = coarse->source;
            // The guide costs a scan over the entire snapshot, so it is worked out once and kept
            // until the snapshot's address changes. Without usable data the branch below switches
            // it off.
            if (source != nullptr && source->frameCount > 0 && source->binCount > 0
                && source->dense.size() >= (size_t) source->frameCount * (size_t) source->binCount
                && source.get() != st.guideSnapshot)
            {
                st.guideBin = upperGuideBin (*source);
                st.guideSnapshot = source.get();
            }
            else if (source == nullptr || source->dense.size() < (size_t) source->frameCount * (size_t) source->binCount)
            {
                st.guideBin = -1;
                st.guideSnapshot = nullptr;
            }
            hasGuide = st.guideBin >= 0;
            // Bin 192 gives 192 * 0.25 + 21 = 69, and an octave shift of 1 moves the line to 81,
            // along with the picture.
            if (hasGuide)
                guideY = rows.centreY (st.guideBin * 0.25 + 21.0 + analyzer.octaveShift * 12.0);
            gripX = xs + shift;
            // Set before the width test below, so a layer zoomed too narrow to draw still has its
            // grip.
            gripSet = true;
        }
        const float spanWidth = geo.beatToX (coarse->spanEndBeat) - xs;
        if (spanWidth <= 1.0f)
            continue;

        bool fine = viewUsable && analyzer.fineViewEnabled && analyzer.hasPeakData();
        if (fine && ! active)
        {
            fine = budget >= viewPixels;
            if (fine)
                budget -= viewPixels;
        }
        if (! fine)
            analyzer.resetViewCaches();

        g.saveState();
        if (shift != 0.0f)
            g.addTransform (juce::AffineTransform::translation (shift, 0.0f));
        if (range.highHz > range.lowHz && range.lowHz > 0.0)
        {
            // The higher frequency gives the upper edge, as y grows downwards. With both limits at
            // 0 the test above fails and the layer is not clipped.
            const float top = rows.centreY (pitchOfHz (range.highHz, analyzer.referencePitch, analyzer.octaveShift));
            const float bottom = rows.centreY (pitchOfHz (range.lowHz, analyzer.referencePitch, analyzer.octaveShift));
            const int y0 = juce::roundToInt (top), y1 = juce::roundToInt (bottom);
            g.reduceClipRegion (juce::Rectangle<int> ((int) grid.getX(), y0, (int) grid.getWidth(), juce::jmax (0, y1 - y0)));
        }
        g.setOpacity (juce::jlimit (0.0f, 1.0f, layer->opacity));
        const bool clipEmpty = g.getClipBounds().isEmpty();
        const auto fineImage = fine ? analyzer.fineImage() : nullptr;
        bool drewFine = false;
        // A fine picture made from another snapshot than the coarse one is passed over, so old
        // content does not stay up after a new analysis.
        if (fineImage != nullptr && fineImage->image.isValid() && fineImage->snapshotGeneration == coarse->snapshotGeneration)
        {
            const auto& v = fineImage->viewport;
            // Placed by the view it was made for, not the present one: while scrolling or zooming,
            // an older picture is moved and stretched to where its beats and pitches lie now,
            // until a new one arrives.
            const float fx = geo.beatToX (v.startBeat), fw = geo.beatToX (v.endBeat) - fx;
            const float fy = rows.centreY (v.topPitch), fh = rows.centreY (v.bottomPitch) - fy;
            if (fw > 1.0f && fh > 1.0f && ! clipEmpty)
                drawStretched (g, fineImage->image, fx, fy, fw, fh);
            // Set even if the picture lies out of view, so the coarse one is not drawn in its
            // place.
            drewFine = true;
        }
        if (! drewFine && ! clipEmpty)
        {
            if (shift != 0.0f) // a time drag moves the picture every frame
                drawStretched (g, coarse->image, xs, coarseTop, spanWidth, coarseHeight);
            else
                drawCoarse (g, st, layer->id, *coarse, { xs, coarseTop, spanWidth, coarseHeight });
        }
        g.restoreState();
        ++st.lastDrawnLayers;
        if (fine)
        {
            ++st.lastFineLayers;
            // Asked for even when the coarse picture had to stand in, which is how the first fine
            // picture comes about.
            analyzer.requestViewRender (view);
        }
    }
    g.restoreState();

    // Drawn after the grid's clip is lifted and after the layers, so no layer covers the grip.
    if (gripSet)
        drawGrip (g, pc, st, gripX, guideY, hasGuide);
    const float cost = (float) (platform::Clock::ticksToSeconds (platform::Clock::ticks() - startTicks) * 1000.0);
    // A peak that fades slowly: after a paint of 10 ms, a quick one leaves 9.95, while a slower
    // one replaces it at once.
    st.paintCostMs = juce::jmax (st.paintCostMs * 0.995f, cost);
    return grid.toNearestInt();
}
} // namespace glimmerkey::pianoroll::spectrogramPainting
