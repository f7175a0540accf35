#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the content of a floating instrument window until the instrument views' own
    work replaces this file: it hosts one panel below a bar with three controls, "RE-DOCK", the pin
    ("PINNED" / "AUTO") and the space lock ("SPACE: ROLL" / "SPACE: SYNTH"), each calling back
    when clicked. The space lock toggles and saves "synthSpaceLock" itself first. Its timer follows
    the preferences' UI scale and resizes its window. */
class FloatContentHost : public juce::Component, private juce::Timer
{
public:
    FloatContentHost();
    ~FloatContentHost() override;

    /** Shows `panel` (not owned) filling the host below its bar; null shows nothing. */
    void setPanel (juce::Component* panel);
    juce::Component* getPanel() const noexcept { return panel; }

    /** The UI scale in percent (75..200) the window was last sized for. */
    int uiScalePercent = 100;
    /** Starts following the UI scale (every `intervalMs`). */
    void followUiScale (int intervalMs) { startTimer (intervalMs); }

    std::function<void()> onRedock, onPin, onSpaceLock;

    juce::Button& getRedockButton() noexcept { return redock; }
    juce::Button& getPinButton() noexcept { return pin; }
    juce::Button& getSpaceLockButton() noexcept { return spaceLock; }
    /** Sets the pin and space-lock texts from the preferences. */
    void refreshLabels();

    static constexpr int barHeight = 28;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    juce::Component* panel = nullptr;
    juce::TextButton redock { "RE-DOCK" }, pin { "PINNED" }, spaceLock { "SPACE: ROLL" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatContentHost)
};
