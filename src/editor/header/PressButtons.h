#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** Header controls that act on the press itself (any mouse button), so a menu or a switch
    answers at once and leaving before the release changes nothing. */
class PressButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<void()> onClick;
    void mouseDown (const juce::MouseEvent& e) override;

protected:
    explicit PressButton (const juce::String& tooltip);
};

/** The preferences gear; opens the Settings menu. */
class SettingsButton : public PressButton
{
public:
    SettingsButton() : PressButton ("Preferences") {}
    void paint (juce::Graphics& g) override;
};

/** Full screen (stand-alone only); its tooltip names the way out while the window fills the screen. */
class FullscreenButton : public PressButton
{
public:
    FullscreenButton() : PressButton ("Fullscreen (F11)") {}
    std::function<bool()> isFullscreen;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
};

/** The left half of the follow/reveal pair. */
class FollowButton : public PressButton
{
public:
    FollowButton() : PressButton ("Follow playback") {}
    int followMode = 0; ///< 0 off, 1..3 the roll's follow modes
    void paint (juce::Graphics& g) override;
};

/** The right half of the follow/reveal pair. */
class RevealButton : public PressButton
{
public:
    RevealButton();
    bool revealOn = false;
    void paint (juce::Graphics& g) override;
};
} // namespace glimmerkey::editor
