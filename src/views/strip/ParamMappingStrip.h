#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the parameter-mapping strip above the synth view until the instrument views' own
    work replaces this file: it keeps the synth line and the switches the editor shell reads. */
class ParamMappingStrip : public juce::Component
{
public:
    ParamMappingStrip();

    /** The synth line: name, subtitle (the MPE hint) and badge kind 0..3. */
    void setSynthInfo (const juce::String& name, const juce::String& subtitle, int badgeKind);
    const juce::String& synthName() const noexcept { return name; }
    const juce::String& synthSubtitle() const noexcept { return subtitle; }
    int badgeKind() const noexcept { return badge; }

    /** Rebuilds the 128 macro names (the stand-in counts the calls). */
    void refreshParamList() { ++paramListRefreshes; }
    int paramListRefreshCount() const noexcept { return paramListRefreshes; }

    /** Raised by the strip's own controls (the editor installs them). */
    std::function<void()> onOpenMidiSettings;
    std::function<void()> onCloseMixer;
    std::function<void()> onFitRequest;
    /** The synth line's badge kind changed (setSynthInfo). */
    std::function<void (int badgeKind)> onBadgeKindChanged;

    /** A parameter learn is waiting, and the phase (radians) of its pulsing glow. */
    bool learning = false;
    float learnPulsePhase = 0.0f;
    /** Raised by the strip's "Check MPE" button. */
    std::function<void()> onMpeCheck;
    juce::Button& getCheckMpeButton() noexcept { return checkMpeButton; }

    bool detached = false;
    bool automationOn = false;
    bool midiOutputEnabled = true;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::TextButton checkMpeButton { "Check MPE" };
    juce::String name, subtitle;
    int badge = 0, paramListRefreshes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamMappingStrip)
};
