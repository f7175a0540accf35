#pragma once

#include "platform/JobProgress.h"

#include <cstddef>
#include <limits>

namespace glimmerkey::pianoroll
{
/** Thrown out of a search for stacked copies that used up the work it was given, or whose job
    was cancelled. The finder it left answers for nothing, so the next ask searches again. */
struct StackSearchStopped
{
};

/** What the costlier steps of a search count, in the steps a span of a tree looked into counts:
    reading a bent note's pitch at one place (a curve's segment found and solved) costs as much
    as some dozens of those, and a test counts the readings it took; a note filed (its curve
    hashed, sorted with the others) counts a few. */
inline constexpr std::size_t pitchReadingSteps = 64;
inline constexpr std::size_t noteFilingSteps = 8;

/** How much a search for stacked copies may do, counted in steps (a note filed, a span of a
    tree looked into, a note put to the partner test), never timed: a search given the same
    notes stops at the same step on every machine. The message thread gives a small amount, so a
    search that would hold a frame stops and goes on in a job; a job gives no limit and a handle
    that tells how far it got and whether it was cancelled. */
class StackSearchWork
{
public:
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    StackSearchWork() noexcept = default;
    explicit StackSearchWork (std::size_t allowedSteps, platform::JobProgress* job = nullptr) noexcept : allowed (allowedSteps), progress (job) {}

    /** Counts steps about to be done; throws StackSearchStopped instead when they would make
        more than allowed (they are not counted then: what spent() tells was done), or the job
        was cancelled. */
    void spend (std::size_t steps = 1)
    {
        if (steps > allowed - done || (progress != nullptr && progress->isCancelled()))
            throw StackSearchStopped {};
        done += steps;
    }

    /** How far the search got, 0 to 1 (told to the job's handle, if any, as its share of the
        job's work). */
    void reached (double fraction) const noexcept
    {
        if (progress != nullptr)
            progress->setFraction (shareFrom + (shareTo - shareFrom) * fraction);
    }

    /** The share of the job's work the steps from now on do (a job of two searches gives each
        one part of its progress). */
    void shareOfJob (double from, double to) noexcept
    {
        shareFrom = from;
        shareTo = to;
    }

    std::size_t spent() const noexcept { return done; }

private:
    std::size_t allowed = unlimited, done = 0;
    platform::JobProgress* progress = nullptr;
    double shareFrom = 0.0, shareTo = 1.0;
};
} // namespace glimmerkey::pianoroll
