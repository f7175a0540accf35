#include "prefs/Theme.h"

namespace glimmerkey::prefs
{
namespace
{
// The order theme files and the plug-in state list the colours in.
juce::uint32 Theme::*const colourFields[Theme::numColours] = {
    &Theme::background, &Theme::headerBg, &Theme::accent, &Theme::accent2, &Theme::noteDefault,
    &Theme::gridLine, &Theme::playheadColor, &Theme::playColor, &Theme::buttonBg, &Theme::noteTop,
    &Theme::navBar, &Theme::laneBg, &Theme::rulerBg, &Theme::toolbarBg, &Theme::topBarBg
};

const char* const colourNames[Theme::numColours] = {
    "background", "headerBg", "accent", "accent2", "noteDefault", "gridLine", "playheadColor", "playColor",
    "buttonBg", "noteTop", "navBar", "laneBg", "rulerBg", "toolbarBg", "topBarBg"
};
} // namespace

bool isLightColour (juce::Colour colour)
{
    const auto largest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
    return largest > 127; // brightness largest / 255 above one half
}

bool Theme::isLight() const
{
    return isLightColour (juce::Colour (background));
}

juce::Colour Theme::toolbarBackground() const
{
    return juce::Colour (toolbarBg != 0 ? toolbarBg : background);
}

bool Theme::isToolbarLight() const
{
    return isLightColour (toolbarBackground());
}

juce::Colour Theme::topBarBackground() const
{
    return topBarBg != 0 ? juce::Colour (topBarBg) : toolbarBackground().darker (0.05f);
}

juce::Colour Theme::rulerBackground() const
{
    return juce::Colour (rulerBg != 0 ? rulerBg : headerBg);
}

juce::Colour Theme::buttonBackground() const
{
    if (buttonBg != 0)
        return juce::Colour (buttonBg);
    return juce::Colour (isLight() ? 0xffe2e8f0 : 0xff0a0e18);
}

juce::Colour Theme::panelShade() const
{
    return juce::Colour (background).darker (isLight() ? 0.05f : 0.15f);
}

juce::Colour Theme::noteFillColour() const
{
    return noteTop != 0 ? juce::Colour (noteTop) : juce::Colour (noteDefault).brighter (0.2f);
}

juce::Colour Theme::laneColour() const
{
    return laneBg != 0 ? juce::Colour (laneBg) : panelShade();
}

juce::Colour Theme::navBarColour() const
{
    return juce::Colour (navBar != 0 ? navBar : 0xff080d18);
}

juce::uint32& Theme::colourAt (int index)
{
    jassert (juce::isPositiveAndBelow (index, numColours));
    return this->*colourFields[juce::jlimit (0, numColours - 1, index)];
}

juce::uint32 Theme::colourAt (int index) const
{
    jassert (juce::isPositiveAndBelow (index, numColours));
    return this->*colourFields[juce::jlimit (0, numColours - 1, index)];
}

const char* Theme::colourName (int index)
{
    return colourNames[juce::jlimit (0, numColours - 1, index)];
}
} // namespace glimmerkey::prefs
