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
/** Transport controls that act on a release inside; those with a right-click callback route a
    right-button release there instead. */
class ReleaseButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<void()> onClick, onRightClick;
    bool flat = false; ///< the header draws only the icon on its own background
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    explicit ReleaseButton (const juce::String& tooltip);
    /** The background rounded square of the non-flat look. */
    void paintPlate (juce::Graphics& g, juce::Colour fill);
    juce::Point<float> iconCentre() const;
};

class RecordButton : public ReleaseButton
{
public:
    /** The ring and its pulse are drawn at the preferences' UI scale. */
    explicit RecordButton (const prefs::Preferences& preferences);
    bool armed = false, recording = false, hovered = false;
    float pulsePhase = 0.0f;
    /** One tick of the recording pulse: 0.25 rad, wrapped once past a full turn. */
    static float advancePulse (float phase) noexcept;
    void paint (juce::Graphics& g) override;

private:
    const prefs::Preferences& preferences;
};

class MicButton : public ReleaseButton
{
public:
    explicit MicButton (const prefs::ThemeStore& themes);
    bool active = false, recording = false;
    void paint (juce::Graphics& g) override;

private:
    const prefs::ThemeStore& themes;
};

class PlayButton : public ReleaseButton
{
public:
    explicit PlayButton (const prefs::ThemeStore& themes);
    bool playing = false;
    void paint (juce::Graphics& g) override;

private:
    const prefs::ThemeStore& themes;
};

class SoundButton : public ReleaseButton
{
public:
    explicit SoundButton (const prefs::ThemeStore& themes);
    bool outputOn = true, signalLit = false;
    /** The signal lamp: lights above 0.004 and, once lit, stays lit while the level is above 0.0008. */
    static bool nextSignalLit (bool lit, float level) noexcept;
    void paint (juce::Graphics& g) override;

private:
    const prefs::ThemeStore& themes;
};

/** The loop switch; it acts on the press. */
class LoopButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    LoopButton (const prefs::ThemeStore& themes, const prefs::Preferences& preferences);
    bool loopOn = false, selectionLoopAvailable = false, hostLoopInCharge = false;
    std::function<void()> onClick;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    const prefs::ThemeStore& themes;
    const prefs::Preferences& preferences;
};
} // namespace glimmerkey::editor
