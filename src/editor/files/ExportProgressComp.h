#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace glimmerkey::editor
{
/** The render's progress card content: "Rendering offline - 42%", a bar and a hint; it repaints
    itself every 66 ms from the render's progress value. */
class ExportProgressComp : public juce::Component, private juce::Timer
{
public:
    ExportProgressComp (const std::atomic<float>& progress, bool forScan);
    ~ExportProgressComp() override;

    juce::String progressText() const;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { repaint(); }

    const std::atomic<float>& progress;
    const bool forScan;
};
} // namespace glimmerkey::editor
