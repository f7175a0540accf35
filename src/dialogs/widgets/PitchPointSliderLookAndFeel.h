#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::dialogs
{
/** The dialogs' thin horizontal slider: a hairline track, the value part in the theme accent and a
    small lit thumb that glows while dragged. Keeps no state; reads the accent at each draw. */
class PitchPointSliderLookAndFeel : public glimmerkey::uikit::MenuFitLookAndFeel
{
public:
    explicit PitchPointSliderLookAndFeel (const prefs::ThemeStore& themesToDrawWith) : themes (themesToDrawWith) {}

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    const prefs::ThemeStore& themes;
};
} // namespace glimmerkey::dialogs
