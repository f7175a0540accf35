#pragma once

#include "engines/PitchCurveSimplification.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The in-roll panel "SIMPLIFY PITCH": mode, curve fit, presets and strength, and behind
    ADVANCED the pitch quantize, time snap and reach. It computes nothing: every change fires
    onChange, the roll previews with `settings` and writes the counts and errors back for the
    result line. Lays its hit rectangles out at every paint and press. */
class PitchSimplifyDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

public:
    PitchSimplifyDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~PitchSimplifyDialog() override;

    engines::PitchSimplifySettings settings;
    std::function<void()> onChange;
    std::function<void()> onApply;
    std::function<void()> onCancel;

    int timeSnapIndex = 0;       ///< 0 OFF, 1 "1/32" .. 5 "1/2"
    double reachFraction = 0.5;  ///< the REACH slider, 0..1
    int noteCount = 0;
    int pointsBefore = 0;
    int pointsAfter = 0;
    double maxErrorCents = 0.0;
    double rmsErrorCents = 0.0;
    double gridStep = 1.0;       ///< the GRID quantize choice, semitones
    bool gridAvailable = false;
    int sliderDrag = 0;          ///< 0 none, 1 strength, 2 reach
    bool windowDrag = false;
    juce::Point<int> dragStartMouse, dragStartPosition;

    juce::Rectangle<float> closeRect, applyRect, cancelRect, curveFitRect, levelsRect, advancedRect, strengthTrack, reachTrack;
    std::array<juce::Rectangle<float>, 2> modeRects {};
    std::array<juce::Rectangle<float>, 3> presetRects {};
    std::array<juce::Rectangle<float>, 6> quantizeRects {};
    std::array<juce::Rectangle<float>, 6> timeSnapRects {};

    /** Whether ADVANCED is open: shared by every dialog for the rest of the process. */
    static bool advancedShown;

    void updateReach();
    void syncTimeSnapFromSettings();
    int quantizeIndex() const noexcept;
    static int preferredHeight (float uiScale);
    void notifyChanged();

    /** The texts of the result line and the ADVANCED summary, as drawn. */
    juce::String countsText() const;
    juce::String resultText() const;
    juce::String errorText() const;
    juce::String advancedSummary() const;
    juce::String strengthText() const;
    juce::String reachText() const;
    /** The preset lit for the strength (0 LEAN, 1 BALANCED, 2 DETAIL), -1 for none. */
    int litPreset() const noexcept;

    /** Lays the hit rectangles out for the size and the ADVANCED state. */
    void layOut();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    float scale() const;
    void settingChanged();
    void setSliderFromX (int which, float x);
    float buttonsY = 0.0f;
};
} // namespace glimmerkey::dialogs
