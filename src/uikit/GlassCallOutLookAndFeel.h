#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::uikit
{
/** Call-out boxes (metronome popup, tips) as a dark glass panel, their border at the UI scale of
    the preferences it is given (they outlive it). */
class GlassCallOutLookAndFeel : public MenuFitLookAndFeel
{
public:
    explicit GlassCallOutLookAndFeel (const prefs::Preferences& preferencesToUse) : preferences (preferencesToUse) {}

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path& outline, juce::Image& cache) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;

private:
    const prefs::Preferences& preferences;
};
} // namespace glimmerkey::uikit
