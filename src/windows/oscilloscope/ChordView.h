#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace glimmerkey::windows
{
/** The Chord view of a visualizer panel: three sine oscillators, one per axis, at the frequency
    ratios between the chord's first, middle and last pitches, drawn as a slowly drifting 3-D
    curve that spins freely or in time with the host, and can be orbited with the mouse. */
struct ChordView
{
    struct Point3
    {
        float x, y, z;
    };

    std::vector<double> pitches;
    std::vector<Point3> points;
    float radius = 1.0f;
    float yaw = 0.0f, pitch = 0.35f;
    float spin = 0.004f;
    bool sync = false;
    int syncPeriod = 2;
    float syncOffset = 0.0f;
    double clockBeats = 0.0, clockMs = 0.0;
    bool orbiting = false;
    juce::Point<float> orbitFrom;
    float yawAtPress = 0.0f, pitchAtPress = 0.0f;

    static constexpr int pointCount = 1401;

    ChordView() { points.reserve (pointCount); }

    static const char* syncPeriodName (int period) noexcept;
    static double barsPerTurn (int period) noexcept;

    /** The tempo angle's transports. */
    struct Clock
    {
        bool hostPlaying = false;
        double hostBeat = 0.0;
        bool ownPlaying = false;
        double ownBeat = 0.0;
        double tempo = 120.0;
        int numerator = 4, denominator = 4;
        double nowMs = 0.0;
    };
    /** The angle of the tempo rotation: one turn per sync period of the host's, the plug-in's own,
        or a free-running beat count. */
    float tempoOrbitAngle (const Clock& clock);

    /** The chord step: new pitches, the rotation, the figure. Returns whether there are pitches. */
    bool step (std::vector<double> newPitches, const Clock& clock, double nowMs);
    /** Rebuilds the figure for the current pitches, yaw and pitch at time `nowMs`. */
    void buildFigure (double nowMs);

    void startOrbit (juce::Point<float> at);
    void orbitTo (juce::Point<float> at, const Clock& clock);
    void resetView();
    void setSync (bool on, const Clock& clock);
    /** The SPIN slider at a fraction of its track. */
    void setSpinFromFraction (float fraction);
    float spinFraction() const;
    juce::String spinText() const;
    /** The footer's right text: the intervals as just ratios, or "Drag to orbit". */
    juce::String intervalText() const;

    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour trace, float unit) const;
};
} // namespace glimmerkey::windows
