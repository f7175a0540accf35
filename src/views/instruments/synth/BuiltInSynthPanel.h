#pragma once

#include "views/instruments/synth/SynthPanelInput.h"
#include "views/instruments/synth/SynthSettledLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The page of the built-in synthesiser: oscillator, unison, envelope and filter cards with their
    displays, the MODULATION card (macros, expression pads, glide), route rings around the knobs
    they modulate, drag-to-map grips, and the patch, knob, source and route menus. One painted
    component on a 960 x 756 design canvas; painting, input and menus are parts of their own, and
    every value belongs to the engine. */
class BuiltInSynthPanel : public juce::Component,
                          private juce::Timer,
                          private glimmerkey::views::SynthPanelActions
{
public:
    /** The space key follows the lock saved in `preferences`, which outlives the panel. */
    explicit BuiltInSynthPanel (const glimmerkey::prefs::Preferences& preferences);
    ~BuiltInSynthPanel() override;

    /** The processor's synthesiser (not owned; without one only the background is drawn). */
    void setEngine (glimmerkey::instruments::BuiltInSynthControls* synth);
    /** Called with 1 (SAMPLER) or 2 (SF LOADER) when an instrument tab is pressed. */
    std::function<void (int)> onInstrumentTab;
    /** Called with the knob's index (SynthKnobs) on every drag step that moves it: parameter
        learn binds the knob the user turns. */
    std::function<void (int knob)> onKnobMoved;
    /** Whether the notes also leave as MIDI (a copy of the processor's switch). */
    bool midiOutputEnabled = true;

    /** How a menu is shown and its choice handed back (0 when dismissed). By default it pops up
        asynchronously at the mouse; tests put a presenter of their own here. */
    using MenuPresenter = std::function<void (const juce::PopupMenu& menu, std::function<void (int)> onChoice)>;
    MenuPresenter menuPresenter;
    /** The millisecond clock the hover help waits on (JUCE's when unset). */
    std::function<juce::uint32()> clock;

    void showPatchMenu() override;
    void showKnobMenu (int target) override;
    void showSourceMenu (int source) override;
    void showRouteMenu (int route) override;
    void initializePatch();

    /** The knob under a design point (closer than 30 to its centre), -1 for none. */
    int knobAt (juce::Point<float> designPoint) const noexcept { return state.knobAt (designPoint); }
    const glimmerkey::views::SynthPanelState& panelState() const noexcept { return state; }

    void paint (juce::Graphics& g) override;
    /** Whether the settled layer is kept as an image between paints (on by default); off, every
        paint draws it anew, which tests compare the kept image against. */
    void setSettledLayerKept (bool kept)
    {
        settledLayerKept = kept;
        settledLayer.invalidate();
    }
    /** How many times the kept settled layer has been rendered. */
    int settledLayerRenders() const noexcept { return settledLayer.renderCount(); }
    /** Opaque once wide enough to paint: the shell then skips the card under the panel. */
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void timerCallback() override;
    void instrumentTab (int tab) override;
    /** Shows a route menu; its choice acts with the menu's target and source (-1 for none). */
    void presentRouteMenu (const juce::PopupMenu& menu, int target, int source);
    void present (const juce::PopupMenu& menu, std::function<void (BuiltInSynthPanel&, int)> onChoice);
    juce::Point<float> toDesign (juce::Point<float> position) const;
    juce::uint32 nowMs() const { return clock ? clock() : juce::Time::getMillisecondCounter(); }

    glimmerkey::instruments::BuiltInSynthControls* engine = nullptr;
    glimmerkey::views::SynthPanelState state;
    const glimmerkey::prefs::Preferences& preferences;
    glimmerkey::views::SynthSettledLayer settledLayer;
    bool settledLayerKept = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSynthPanel)
};
