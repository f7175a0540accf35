#pragma once

#include "editor/header/TransportButtons.h"

namespace glimmerkey::editor
{
/** The metronome switch: while on it flashes on each beat the beat feed hands it, stronger on
    the downbeat, fading out within `flashMs`. A right release opens its sound pop-up. */
class MetronomeButton : public ReleaseButton
{
public:
    static constexpr double flashMs = 180.0;
    /** How long after a beat the feed keeps repainting, so the fade runs to its end. */
    static constexpr double repaintMs = 220.0;

    explicit MetronomeButton (const prefs::ThemeStore& themes);

    bool metronomeOn = false;
    /** When the last beat was heard (juce::Time::getMillisecondCounterHiRes()) and whether it
        began a bar. */
    double lastBeatMs = -1.0e9;
    bool downbeat = false;

    /** The clock the flash fades on; tests set their own. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    /** The flash's fill alpha at `nowMs`; 0 when nothing is drawn. */
    float flashAlpha (double nowMs) const noexcept;

    void paint (juce::Graphics& g) override;

private:
    const prefs::ThemeStore& themes;
};
} // namespace glimmerkey::editor
