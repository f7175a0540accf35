#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** Records, pass by pass, the colour of one pixel of an image that a paint draws into, so that a
    report can say which pass changed it. Off except during a probe run, where each labelled step
    costs one flag test. */
class PaintProbe
{
public:
    /** Points the probe at an image and a pixel, and enables it. */
    void begin (const juce::Image& image, juce::Point<int> point);
    /** Disables it and lets the image go (the lines stay). */
    void end();
    bool isEnabled() const noexcept { return enabled; }

    /** After a labelled step: "  * " when the pixel changed (or on the first line), else four
        spaces, then the label, ": " and the colour as AARRGGBB. */
    void record (const char* label);

    const juce::StringArray& lines() const noexcept { return log; }
    void clearLines() { log.clear(); }
    std::uint32_t lastColour() const noexcept { return last; }

    /** The colour of a pixel, 0 outside the image (negative coordinates included). */
    static std::uint32_t pixelAt (const juce::Image& image, juce::Point<int> point);

private:
    bool enabled = false;
    juce::Image target;
    juce::Point<int> at;
    std::uint32_t last = 0;
    juce::StringArray log;
};
} // namespace glimmerkey::pianoroll
