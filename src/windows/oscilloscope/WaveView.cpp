/*
 * Turns the left ring into a steady waveform picture. Each step picks the start and length of the
 * window to show: the newest samples, a stretch aligned to the beat, or a few periods starting at
 * a rising zero crossing. It also measures the window's level and advances a frame counter. The
 * draw call then adds one trace per step to an image in which older traces fade. Positions are
 * absolute sample numbers that the rings wrap, and the window fields are shared by the stepping
 * and drawing code.
 */
#include "windows/oscilloscope/WaveView.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
constexpr int ringSize = ScopeRings::size;
const char* const waveSnapLabels[] = { "1/16", "1/8", "1/4", "1/2", "1 bar" };
// Lengths are in quarter-note beats and run parallel to the labels above; a bar counts as four
// beats.
const double waveSnapBeats[] = { 0.25, 0.5, 1.0, 2.0, 4.0 };
} // namespace

WaveView::WaveView()
{
    // The scan buffer is reserved up front so that resizing it in triggerSearch need not allocate.
    // A scan takes about two periods: at 44100 Hz and just over 20 Hz, some 4,400 values.
    smoothing.reserve (65536);
}

const char* WaveView::snapLabel (int index) noexcept
{
    return waveSnapLabels[juce::jlimit (0, 4, index)];
}

double WaveView::snapBeats (int index) noexcept
{
    return waveSnapBeats[juce::jlimit (0, 4, index)];
}

float WaveView::lockedFrequency() const noexcept
{
    switch (mode)
    {
        case Mode::follow: return followedHz;
        case Mode::midi: return midiHz > 20.0f ? midiHz : lockedHz;
        default: return 0.0f;
    }
}

// Returns false once 13 quiet ticks have passed in a row, except in snap mode with the transport
// running, where the sweep goes on through silence.
bool WaveView::step (const ScopeRings& rings, const Tick& tick)
{
    const std::int64_t c = rings.counter;
    if (mode == Mode::follow)
    {
        const float source = followTop ? tick.highestHz : tick.lowestHz;
        // When the source drops out, the last pitch decays by 4 percent a tick instead of
        // vanishing at once. From 440 Hz it falls below 15 and becomes 0 after 83 ticks.
        followedHz = source > 20.0f ? source : followedHz * 0.96f;
        if (followedHz < 15.0f)
            followedHz = 0.0f;
    }
    const double f = mode == Mode::follow ? followedHz : mode == Mode::midi ? (midiHz > 20.0f ? midiHz : lockedHz) : 0.0;
    const double sr = tick.sampleRate;
    sweepMarker = -1;

    if (mode == Mode::free)
    {
        windowLength = 4096.0;
        windowStart = (double) (c - 4096);
    }
    else if (mode == Mode::snap)
    {
        const double beats = snapBeats (snapIndex);
        // The tempo floor of 30 prevents a division by zero. At 120 bpm and 44100 Hz, 1/16 gives
        // 5512.5 samples, while 1/4 would give 22050 and is cut to 8192.
        windowLength = juce::jlimit (64.0, 8192.0, 60.0 / juce::jmax (tick.tempo, 30.0) * beats * sr);
        windowStart = (double) c - windowLength;
        if (tick.transportPlaying && sr > 0.0 && tick.tempo > 0.0)
        {
            const auto period = juce::jmax ((std::int64_t) 8, (std::int64_t) std::llround (60.0 / tick.tempo * sr * beats));
            // fmod keeps the sign of its input, so a beat before zero needs the correction: -0.25
            // on a grid of 1 becomes 0.75.
            double phase = std::fmod (tick.blockStartBeat, beats);
            if (phase < 0.0)
                phase += beats;
            const auto offset = (std::int64_t) std::llround (phase * 60.0 / tick.tempo * sr);
            // The block's start is known only as a ring position, so its age is the wrapped
            // distance to the write position. Taking the grid offset off as well gives the
            // absolute sample of the last grid line.
            const auto sinceBlock = (std::int64_t) ScopeRings::indexOf ((std::int64_t) rings.writeIndex() - tick.blockStartIndex);
            auto boundary = c - sinceBlock - offset;
            auto t = c - boundary;
            if (t >= period)
            {
                t %= period;
                boundary = c - t;
            }
            // The sweep also shows the previous pass to the right of the marker, so a full window
            // before the grid line must still be in the ring. Otherwise the window stays on the
            // newest samples.
            if (t >= 0 && (double) boundary - windowLength >= (double) (c - ringSize))
            {
                sweepMarker = (double) t < windowLength ? (int) t : -1;
                windowStart = (double) boundary;
            }
        }
    }
    else
    {
        int h = 0;
        if (f > 20.0 && sr > 0.0)
        {
            // Three periods are shown, or two if three would not fit: 100 Hz at 44100 gives 441
            // and a window of 1323, while 30 Hz at 96000 gives 3200 and falls back to 6400.
            h = (int) (sr / f);
            windowLength = juce::jlimit (64.0, 8192.0, 3.0 * h > 8192.0 ? 2.0 * h : 3.0 * h);
        }
        else
            windowLength = 8192.0;
        triggerSearch (rings, f, h, sr);
    }

    // The level of the drawn window.
    const auto first = (std::int64_t) std::floor (windowStart);
    const int count = juce::jmax (1, (int) windowLength);
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double v = rings.leftAt (first + i);
        sum += v * v;
    }
    levelRms = (float) std::sqrt (sum / count);

    ++frameCounter;
    return rings.quietTicks < 13 || (mode == Mode::snap && tick.transportPlaying);
}

// Finds the rising zero crossing nearest to where the last trigger predicts one, so the trace
// stands still from frame to frame. Without a usable pitch or enough history, the window simply
// ends at the newest sample.
void WaveView::triggerSearch (const ScopeRings& rings, double f, int h, double sampleRate)
{
    const std::int64_t c = rings.counter;
    const auto m0 = c - (std::int64_t) windowLength;
    if (! (f > 20.0) || ! (sampleRate > 0.0) || h < 4)
    {
        lastTrigger = -1;
        windowStart = (double) m0;
        return;
    }
    // A period change of more than a sixteenth drops the old trigger. From 160 samples, 170 keeps
    // it and 171 does not.
    if (lastPeriod > 0 && 16 * std::abs (lastPeriod - h) > lastPeriod)
        lastTrigger = -1;
    lastPeriod = h;

    const auto oldest = c - ringSize;
    auto m1 = m0;
    // The old trigger is carried forward by whole periods to the last one not after m0. With
    // trigger 1000, period 100 and m0 1730, the search centres on 1700.
    if (lastTrigger >= 0 && lastTrigger <= m0)
        m1 = m0 - ((m0 - lastTrigger) % h);
    // The scan reaches about half a period to each side of the expected point, with one more
    // period in front for the filter to settle.
    const int a = h / 2 >= 3 ? h / 2 : 2;
    auto s = m1 - a - h;
    auto expected = m1;
    if (s < oldest)
    {
        s = m0 - a - h;
        expected = m0;
    }
    const int n = 2 * a + h + 1;
    if (s < oldest || n < 3)
    {
        lastTrigger = -1;
        windowStart = (double) m0;
        return;
    }

    // A one-pole low-pass at 1.5 f smooths the scan before the crossings are looked for.
    smoothing.resize ((size_t) n);
    const double dt = 1.0 / sampleRate;
    const double k = dt / (1.0 / (2.0 * juce::MathConstants<double>::pi * 1.5 * f) + dt);
    float widest = 0.0f;
    smoothing[0] = rings.leftAt (s);
    for (int i = 1; i < n; ++i)
    {
        smoothing[(size_t) i] = (float) (smoothing[(size_t) i - 1] + k * (rings.leftAt (s + i) - smoothing[(size_t) i - 1]));
        widest = std::max (widest, std::abs (smoothing[(size_t) i]));
    }
    widest = std::max (widest, std::abs (smoothing[0]));

    // A crossing counts only after the signal has dipped below 5 percent of the peak, so ripple
    // around zero does not trigger.
    const float arm = -std::max (0.05f * widest, 1e-4f);
    bool armed = false;
    double best = -1.0;
    std::int64_t bestDistance = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const float y0 = smoothing[(size_t) i], y1 = smoothing[(size_t) i + 1];
        if (y0 < arm)
            armed = true;
        if (armed && y0 <= 0.0f && y1 > 0.0f)
        {
            armed = false;
            if (i + 1 < h)
                continue;
            // Linear interpolation places the crossing between two samples: -0.1 followed by 0.3
            // crosses a quarter of the way along.
            const double position = (double) (s + i) + (-y0) / (y1 - y0);
            const auto distance = std::abs ((std::int64_t) std::floor (position) - expected);
            if (best < 0.0 || distance < bestDistance)
            {
                best = position;
                bestDistance = distance;
            }
        }
    }

    // With no crossing found, an existing lock coasts on the predicted position.
    if (best < 0.0)
    {
        if (lastTrigger >= 0)
        {
            lastTrigger = expected;
            windowStart = (double) expected;
        }
        else
            windowStart = (double) m0;
        return;
    }
    // A start after m0 would run the window past the newest sample, so it moves back one period if
    // the ring still holds that.
    if (best > (double) m0 && best - h >= (double) oldest)
        best -= h;
    lastTrigger = (std::int64_t) std::floor (best);
    windowStart = best;
}

// Blends from the accent at 0 to amber at 0.25 and on to red, reached at 0.5 and held above.
juce::Colour WaveView::levelColour (float rms, juce::Colour accent)
{
    const juce::Colour amber (0xfffbbf24), red (0xffef4444);
    if (rms < 0.25f)
        return accent.interpolatedWith (amber, 4.0f * rms);
    return amber.interpolatedWith (red, std::min (1.0f, 4.0f * (rms - 0.25f)));
}

juce::Path WaveView::tracePath (const ScopeRings& rings, juce::Rectangle<float> area) const
{
    juce::Path path;
    const int columns = (int) area.getWidth();
    if (windowLength < 2.0 || columns < 2)
        return path;
    const double q = windowLength / columns;
    const float amplitude = area.getHeight() * 0.45f;
    const float cy = area.getCentreY();
    for (int i = 0; i < columns; ++i)
    {
        // Columns at or right of the sweep marker read one window earlier, so the previous pass
        // stays visible until it is overwritten.
        const bool shifted = sweepMarker >= 0 && i * q >= sweepMarker;
        const double shift = shifted ? windowLength : 0.0;
        const double t = windowStart + i * q - shift;
        const float x = area.getX() + (float) i;
        // With more than one sample per column, each column spans its lowest to highest sample, so
        // narrow peaks are not lost. Otherwise the value is interpolated between neighbouring
        // samples.
        if (q > 1.0)
        {
            const auto from = (std::int64_t) std::floor (t);
            const auto to = std::max (from + 1, (std::int64_t) std::floor (windowStart + (i + 1) * q - shift));
            float lo = rings.leftAt (from), hi = lo;
            for (auto k = from + 1; k < to; ++k)
            {
                lo = std::min (lo, rings.leftAt (k));
                hi = std::max (hi, rings.leftAt (k));
            }
            lo = std::min (1.0f, lo);
            hi = std::max (-1.0f, hi);
            if (i == 0)
                path.startNewSubPath (x, cy - amplitude * hi);
            else
                path.lineTo (x, cy - amplitude * hi);
            path.lineTo (x, cy - amplitude * lo);
        }
        else
        {
            const auto k = (std::int64_t) std::floor (t);
            const float fraction = (float) (t - std::floor (t));
            const float v = rings.leftAt (k) + fraction * (rings.leftAt (k + 1) - rings.leftAt (k));
            if (i == 0)
                path.startNewSubPath (x, cy - amplitude * v);
            else
                path.lineTo (x, cy - amplitude * v);
        }
    }
    return path;
}

void WaveView::draw (juce::Graphics& g, const ScopeRings& rings, juce::Rectangle<int> area, juce::Colour background, juce::Colour trace,
                     float displayScale, bool fullPanel)
{
    if (area.getWidth() < 4 || area.getHeight() < 4)
        return;
    const int w = juce::roundToInt (area.getWidth() * displayScale), h = juce::roundToInt (area.getHeight() * displayScale);
    const auto format = background.isOpaque() ? juce::Image::RGB : juce::Image::ARGB;
    bool fresh = false;
    if (image.isNull() || image.getWidth() != w || image.getHeight() != h || image.getFormat() != format)
    {
        image = juce::Image (format, w, h, true);
        fresh = true;
    }
    if (background.isOpaque() && (fresh || imageBackground != background.getARGB()))
    {
        juce::Graphics ig (image);
        ig.fillAll (background);
        imageBackground = background.getARGB();
        fresh = true;
    }
    // A repaint without a new step reuses the image; fading again here would make the trace's
    // afterglow depend on the repaint rate.
    if (fresh || frameCounter != drawnFrame)
    {
        drawnFrame = frameCounter;
        // Both branches leave about 55 percent of the old picture. The transparent one scales its
        // alpha, since a wash of background colour could not clear it.
        if (! fullPanel)
            image.multiplyAllAlphas (0.55f);
        else
        {
            juce::Graphics ig (image);
            ig.fillAll (background.withAlpha ((juce::uint8) 0x73));
        }
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::scale (displayScale));
        const auto local = juce::Rectangle<float> (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight());
        const auto path = tracePath (rings, local);
        // A wide, faint stroke under the narrow one gives the trace its glow.
        ig.setColour (trace.withAlpha ((juce::uint8) 0x26));
        ig.strokePath (path, juce::PathStrokeType (4.0f));
        ig.setColour (trace);
        ig.strokePath (path, juce::PathStrokeType (1.8f));
        if (sweepMarker >= 0 && windowLength > 0.0)
        {
            const float q = (float) (windowLength / (int) area.getWidth());
            ig.setColour (trace.withAlpha ((juce::uint8) 0x59));
            ig.fillRect (sweepMarker / q, 2.0f, 1.0f, (float) area.getHeight() - 4.0f);
        }
    }
    g.drawImage (image, area.toFloat());

    // The grid is drawn onto the panel and not into the image, so it neither fades nor builds up.
    if (fullPanel)
    {
        const float cy = (float) area.getCentreY();
        const float span = area.getHeight() * 0.45f;
        g.setColour (juce::Colour (0x0cffffff));
        for (float level : { 0.25f, 0.5f, 0.75f, 1.0f })
            for (float sign : { -1.0f, 1.0f })
                g.fillRect ((float) area.getX(), cy + sign * span * level, (float) area.getWidth(), 1.0f);
        for (int i = 1; i < 8; ++i)
            g.fillRect ((float) area.getX() + area.getWidth() * i / 8.0f, (float) area.getY(), 1.0f, (float) area.getHeight());
        g.setColour (juce::Colour (0x1affffff));
        g.fillRect ((float) area.getX(), cy, (float) area.getWidth(), 1.0f);
    }
}

juce::String WaveView::infoLeft() const
{
    switch (mode)
    {
        case Mode::follow:
            return followedHz > 20.0f ? juce::String (followedHz, 1) + " Hz" + (followTop ? " (top)" : " (root)") : juce::String ("---");
        case Mode::midi:
            if (lockedNoteId >= 0 && lockedFrequency() > 20.0f)
                return juce::String (lockedFrequency(), 1) + " Hz (locked)";
            if (midiHz > 20.0f)
                return juce::String (midiHz, 1) + " Hz (MIDI)";
            return learning ? "Click a note..." : "No note";
        case Mode::snap: return juce::String ("Snap: ") + snapLabel (snapIndex);
        case Mode::free: return "Free";
    }
    return {};
}

juce::String WaveView::infoRight() const
{
    // Levels at or below 1e-4 read -80 dB, which keeps zero out of the logarithm; 0.5 reads -6.0
    // dB.
    const double db = levelRms > 1e-4f ? 20.0 * std::log10 ((double) levelRms) : -80.0;
    return juce::String (db, 1) + " dB";
}
} // namespace glimmerkey::windows
