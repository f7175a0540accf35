#include "pianoroll/paint/ChannelOutlines.h"

#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace glimmerkey::pianoroll::channelOutlines
{
juce::Colour channelColour (int channel)
{
    const int step = (((7 * channel - 7) % 15) + 15) % 15;
    return juce::Colour::fromHSV ((float) step / 15.0f, 0.7f, 1.0f, 1.0f);
}

namespace
{
/** How far past a stroked path its pixels reach: half the 1.6 px pen, the round caps and joints,
    and a pixel of smoothing. */
constexpr float strokeReach = 2.0f;

/** Among more outlines than pixel columns, a bent note narrower than this has its two edges drawn
    as boxes along the curve: the pen's 1.6 px and round ends cover most of the width already. */
constexpr float narrowWidth = 4.0f;

/** The badge of a note wide and tall enough for one: `rowTop` is the row top under the note's
    start (its curve's there). */
bool hasBadge (float w, float h) noexcept { return w > 24.0f && h >= 9.0f; }

juce::Rectangle<float> badgeBox (float x0, float rowTop, float h) noexcept { return { x0 + 3.0f, rowTop + 2.0f, 13.0f, h - 4.0f }; }

/** Draws the badge with the channel number. */
void drawBadge (juce::Graphics& g, const RollGeometry& geo, int channel, juce::Rectangle<float> badge, float h)
{
    g.fillRoundedRectangle (badge, 2.0f);
    g.setColour (juce::Colour (0xff0a0e1a));
    // The row's height is in pixels already: the badge's text stays within it at any scale.
    g.setFont (uikit::uiFontSemiBold (juce::jmin ((h - 5.0f) / geo.uiScale(), 9.0f)).withExtraKerningFactor (0.01f));
    drawTextIn (g, juce::String (channel), badge, juce::Justification::centred, false);
}

/** The same pixels, pitch and channel. */
bool samePlace (const Mark& a, const Mark& b) noexcept
{
    const auto& n = *a.note;
    const auto& o = *b.note;
    return a.x0 == b.x0 && a.x1 == b.x1 && n.outputChannel == o.outputChannel && n.noteNumber + n.microPitch == o.noteNumber + o.microPitch;
}

/** The same outline and badge: the same place, pitch, channel and curve. */
bool sameLook (const Mark& a, const Mark& b) noexcept
{
    return samePlace (a, b) && a.note->pitchPoints == b.note->pitchPoints && a.note->pitchLfos == b.note->pitchLfos;
}

bool lookBefore (const Mark& a, const Mark& b) noexcept
{
    const auto key = [] (const Mark& m) {
        return std::make_tuple (m.x0, m.x1, m.note->noteNumber + m.note->microPitch, m.note->outputChannel, m.order);
    };
    return key (a) < key (b);
}

/** Copies stacked on one spot (pastes at the same place leave thousands) draw the same outline
    over each other: only the last one drawn, the one on top, is drawn. */
void markCoveredCopies (Scratch& s)
{
    s.covered.assign (s.marks.size(), 0);
    s.byLook = s.marks;
    std::sort (s.byLook.begin(), s.byLook.end(), lookBefore);
    for (std::size_t i = 0; i + 1 < s.byLook.size(); ++i)
    {
        // Within a run of the same place, pitch and channel, the last copy of each curve is drawn.
        for (std::size_t j = i + 1; j < s.byLook.size() && samePlace (s.byLook[i], s.byLook[j]); ++j)
            if (sameLook (s.byLook[i], s.byLook[j]))
            {
                s.covered[(std::size_t) s.byLook[i].order] = 1;
                break;
            }
    }
}
} // namespace

juce::Rectangle<int> draw (const RollPaintContext& c, RollPaintMemory& m)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    if (! geo.hasGrid())
        return {};
    const auto grid = geo.noteGridArea();
    auto& s = m.channelOutlines;
    // Only the notes overlapping the beats in view can show an outline (a few pixels' margin for
    // the rounding of beats to pixels; the test below decides by pixels, as it always has).
    m.timeIndex.refresh (c.notes, c.notesVersion);
    m.timeIndex.query (c.notes, geo.xToBeat (grid.getX() - 4.0f), geo.xToBeat (grid.getRight() + 4.0f), s.inView);
    s.marks.clear();
    for (const auto* n : s.inView)
    {
        if (n->outputChannel <= 0)
            continue;
        const float x0 = geo.beatToX (n->startBeat), x1 = geo.beatToX (n->endBeat());
        if (x1 <= grid.getX() || x0 >= grid.getRight() || x1 - x0 < 2.0f)
            continue;
        // A place or pitch that is not a number draws nothing, and would break the order copies
        // are found in.
        if (! std::isfinite (x0) || ! std::isfinite (x1) || ! std::isfinite (n->noteNumber + n->microPitch))
            continue;
        s.marks.push_back ({ n, x0, x1, (int) s.marks.size() });
    }
    if (s.marks.empty())
        return {};
    markCoveredCopies (s);
    // Among more outlines than the grid has pixel columns, a note a few pixels wide shows its two
    // edges as the boxes its pen covers step by step along the curve.
    const bool crowded = (float) s.marks.size() > grid.getWidth();

    const juce::Rectangle<float> clip (grid.getX(), grid.getY(), grid.getWidth(), (float) geo.height() - grid.getY());
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip.getSmallestIntegerContainer());
    const float h = geo.rowHeight();
    const juce::PathStrokeType stroke (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Rectangle<float> drawn;
    auto& upper = s.upper;
    auto& lower = s.lower;

    for (const auto& mark : s.marks)
    {
        if (s.covered[(std::size_t) mark.order] != 0)
            continue;
        const auto& n = *mark.note;
        const float x0 = mark.x0, w = mark.x1 - mark.x0;
        const double base = n.noteNumber + n.microPitch;
        const bool plain = n.pitchPoints.empty() && n.pitchLfos.empty();
        const int segments = juce::jlimit (8, 256, (int) (w / 3.0f));
        if (crowded && ! plain && w < narrowWidth)
        {
            // Each step of the curve as the box its pen covers: a stroke that narrow is a column of
            // such boxes, and a box costs a fraction of a stroke's outline and edge table.
            const float pen = 0.8f;
            g.setColour (channelColour (n.outputChannel));
            float xa = x0, ya = geo.pitchToY (base + n.pitchAtNormalized (0.0));
            for (int i = 1; i <= segments; ++i)
            {
                const double t = (double) i / segments;
                const float xb = x0 + w * (float) t, yb = geo.pitchToY (base + n.pitchAtNormalized (t));
                if (std::isfinite (ya) && std::isfinite (yb))
                {
                    const juce::Rectangle<float> step (xa - pen, juce::jmin (ya, yb) + 1.0f - pen, xb - xa + 2.0f * pen,
                                                       std::abs (yb - ya) + 2.0f * pen);
                    g.fillRect (step);
                    g.fillRect (step.translated (0.0f, h - 2.0f));
                    drawn = drawn.getUnion (step.getUnion (step.translated (0.0f, h - 2.0f)));
                }
                xa = xb;
                ya = yb;
            }
            continue;
        }
        float badgeTop = 0.0f;
        juce::Rectangle<float> box, marks;
        if (plain)
        {
            badgeTop = geo.pitchToY (base);
            box = { x0 + 1.0f, badgeTop + 1.0f, juce::jmax (w - 2.0f, 2.0f), h - 2.0f };
            marks = box;
        }
        else
        {
            upper.clear();
            lower.clear();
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
            marks = upper.getBounds().getUnion (lower.getBounds());
        }
        const bool badged = hasBadge (w, h);
        const auto badge = badgeBox (x0, badgeTop, h);
        // Each stroke's edge table spans the whole clip, which in a full repaint is as tall as the
        // roll: with the clip cut to what this note's marks can touch (the badge's text may spill
        // past its sides), a note costs what its own pixels cost and draws the same pixels.
        auto reach = marks.expanded (strokeReach);
        if (badged)
            reach = reach.getUnion (badge.expanded (badge.getWidth(), 2.0f));
        drawn = drawn.getUnion (marks);
        const juce::Graphics::ScopedSaveState one (g);
        if (! g.reduceClipRegion (reach.getSmallestIntegerContainer()))
            continue;
        g.setColour (channelColour (n.outputChannel));
        if (plain)
            g.drawRoundedRectangle (box, 3.0f, 1.6f);
        else
        {
            g.strokePath (upper, stroke);
            g.strokePath (lower, stroke);
        }
        if (badged)
            drawBadge (g, geo, n.outputChannel, badge, h);
    }
    return drawn.getIntersection (clip).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::channelOutlines
