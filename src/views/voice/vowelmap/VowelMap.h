#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace glimmerkey::voice
{
class VoicePanelEngine;
}

namespace glimmerkey::views
{
/** Where the vowel map draws: a plot inset 6 px with a 13 px strip below it for the legend. A
    point (x = jaw openness, y = tongue position, both 0..1) sits at (6 + A x, E - C y). */
struct VowelMapGeometry
{
    explicit VowelMapGeometry (int width, int height) noexcept;
    juce::Point<float> toScreen (float x, float y) const noexcept { return { 6.0f + plotWidth * x, bottom - plotHeight * y }; }

    float plotWidth = 0.0f, plotHeight = 0.0f; ///< A and C
    float right = 6.0f, bottom = 6.0f;         ///< D and E
};

/** A small live plot of the singer's vowel: the five calibrated vowel points, a fading trail of
    the measured position, the raw position before vowel tuning, the position sent out and the
    template that matches. The three legend items at its foot switch the engine's map layers.
    Everything is read from the engine's atomic values; a 50 ms timer repaints it while shown and
    something it draws changed or the trail still moves. */
class VowelMap : public juce::Component, private juce::Timer
{
public:
    static constexpr int trailLength = 24;

    explicit VowelMap (voice::VoicePanelEngine& engine);
    ~VowelMap() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** The legend items' areas of the last paint: OUT, MEAS, TMPL. */
    const std::array<juce::Rectangle<int>, 3>& legendAreas() const noexcept { return legend; }

    /** Whether a paint now would draw something else than the last one did. */
    bool needsRepaint() const noexcept;

private:
    /** Every engine value the paint reads, in a fixed order. */
    using Look = std::array<float, 26>;
    Look look() const noexcept;
    bool trailSettled() const noexcept;
    void timerCallback() override;

    voice::VoicePanelEngine& engine;
    std::array<juce::Rectangle<int>, 3> legend;
    std::array<juce::Point<float>, trailLength> trail;
    int trailCount = 0;
    Look lookPainted {};
};
} // namespace glimmerkey::views
