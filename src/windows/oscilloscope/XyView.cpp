/*
 * Turns the latest samples of two channels into a figure and draws it over its own fading trail.
 * Each step rebuilds the path, scaled to a peak of 1, and advances frameCounter; draw compares
 * that with drawnFrame, so several repaints of one step fade the trail only once. Both draw and
 * trailFrames take the square root of persist as the fade per frame and must keep agreeing on it.
 */
#include "windows/oscilloscope/XyView.h"

#include <cmath>

namespace glimmerkey::windows
{
bool XyView::step (const ScopeRings& rings, double sampleRate)
{
    const std::int64_t c = rings.counter;
    const auto d = (std::int64_t) (sampleRate * offsetMs / 1000.0);
    const auto n = std::min ((std::int64_t) (0.03 * sampleRate), (std::int64_t) 8192);
    // The right window ends at the counter and the left one d samples earlier; at 48 kHz n is
    // 1440, and a 10 ms offset makes d 480.
    const auto g = c - d - n;
    // The floor keeps silence from dividing by zero and limits the gain to 10,000.
    float peak = 1e-4f;
    for (std::int64_t i = 0; i < n; ++i)
        peak = std::max ({ peak, std::abs (rings.leftAt (g + i)), std::abs (rings.rightAt (g + d + i)) });
    gain = 1.0f / peak;

    figure.clear();
    float lastX = 0.0f, lastY = 0.0f;
    bool started = false;
    for (std::int64_t i = 0; i < n; ++i)
    {
        const float x = gain * rings.rightAt (g + d + i);
        const float y = -gain * rings.leftAt (g + i);
        // Distance is measured from the last point kept, so slow movement still adds up to a new
        // point.
        if (started && std::hypot (x - lastX, y - lastY) < 0.01f)
            continue;
        if (! started)
            figure.startNewSubPath (x, y);
        else
            figure.lineTo (x, y);
        started = true;
        lastX = x;
        lastY = y;
    }
    ++frameCounter;
    return trailFrames() >= rings.quietTicks;
}

int XyView::trailFrames() const
{
    if (persist < 0.001f)
        return 1;
    // Frames until alpha 255 has faded to 1, plus two: persist 0.25 halves the alpha each frame,
    // which gives 8 + 2 = 10.
    return (int) std::ceil (std::log (1.0 / 255.0) / std::log (std::sqrt ((double) persist))) + 2;
}

void XyView::setParameter (int slider, float fraction)
{
    fraction = juce::jlimit (0.0f, 1.0f, fraction);
    if (slider == 0)
        offsetMs = 10.0f * fraction;
    else if (slider == 1)
        persist = 0.98f * fraction;
    else if (slider == 2)
        glow = 4.0f * fraction;
}

float XyView::parameterFraction (int slider) const
{
    return slider == 0 ? offsetMs / 10.0f : slider == 1 ? persist / 0.98f : glow / 4.0f;
}

juce::String XyView::parameterText (int slider) const
{
    if (slider == 0)
        return "Offset " + juce::String (offsetMs, 1) + "ms";
    if (slider == 1)
        return "Persist " + juce::String (persist * 100.0f, 1) + "%";
    return "Glow " + juce::String (glow, 1);
}

void XyView::drawFigure (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour trace) const
{
    // The figure reaches 1 from the centre, so it spans at most 84% of the shorter side. The
    // transform acts before stroking, which leaves line widths in area units.
    const float scale = 0.42f * std::min (area.getWidth(), area.getHeight());
    const auto transform = juce::AffineTransform::scale (scale).translated (area.getCentreX(), area.getCentreY());
    if (glow > 0.3f)
    {
        g.setColour (trace.withAlpha ((juce::uint8) 0x14));
        g.strokePath (figure, juce::PathStrokeType (2.5f * glow), transform);
    }
    g.setColour (trace.withAlpha ((juce::uint8) 0xd9));
    g.strokePath (figure, juce::PathStrokeType (std::max (0.7f * glow, 0.8f)), transform);

    g.setColour (juce::Colour (0x10ffffff));
    g.fillRect (area.getX(), area.getCentreY(), area.getWidth(), 1.0f);
    g.fillRect (area.getCentreX(), area.getY(), 1.0f, area.getHeight());
    g.setColour (juce::Colour (0x08ffffff));
    g.drawLine (area.getX(), area.getY(), area.getRight(), area.getBottom(), 0.5f);
    g.drawLine (area.getX(), area.getBottom(), area.getRight(), area.getY(), 0.5f);
}

void XyView::draw (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour trace, float displayScale)
{
    if (area.getWidth() < 4 || area.getHeight() < 4)
        return;
    if (persist < 0.001f)
    {
        image = {};
        drawFigure (g, area.toFloat(), trace);
        return;
    }
    const int w = juce::roundToInt (area.getWidth() * displayScale), h = juce::roundToInt (area.getHeight() * displayScale);
    bool fresh = false;
    if (image.isNull() || image.getWidth() != w || image.getHeight() != h)
    {
        image = juce::Image (juce::Image::ARGB, w, h, true);
        fresh = true;
    }
    if (fresh || frameCounter != drawnFrame)
    {
        drawnFrame = frameCounter;
        // Fading comes before drawing, so the newest figure keeps its full strength.
        image.multiplyAllAlphas (std::sqrt (persist));
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::scale (displayScale));
        drawFigure (ig, { 0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight() }, trace);
    }
    g.drawImage (image, area.toFloat());
}

juce::String XyView::infoRight() const
{
    // The gain is 1 / peak, so this is the level of the peak: 0.5 reads -6.0 dB and silence -80.0
    // dB.
    return juce::String (-20.0 * std::log10 ((double) gain), 1) + " dB";
}
} // namespace glimmerkey::windows
