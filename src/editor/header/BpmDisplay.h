#pragma once

#include "editor/header/TapTempo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::editor
{
/** The header's tempo: the number between a "−" and a "+" zone, the beats of the bar as dots
    while playing. Clicks on the zones step it, the wheel slides it, a click or double click on
    the number types it, and its menu opens the tap pad and the stretch modal. In a host the
    tempo follows the host: clicks and the wheel are refused (`onLockedClick`). */
class BpmDisplay : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    /** It paints in the skin of `themes` (its tap pad too), at the UI scale of `preferences`. */
    BpmDisplay (const prefs::ThemeStore& themes, const prefs::Preferences& preferences);
    ~BpmDisplay() override;

    bool followsSource = true;
    double sourceBpm = 120.0, ownBpm = 120.0;
    int beatIndex = -1, beatsPerBar = 4;
    bool hostLocked = false, hostControlled = false;
    int pressedZone = 0;
    juce::Rectangle<int> numberBounds;
    float numberFontSize = 14.0f;

    std::function<void (double)> onTempoChanged;
    std::function<void()> onStretchRequested, onLockedClick;

    double shownBpm() const noexcept { return followsSource ? sourceBpm : ownBpm; }
    /** -1 over the "−" zone, 1 over the "+" zone, 0 over the number. */
    int zoneAt (float x) const;

    void beginTyping();
    void finishTyping (bool commit);
    bool isTyping() const { return field.isVisible(); }
    juce::TextEditor& typingField() noexcept { return field; }
    /** The right-button menu (ids 1 type, 2 tap, 3 stretch); `handleMenu` runs a result. */
    juce::PopupMenu buildMenu() const;
    void handleMenu (int id);
    /** What a tap on the pad hands the display. */
    void takeTappedTempo (double bpm);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    /** The tap pad that opens in a call-out box. */
    class TapTempoComp : public juce::Component
    {
    public:
        explicit TapTempoComp (const prefs::ThemeStore& themes);
        std::function<void (double)> onTempo;
        std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
        double tappedBpm = 0.0;
        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        const prefs::ThemeStore& themes;
        TapTempo taps;
        bool held = false;
    };

private:
    void timerCallback() override;
    void leaveFollowing();
    void openTapPad();

    const prefs::ThemeStore& themes;
    const prefs::Preferences& preferences;
    juce::TextEditor field;
    float hoverX = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmDisplay)
};
} // namespace glimmerkey::editor
