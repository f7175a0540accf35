#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit::VoridAzuze
{
/** Link toggle buttons: a chain-link glyph, green while on. */
class LinkLnF : public MenuFitLookAndFeel
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
} // namespace glimmerkey::uikit::VoridAzuze
