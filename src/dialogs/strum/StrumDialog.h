#pragma once

#include "dialogs/widgets/GlowButton.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/WaveformCanvas.h"
#include "dialogs/widgets/WaveformIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The strum generator: a small panel that holds how the notes of each chord are spread in time -
    the direction (Up, Down, Random), the amount in beats (a slider and six chips), the spread
    curve and the End Mode (Maintain, Extend). Every change fires `onChange`; the owner previews,
    and decides with Apply and Cancel, closing the dialog from those callbacks (it never closes
    itself). Message thread only. */
class StrumDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const prefs::ShortcutRegistry& shortcuts;

public:
    StrumDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const prefs::ShortcutRegistry& shortcuts);
    ~StrumDialog() override;

    std::function<void()> onChange, onApply, onCancel;

    int direction = 0; ///< 0 Up, 1 Down, 2 Random
    int endMode = 0;   ///< 0 Maintain, 1 Extend
    double amountBeats = 0.125;
    bool amountIsCustom = false;
    double tempoBpm = 120.0;
    int randomSeed = 42;

    /** The amount as a time at the tempo: "63ms", "1.5s", "12.5s". */
    static juce::String timeText (double amountBeats, double tempoBpm);
    void updateTimeLabel();
    /** The chip values in beats: 1/32 .. 1. */
    static const std::array<double, 6>& chipBeats();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Layout (public for the owner's tests).
    juce::Rectangle<float> upRect, downRect, randomRect, maintainRect, extendRect, endModeLabelRect, chipsRect;
    int directionRowY = 0;
    std::array<int, 3> separatorY {};
    bool dragging = false;

    WaveformCanvas curveCanvas { preferences, themes };
    std::array<WaveformIconButton, 3> curvePresetButtons = makeIconButtons<3> (themes);
    juce::Label amountLabel { {}, "Amount" }, timeLabel;
    juce::Slider amountSlider;
    GlowButton applyButton, cancelButton;
    PitchPointSliderLookAndFeel sliderLookAndFeel { themes };

private:
    void changed();
    void drawSegments (juce::Graphics&, const juce::Rectangle<float>* segments, int count, const char* const* labels, int selected,
                       float fontSize, bool endModeLook) const;
    juce::ComponentDragger dragger;
};
} // namespace glimmerkey::dialogs
