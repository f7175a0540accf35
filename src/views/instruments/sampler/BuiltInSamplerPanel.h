#pragma once

#include "views/instruments/sampler/SamplerPanelInput.h"

#include <functional>
#include <memory>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The page of the built-in sampler: the sample's waveform with its play range, loop and
    crossfade markers, the root note, loop mode, transposition, level, interpolation, envelope and
    filter, samples loaded by drag and drop or a chooser, and a menu that re-initialises the sound.
    One painted component: layout, painting, the waveform editor and input are parts of their own;
    every value belongs to the sampler. */
class BuiltInSamplerPanel : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            private juce::Timer,
                            private glimmerkey::views::SamplerPanelActions
{
public:
    /** The space key follows the lock saved in `preferences`; the panel paints in the skin `themes`
        holds. Both outlive it. */
    BuiltInSamplerPanel (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~BuiltInSamplerPanel() override;

    /** The processor's sampler (not owned; the panel does nothing without one). */
    void setSampler (glimmerkey::instruments::BuiltInSamplerControls* sampler);
    /** Called with 0 (SYNTH) or 2 (SF LOADER) when an instrument tab is pressed. */
    std::function<void (int)> onInstrumentTab;
    /** The one way the panel loads a sample: drops and the chooser end here. */
    void loadSampleFile (const juce::File& file);
    /** The knob a drag or wheel step moves, by an amount (upward positive). */
    void adjustControl (int controlId, float amount);
    /** What the gear and root menus do with their choice (1: initialise; a root menu's n + 1). */
    void applyGearMenuChoice (int choice);
    void applyRootMenuChoice (int choice);

    /** The last refusal ("Could not load: " and the reason), empty after a good load. */
    const juce::String& statusMessage() const noexcept { return state.status; }
    const glimmerkey::views::SamplerPanelState& panelState() const noexcept { return state; }
    glimmerkey::views::SamplerPanelLayout currentLayout() const;

    void paint (juce::Graphics& g) override;
    /** Opaque once wide enough to paint: the shell then skips the card under the panel. */
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void timerCallback() override;
    void instrumentTab (int tab) override;
    void chooseSampleFile() override;
    void showGearMenu() override;
    void showRootMenu() override;
    juce::Point<float> toDesign (juce::Point<float> position) const;

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    glimmerkey::instruments::BuiltInSamplerControls* sampler = nullptr;
    glimmerkey::views::SamplerPanelState state;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSamplerPanel)
};
