/*
 * Draws a pattern's notes in small inside a clip. A first run over the notes finds the pitch range
 * that is spread over the area's height; a second run, repeated for each pass, places the notes
 * and cuts them to the clip's start and end. In areas at least 14 pixels high, isBent picks the
 * notes drawn as paths and pitchAt supplies the heights along them; other notes become thin bars.
 */
#include "editor/playlist/ClipMiniature.h"

#include "editor/playlist/PlaylistGeometry.h"
#include "model/Arrangement.h"
#include "model/CurveEvaluation.h"

#include <cmath>

namespace glimmerkey::editor::playlist
{
bool ClipMiniature::isBent (const model::NoteData& note)
{
    if (note.pitchPoints.size() <= 1)
        return false;
    for (const auto& p : note.pitchPoints)
        if (std::abs (p.pitch) > 0.05)
            return true;
    return ! note.pitchLfos.empty();
}

// The first LFO in list order that covers t and has generated points wins, with both ends of its
// time range included.
double ClipMiniature::pitchAt (const model::NoteData& note, double t)
{
    for (const auto& lfo : note.pitchLfos)
        if (t >= lfo.startTime && t <= lfo.endTime && ! lfo.generatedPoints.empty())
            return model::evaluatePitchCurve (lfo.generatedPoints, t);
    return model::evaluatePitchCurve (note.pitchPoints, t);
}

void ClipMiniature::paint (juce::Graphics& g, juce::Rectangle<float> area, const model::NoteCellList& notes,
                           const model::ArrangementClip& clip, double span, const PlaylistGeometry& geo, juce::Colour base,
                           bool light)
{
    if (area.getHeight() < 6.0f || notes.size() == 0)
        return;

    // The range starts reversed so that the first note sets both ends.
    int lo = 127, hi = 0;
    for (const auto& cell : notes)
    {
        const auto& n = *cell;
        lo = std::min (lo, n.noteNumber);
        hi = std::max (hi, n.noteNumber);
        for (const auto& p : n.pitchPoints)
        {
            if (! std::isfinite (p.pitch))
                continue;
            const double v = n.noteNumber + p.pitch;
            // Clamped before the cast, because converting a double outside int's range is
            // undefined. Rounding outwards gives a bend whole rows: note 60 bent up by 1.5 reaches
            // 61.5 and raises hi to 62.
            hi = std::max (hi, (int) juce::jlimit (-1.0e6, 1.0e6, std::ceil (v)));
            lo = std::min (lo, (int) juce::jlimit (-1.0e6, 1.0e6, std::floor (v)));
        }
    }
    lo = juce::jlimit (0, 127, lo);
    hi = juce::jlimit (0, 127, hi);
    if (hi < lo)
        return;
    const double rows = std::max (hi - lo + 1, 1);
    const bool detailed = area.getHeight() >= 14.0f;
    // The offset shortens every pass: span 16 with offset 4 repeats every 12 beats. The lower
    // bound keeps passes advancing when the offset reaches the span.
    const double period = std::max (span - clip.patternOffset, 0.0625);
    const double clipEnd = clip.end();

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    const auto colour = light ? juce::Colour ((juce::uint8) (base.getRed() * 2 / 3), (juce::uint8) (base.getGreen() * 2 / 3),
                                              (juce::uint8) (base.getBlue() * 2 / 3), (juce::uint8) 191)
                              : juce::Colours::white.withAlpha ((juce::uint8) 158);
    g.setColour (colour);
    const float bottom = area.getBottom(), height = area.getHeight();
    const juce::PathStrokeType stroke (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (int i = 0; i < maxPasses; ++i)
    {
        const double passStart = i * period + clip.start;
        // The tolerance drops a pass that only rounding places before the clip's end. With a loop
        // count of 0 or less, just the clip's end and maxPasses stop the loop.
        if (passStart >= clipEnd - 1e-9 || (clip.loop > 0 && i >= clip.loop))
            break;
        for (const auto& cell : notes)
        {
            const auto& n = *cell;
            const double rel = n.startBeat - clip.patternOffset;
            if (rel + n.lengthBeats <= 1e-9)
                continue;
            const double abs = passStart + rel;
            if (abs >= clipEnd)
                continue;
            const double from = std::max (clip.start, abs), to = std::min (clipEnd, abs + n.lengthBeats);
            if (from >= to)
                continue;
            const float x1 = geo.xAtBeat (from), x2 = geo.xAtBeat (to);
            if (x2 < area.getX() || x1 > area.getRight())
                continue;
            // One free pixel at the right keeps adjoining notes apart; notes 3 pixels wide or less
            // cannot spare it.
            const float trim = x2 - x1 > 3.0f ? 1.0f : 0.0f;
            if (detailed && isBent (n))
            {
                // About one segment for every two pixels: a 41 pixel wide note, trimmed to 40,
                // gets 20.
                const int segments = juce::jlimit (2, maxSegments, (int) ((std::max (x2 - trim, x1 + 1.0f) - x1) * 0.5f));
                const double endBeat = to - trim / std::max (geo.pixelsPerBeat, 1.0);
                juce::Path path;
                for (int j = 0; j <= segments; ++j)
                {
                    const double b = from + (endBeat - from) * j / segments;
                    // Measured from the note's uncut start, so a note that lost its first half to
                    // the clip's start begins at t 0.5 and shows the matching part of its bend.
                    const double t = juce::jlimit (0.0, 1.0, (b - abs) / std::max (n.lengthBeats, 1e-9));
                    const double value = pitchAt (n, t);
                    // The added half centres the note in its row: with rows 60 to 63 and height
                    // 20, note 60 lies 2.5 pixels above the bottom.
                    const float y = bottom - (float) (((value + n.noteNumber - lo) + 0.5) / rows * height);
                    const juce::Point<float> pt (geo.xAtBeat (b), std::isfinite (y) ? y : bottom);
                    if (j == 0)
                        path.startNewSubPath (pt);
                    else
                        path.lineTo (pt);
                }
                g.strokePath (path, stroke);
            }
            else
            {
                // 0.9 is half the bar's height, so the bar is centred on the same line a path
                // would follow.
                const float y = bottom - (float) (((n.noteNumber - lo) + 0.5) / rows * height) - 0.9f;
                g.fillRect (x1, y, std::max (x2 - x1 - trim, 1.4f), 1.8f);
            }
        }
    }
}
} // namespace glimmerkey::editor::playlist
