/*
 * Shows groove hits as dots on a circle that stands for one beat, with the phase as the angle and
 * the velocity as the distance from the centre. step fetches the hits since the last beat
 * position, moves held dots along with the beat, and starts the fade of those that end. draw reads
 * the same dots and works out their fade from timeMs, so both need times from the same clock.
 */
#include "windows/oscilloscope/GrooveView.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
constexpr double grooveTwoPi = juce::MathConstants<double>::twoPi;
} // namespace

bool GrooveView::step (const double* beat, const std::function<std::vector<GrooveHit> (double, double)>& hitsBetween, double nowMs)
{
    // Without a beat or a hit source no dots are added or moved; the fading and the cap below
    // still run.
    if (beat != nullptr && hitsBetween)
    {
        const double d = *beat;
        // On the first call, or when the beat jumps back as in a loop, the search restarts just
        // 0.02 beats behind, so a hit right at the new position can still be found.
        if (lastBeat < 0.0 || d < lastBeat)
            lastBeat = d - 0.02;
        if (d > lastBeat)
        {
            for (const auto& hit : hitsBetween (lastBeat, d))
            {
                const double a = grooveTwoPi * hit.phase;
                Dot dot;
                dot.sine = (float) std::sin (a);
                dot.cosine = (float) std::cos (a);
                dot.velocity = hit.velocity;
                dot.timeMs = nowMs;
                dot.phase = hit.phase;
                dot.start = hit.start;
                dot.end = hit.end;
                // A hit that has already ended by this beat starts to fade at once, even with
                // sustain on.
                dot.held = sustain && d < hit.end;
                dots.push_back (dot);
            }
            lastBeat = d;
        }
        if (d != lastSeenBeat)
        {
            lastSeenBeat = d;
            lastChangeMs = nowMs;
        }
        // Must follow the update of lastChangeMs, or the first step after a pause would still
        // count as stalled. A beat that stands still never reaches a dot's end, so after 250 ms
        // held dots are let go.
        const bool stalled = nowMs - lastChangeMs > 250.0;
        for (auto& dot : dots)
        {
            if (! dot.held)
                continue;
            if (! sustain || stalled || d < dot.start || d >= dot.end)
            {
                dot.held = false;
                // The fade counts from the release; counted from the hit, a long note would vanish
                // as soon as it ended.
                dot.timeMs = nowMs;
            }
            else
            {
                // One beat is one turn: a hit with start 4.5 and phase 0.5 stands at 0.75 of a
                // turn on beat 4.75, which is the left side.
                const double a = grooveTwoPi * ((d - dot.start) + dot.phase);
                dot.sine = (float) std::sin (a);
                dot.cosine = (float) std::cos (a);
            }
        }
    }
    const double fadeMs = fade * 1000.0;
    dots.erase (std::remove_if (dots.begin(), dots.end(), [&] (const Dot& dot) { return ! dot.held && nowMs - dot.timeMs > fadeMs; }),
                dots.end());
    // New dots are appended, so cutting from the front drops the oldest, held or not.
    if ((int) dots.size() > maxDots)
        dots.erase (dots.begin(), dots.end() - maxDots);
    return ! dots.empty();
}

void GrooveView::setSustain (bool on, double nowMs)
{
    sustain = on;
    // Releasing here starts the fade even when no beat is running, a case in which step leaves
    // held dots alone.
    if (! on)
        for (auto& dot : dots)
            if (dot.held)
            {
                dot.held = false;
                dot.timeMs = nowMs;
            }
}

void GrooveView::setFadeFromFraction (float fraction)
{
    // Maps the track to 0.15 to 4 seconds, so 0.5 gives 2.075; the lower limit also keeps the fade
    // time that draw divides by above zero.
    fade = juce::jlimit (0.15f, 4.0f, 0.15f + 3.85f * fraction);
}

void GrooveView::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour trace, float unit, double nowMs) const
{
    const float R = std::min (area.getWidth(), area.getHeight()) / 2.0f - 14.0f * unit;
    if (R < 20.0f * unit)
        return;
    const float cx = area.getCentreX(), cy = area.getCentreY();
    const float diagonal = 0.7071f * R;
    g.setColour (juce::Colour (0x16ffffff));
    g.drawLine (cx - diagonal, cy - diagonal, cx + diagonal, cy + diagonal, 1.0f);
    g.drawLine (cx - diagonal, cy + diagonal, cx + diagonal, cy - diagonal, 1.0f);
    g.setColour (juce::Colour (0x0affffff));
    for (float r : { 0.333f * R, 0.667f * R, R })
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);

    const auto font = uikit::uiFontSemiBold (9.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0x38ffffff));
    const float labelHeight = 12.0f * unit;
    auto centred = [&] (const juce::String& text, float top) {
        const float w = std::max (font.getStringWidthFloat (text) + 8.0f * unit, 60.0f * unit);
        g.drawText (text, juce::Rectangle<float> (cx - w / 2.0f, top, w, labelHeight), juce::Justification::centred, false);
    };
    centred ("DOWN", cy + R - 12.0f * unit);
    centred ("UP", cy - R + 1.0f * unit);
    const float syncWidth = std::max (font.getStringWidthFloat ("SYNC") + 6.0f * unit, 34.0f * unit);
    g.drawText ("SYNC", juce::Rectangle<float> (cx - R + 2.0f * unit, cy - labelHeight / 2.0f, syncWidth, labelHeight),
                juce::Justification::centredLeft, false);
    g.drawText ("SYNC", juce::Rectangle<float> (cx + R - 2.0f * unit - syncWidth, cy - labelHeight / 2.0f, syncWidth, labelHeight),
                juce::Justification::centredRight, false);
    g.setColour (juce::Colour (0x50ffffff));
    g.fillEllipse (cx - 2.0f * unit, cy - 2.0f * unit, 4.0f * unit, 4.0f * unit);

    const double fadeMs = fade * 1000.0;
    for (const auto& dot : dots)
    {
        const float alpha = dot.held ? 1.0f : (float) (1.0 - (nowMs - dot.timeMs) / fadeMs);
        if (alpha <= 0.0f)
            continue;
        const float r = (0.78f * dot.velocity + 0.22f) * R;
        // Screen y grows downwards, so adding the cosine puts phase 0 at DOWN, 0.25 on the right
        // and 0.5 at UP.
        const float x = cx + r * dot.sine, y = cy + r * dot.cosine;
        if (dot.held)
        {
            const double from = grooveTwoPi * dot.phase;
            double to = std::atan2 ((double) dot.sine, (double) dot.cosine);
            // atan2 gives -pi to pi, so turns are added until the end lies past the start. From
            // phase 0.75 (4.71) to the bottom, 0 becomes 6.28 and the sweep 1.57, which is drawn
            // with 18 segments.
            while (to < from)
                to += grooveTwoPi;
            const double sweep = std::min (to - from, grooveTwoPi);
            if (sweep > 0.02)
            {
                int segments = std::max (4, (int) (12.0 * sweep));
                juce::Path arc;
                for (int i = 0; i <= segments; ++i)
                {
                    const double a = from + sweep * i / segments;
                    const float px = cx + r * (float) std::sin (a), py = cy + r * (float) std::cos (a);
                    if (i == 0)
                        arc.startNewSubPath (px, py);
                    else
                        arc.lineTo (px, py);
                }
                g.setColour (trace.withAlpha (0.22f * dot.velocity + 0.18f));
                g.strokePath (arc, juce::PathStrokeType (std::max (1.0f, 1.5f * unit)));
            }
        }
        // Squaring alpha makes the fade drop quickly at first: halfway through, a quarter of the
        // brightness is left.
        const float G = (0.7f * dot.velocity + 0.3f) * alpha * alpha;
        const float s = (8.0f * dot.velocity + 4.0f) * unit;
        g.setColour (trace.withAlpha (0.22f * G));
        g.fillEllipse (x - 2.2f * s, y - 2.2f * s, 4.4f * s, 4.4f * s);
        g.setColour (trace.withAlpha (G));
        g.fillEllipse (x - s, y - s, 2.0f * s, 2.0f * s);
    }
}
} // namespace glimmerkey::windows
