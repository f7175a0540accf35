#pragma once

#include "engines/ArpeggioGenerator.h"
#include "dialogs/widgets/GlowButton.h"
#include "model/NoteData.h"
#include "uikit/MenuFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The arpeggiator: a floating panel titled "Arpeggiate" in which the user shapes an arpeggio of
    the source notes with four knobs (Rate, Gate, Glide, Swing) and five rows of chips (TYPE,
    VEL, PATTERN, EXPR, OCT). Every change runs the generator over the source notes and hands the
    notes to `onPreview`; Apply and Cancel hand the decision to the owner, which closes the dialog
    (it never closes itself). Message thread only. */
class ArpDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

public:
    ArpDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~ArpDialog() override;

    std::function<void (std::vector<model::NoteData>)> onPreview;
    std::function<void()> onApply, onCancel;

    /** Beats per bar: the step of the "1 Bar" rate. */
    double barBeats = 4.0;
    /** The notes the arpeggio is made of, shared with their owner (over a whole big sketch a
        copy of its own would double what the dialog holds). */
    void setSourceNotes (std::shared_ptr<const std::vector<model::NoteData>> notes);
    const std::vector<model::NoteData>& sourceNotes() const noexcept { return *source; }

    // Chip selections.
    int tuplet = 0, pattern = 0, velocityMode = 0, expression = 1, octaves = 1;
    int seed = 42;

    /** The settings the controls describe. */
    engines::ArpSettings settings() const;
    /** Refreshes the value labels, runs the generator and hands the notes to onPreview. */
    void updatePreview();
    static double rateBeatsFor (int position, double barBeats);
    static juce::String rateName (int position);

    /** The knobs' look: a dark dial with a lit arc in the theme accent. */
    class ArpKnobLookAndFeel : public glimmerkey::uikit::MenuFitLookAndFeel
    {
    public:
        explicit ArpKnobLookAndFeel (const prefs::ThemeStore& themesToDrawWith) : themes (themesToDrawWith) {}

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                               float endAngle, juce::Slider&) override;

    private:
        const prefs::ThemeStore& themes;
    };

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Layout (public for the owner's tests).
    std::vector<juce::Rectangle<float>> typeChipRects, velChipRects, patternChipRects, exprChipRects, octChipRects;
    juce::Rectangle<float> typeCaptionRect, velCaptionRect, patternCaptionRect, exprCaptionRect, octCaptionRect;
    int typeHover = -1, velHover = -1, patternHover = -1, exprHover = -1, octHover = -1;
    int ruleY1 = -1, ruleY2 = -1, ruleY3 = 0, ruleY4 = -1;
    bool dragging = false;

    ArpKnobLookAndFeel knobLookAndFeel { themes };
    juce::Slider rateKnob, gateKnob, glideKnob, swingKnob;
    juce::Label rateLabel { {}, "Rate" }, gateLabel { {}, "Gate" }, glideLabel { {}, "Glide" }, swingLabel { {}, "Swing" };
    juce::Label rateValueLabel, gateValueLabel, glideValueLabel, swingValueLabel;
    GlowButton applyButton, cancelButton;

private:
    std::shared_ptr<const std::vector<model::NoteData>> source = std::make_shared<const std::vector<model::NoteData>>();
    void paintLargeChips (juce::Graphics&, const std::vector<juce::Rectangle<float>>&, const char* const* labels, int selected) const;
    void paintSmallChips (juce::Graphics&, const std::vector<juce::Rectangle<float>>&, const char* const* labels, int selected,
                          int hovered) const;
    juce::ComponentDragger dragger;
};
} // namespace glimmerkey::dialogs
