/*
 * Turns a chord into a rotating 3-D curve and draws it as depth-shaded strokes. step takes the new
 * pitches, advances yaw by the free spin or the tempo angle, and then has buildFigure fill points
 * and radius, which draw only reads. Mouse orbiting and the sync switch work on the same yaw, and
 * syncOffset ties it to the tempo angle so that the view does not jump.
 */
#include "windows/oscilloscope/ChordView.h"

#include "theory/JustRatio.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
const char* const chordPeriodNames[] = { "4 bars", "2 bars", "1 bar", "1/2 bar", "1 beat" };
const double chordBarsPerTurn[] = { 4.0, 2.0, 1.0, 0.5, 0.25 };
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
} // namespace

const char* ChordView::syncPeriodName (int period) noexcept
{
    return chordPeriodNames[juce::jlimit (0, 4, period)];
}

double ChordView::barsPerTurn (int period) noexcept
{
    return chordBarsPerTurn[juce::jlimit (0, 4, period)];
}

float ChordView::tempoOrbitAngle (const Clock& clock)
{
    double beats;
    if (clock.hostPlaying)
        beats = clock.hostBeat;
    else if (clock.ownPlaying)
        beats = clock.ownBeat;
    else
    {
        // The free-running count adds no time on its first call or when the clock goes back, and
        // at most 250 ms after a long gap. At 120 BPM a 16 ms step adds 0.032 beats.
        double elapsed = clockMs > 0.0 && clock.nowMs >= clockMs ? clock.nowMs - clockMs : 0.0;
        elapsed = std::min (elapsed, 250.0);
        clockBeats += elapsed / 60000.0 * std::max (clock.tempo, 20.0);
        beats = clockBeats;
    }
    // Storing the beat of a running transport too lets the free-running count carry on from there
    // once the transport stops.
    clockBeats = beats;
    clockMs = clock.nowMs;
    // Beats are quarter notes, so a 6/8 bar has 3. In 4/4 with one bar per turn, beat 5 is 1.25
    // turns and leaves a quarter turn.
    const double perBar = std::max (1.0, clock.numerator * 4.0 / std::max (1, clock.denominator));
    double turns = std::fmod (beats / (perBar * barsPerTurn (syncPeriod)), 1.0);
    // fmod keeps the sign, so a negative beat needs a full turn added: -0.25 becomes 0.75.
    if (turns < 0.0)
        turns += 1.0;
    return (float) (twoPi * turns);
}

bool ChordView::step (std::vector<double> newPitches, const Clock& clock, double nowMs)
{
    pitches = std::move (newPitches);
    if (! orbiting)
    {
        // The free spin is an angle per call, not per second, so its speed follows how often step
        // is called. While the mouse orbits, yaw belongs to orbitTo.
        const float next = sync ? tempoOrbitAngle (clock) + syncOffset : yaw + spin;
        yaw = (float) std::fmod ((double) next, twoPi);
    }
    buildFigure (nowMs);
    return ! pitches.empty();
}

void ChordView::buildFigure (double nowMs)
{
    points.clear();
    const size_t n = pitches.size();
    if (n == 0)
        return;
    // One note runs all three axes at the same rate. Two notes 7 semitones apart give g of about
    // 1.498, with Z a quarter cycle ahead of X. From three notes on, Z takes the last pitch: 0, 4,
    // 7 gives g 1.26 and f 1.498.
    double g = 1.0, f = 1.0, c = 0.25;
    if (n == 2)
        g = std::pow (2.0, (pitches[1] - pitches[0]) / 12.0);
    else if (n >= 3)
    {
        g = std::pow (2.0, (pitches[n / 2] - pitches[0]) / 12.0);
        f = std::pow (2.0, (pitches[n - 1] - pitches[0]) / 12.0);
        c = 0.0;
    }
    const double drift = std::fmod (nowMs * 0.001 * 6.0, 1000000.0);
    const float sy = std::sin (yaw), cyaw = std::cos (yaw), sp = std::sin (pitch), cp = std::cos (pitch);
    radius = 0.001f;
    for (int v = 0; v < pointCount; ++v)
    {
        // The curve spans 8 cycles of X, about 175 points each, and drift moves that window by 6
        // cycles a second. An exact 3:2 keeps its shape under this, while a tempered 1.498 slowly
        // changes.
        const double w = 8.0 * v / (pointCount - 1) + drift;
        const float X = (float) std::sin (twoPi * w);
        const float Y = (float) std::sin (twoPi * g * w + 0.4);
        const float Z = (float) std::sin (twoPi * (f * w + c));
        // Rotation keeps lengths, so the radius taken before it fits every yaw and pitch, and the
        // drawn size does not pulse as the figure turns.
        radius = std::max (radius, std::sqrt (X * X + Y * Y + Z * Z));
        const float x = Z * sy + X * cyaw;
        const float z1 = Z * cyaw - X * sy;
        const float y = Y * cp - z1 * sp;
        const float z = z1 * cp + Y * sp;
        points.push_back ({ x, y, z });
    }
}

void ChordView::startOrbit (juce::Point<float> at)
{
    orbiting = true;
    orbitFrom = at;
    yawAtPress = yaw;
    pitchAtPress = pitch;
}

void ChordView::orbitTo (juce::Point<float> at, const Clock& clock)
{
    yaw = yawAtPress + 0.008f * (at.x - orbitFrom.x);
    // Solves the offset for the dragged yaw, so the next synced step goes on from where the mouse
    // left it.
    if (sync)
        syncOffset = yaw - tempoOrbitAngle (clock);
    pitch = juce::jlimit (-halfPi, halfPi, pitchAtPress + 0.008f * (at.y - orbitFrom.y));
    // Snaps to a straight view within 3 degrees of either pole; the pitch is worked out from the
    // press position, so dragging on leaves the snap again.
    if (std::abs (pitch - halfPi) <= 0.05235988f)
        pitch = halfPi;
    else if (std::abs (pitch + halfPi) <= 0.05235988f)
        pitch = -halfPi;
}

void ChordView::resetView()
{
    pitch = 0.35f;
    yaw = 0.0f;
}

void ChordView::setSync (bool on, const Clock& clock)
{
    sync = on;
    if (on)
    {
        // Clearing clockMs first keeps the time since the last synced call out of the free-running
        // count. A yaw of 1.0 at a tempo angle of 2.5 then stores -1.5.
        clockMs = 0.0;
        syncOffset = yaw - tempoOrbitAngle (clock);
    }
}

void ChordView::setSpinFromFraction (float fraction)
{
    fraction = juce::jlimit (0.0f, 1.0f, fraction);
    // Five equal slots choose the period: 0.5 gives 2 (1 bar), and the clamp keeps a fraction of
    // 1.0 at 4.
    if (sync)
        syncPeriod = juce::jlimit (0, 4, (int) std::floor (5.0f * fraction));
    else
        spin = fraction < 0.03f ? 0.0f : 0.02f * fraction;
}

float ChordView::spinFraction() const
{
    return sync ? (syncPeriod + 1) / 5.0f : juce::jlimit (0.0f, 1.0f, spin / 0.02f);
}

juce::String ChordView::spinText() const
{
    if (sync)
        return syncPeriodName (syncPeriod);
    if (spin < 1e-5f)
        return "Off";
    return juce::String (spin / 0.004f, 1) + "x";
}

juce::String ChordView::intervalText() const
{
    juce::String text;
    if (pitches.size() < 2)
        text = "Drag to orbit";
    else
    {
        juce::StringArray entries;
        for (size_t i = 1; i < std::min<size_t> (pitches.size(), 4); ++i)
        {
            const double interval = pitches[i] - pitches[0];
            const auto ratio = theory::nearestJustRatio (interval);
            if (! ratio.found)
            {
                entries.add (juce::String (interval, 2) + "st");
                continue;
            }
            juce::String entry = juce::String (ratio.numerator) + ":" + juce::String (ratio.denominator);
            if (std::abs (ratio.cents) >= 0.05)
                entry << "  " << (ratio.cents > 0.0 ? "+" : "") << juce::String (ratio.cents, 1) << "c";
            entries.add (entry);
        }
        text = entries.joinIntoString ("   ");
    }
    return text + juce::String::fromUTF8 ("  \xc2\xb7  from MIDI");
}

void ChordView::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour trace, float unit) const
{
    const float e = std::min (area.getWidth(), area.getHeight()) * 0.46f / std::max (radius, 0.001f);
    if (e < 6.0f * unit)
        return;
    if (points.empty())
    {
        g.setColour (juce::Colour (0x55ffffff));
        g.setFont (uikit::uiFont (11.0f));
        g.drawText ("Play or select notes", area, juce::Justification::centred, false);
        return;
    }
    const float cx = area.getCentreX(), cy = area.getCentreY();
    std::array<juce::Path, 6> bands;
    int previousBand = -1;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const auto& a = points[i - 1];
        const auto& b = points[i];
        // Maps depth from -1..1 to 0..1; a corner of the figure can lie beyond that, hence the
        // clamp, and 0.999 keeps the band at 5 or less. A mean z of 0.5 gives 0.75 and band 4.
        const float depth = ((a.z + b.z) / 2.0f + 1.0f) / 2.0f;
        const int band = (int) std::floor (std::min (std::max (depth, 0.0f), 0.999f) * 6.0f);
        // A new subpath starts at the previous point, so the curve shows no gap where it changes
        // bands.
        if (band != previousBand)
            bands[(size_t) band].startNewSubPath (cx + e * a.x, cy - e * a.y);
        bands[(size_t) band].lineTo (cx + e * b.x, cy - e * b.y);
        previousBand = band;
    }
    // Far bands go first so that near ones cover them, from about 0.25 alpha and 0.73 units wide
    // up to 0.91 and 2.07.
    for (int i = 0; i < 6; ++i)
    {
        const float k = (i + 0.5f) / 6.0f;
        g.setColour (trace.withAlpha (0.18f + 0.8f * k));
        g.strokePath (bands[(size_t) i], juce::PathStrokeType ((0.6f + 1.6f * k) * unit, juce::PathStrokeType::curved,
                                                               juce::PathStrokeType::rounded));
    }
}
} // namespace glimmerkey::windows
