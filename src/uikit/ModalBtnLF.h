#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit::VoridAzuze
{
/** Buttons of modal panels: a dark tab shape, an optional accent outline and bold text. */
class ModalBtnLF : public MenuFitLookAndFeel
{
public:
    ModalBtnLF (juce::Colour accent, bool hasAccent);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::Colour accentColour;
    bool hasAccent;
    float fontSize = 11.0f;
};
} // namespace glimmerkey::uikit::VoridAzuze
