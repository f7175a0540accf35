#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** Call-out boxes (metronome popup, tips) as a dark glass panel. */
class GlassCallOutLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path& outline, juce::Image& cache) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
};
} // namespace glimmerkey::uikit
