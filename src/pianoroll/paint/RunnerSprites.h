#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** The running figure that rides the primary note's curve while playback runs: 36 frames of a run
    cycle, 64 x 64 px each, cut from one strip of 2304 x 64 px (a white figure on transparency),
    and the same frames tinted with the colour last asked for. Message thread only. */
class RunnerSprites
{
public:
    static constexpr int frameCount = 36;
    static constexpr int frameSize = 64;

    /** Cuts the frames from the strip when there are none yet; false when there are still none. */
    bool load();
    bool isLoaded() const noexcept { return ! frames.empty(); }

    /** Frame `index` (taken modulo the frame count) in `tint`. The tinted frames are made again
        only when the tint differs from the last one. */
    const juce::Image& frame (int index, juce::Colour tint);

    /** How many times the tinted frames were made (each tint change costs one pass over 36 frames). */
    int tintCount() const noexcept { return tints; }

    /** The strip: frame i of the run cycle in the square at x = 64 i. */
    static juce::Image drawStrip();
    /** A white-on-transparency picture in `tint`: every pixel with alpha above 4 takes the tint's
        red, green and blue times its own brightest channel, keeping its alpha; fainter pixels stay. */
    static juce::Image tinted (const juce::Image& picture, juce::Colour tint);

private:
    std::vector<juce::Image> frames, tintedFrames;
    juce::Colour tintColour;
    int tints = 0;
};
} // namespace glimmerkey::pianoroll
