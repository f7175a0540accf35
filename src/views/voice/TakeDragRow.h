#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::views
{
/** One line showing the current audio take as a file: its name, a 90-bar peak overview and a
    green arrow. Drag it out to hand the file to another program; double-click to show it in the
    file manager. Follows the take by polling every 500 ms. */
class TakeDragRow : public juce::Component, private juce::Timer
{
public:
    static constexpr int bins = 90;

    TakeDragRow();

    std::function<juce::String()> takePath;
    std::function<void (const juce::File&)> reveal;

    /** The take's path when it names an existing file, else empty. */
    juce::String currentTakePath() const;
    /** Peak of the first 256 samples of each ninetieth of the file (empty when unreadable). */
    static std::vector<float> buildOverview (const juce::File& file);
    /** Re-reads the take now (the timer's step). */
    void poll();

    const std::vector<float>& overviewBars() const noexcept { return overview; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    void timerCallback() override { poll(); }

    juce::String shownPath;
    bool dragStarted = false;
    std::vector<float> overview;
};
} // namespace glimmerkey::views
