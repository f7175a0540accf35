#include "model/CurveEvaluation.h"
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/ExpressionPanelWidgets.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lanes/VelocityStemBins.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
struct StemPainter
{
    juce::Graphics& g;
    juce::Rectangle<float> lane;
    float keys, width;
    juce::Colour dimmed;
    bool lightBackground;
    int hoveredId;
    /** The labels' font, looked up once per paint rather than once per label. */
    juce::Font labelFont;
    /** Over more notes than the lane has pixel columns, what already shows (else null). */
    VelocityStemBins* crowded = nullptr;
    /** Each velocity's label laid out once per paint in its 30 x 12 box at the origin, then drawn
        moved to its stem: thousands of selected stems share a hundred-odd layouts. */
    mutable std::array<std::unique_ptr<juce::GlyphArrangement>, 128> labels {};

    void drawLabel (int velocity, int left, int top) const
    {
        constexpr int labelW = 30, labelH = 12;
        if (velocity < 0 || velocity >= (int) labels.size())
        {
            g.drawText (juce::String (velocity), left, top, labelW, labelH, juce::Justification::centred, true);
            return;
        }
        if (! g.getInternalContext().clipRegionIntersects ({ left, top, labelW, labelH }))
            return;
        auto& label = labels[(size_t) velocity];
        if (label == nullptr)
        {
            label = std::make_unique<juce::GlyphArrangement>();
            label->addCurtailedLineOfText (labelFont, juce::String (velocity), 0.0f, 0.0f, (float) labelW, true);
            label->justifyGlyphs (0, label->getNumGlyphs(), 0.0f, 0.0f, (float) labelW, (float) labelH,
                                  juce::Justification::centred);
        }
        label->draw (g, juce::AffineTransform::translation ((float) left, (float) top));
    }

    /** Thousands of stems share a handful of dot looks, each stamped from a small image. */
    mutable std::vector<lanepaint::DotStamp> dots {};

    void drawDot (float x, float y, float r, juce::Colour colour, juce::Colour ring = {}, float ringWidth = 0.0f) const
    {
        for (const auto& d : dots)
            if (d.looksLike (r, colour, ring, ringWidth))
            {
                d.draw (g, { x, y });
                return;
            }
        dots.emplace_back (r, colour, ring, ringWidth);
        dots.back().draw (g, { x, y });
    }

    void draw (float x, int velocity, int noteId, bool selected, bool chopped) const
    {
        if (x < keys - 5.0f || x > width + 5.0f)
            return;
        const bool hover = hoveredId == noteId;
        // A stem that would land on one of its own look and velocity in the same pixel column
        // draws nothing new (the hovered one still draws, over the others).
        const int look = (selected ? 2 : 0) + (chopped ? 1 : 0);
        if (crowded != nullptr && ! hover && ! crowded->firstStem ((int) x, velocity, look))
            return;
        const float top = velocityToY (velocity, lane);
        auto base = selected ? juce::Colour (0xff38bdf8) : dimmed;
        if (chopped)
            base = base.withAlpha ((juce::uint8) (selected ? 217 : 178));
        const float h = lane.getBottom() - top;
        if (h > 0.0f && (crowded == nullptr || hover || crowded->lineShows ((int) x, top, look)))
        {
            g.setColour (base.withAlpha ((juce::uint8) 178));
            g.fillRect ((float) (int) x, top, 1.0f, h);
        }
        const float r = hover ? 3.0f : chopped ? 1.75f : 2.25f;
        const juce::Colour ringColour (lightBackground ? 0xcc111111 : 0xccf1f5f9);
        if (crowded != nullptr && selected && ! hover)
        {
            // A crowd's selected stems (one per pixel column, velocity and look) stamp their dot
            // and ring together: a ring stroked for each of a quarter of a million of them was
            // most of a zoomed-out frame, and rings a pixel apart show as a band either way.
            drawDot (x, top, r, base, ringColour, 1.0f);
        }
        else
            drawDot (x, top, r, base);
        if (selected && (crowded == nullptr || hover))
        {
            // The ring's edge table is built over the clip: cut it down to the ring first, so
            // thousands of selected stems cost what their rings' pixels cost.
            juce::Graphics::ScopedSaveState ring (g);
            g.reduceClipRegion (juce::Rectangle<float> (x - r, top - r, 2 * r, 2 * r).expanded (2.0f).getSmallestIntegerContainer());
            g.setColour (ringColour);
            g.drawEllipse (x - r, top - r, 2 * r, 2 * r, 1.0f);
        }
        if ((selected || hover) && (crowded == nullptr || hover || crowded->firstLabel ((int) (x - 15), (int) (top - 16))))
        {
            g.setColour (juce::Colour (lightBackground ? 0xe6111111 : 0xe6f1f5f9));
            g.setFont (labelFont);
            drawLabel (velocity, (int) (x - 15), (int) (top - 16));
        }
    }
};

void drawGuides (const RollPaintContext& c, juce::Rectangle<float> V, float keys)
{
    auto& g = c.g;
    const auto raised = c.themes.surfaceRaised().withAlpha ((juce::uint8) 128);
    static const char* const labels[] = { "25%", "50%", "75%", "100%" };
    g.setFont (uikit::uiFont (9.0f));
    for (int i = 0; i < 4; ++i)
    {
        const int p = 25 * (i + 1);
        const float y = velocityToY (p * 127 / 100, V);
        g.setColour (raised);
        g.fillRect (keys, (float) (int) y, V.getWidth(), 1.0f);
        g.setColour (juce::Colour (0xff8a99ad));
        g.drawText (labels[i], 2, (int) (y - 6), (int) keys - 4, 12, juce::Justification::centredRight, true);
    }
}
} // namespace

void drawVelocityLane (const RollPaintContext& c, LanesState& lanes)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto V = geo.expressionLaneArea().toFloat();
    const float keys = (float) geo.keyboardWidth();
    lanewidgets::drawLaneBackground (g, { 0.0f, V.getY(), keys + V.getWidth(), V.getHeight() }, c.themes.currentTheme(), keys);
    drawGuides (c, V, keys);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (V.toNearestInt());
    const bool release = lanes.velocityLaneMode == 1;
    const auto& selection = c.state.selection;
    const double firstBeat = geo.xToBeat (keys - 5.0f), lastBeat = geo.xToBeat ((float) geo.width() + 5.0f);
    // Only the notes overlapping the lane's beats, in the notes' own order (so stems overlap as
    // before): a pixel's worth of beats either side keeps every stem the x test below would keep.
    const double pixel = 1.0 / juce::jmax (1.0e-9, (double) geo.pixelsPerBeat());
    lanes.stemIndex.refresh (c.notes, c.notesVersion);
    lanes.stemIndex.query (c.notes, firstBeat - pixel, lastBeat + pixel, lanes.stemsInView);
    // More notes than pixel columns: stems that would only cover their like are binned away.
    const bool crowded = (float) lanes.stemsInView.size() > V.getWidth();
    if (crowded)
        lanes.stemBins.reset ((int) (keys - 5.0f), (int) ((float) geo.width() + 5.0f), (int) V.getY() - 16,
                              (int) V.getBottom());
    const StemPainter stems { g, V, keys, (float) geo.width(), c.themes.dimmedBackground(),
                              juce::Colour (c.themes.currentTheme().background).getBrightness() > 0.5f, lanes.hoveredVelocityStem,
                              uikit::uiFont (10.0f), crowded ? &lanes.stemBins : nullptr };
    // Each note's selection from one flag an id: the selection's set answered with a search
    // through a tree as deep as it is large, for every stem in view.
    lanes.stemSelection.refresh (selection);
    auto& chosen = lanes.stemsSelected;
    chosen.resize (lanes.stemsInView.size());
    std::size_t startsAsked = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i)
    {
        chosen[i] = lanes.stemSelection.isSelected (lanes.stemsInView[i]->id) ? 1 : 0;
        if (chosen[i] == 0)
            startsAsked = i + 1;
    }
    // Stacked notes (one start beat) cost one stem unless selected. Which notes stack is known
    // from the notes alone, kept until they change, so a frame over a crowd (a wheel step, the
    // one after a click) asks a flag per stem; a frame that asks about a few of the notes right
    // after an edit collects the starts it draws instead, and then only those before the last
    // unselected note (a whole big selection collects none).
    const bool stacksKnown = startsAsked > 0 && lanes.stemStacks.refresh (c.notes, startsAsked, lanes.stemStarts);
    auto& drawnStarts = lanes.stemStarts;
    if (startsAsked > 0 && ! stacksKnown)
        drawnStarts.begin (startsAsked);
    for (std::size_t i = 0; i < lanes.stemsInView.size(); ++i)
    {
        const auto& note = *lanes.stemsInView[i];
        const bool selected = chosen[i] != 0;
        const auto& slices = note.chop.sliceTimes;
        if (note.chopOn && slices.size() >= 2)
        {
            if (note.endBeat() < firstBeat || note.startBeat > lastBeat)
                continue;
            const auto& curve = note.chop.velocityEnv;
            for (size_t k = 0; k + 1 < slices.size(); ++k)
            {
                const float x = geo.beatToX (note.startBeat + slices[k] * note.lengthBeats);
                int v = release ? note.releaseVelocity : note.velocity;
                if (! release && ! curve.empty())
                {
                    const double f = juce::jlimit (0.0, 1.0, model::evaluateExpressionCurve (curve, (slices[k] + slices[k + 1]) / 2.0));
                    v = juce::jlimit (1, 127, (int) std::lround (note.velocity * f));
                }
                stems.draw (x, v, note.id, selected, true);
            }
            continue;
        }
        const float x = geo.beatToX (note.startBeat);
        if (x < keys - 5.0f || x > (float) geo.width() + 5.0f)
            continue;
        if (stacksKnown)
        {
            if (! selected && lanes.stemStacks.stacked (note.id))
                continue;
        }
        else if (i < startsAsked)
        {
            const bool fresh = drawnStarts.insert (note.startBeat);
            if (! fresh && ! selected)
                continue;
        }
        stems.draw (x, release ? note.releaseVelocity : note.velocity, note.id, selected, false);
    }
}
} // namespace glimmerkey::pianoroll
