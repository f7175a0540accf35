#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Stand-in for the header's small oscilloscope until the header's own work replaces this file:
    it shows the playback status it is handed and runs its timer only while visible. */
class HeaderScope : public juce::Component, private juce::Timer
{
public:
    HeaderScope() = default;
    ~HeaderScope() override { stopTimer(); }

    void setStatus (const juce::String& text, juce::Colour colour);
    const juce::String& getStatusText() const noexcept { return statusText; }
    juce::Colour getStatusColour() const noexcept { return statusColour; }

    /** Starts the display afresh at the given rate (visible), or stops it. */
    void startDisplay (int intervalMs);
    void stopDisplay() { stopTimer(); }
    bool isRunning() const noexcept { return isTimerRunning(); }

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override { repaint(); }

    juce::String statusText;
    juce::Colour statusColour { 0xff94a3b8 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderScope)
};
} // namespace glimmerkey::editor
