/*
 * Marks the notes in the audition's scrub list at the scrub beat, with one routine serving two
 * passes that differ in clip area and in what they draw. The grid pass rings flat notes and traces
 * curved ones with a dot, while the keys pass draws only a bar for each curved note. Both read the
 * pitch through the same offset function, so bar and dot stand at the same height. The result is
 * the union of the marks' boxes, empty when nothing was marked.
 */
#include "pianoroll/paint/ScrubMarkers.h"

#include "pianoroll/core/FloatingPanels.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// One LFO is enough, whatever its values. Pitch points count only from 1.0e-4 away from zero, so a
// note whose points all sit at zero is still flat.
bool isCurved (const model::NoteData& n) noexcept
{
    if (! n.pitchLfos.empty())
        return true;
    for (const auto& p : n.pitchPoints)
        if (std::abs (p.pitch) >= 1.0e-4)
            return true;
    return false;
}

juce::Rectangle<int> drawScrubMarkers (const RollPaintContext& c, bool keysPass)
{
    const auto& audition = c.state.audition;
    const double b = audition.scrubBeat;
    const auto& geo = c.geometry;
    // Written as a negated comparison so that a scrub beat that is not a number stops here along
    // with a negative one.
    if (! (b >= 0.0) || audition.scrubNoteIds.empty() || ! geo.hasGrid())
        return {};
    const auto grid = c.layout.grid;
    const float H = (float) geo.height();
    // The keys' area is the strip left of the grid, the other the grid itself, and both run down
    // to the roll's bottom edge. The jmax keeps the height from going negative in a roll shorter
    // than the grid's top.
    const auto area = keysPass ? juce::Rectangle<float> (0.0f, grid.getY(), grid.getX(), H - grid.getY())
                               : grid.withHeight (juce::jmax (0.0f, H - grid.getY()));
    auto& g = c.g;
    // Puts the caller's clip back on every way out, since the clip is narrowed below.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    if (! keysPass && c.floatingPanels != nullptr)
        c.floatingPanels->excludeFrom (g);
    const auto accent = c.themes.accent();
    const float r = geo.rowHeight();
    const int e = c.state.grid.edo;
    // Above 12 steps an octave the line thickness shrinks with the step: rows of 20 px at 24 steps
    // give 10 px. At 12 or fewer it stays the row height.
    const float L = (e > 1 && e != 12 && r * 12.0f / (float) e < r) ? r * 12.0f / (float) e : r;
    juce::Rectangle<float> drawn;
    for (int id : audition.scrubNoteIds)
    {
        // A scrubbed id may no longer name a note; it is passed over and the others are still
        // drawn.
        const auto* n = c.notes.findById (id);
        if (n == nullptr)
            continue;
        const float x0 = geo.beatToX (n->startBeat);
        const float w = geo.pixelsPerBeat() * (float) n->lengthBeats;
        const double base = n->effectivePitch();
        const float y0 = geo.pitchToY (base);
        const bool curved = isCurved (*n);
        if (! curved)
        {
            if (keysPass)
                continue;
            const juce::Rectangle<float> ring (x0 - 1.0f, y0 - 1.0f, w + 2.0f, r + 2.0f);
            g.setColour (accent.withAlpha ((juce::uint8) 230));
            g.drawRoundedRectangle (ring, 3.0f, 1.5f);
            drawn = drawn.isEmpty() ? ring : drawn.getUnion (ring);
            continue;
        }
        // Vertical pixels from the note's base pitch to its pitch at `u`, which runs from 0 at its
        // start to 1 at its end.
        const auto offsetAt = [&] (double u) { return geo.semitonesToPixelsAt (base, n->pitchAtNormalized (u)); };
        if (! keysPass)
        {
            // Sampled only over the visible part, so a long note at a deep zoom stays cheap.
            double cycles = 0.0;
            for (const auto& lfo : n->pitchLfos)
                cycles += juce::jmax (0.0, lfo.cycles);
            // The 8 px margin puts the ends of a cut trace outside the clip, so a note that runs
            // on past the view does not seem to stop at its edge.
            const float from = juce::jmax (x0, grid.getX() - 8.0f), to = juce::jmin (x0 + w, grid.getRight() + 8.0f);
            if (to > from && w > 0.0f)
            {
                // A point every 3 px or 16 per LFO cycle, whichever is more: 300 px with 4 cycles
                // takes 100 steps, with 10 cycles 160. The cycles are those of the whole note, and
                // the upper limit bounds the work.
                const int N = juce::jlimit (8, 2000, (int) juce::jmax (16.0 * cycles, (double) ((to - from) / 3.0f)));
                juce::Path trace;
                for (int i = 0; i <= N; ++i)
                {
                    const float x = from + (to - from) * (float) i / (float) N;
                    // The position is measured from the note's own start, not from `from`, so the
                    // curve keeps its shape when its beginning is out of view.
                    const juce::Point<float> p (x, y0 + r * 0.5f + offsetAt ((x - x0) / w));
                    if (i == 0)
                        trace.startNewSubPath (p);
                    else
                        trace.lineTo (p);
                }
                // A negative width on the note means it has none of its own, and the look's factor
                // is used.
                const float lw = n->lineWidth < 0.0f ? c.state.look.noteWidthFactor : n->lineWidth;
                g.setColour (accent.withAlpha ((juce::uint8) 230));
                g.strokePath (trace, juce::PathStrokeType (juce::jmax (lw * L, 1.5f) + 3.0f, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
                drawn = drawn.isEmpty() ? trace.getBounds() : drawn.getUnion (trace.getBounds());
            }
        }
        // A scrub beat outside the note holds the pitch of the nearer end, and a note of almost no
        // length uses its start instead of dividing by it. Start 4, length 2 and beat 5 give 0.5.
        const double q = n->lengthBeats > 1.0e-9 ? juce::jlimit (0.0, 1.0, (b - n->startBeat) / n->lengthBeats) : 0.0;
        const float y = y0 + r * 0.5f + offsetAt (q);
        const float x = geo.beatToX (b);
        if (keysPass)
        {
            const juce::Rectangle<float> bar (grid.getX() - 10.0f, y - 1.5f, 10.0f, 3.0f);
            g.setColour (accent);
            g.fillRect (bar);
            drawn = drawn.isEmpty() ? bar : drawn.getUnion (bar);
            continue;
        }
        // The faint guide line needs a positive width, so it is left out when the dot is at or
        // left of the grid's edge.
        if (x > grid.getX())
        {
            g.setColour (accent.withAlpha ((juce::uint8) 71));
            g.fillRect (juce::Rectangle<float> (grid.getX(), std::floor (y), x - grid.getX(), 1.0f));
        }
        g.setColour (juce::Colours::white);
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre ({ x, y }));
        g.setColour (accent);
        g.drawEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre ({ x, y }), 1.5f);
        // The ring is 11 px across and its 1.5 px stroke reaches 12.5 px, so a 14 px box holds it
        // with room for smoothed edges.
        const auto dot = juce::Rectangle<float> (14.0f, 14.0f).withCentre ({ x, y });
        drawn = drawn.isEmpty() ? dot : drawn.getUnion (dot);
    }
    return drawn.getSmallestIntegerContainer();
}
} // namespace

juce::Rectangle<int> drawScrubMarkersOnGrid (const RollPaintContext& context)
{
    return drawScrubMarkers (context, false);
}

juce::Rectangle<int> drawScrubMarkersOnKeys (const RollPaintContext& context)
{
    return drawScrubMarkers (context, true);
}
} // namespace glimmerkey::pianoroll
