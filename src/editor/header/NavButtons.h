#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** What the mixer and playlist buttons share: a release inside (any button) clicks, and the
    outline and icon turn to the play colour while `isActive` answers true. */
class NavButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<void()> onClick;
    std::function<bool()> isActive;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    NavButton (const juce::String& tooltip, const prefs::ThemeStore& themes);
    virtual void paintIcon (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box) = 0;

private:
    const prefs::ThemeStore& themes;
};

class MixerNavButton : public NavButton
{
public:
    explicit MixerNavButton (const prefs::ThemeStore& themes) : NavButton ("Mixer", themes) {}

private:
    void paintIcon (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box) override;
};

class PlaylistNavButton : public NavButton
{
public:
    explicit PlaylistNavButton (const prefs::ThemeStore& themes) : NavButton ("Playlist", themes) {}

private:
    void paintIcon (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box) override;
};
} // namespace glimmerkey::editor
