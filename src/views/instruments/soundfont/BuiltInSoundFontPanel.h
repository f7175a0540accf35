#pragma once

#include "views/instruments/soundfont/SoundFontPanelInput.h"

#include <functional>
#include <memory>

namespace glimmerkey::prefs
{
class ThemeStore;
}

/** The page of the built-in SoundFont player: the loaded font and its presets, the player's level,
    pressure response, bend range, pitch mode, smoothness and bend style, fonts loaded by drag and
    drop or a chooser, and a menu to reset the controls or unload the font. One painted component:
    layout, painting and input are parts of their own; every value belongs to the player. */
class BuiltInSoundFontPanel : public juce::Component,
                              public juce::FileDragAndDropTarget,
                              private juce::Timer,
                              private glimmerkey::views::SoundFontPanelActions
{
public:
    /** Paints in the skin `themes` holds, which outlives the panel. */
    explicit BuiltInSoundFontPanel (const glimmerkey::prefs::ThemeStore& themes);
    ~BuiltInSoundFontPanel() override;

    /** The processor's player (not owned; the panel does nothing without one). */
    void setPlayer (glimmerkey::instruments::SoundFontControls* player);
    /** Called with 0 (SYNTH) or 1 (SAMPLER) when an instrument tab is pressed. */
    std::function<void (int)> onInstrumentTab;
    /** The one way the panel loads a font: drops and the chooser end here. */
    void loadSoundFontFile (const juce::File& file);

    /** The last refusal ("Could not load: " and the reason), empty after a good load. */
    const juce::String& statusMessage() const noexcept { return state.status; }
    /** The layout for the player and state as they are now (tests, hit queries). */
    glimmerkey::views::SoundFontPanelLayout currentLayout();
    const glimmerkey::views::SoundFontPanelState& panelState() const noexcept { return state; }

    void paint (juce::Graphics& g) override;
    /** Opaque once wide enough to paint: the shell then skips the card under the panel. */
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void timerCallback() override;
    void instrumentTab (int tab) override;
    void chooseFontFile() override;
    void showGearMenu() override;
    juce::Point<float> toDesign (juce::Point<float> position) const;

    const glimmerkey::prefs::ThemeStore& themes;
    glimmerkey::instruments::SoundFontControls* player = nullptr;
    glimmerkey::views::SoundFontPanelState state;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSoundFontPanel)
};
