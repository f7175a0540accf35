#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace glimmerkey::platform
{
/** Loads that run on one background thread of their own, the latest of each slot winning: a
    sound file chosen for a pad or an instrument decodes there, so a long or slow file never holds
    up the caller (the message thread, while a window or a kit opens). Every load of a slot takes
    a ticket; a later load of the slot, or a `cancel`, gives the earlier one up: its job can see so
    and stop early, and its result is not taken. One thread is enough and keeps the loads in the
    order they were asked for: they wait on the disk, not on a processor.

    Callers on any thread. Destroying it drops the loads not started and waits for the running
    one. */
class SupersedingLoads
{
public:
    using Ticket = juce::uint64;

    explicit SupersedingLoads (int slots);
    ~SupersedingLoads();

    SupersedingLoads (const SupersedingLoads&) = delete;
    SupersedingLoads& operator= (const SupersedingLoads&) = delete;

    /** Queues `job` for `slot` (0..slots-1; others are ignored) under a new ticket, giving up the
        slot's earlier load. */
    void start (int slot, std::function<void (Ticket)> job);
    /** Gives up the slot's load, if one is under way (the slot was given another sound). */
    void cancel (int slot);
    /** Whether `ticket` is still the slot's latest load. */
    bool isLatest (int slot, Ticket ticket) const;
    /** Runs `take` and ends the slot's load if `ticket` is still its latest, in one step with the
        check (a later load cannot slip between them); false, without running it, when not. */
    bool finish (int slot, Ticket ticket, const std::function<void()>& take);
    /** Whether the slot has a load under way. */
    bool isLoading (int slot) const;

private:
    mutable std::mutex lock;
    std::vector<Ticket> latest; ///< per slot; 0 when none is under way
    Ticket lastTicket = 0;
    std::unique_ptr<juce::ThreadPool> thread;
};
} // namespace glimmerkey::platform
