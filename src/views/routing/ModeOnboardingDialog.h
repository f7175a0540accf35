#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the output-mode onboarding until the MIDI routing views' own work replaces this
    file: a card over the window with two choices, MPE (0) and Pitch Wheel (1). */
class ModeOnboardingDialog : public juce::Component
{
public:
    ModeOnboardingDialog();

    /** Called with 0 (MPE) or 1 (pitch wheel). */
    std::function<void (int mode)> onChoice;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    juce::TextButton mpe { "MPE" }, pitchWheel { "Pitch Wheel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeOnboardingDialog)
};
