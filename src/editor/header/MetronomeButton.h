#pragma once

#include "editor/header/HeaderButton.h"

namespace glimmerkey::editor
{
/** The header's metronome button: while it is on (`lit`) it flashes on each beat the beat feed
    hands it, brighter and warmer on the downbeat, fading out within `flashMs`. */
class MetronomeButton : public HeaderButton
{
public:
    static constexpr double flashMs = 220.0;

    using HeaderButton::HeaderButton;

    /** When the last beat was heard (juce::Time::getMillisecondCounterHiRes()) and whether it
        began a bar. */
    double lastTickMs = -1.0e9;
    bool downbeat = false;

    /** The clock the flash fades on; tests set their own. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    /** True while a flash is still visible. */
    bool isFlashing (double nowMs) const noexcept { return lit && nowMs - lastTickMs < flashMs && nowMs >= lastTickMs; }

    void paint (juce::Graphics& g) override;
};
} // namespace glimmerkey::editor
