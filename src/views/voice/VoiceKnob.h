#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::views
{
/** The voice panel's dial: a small dark knob that carries its caption under it and shows its
    value text in place of the caption while the pointer is over it. */
class VoiceKnob : public juce::Slider
{
public:
    explicit VoiceKnob (const juce::String& captionText);

    /** Where a knob of w x h draws its parts. */
    struct Geometry
    {
        int diameter = 0, captionHeight = 0;
        juce::Rectangle<int> dial, captionStrip;
        float unit = 0.0f, radius = 0.0f;
    };
    static Geometry geometry (int w, int h) noexcept;
    /** The pointer angle for the value (1.25 pi at the minimum, 2.75 pi at the maximum). */
    static float angleFor (double value, double minimum, double maximum) noexcept;

    /** The text under the dial now: the value text while hovered, else the caption. */
    juce::String shownText() const;
    bool isHovered() const noexcept;

    juce::String caption;

    /** The skin the arc and the hovered caption light in, and the preferences whose UI scale the
        caption's face undoes; handed over by the builder. A knob without them paints its dial in
        no accent at the face's own size. */
    void useStores (const prefs::ThemeStore& skin, const prefs::Preferences& preferences) noexcept;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    const prefs::ThemeStore* themes = nullptr;
    const prefs::Preferences* preferenceStore = nullptr;
};

/** The knob builder: range, a silent start value (clamped into the range), the slider look for
    plain sliders, the window's stores for a VoiceKnob, suffix and help; makes the control a
    visible child of `parent`. The change handler is attached afterwards, so building never runs it. */
void configureSlider (juce::Component& parent, juce::Slider& slider, double minimum, double maximum, double step,
                      double start, const juce::String& suffix, const juce::String& help, float layoutScale,
                      const prefs::ThemeStore& skin, const prefs::Preferences& preferences);
/** A caption label beside a control. */
void configureCaption (juce::Component& parent, juce::Label& label, const juce::String& text);
} // namespace glimmerkey::views
