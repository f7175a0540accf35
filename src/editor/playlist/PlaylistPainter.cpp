#include "editor/playlist/PlaylistPainter.h"

#include "editor/playlist/ClipMiniature.h"
#include "editor/playlist/ClipPictureCache.h"
#include "editor/playlist/PatternColumnPainter.h"
#include "editor/playlist/PatternNoteCache.h"
#include "editor/playlist/PlaylistGeometry.h"
#include "editor/playlist/PlaylistPalette.h"
#include "editor/playlist/PlaylistViewState.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <map>

namespace glimmerkey::editor::playlist
{
namespace
{
/** The clip's hit, looked for from `next` on: the layout lists the hits in the order the lanes
    are painted, so the search almost always ends at once. */
const ClipHit* hitFor (const PlaylistViewState& s, int clipId, size_t& next)
{
    for (size_t i = next; i < s.clipHits.size(); ++i)
        if (s.clipHits[i].clipId == clipId)
        {
            next = i + 1;
            return &s.clipHits[i];
        }
    return nullptr;
}

/** Clip labels laid out once per text in a paint: most clips repeat a few pattern names, and
    laying the same text out again for every clip costs more than drawing the band. */
struct LabelCache
{
    juce::Font font = uikit::uiCondensedFontSemiBold (10.0f);
    std::map<juce::String, juce::GlyphArrangement> laid;

    const juce::GlyphArrangement& get (const juce::String& text)
    {
        auto it = laid.find (text);
        if (it == laid.end())
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, 0.0f, font.getAscent());
            it = laid.emplace (text, std::move (glyphs)).first;
        }
        return it->second;
    }
};

juce::String clipLabel (const model::ArrangementClip& clip, const model::ArrangementPattern* pattern)
{
    juce::String label = clip.name.isNotEmpty() ? clip.name : (pattern != nullptr ? pattern->name : juce::String());
    if (label.isEmpty())
        label = "Clip";
    if (clip.hasTake)
        label = "[T] " + label;
    return label;
}

void paintClip (juce::Graphics& g, const PlaylistPaintInput& in, const model::ArrangementClip& clip,
                juce::Rectangle<float> box, LabelCache& labels)
{
    const auto& pal = in.palette;
    const auto geo = PlaylistGeometry { in.state.scrollBeat, in.state.pixelsPerBeat };
    auto* pattern = in.arrangement->findPattern (clip.patternId);

    juce::Colour base = clip.colour != 0 ? juce::Colour ((juce::uint32) clip.colour)
                                         : (clip.kind == 1 || clip.hasTake ? pal.accent2 : pal.accent);
    if (clip.muted)
    {
        base = base.withSaturation (0.15f);
        g.setColour (base.withAlpha (0.2f));
    }
    else
        g.setColour (base.withAlpha (0.34f));
    g.fillRoundedRectangle (box, 3.0f);

    if (clip.hasTake)
    {
        g.setColour (base.withAlpha (0.5f));
        for (float x = box.getX(); x < box.getRight(); x += 7.0f)
            g.drawLine (x, box.getBottom(), x + 7.0f, box.getY(), 1.0f);
    }

    if (clip.id == in.state.selectedClipId)
    {
        g.setColour (juce::Colours::white.withAlpha (0.95f));
        g.drawRoundedRectangle (box, 3.0f, 1.8f);
    }
    else
    {
        g.setColour (base.withAlpha (0.95f));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
    }

    if (pattern != nullptr && pattern->length > 0.0)
    {
        const double p = pattern->passLength (clip);
        if (p > 0.0625)
        {
            g.setColour (base.withAlpha (0.5f));
            int passes = 0;
            for (double b = clip.start + p; b < clip.end() - 1e-6 && passes < 4096; b += p, ++passes)
            {
                const float x = geo.xAtBeat (b);
                if (x > box.getX() + 2.0f && x < box.getRight() - 2.0f)
                    g.drawVerticalLine ((int) x, box.getY() + 2.0f, box.getBottom() - 2.0f);
            }
        }
    }

    if (box.getWidth() > 26.0f)
    {
        g.setColour (pal.light ? juce::Colour (0xff10161f) : juce::Colours::white);
        const auto label = clipLabel (clip, pattern);
        // Top-left in the box reduced by 5 and 2; text past its right edge is cut off.
        const auto area = box.reduced (5.0f, 2.0f).toNearestInt();
        if (! area.isEmpty())
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (area);
            labels.get (label).draw (g, juce::AffineTransform::translation ((float) area.getX(), (float) area.getY()));
        }
        if (clip.patternId == in.shownPatternId)
        {
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.fillEllipse (box.getRight() - 9.0f, box.getY() + 4.0f, 4.5f, 4.5f);
        }
    }

    if (pattern != nullptr && box.getWidth() > 34.0f)
    {
        const auto& notes = in.notes.notesOf (*pattern);
        const double span = pattern->passSpan (clip.loop);
        ClipMiniature::paint (g, box.reduced (4.0f, 3.0f).withTrimmedTop (11.0f), notes, clip, span, geo, base, pal.light);
    }
}

/** Quarter pixels: clips whose boxes start within an eighth of a pixel share a picture. */
float quantised (float fraction) { return std::round (fraction * 4.0f) / 4.0f; }

/** Stamps the clip's picture (drawn once for its look), or paints the clip directly when it has
    none. The picture holds the box one pixel in from its corner plus the box's start inside its
    first pixel, so it lands where the direct paint would. */
void paintClipPicture (juce::Graphics& g, const PlaylistPaintInput& in, const model::ArrangementClip& clip,
                       const ClipHit& hit, LabelCache& labels)
{
    const auto box = hit.bounds;
    // Whole-number scales only: there the window's pixels and the picture's meet exactly, where a
    // fractional scale would resample (and blur) every stamped picture.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (in.pictures == nullptr || ! (scale >= 1.0f) || scale != std::round (scale) || box.isEmpty())
    {
        paintClip (g, in, clip, box, labels);
        return;
    }

    auto* pattern = in.arrangement->findPattern (clip.patternId);
    const auto& pal = in.palette;
    // In physical pixels, so a picture maps one to one onto a scaled window's pixels.
    const auto physical = box * scale;
    const float left = std::floor (physical.getX()), top = std::floor (physical.getY());
    ClipLook look;
    look.patternId = clip.patternId;
    if (pattern != nullptr)
    {
        look.model = pattern->sequence().get();
        look.notesVersion = pattern->sequence() != nullptr ? pattern->sequence()->version() : 0;
        look.patternLength = pattern->length;
    }
    look.label = clipLabel (clip, pattern);
    look.colour = (std::uint32_t) clip.colour;
    look.kind = clip.kind;
    look.loop = clip.loop;
    look.muted = clip.muted;
    look.take = clip.hasTake;
    look.selected = clip.id == in.state.selectedClipId;
    look.shownDot = clip.patternId == in.shownPatternId;
    look.length = clip.length;
    look.offset = clip.patternOffset;
    look.pixelsPerBeat = in.state.pixelsPerBeat * scale;
    look.fractionX = quantised (physical.getX() - left);
    look.fractionY = quantised (physical.getY() - top);
    look.width = (int) std::ceil (look.fractionX + physical.getWidth()) + 3;
    look.height = (int) std::ceil (look.fractionY + physical.getHeight()) + 3;
    look.accent = pal.accent.getARGB();
    look.accent2 = pal.accent2.getARGB();
    look.light = pal.light;

    const auto* picture = in.pictures->pictureFor (look, [&] (juce::Graphics& pg) {
        // Draw the clip as the direct paint would, moved so its box starts at (1 + fraction).
        pg.addTransform (juce::AffineTransform::scale (scale).translated (1.0f + look.fractionX - physical.getX(),
                                                                          1.0f + look.fractionY - physical.getY()));
        paintClip (pg, in, clip, box, labels);
    });
    if (picture == nullptr)
    {
        paintClip (g, in, clip, box, labels);
        return;
    }
    g.setOpacity (1.0f); // a stamp keeps the picture's own alpha, not the last colour's
    g.drawImageTransformed (*picture, juce::AffineTransform::translation (left - 1.0f, top - 1.0f).scaled (1.0f / scale));
}
} // namespace

void PlaylistPainter::paint (juce::Graphics& g, const PlaylistPaintInput& in)
{
    g.fillAll (in.palette.background);
    paintRuler (g, in);
    if (in.arrangement == nullptr)
        return;
    paintLanes (g, in);
    paintDropPreview (g, in);
    PatternColumnPainter::paint (g, in);
    paintPlayhead (g, in);
}

void PlaylistPainter::paintRuler (juce::Graphics& g, const PlaylistPaintInput& in)
{
    const auto& pal = in.palette;
    const auto geo = PlaylistGeometry { in.state.scrollBeat, in.state.pixelsPerBeat };
    const float w = (float) in.width;
    g.setColour (pal.light ? PlaylistPalette::darker (pal.background, 0.06f) : PlaylistPalette::darker (pal.background, 0.35f));
    g.fillRect (0.0f, 0.0f, w, PlaylistGeometry::rulerHeight);
    g.setColour (pal.edge);
    g.drawHorizontalLine (17, PlaylistGeometry::columnWidth, w);

    const int first = (int) std::max (std::floor (geo.beatAtX (PlaylistGeometry::columnWidth) * 0.25) - 1.0, 0.0);
    const int last = (int) std::ceil (geo.beatAtX (w) * 0.25) + 1;
    g.setFont (uikit::uiCondensedFontSemiBold (9.5f));
    for (int bar = first; bar <= last; ++bar)
    {
        const float x = geo.xAtBeat (4.0 * bar);
        if (x < 126.0f || x > w)
            continue;
        g.setColour (pal.edge.withAlpha (0.85f));
        g.drawVerticalLine ((int) x, PlaylistGeometry::rulerHeight, (float) in.height);
        g.setColour (pal.faintText);
        g.drawText (juce::String (bar + 1), (int) x + 3, 1, 34, 15, juce::Justification::centredLeft, true);
    }
}

void PlaylistPainter::paintLanes (juce::Graphics& g, const PlaylistPaintInput& in)
{
    const auto& pal = in.palette;
    const float w = (float) in.width;
    LabelCache labels;
    size_t nextHit = 0;
    // Only a paint of the whole band may drop the pictures it did not use: a play-head strip
    // repaint skips most clips and must not throw their pictures away.
    const auto clipArea = g.getClipBounds();
    const bool wholeBand = clipArea.contains (juce::Rectangle<int> (0, 0, in.width, in.height));
    if (in.pictures != nullptr)
        in.pictures->beginPaint();
    const auto laneFill = pal.light ? PlaylistPalette::darker (pal.background, 0.03f) : PlaylistPalette::brighter (pal.background, 0.06f);
    int index = 0;
    for (const auto& track : in.arrangement->tracks())
    {
        const float y = PlaylistGeometry::laneTop (index++);
        if (y > (float) in.height)
            break;
        g.setColour (laneFill);
        g.fillRect (PlaylistGeometry::columnWidth, y, w - PlaylistGeometry::columnWidth, PlaylistGeometry::laneHeight);
        g.setColour (pal.edge.withAlpha (0.7f));
        g.drawHorizontalLine ((int) (y + 43.0f), PlaylistGeometry::columnWidth, w);
        for (const auto& clip : track.clips)
            if (const auto* hit = hitFor (in.state, clip.id, nextHit))
                if (hit->bounds.expanded (2.0f).toNearestIntEdges().intersects (clipArea))
                    paintClipPicture (g, in, clip, *hit, labels);
    }
    if (in.pictures != nullptr && wholeBand)
        in.pictures->endPaint();
}

void PlaylistPainter::paintDropPreview (juce::Graphics& g, const PlaylistPaintInput& in)
{
    const auto& s = in.state;
    if (! s.dropPreviewVisible)
        return;
    const auto geo = PlaylistGeometry { s.scrollBeat, s.pixelsPerBeat };
    auto* pattern = in.arrangement->findPattern (s.draggedPatternId);
    const double length = pattern != nullptr ? pattern->displayLength (PlaylistGeometry::beatsPerBar) : 4.0;
    const float left = std::max (geo.xAtBeat (s.dropBeat), PlaylistGeometry::columnWidth);
    const juce::Rectangle<float> box (left, 22.0f, std::max (geo.xAtBeat (s.dropBeat + length) - left, 6.0f), 35.0f);
    g.setColour (in.palette.accent.withAlpha (0.25f));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (in.palette.accent.withAlpha (0.95f));
    g.drawRoundedRectangle (box, 3.0f, 1.4f);
}

void PlaylistPainter::paintPlayhead (juce::Graphics& g, const PlaylistPaintInput& in)
{
    if (in.state.playheadBeat < 0.0)
        return;
    const float x = PlaylistGeometry { in.state.scrollBeat, in.state.pixelsPerBeat }.xAtBeat (in.state.playheadBeat);
    if (x < PlaylistGeometry::columnWidth)
        return;
    g.setColour (juce::Colour (0xffef4444));
    g.drawVerticalLine ((int) x, 0.0f, (float) in.height);
}
} // namespace glimmerkey::editor::playlist
