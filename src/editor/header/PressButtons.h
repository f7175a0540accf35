#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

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
    /** Every press button paints in the selected skin of `themes`. */
    PressButton (const juce::String& tooltip, const prefs::ThemeStore& themes);
    const prefs::ThemeStore& themes;
};

/** The preferences gear; opens the Settings menu. */
class SettingsButton : public PressButton
{
public:
    explicit SettingsButton (const prefs::ThemeStore& themesToUse) : PressButton ("Preferences", themesToUse) {}
    void paint (juce::Graphics& g) override;
};

/** Full screen (stand-alone only); its tooltip names the way out while the window fills the screen. */
class FullscreenButton : public PressButton
{
public:
    explicit FullscreenButton (const prefs::ThemeStore& themesToUse) : PressButton ("Fullscreen (F11)", themesToUse) {}
    std::function<bool()> isFullscreen;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
};

/** The left half of the follow/reveal pair. */
class FollowButton : public PressButton
{
public:
    /** Its icon is sized by the preferences' UI scale. */
    FollowButton (const prefs::ThemeStore& themesToUse, const prefs::Preferences& preferencesToUse)
        : PressButton ("Follow playback", themesToUse), preferences (preferencesToUse)
    {
    }
    int followMode = 0; ///< 0 off, 1..3 the roll's follow modes
    /** Whether the button has shown the roll's mode yet: the first mode it takes is the one the
        window opened with, not a change to announce. */
    bool showsRollMode = false;
    void paint (juce::Graphics& g) override;

    /** What the mode is called where the window names it: "Follow: Off", "Follow: Play" (the
        view keeps the playhead in sight), "Follow: Cam" (it rides the camera path) or "Follow:
        Note" (it glides after the followed note). */
    static juce::String modeText (int mode);

private:
    const prefs::Preferences& preferences;
};

/** The right half of the follow/reveal pair. */
class RevealButton : public PressButton
{
public:
    /** Its icon is sized by the preferences' UI scale. */
    RevealButton (const prefs::ThemeStore& themes, const prefs::Preferences& preferences);
    bool revealOn = false;
    void paint (juce::Graphics& g) override;

private:
    const prefs::Preferences& preferences;
};
} // namespace glimmerkey::editor
