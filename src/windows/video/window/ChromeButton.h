#pragma once

#include "windows/video/window/VideoPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::windows
{
/** A small button of the video window: a tab-shaped face in the palette's button colours (the
    highlight colour while `on`), a label or an icon, a pointing-hand cursor; a left release
    inside it clicks. */
class ChromeButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    ChromeButton();

    std::function<void()> onClick;
    std::function<VideoPalette()> paletteSource;
    std::function<juce::Path (juce::Rectangle<float>)> icon;
    juce::String label;
    bool on = false;
    float fontSize = 11.5f;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    /** A release of the left button inside the bounds clicks; a right press or a release outside
        does nothing. */
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    /** The step icons: a bar and a triangle filling (x, y, w, h), pointing left or right. */
    static juce::Path stepIcon (juce::Rectangle<float> box, bool forward);

private:
    bool pressedWithLeft = false;
};
} // namespace glimmerkey::windows
