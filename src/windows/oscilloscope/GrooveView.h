#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace glimmerkey::windows
{
/** A note start as the Groove view receives it from the roll. */
struct GrooveHit
{
    float phase = 0.0f;    ///< start beat minus its whole part
    float velocity = 0.0f; ///< 0..1
    double start = 0.0, end = 0.0;
};

/** The Groove view of a visualizer panel: a clock of one beat per turn on which every note start
    the play head passes becomes a dot at its place in the beat (on the beat at the bottom, the
    off-beat at the top), further out the louder it is, fading over FADE seconds; with SUSTAIN a
    held note keeps sweeping round until it ends. */
struct GrooveView
{
    struct Dot
    {
        float sine = 0.0f, cosine = 1.0f, velocity = 0.0f;
        double timeMs = 0.0;
        float phase = 0.0f;
        double start = 0.0, end = 0.0;
        bool held = false;
    };

    static constexpr int maxDots = 160;

    float fade = 1.2f;
    bool sustain = false;
    double lastBeat = -1.0;
    double lastSeenBeat = -1.0, lastChangeMs = 0.0;
    std::vector<Dot> dots;

    GrooveView() { dots.reserve (maxDots + 64); }

    /** The groove step at `nowMs` with the play head at `beat` (none without the roll's sources);
        returns whether there are dots. */
    bool step (const double* beat, const std::function<std::vector<GrooveHit> (double from, double to)>& hitsBetween, double nowMs);
    /** The panel stopped showing: no burst of old hits when it shows again. */
    void forgetBeat() noexcept { lastBeat = -1.0; }
    void setSustain (bool on, double nowMs);
    /** FADE from a fraction of its slider, 0.15..4 s. */
    void setFadeFromFraction (float fraction);

    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour trace, float unit, double nowMs) const;
};
} // namespace glimmerkey::windows
