#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The latest user activity in any roll of the process, and the roll's timer woken by it. */
namespace uiWakeUp
{
/** Milliseconds (the wrapping system clock) of the latest activity any roll recorded. */
std::uint32_t lastUserActivityMs() noexcept;
/** Records activity at `nowMs`: a later time replaces the stamp, and so does one more than a
    second before it (the clock wrapped or jumped back); a slightly earlier one is kept out. */
void recordActivity (std::uint32_t nowMs) noexcept;
/** What every action that starts an animation calls: records the activity and keeps the roll's
    33 ms timer running. */
void wakeUiTimer (const RollContext& context);
} // namespace uiWakeUp
} // namespace glimmerkey::pianoroll
