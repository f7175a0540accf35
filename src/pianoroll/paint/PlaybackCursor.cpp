/*
 * Draws the playheads and the fainter dashed lines for the host's position, the last stop and the
 * playback start. drawPlaybackCursor drives the pass: it takes the play state and beat from
 * memory.frame, which must be set before it runs, and turns beats into x through the geometry.
 * Playing and stopped paints are linked through memory, where the last played beat becomes the
 * stop beat in the stand-alone app. A negative beat stands for no position.
 */
#include "pianoroll/paint/PlaybackCursor.h"
#include "uikit/CueColours.h"

#include "pianoroll/core/FloatingPanels.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/CueVoices.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "pianoroll/core/TimeSignatures.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** The dimmed dashed line at a beat (the host's position, or where playback stopped). */
void drawPositionLine (const RollPaintContext& c, double beat, juce::Colour colour, float thickness)
{
    const auto& f = c.layout.grid;
    // The negated range refuses NaN as well as the -1 that stands for no position.
    if (! (beat >= 0.0 && beat <= c.geometry.contentBeats()))
        return;
    const float x = c.geometry.beatToX (beat);
    if (x < f.getX() || x > f.getRight())
        return;
    c.g.setColour (colour.withAlpha ((juce::uint8) 76));
    drawDashedVerticalLine (c.g, x, f.getY(), (float) c.geometry.height(), 5.0f, 4.0f, juce::jmax (0.75f * thickness, 1.0f));
}

} // namespace

double hostPositionBeat (const RollPaintContext& c)
{
    if (c.processor == nullptr)
        return -1.0;
    // Can be negative with a processor too: host position 2 less an offset of 4 beats gives -2,
    // which drawPositionLine skips.
    return processor::transportFacet (c.processor)->hostPpq() - barOffsetBeats (c.state.time);
}

bool hostPlaying (const RollPaintContext& c)
{
    return c.processor != nullptr && ! processor::settingsFacet (c.processor)->isStandalone()
           && processor::transportFacet (c.processor)->hostPlaying();
}

juce::Colour cueColour (int colorIndex) noexcept
{
    return uikit::cueColour (colorIndex);
}

void followPlayheadPicture (RollPaintMemory& memory, const juce::String& file)
{
    if (file == memory.playheadPictureFile)
        return;
    // Loaded once per chosen file.
    memory.playheadPictureFile = file;
    // The name is already stored, so a file that fails to load is not tried again at each paint.
    // The old picture goes first, so an empty name does not leave it showing.
    memory.playheadPicture.clear();
    if (file.isNotEmpty())
        memory.playheadPicture.loadNamed (file);
}

void drawPlayheadMarker (const RollPaintContext& c, RollPaintMemory& memory, float x, juce::Colour colour,
                         float halfWidth, float height, float alpha)
{
    const float top = c.layout.grid.getY();
    followPlayheadPicture (memory, c.preferences.playheadImageFile);
    auto& picture = memory.playheadPicture;
    if (picture.hasPicture())
    {
        // The size is set in unscaled pixels, as every other length of the roll.
        const float size = juce::jlimit (1.0f, 512.0f, c.preferences.playheadImageSize) * c.geometry.uiScale();
        const float q = picture.aspect() > 0.0f ? picture.aspect() : 1.0f;
        // The longer side takes the full size: at size 40 an aspect of 2 gives 40 by 20, and 0.5
        // gives 20 by 40.
        const float w = q >= 1.0f ? size : size * q, h = q >= 1.0f ? size / q : size;
        // The anchors are fractions of the picture: 0.5 across and 1 down puts its bottom centre
        // on the playhead at the grid's top edge.
        picture.draw (c.g, { x - w * c.preferences.playheadImageAnchorX, top - h * c.preferences.playheadImageAnchorY, w, h },
                      c.preferences.playheadImageTint, colour, alpha);
        return;
    }
    juce::Path head;
    head.addTriangle (x - halfWidth, top - height, x + halfWidth, top - height, x, top);
    c.g.setColour (at (colour, alpha));
    c.g.fillPath (head);
}

void drawPlaybackStartLine (const RollPaintContext& c, double playheadBeat, juce::Rectangle<float> clip, float lineWidth)
{
    if (c.processor == nullptr || ! c.preferences.showStartLine)
        return;
    const double start = processor::transportFacet (c.processor)->playbackStartBeat();
    if (! (start >= 0.0 && start <= c.geometry.contentBeats()))
        return;
    // Beats within a millionth of each other count as the same place. A stopped paint passes -1,
    // which skips this test.
    if (playheadBeat >= 0.0 && std::abs (start - playheadBeat) <= 1.0e-6)
        return;
    const float x = c.geometry.beatToX (start);
    if (x < clip.getX() || x > clip.getRight())
        return;
    c.g.setColour (c.themes.accent().withAlpha ((juce::uint8) 115));
    drawDashedVerticalLine (c.g, x, clip.getY(), (float) c.geometry.height(), 3.0f, 5.0f, juce::jmax (lineWidth * 0.75f, 1.0f));
}

juce::Rectangle<int> drawPlaybackCursor (const RollPaintContext& c, RollPaintMemory& memory)
{
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    if (! geo.hasGrid() || grid.isEmpty())
        return {};
    auto& g = c.g;
    const auto& look = c.state.look;
    const juce::Colour C (look.playheadColour);
    const float A = juce::jlimit (0.0f, 1.0f, look.playheadOpacity);
    const float T = juce::jlimit (0.5f, 32.0f, look.playheadThickness);
    const bool stopLine = c.preferences.showStopLine2;
    // Restores the clip on every return below, so the area the floating panels take out does not
    // stay excluded for later painting.
    const juce::Graphics::ScopedSaveState saved (g);
    if (c.floatingPanels != nullptr)
        c.floatingPanels->excludeFrom (g);

    const bool playing = memory.frame.playing;
    if (! playing)
    {
        if (stopLine && hostPlaying (c))
            drawPositionLine (c, hostPositionBeat (c), C, T);
        if (c.processor != nullptr && processor::settingsFacet (c.processor)->isStandalone())
        {
            if (memory.lastPlayingBeat >= 0.0)
            {
                // Runs once per stop: a last beat of 12.5 moves to stopBeat and leaves -1 behind,
                // so later stopped paints keep the 12.5.
                memory.stopBeat = memory.lastPlayingBeat;
                memory.lastPlayingBeat = -1.0;
            }
            if (stopLine)
                drawPositionLine (c, memory.stopBeat, C, T);
        }
        drawPlaybackStartLine (c, -1.0, grid, T);
        return {};
    }

    const double h = memory.frame.playheadBeat;
    // Refreshed at each playing paint, so the stop line lands where the playhead was last painted.
    memory.lastPlayingBeat = h;
    memory.stopBeat = -1.0;
    const auto cues = c.cuePlayback != nullptr ? *c.cuePlayback : CuePlayback::read (c.processor);
    // With poly cues the pass goes on past the content's end, because a voice's own beat can still
    // lie inside it when h does not.
    if (! (h >= 0.0) || (h > geo.contentBeats() && ! cues.poly))
        return {};
    const bool triggerMode = c.state.tool.playbackMode == 1;
    if (triggerMode && stopLine && hostPlaying (c))
        drawPositionLine (c, hostPositionBeat (c), C, T);
    drawPlaybackStartLine (c, h, grid, T);

    const float top = grid.getY(), bottom = (float) geo.height();
    juce::Rectangle<float> drawn;
    // One line with its glow and head; what it covers joins the rectangle the pass reports.
    const auto drawHead = [&] (float x, juce::Colour colour, float glowAlpha, float lineAlpha, float halfWidth,
                               float height, float headAlpha) {
        // The glow reaches 1.5 T from x, so beyond 2 T outside the grid neither it nor the line
        // would show; with T = 2 that is 4 pixels.
        if (x < grid.getX() - 2.0f * T || x > grid.getRight() + 2.0f * T)
            return;
        g.setColour (at (colour, glowAlpha));
        g.fillRect (juce::Rectangle<float> (x - 1.5f * T, top, 3.0f * T, bottom - top));
        g.setColour (at (colour, lineAlpha));
        g.fillRect (juce::Rectangle<float> (x - T * 0.5f, top, T, bottom - top));
        drawPlayheadMarker (c, memory, x, colour, halfWidth, height, headAlpha);
        const auto area = juce::Rectangle<float> (x - 1.5f * T, top - height, 3.0f * T, bottom - top + height);
        drawn = drawn.isEmpty() ? area : drawn.getUnion (area);
    };

    int cueHeads = 0;
    if (cues.poly)
        for (const auto& voice : cues.voices)
        {
            if (! voice.active)
                continue;
            const double p = cuePlayheadBeat (voice, h, cues.loopWhileHeld);
            if (p < 0.0 || p > geo.contentBeats())
                continue;
            drawHead (geo.beatToX (p), cueColour (voice.colourIndex), 0.12f * A, 0.7f * A, 0.4f * T + 5.2f,
                      0.5f * T + 3.2f, 0.85f * A);
            // Counted even when drawHead skipped it for lying outside the grid, so scrolling away
            // from a voice does not bring the main playhead back.
            ++cueHeads;
        }
    // A cue's own playheads, or a playback a cue started, stand for the main one.
    if (cueHeads == 0 && ! (triggerMode && cues.startedByTrigger) && h <= geo.contentBeats())
        drawHead (geo.beatToX (h), C, 0.15f * A, 0.9f * A, 0.6f * T + 4.0f, 0.6f * T + 6.5f, A);
    // Built from the playheads alone; the dashed lines add nothing to it.
    return drawn.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
