#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the content of a floating instrument window until the instrument views' own
    work replaces this file: it hosts one panel below a thin bar and offers re-dock, pin and a
    third toggle through its callbacks. */
class FloatContentHost : public juce::Component
{
public:
    FloatContentHost() = default;

    /** Shows `panel` (not owned) filling the host below its bar; null shows nothing. */
    void setPanel (juce::Component* panel);
    juce::Component* getPanel() const noexcept { return panel; }

    std::function<void()> onRedock, onPin, onToggle;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    juce::Component* panel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatContentHost)
};
