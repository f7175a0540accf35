#pragma once

#include "pianoroll/core/NamedSteps.h"

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The timer's pace: a tick per display frame while playback runs, half that otherwise. */
constexpr int idleTickMs = 33;
constexpr int playingTickMs = 16;

/** Sets the pace after playback started or stopped (`wasPlaying` -> `playing`): a stopped timer
    starts when playback starts; a running one slows down when it stops. */
void paceForPlayback (const RollContext& context, bool wasPlaying, bool playing);

/** What one step of the roll's tick reports. */
struct TickResult
{
    bool busy = false;    ///< something still moves: the timer must not stop
    bool endTick = false; ///< the steps after this one wait for the next tick
};

/** The roll's timer as an ordered table of named steps. Each folder binds the steps it serves
    from its registration; an unbound step does nothing. The last step stops the timer once
    nothing animates and no step reported itself busy. */
class RollTicker
{
public:
    using Step = std::function<TickResult (const RollContext&)>;

    RollTicker();

    /** Binds a step by name; false when the order has no step of that name. */
    bool bind (const char* name, Step step);
    bool isBound (const char* name) const noexcept;
    /** Runs the steps in order; true when one of them reported itself busy. */
    bool run (const RollContext& context) const;
    /** The step names in order. */
    std::vector<const char*> names() const;

private:
    NamedSteps<Step> steps;
};
} // namespace glimmerkey::pianoroll
