#pragma once

#include "dialogs/widgets/GlowButton.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/WaveformCanvas.h"
#include "model/NoteData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The detuned-unison panel: the voice count, the detune (in semitones or cents) and a depth
    envelope over the note, with a picture of where the voices sit. Every change builds the voices
    of the source note and hands them to `onChange`; the owner decides with Apply and Cancel and
    closes the dialog from those callbacks (it never closes itself). Message thread only. */
class UnisonDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const prefs::ShortcutRegistry& shortcuts;

public:
    /** A slider that, while dragged, snaps to whole steps (semitones or hundreds of cents) near
        them; Alt drags freely. */
    class SemitoneDetentSlider : public juce::Slider
    {
    public:
        double detentInterval = 1.0, detentWidth = 0.1;
        double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;
    };

    UnisonDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const prefs::ShortcutRegistry& shortcuts);
    ~UnisonDialog() override;

    std::function<void (std::vector<model::NoteData>)> onChange;
    std::function<void()> onApply, onCancel;

    /** The source note, set by the owner before the first notifyChanged. */
    model::NoteData note;
    bool centsMode = false;

    int voices() const { return (int) voicesSlider.getValue(); }
    /** The detune in semitones, whatever the unit shown. */
    double detuneSemitones() const { return centsMode ? detuneSlider.getValue() / 100.0 : detuneSlider.getValue(); }

    void notifyChanged();
    void setCentsMode (bool cents);
    void updateDetuneLabel();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<int, 2> separatorY {};
    int previewTop = 0, previewHeight = 0, toggleTop = 0;
    juce::Rectangle<float> semitonesToggleBounds, centsToggleBounds;
    bool dragging = false;

    PitchPointSliderLookAndFeel sliderLookAndFeel { themes };
    juce::Slider voicesSlider;
    SemitoneDetentSlider detuneSlider;
    juce::Label voicesLabel { {}, "Voices" }, detuneLabel { {}, "Detune" };
    juce::Label voicesValueLabel { {}, "3" }, detuneValueLabel { {}, "2.00 st" };
    WaveformCanvas curveCanvas { preferences, themes };
    juce::Label depthLabel { {}, "Depth Env" };
    GlowButton applyButton, cancelButton;

private:
    void layoutToggles();
    void paintToggle (juce::Graphics&, juce::Rectangle<float>, bool left, bool selected, const char* text) const;
    void paintPreview (juce::Graphics&) const;
    juce::ComponentDragger dragger;
};
} // namespace glimmerkey::dialogs
