#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The small in-roll panel "Simplify Pitch Points" that asks how many points a curve may keep:
    a slider from 2 to `maxPoints` and two options. Every change fires onChange with the target;
    the roll reduces the curves it kept and previews them. Lays its hit rectangles out at every
    paint and press. */
class SimplifyDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

public:
    SimplifyDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~SimplifyDialog() override;

    std::function<void (int)> onChange;
    std::function<void()> onApply;
    std::function<void()> onCancel;

    int targetPoints = 8;
    int maxPoints = 64;
    int noteCount = 0;
    int totalPoints = 0;
    bool removeBeziers = false;
    bool roundToSemitone = false;
    bool sliderDrag = false;
    bool windowDrag = false;
    juce::Point<int> dragStartMouse, dragStartPosition;
    juce::Rectangle<float> closeRect, sliderRect, removeBeziersRect, roundToSemitoneRect, applyRect, cancelRect;

    /** The target for a mouse x in the dialog; stores it and fires onChange only when it differs. */
    void setTargetFromMouse (float x);
    /** The subtitle as drawn ("24 points across 3 notes"). */
    juce::String subtitle() const;
    void layOut();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    float scale() const;
};
} // namespace glimmerkey::dialogs
