#pragma once

#include "uikit/MenuFitLookAndFeel.h"
#include "views/synth/HostedPluginEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The browser's bevelled buttons: a dark chamfered tab that lights its outline in the theme's
    accent under the pointer, and upper-case condensed text. */
class HostedPluginEditor::BevelLF : public glimmerkey::uikit::MenuFitLookAndFeel
{
public:
    /** Lights the outline in the accent of the skin `themes` holds (it outlives the look). */
    explicit BevelLF (const glimmerkey::prefs::ThemeStore& themeStore) : themes (themeStore) {}

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    const glimmerkey::prefs::ThemeStore& themes;
};

/** The browser's settings button: the bevelled shape with a gear instead of text. */
class HostedPluginEditor::GearBtnLF : public HostedPluginEditor::BevelLF
{
public:
    using BevelLF::BevelLF;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

/** Appends to `path` an arc from its current point to (x, y) of radius r, as an SVG elliptical
    arc with equal radii and the large-arc flag clear; `sweep` picks the side. */
void addSvgArc (juce::Path& path, float x, float y, float r, bool sweep);
