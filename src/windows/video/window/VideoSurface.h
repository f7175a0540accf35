#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::windows
{
/** The video's picture, laid over the video area: it draws the engine's newest picture, scaled
    to its own size in physical pixels, one to one. Mouse clicks pass through to the content. */
class VideoSurface : public juce::Component
{
public:
    VideoSurface();

    /** Where the picture comes from (the engine's newest; a null image draws black). */
    std::function<juce::Image()> pictureSource;

    void paint (juce::Graphics& g) override;
};
} // namespace glimmerkey::windows
