#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The floating toolbar's height at UI scale `s`, [32·s]. */
int floatToolbarHeight (float s);
/** The smallest floating window width at UI scale `s`, [220·s]. */
int floatWindowMinWidth (float s);

/** The content of a floating instrument window: a painted toolbar with "RE-DOCK", the pin
    ("PINNED" / "AUTO") and the space lock ("SPACE: ROLL" / "SPACE: SYNTH") and a hint, above one
    content component (not owned) that fills the rest or sits centred at its own size. The buttons
    only report: the owner decides what re-dock and the pin do; the space button flips and saves
    "synthSpaceLock" itself first. Its timer follows the UI scale and grows or shrinks the window
    by the change of the toolbar's height. */
class FloatContentHost : public juce::Component, private juce::Timer
{
public:
    /** Lays itself out at the UI scale of `preferences` (where the space lock is saved too) and
        paints in the skin `themes` holds; both outlive the host. */
    FloatContentHost (glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~FloatContentHost() override;

    /** Shows `content` (not owned; may be null) below the toolbar, stretched when `fill`. */
    void setContent (juce::Component* content, bool fill);
    juce::Component* getContent() const noexcept { return content.getComponent(); }
    bool isFillingContent() const noexcept { return fillContent; }

    std::function<void()> onRedock, onPinToggle, onSpaceToggle;

    /** The UI scale in percent (75..200) the host was last laid out for. */
    int scalePercent = 100;
    void followUiScale (int intervalMs) { startTimer (intervalMs); }

    /** The buttons' hit areas (as laid out for the current preferences and scale). */
    juce::Rectangle<float> redockArea() const noexcept { return areas.redock; }
    juce::Rectangle<float> pinArea() const noexcept { return areas.pin; }
    juce::Rectangle<float> spaceArea() const noexcept { return areas.space; }
    /** The hint the toolbar shows for the pin's state. */
    static juce::String hintText (bool pinned);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Areas
    {
        juce::Rectangle<float> redock, pin, space;
    };
    void timerCallback() override;
    void layOutToolbar();
    void drawButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, bool hovered, bool pressed,
                     bool active) const;

    glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    juce::Component::SafePointer<juce::Component> content;
    bool fillContent = false;
    Areas areas;
    bool hoverRedock = false, hoverPin = false, hoverSpace = false;
    bool pressRedock = false, pressPin = false, pressSpace = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatContentHost)
};

/** A host at the preferences' UI scale, following it every 250 ms; the caller owns it and sets
    its callbacks. */
std::unique_ptr<FloatContentHost> makeFloatContentHost (glimmerkey::prefs::Preferences& preferences,
                                                        const glimmerkey::prefs::ThemeStore& themes);
