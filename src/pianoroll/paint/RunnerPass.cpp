/*
 * Places the running figure on the primary note's pitch curve and remembers where it was drawn.
 * drawRunner takes the playhead from the frame memory, finds point and slope on the curve, and has
 * RunnerSprites supply the tinted frame that runnerFrameIndex picks. The last two places stay in
 * RollPaintMemory, from which runnerRepaintArea works out what the next paint must cover.
 */
#include "pianoroll/paint/RunnerPass.h"

#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
double runnerCyclesPerBeat (double tempoBpm) noexcept
{
    const double tempo = std::isfinite (tempoBpm) ? tempoBpm : 120.0;
    // The lower limit is reached at 74 BPM and the upper at 202; 120 BPM gives 0.6875.
    return juce::jlimit (0.4, 1.2, (tempo - 90.0) * 0.00625 + 0.5);
}

int runnerFrameIndex (double tempoBpm, double playheadBeat) noexcept
{
    // The frame depends on the beat alone, not on elapsed time, so a given position shows the same
    // pose at the same tempo. At 120 BPM, beat 2 is 1.375 cycles, and 0.375 of 36 frames gives
    // frame 13.
    const double cycles = runnerCyclesPerBeat (tempoBpm) * playheadBeat;
    if (! std::isfinite (cycles))
        return 0;
    // Subtracting the floor keeps the fraction positive for beats before zero too: -0.25 becomes
    // 0.75.
    const int i = (int) ((cycles - std::floor (cycles)) * RunnerSprites::frameCount);
    return juce::jlimit (0, RunnerSprites::frameCount - 1, i);
}

void forgetRunnerPlaces (RollPaintMemory& memory) noexcept
{
    memory.runnerDrawn = memory.runnerDrawnBefore = {};
}

juce::Rectangle<int> runnerRepaintArea (const RollPaintMemory& memory) noexcept
{
    auto area = memory.runnerDrawn;
    if (! area.isEmpty())
        area = area.expanded (area.getWidth() / 2, 0);
    // The older place is included so that the figure left there is painted over.
    const auto before = memory.runnerDrawnBefore;
    if (before.isEmpty())
        return area;
    return area.isEmpty() ? before : area.getUnion (before);
}

juce::Rectangle<int> drawRunner (const RollPaintContext& c, RollPaintMemory& memory)
{
    // Shifted before any return: a paint that draws no figure still records that, and keeps the
    // former place for clearing.
    memory.runnerDrawnBefore = memory.runnerDrawn;
    memory.runnerDrawn = {};
    const auto& geo = c.geometry;
    if (! c.state.overlays.runner || ! memory.frame.playing || ! geo.hasGrid())
        return {};
    const auto* note = c.notes.findById (c.state.selection.primaryId);
    if (note == nullptr || note->pitchPoints.empty())
        return {};
    const double h = memory.frame.playheadBeat;
    // Written as a negation so that a playhead that is not a number fails as well.
    if (! (h >= note->startBeat && h <= note->endBeat()))
        return {};
    auto& sprites = memory.runner;
    if (! sprites.load())
        return {};

    const float r = geo.rowHeight();
    const double base = note->effectivePitch();
    const float w = geo.pixelsPerBeat() * (float) note->lengthBeats;
    const auto offsetAt = [&] (double u) { return geo.semitonesToPixelsAt (base, note->pitchAtNormalized (u)); };
    // The playhead as a fraction of the note; a note without length uses its start.
    const double u = note->lengthBeats > 0.0 ? juce::jlimit (0.0, 1.0, (h - note->startBeat) / note->lengthBeats) : 0.0;
    const float x = geo.beatToX (h);
    const float y = geo.pitchToY (base) + r * 0.5f + offsetAt (u);
    if (! std::isfinite (x) || ! std::isfinite (y))
        return {};
    // The figure stands at right angles to the curve under its feet.
    const double before = juce::jlimit (0.0, 1.0, u - 0.005), after = juce::jlimit (0.0, 1.0, u + 0.005);
    const float slope = std::atan2 (offsetAt (after) - offsetAt (before), (float) (after - before) * w);

    const double tempo = c.processor != nullptr ? processorTempo (*c.processor) : 120.0;
    const auto tint = note->hasCustomColours ? juce::Colour (note->colourA) : c.themes.accent();
    const auto& picture = sprites.frame (runnerFrameIndex (tempo, h), tint);
    if (! picture.isValid())
        return {};

    const auto grid = c.layout.grid;
    const float bottom = (float) geo.height();
    // Held to the view's bottom so that the clip's height cannot become negative.
    const float top = juce::jmin (grid.getY(), bottom);
    auto& g = c.g;
    const juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (juce::Rectangle<float> (grid.getX(), top, grid.getWidth(), bottom - top).getSmallestIntegerContainer());

    // Two and a half rows tall, but at least 28 pixels: rows of 10 give 28, rows of 16 give 40.
    const float M = juce::jmax (2.5f * r, 28.0f);
    // The order matters: the picture is scaled, moved so its feet are at the origin, turned about
    // them and only then carried to the curve. Turning it earlier would swing the feet off the
    // point.
    const auto place = [&] (float factor, float dx, float dy) {
        return juce::AffineTransform::scale (factor / (float) RunnerSprites::frameSize)
            .translated (dx, dy)
            .rotated (slope)
            .translated (x, y);
    };
    // A faint larger copy behind the figure keeps it readable over notes of its own colour.
    const auto halo = place (1.15f * M, -0.575f * M, -1.075f * M);
    g.setOpacity (0.3f);
    g.drawImageTransformed (picture, halo);
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, place (M, -0.5f * M, -M));
    // The halo encloses the figure, so its turned bounds, cut to the clip, cover both pictures.
    const auto square = juce::Rectangle<float> ((float) RunnerSprites::frameSize, (float) RunnerSprites::frameSize);
    memory.runnerDrawn = square.transformedBy (halo).getSmallestIntegerContainer().getIntersection (
        juce::Rectangle<float> (grid.getX(), top, grid.getWidth(), bottom - top).getSmallestIntegerContainer());
    return memory.runnerDrawn;
}
} // namespace glimmerkey::pianoroll
