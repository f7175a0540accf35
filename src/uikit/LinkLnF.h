#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit::VoridAzuze
{
/** Link toggle buttons: a chain-link glyph, green while on. */
class LinkLnF : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
} // namespace glimmerkey::uikit::VoridAzuze
