#pragma once

#include <cstddef>
#include <cstdint>

namespace glimmerkey::editor
{
/** Tells whether the voice input is a delayed copy of the plug-in's own output (the send plug-in
    placed where it hears this plug-in), from two rings of block means written side by side: the
    best normalised correlation of the newest 1024 voice entries with the output up to 900
    entries earlier. Pure: no allocation, no lock; entries overwritten while it reads only
    disturb that one check.

    The ring counter is a 64-bit unsigned count of entries: it does not run out in any session
    (a 32-bit signed one would after days) and the index of an entry is the count modulo the
    ring size. */
struct FeedbackDetector
{
    static constexpr std::uint32_t ringSize = 4096;
    static constexpr int window = 1024;
    static constexpr int maxLag = 900;
    static constexpr int lagStep = 3;
    static constexpr double silence = 0.0001;
    static constexpr float threshold = 0.72f;
    /** Entries needed before a check: the window, the largest lag and a margin. */
    static constexpr std::uint64_t minEntries = 1933;

    /** Entry k back from the newest (k = 0 is the newest) of a ring written `counter` times. */
    static std::size_t indexBack (std::uint64_t counter, std::uint64_t k) noexcept
    {
        return (std::size_t) ((counter - k - 1u) % ringSize);
    }

    /** The best correlation over lags 0, 3, ..., 900 of rings written `counter` times; 0 when
        they hold too little history or either side is silent. */
    static float bestCorrelation (const float* voiceRing, const float* outputRing, std::uint64_t counter) noexcept;
};

/** The editor side of the check: every 30 ticks one check, at most one warning per 21 checks
    while a loop lasts. */
class FeedbackWatch
{
public:
    /** One editor tick; true when the warning is to show now. `correlation` runs the check. */
    template <typename Check>
    bool tick (Check&& correlation)
    {
        if (++tickCounter < 30)
            return false;
        tickCounter = 0;
        if (cooldown > 0)
            --cooldown;
        const float best = correlation();
        if (best > FeedbackDetector::threshold && cooldown == 0)
        {
            cooldown = 20;
            return true;
        }
        return false;
    }

    int cooldownLeft() const noexcept { return cooldown; }

private:
    int tickCounter = 0;
    int cooldown = 0;
};
} // namespace glimmerkey::editor
