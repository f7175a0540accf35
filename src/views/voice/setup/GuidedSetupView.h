#pragma once

#include "views/voice/setup/CalTabGeometry.h"
#include "voice/setup/GuidedSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::views
{
/** Paints the guided setup: a header while it runs, a note about what is being measured, one row
    per stage with its progress and summary, and under the open stage its step rows with the
    current step's instruction, meter and live result. Clicks open a stage, choose a step or a
    vowel hold. Sizes are design pixels times `scale`. */
class GuidedSetupView : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Paints in the skin `themes` holds, which outlives the view. */
    GuidedSetupView (voice::GuidedSetup& setup, const prefs::ThemeStore& themes);

    void paint (juce::Graphics& g) override;
    /** Repaints when what the setup would show differs from what it last asked to be painted (the
        panel's 30-per-second step calls it): a setup waiting on the user paints nothing. */
    void repaintIfChanged();
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The source note's text and colour (empty text: none). It shows whether the setup runs or
        not: what the setup would measure matters before it starts too. */
    std::function<std::pair<juce::String, juce::Colour>()> sourceNote;
    bool hasSourceNote() const { return sourceNote && sourceNote().first.isNotEmpty(); }
    /** The live input level (linear) shown while a level step captures. */
    std::function<float()> inputLevel;
    /** Called after a click changed what the panel lays out. */
    std::function<void()> onLayoutChange;
    /** Called first when a press on a stage header opened or closed a stage: the panel's height
        is fitted afresh, so it grows and shrinks with the stage. */
    std::function<void()> onStageChange;
    /** What the CAL tab's geometry depends on now; the view spans the tab from its top to the
        profile row, and the panel's controls stand over it. Unset: what the setup alone says. */
    std::function<CalTabGeometry::Inputs()> geometryInputs;
    /** The geometry's inputs the setup decides: running, the stages' completion, the open stage
        with its takes and whether the selected one is in use. */
    CalTabGeometry::Inputs setupInputs() const;
    float scale = 1.0f;

    /** The rectangles of the last paint (tests and clicks use them). */
    struct Areas
    {
        juce::Rectangle<int> header, sourceNote;
        /** Each stage's header, which a click opens (the open stage's is its title band). */
        std::array<juce::Rectangle<int>, 3> stages {};
        /** The open stage's whole box, its title row and the "vowels complete" row. */
        juce::Rectangle<int> openBox, title, vowelsDone, instruction;
        std::array<juce::Rectangle<int>, 6> steps {};
        std::array<juce::Rectangle<int>, 10> holds {};
        /** The vowel step's five-column grid of holds. */
        juce::Rectangle<int> holdGrid;
        juce::Rectangle<int> meter, result;
    };
    Areas layoutAreas() const;

    /** The stage whose collapsed header is under the pointer (the open stage's never counts), -1
        none: its header lights and its hover help says what the stage measures. */
    int hoveredStage() const noexcept { return hoverSetupStage; }
    /** The result shown beside the current step and its colour: while the step captures, the
        seconds left and the pitch heard (PITCH) or the live input level in dB; otherwise the
        step's result (the chosen hold's evaluation on VOWELS). */
    std::pair<juce::String, juce::Colour> stepResult (int stage, int step) const;
    /** What stage 0..2 measures, as its header's hover help (empty for any other number). */
    static juce::String stageHelp (int stage);

private:
    std::size_t pictureKey() const;
    std::size_t requestedKey = 0;
    void paintStage (juce::Graphics& g, int stage, juce::Rectangle<int> box, juce::Rectangle<int> band);
    void paintCurrentStep (juce::Graphics& g, int stage, int step, juce::Rectangle<int> r, const Areas& a);
    void paintMeter (juce::Graphics& g, int stage, int step, juce::Rectangle<int> r);
    int px (float v) const { return juce::roundToInt (v * scale); }

    voice::GuidedSetup& setup;
    const prefs::ThemeStore& themes;
    int hoverSetupStage = -1;
};
} // namespace glimmerkey::views
