#pragma once

#include "editor/header/HeaderScopeTracker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs
namespace glimmerkey::windows
{
class ScopeInputs;
}

namespace glimmerkey::editor
{
/** The small oscilloscope in the header: the plug-in's left output as a trace that stands still,
    locked to the period of a playing note (or of the whole chord), else snapshots on the host's
    beats or a scrolling view, with the editor's status word at its right end. A click opens a
    Visualizer, a right click the settings menu; the settings are preferences, read from and
    saved to the store it is handed, and it paints in the skin of the theme store it is handed. */
class HeaderScope : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    HeaderScope (prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~HeaderScope() override;

    /** Pitches now sounding under the roll's play head (MIDI numbers, bends included). */
    std::function<std::vector<double>()> soundingPitches;
    std::function<void()> onOpenVisualizer;
    std::function<bool()> isVisualizerOpen;
    std::function<void()> onHide;
    std::function<void()> onTuningSnap;
    /** Shows the settings menu and hands back the chosen id (0: dismissed). Empty: a JUCE pop-up
        at the scope. Tests put a presenter here that picks an item. */
    std::function<void (const juce::PopupMenu& menu, std::function<void (int)> result)> presentMenu;
    /** The high-resolution clock in milliseconds (the lock's hold time); tests step their own. */
    std::function<double()> nowMs;

    /** What the tick reads of the processor; null makes the tick do nothing. */
    void setInputs (std::unique_ptr<windows::ScopeInputs> scopeInputs);

    void setStatus (const juce::String& text, juce::Colour colour);
    const juce::String& getStatusText() const noexcept { return statusText; }
    juce::Colour getStatusColour() const noexcept { return statusColour; }
    /** Fixed width of the status area (0: from the text); the editor's header layout sets it. */
    void setStatusLabelWidth (float width);

    /** Starts the display afresh at the given rate: switches the processor's scope feed on and
        forgets the ring position and the lock. */
    void startDisplay (int intervalMs);
    void stopDisplay() { stopTimer(); }
    bool isRunning() const noexcept { return isTimerRunning(); }

    /** One tick, as the timer runs it. */
    void tick();
    const HeaderScopeTracker& tracker() const noexcept { return track; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

private:
    void timerCallback() override { tick(); }
    void showSettingsMenu();
    void menuChosen (int id);
    juce::Colour traceColour (const HeaderScopeSettings& settings) const;
    void drawTrace (juce::Graphics& g, juce::Rectangle<float> region, float y0, float deflection,
                    const HeaderScopeSettings& settings, bool hovered) const;

    prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    std::unique_ptr<windows::ScopeInputs> inputs;
    HeaderScopeTracker track;
    juce::String statusText;
    juce::Colour statusColour { 0xff94a3b8 };
    float statusLabelWidth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderScope)
};
} // namespace glimmerkey::editor
