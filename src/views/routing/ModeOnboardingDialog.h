#pragma once

#include "uikit/ShadowPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** Asks a new plug-in instance how to send MIDI to the synth: two large cards, "MPE (Polyphonic)"
    (0) and "Pitch Wheel" (1). A press on a card chooses; there is no way out without a choice
    (no close button, presses elsewhere and keys do nothing). */
class ModeOnboardingDialog : public juce::Component
{
public:
    /** Scaled by `preferences` and painted in the skin `themes` holds; both outlive the dialog. */
    ModeOnboardingDialog (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);

    /** Called with 0 (MPE) or 1 (pitch wheel). */
    std::function<void (int mode)> onChoose;

    juce::Rectangle<float> mpeCard, pitchWheelCard;
    bool mpeHovered = false, pitchWheelHovered = false;

    /** The panel for a window of this size (also where the cards are laid). */
    static juce::Rectangle<float> panelFor (juce::Rectangle<int> window, float scale);
    /** Places the cards as paint does, so a press never depends on a paint having happened. */
    void layoutCards();

    void resized() override { layoutCards(); }
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    void paintCard (juce::Graphics& g, bool mpe);
    float scale() const;

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    /** The panel's wide shadow, blurred again only when the window's size or the scale moves the
        panel: each hover over a card repaints the whole dialog. */
    glimmerkey::uikit::ShadowPictures panelShadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeOnboardingDialog)
};
