/*
 * Each slot holds the ticket of its current load, or 0 for none, and starting, cancelling and
 * finishing change that number under one lock. Jobs run one at a time on a pool made by the first
 * accepted start. Each is handed its ticket, to ask isLatest whether to go on and to deliver
 * through finish.
 */
#include "platform/SupersedingLoads.h"

#include <algorithm>

namespace glimmerkey::platform
{
SupersedingLoads::SupersedingLoads (int slots) : latest ((std::size_t) juce::jmax (0, slots), 0) {}

SupersedingLoads::~SupersedingLoads()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        std::fill (latest.begin(), latest.end(), 0); // a running job sees itself given up
    }
    // The wait has no time limit and happens outside the lock, since a running job may need that
    // lock for isLatest or finish.
    if (thread != nullptr)
        thread->removeAllJobs (true, -1);
}

void SupersedingLoads::start (int slot, std::function<void (Ticket)> job)
{
    Ticket ticket = 0;
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (slot < 0 || slot >= (int) latest.size())
            return;
        // Counting up first makes 1 the first ticket and keeps 0 for "no load". If a slot gets
        // tickets 1 and then 2, ticket 1 no longer matches.
        ticket = ++lastTicket;
        latest[(std::size_t) slot] = ticket;
        if (thread == nullptr)
            thread = std::make_unique<juce::ThreadPool> (1);
    }
    thread->addJob ([job = std::move (job), ticket] { job (ticket); });
}

void SupersedingLoads::cancel (int slot)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (slot >= 0 && slot < (int) latest.size())
        latest[(std::size_t) slot] = 0;
}

bool SupersedingLoads::isLatest (int slot, Ticket ticket) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return slot >= 0 && slot < (int) latest.size() && ticket != 0 && latest[(std::size_t) slot] == ticket;
}

bool SupersedingLoads::finish (int slot, Ticket ticket, const std::function<void()>& take)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (slot < 0 || slot >= (int) latest.size() || ticket == 0 || latest[(std::size_t) slot] != ticket)
        return false;
    latest[(std::size_t) slot] = 0;
    // `take` runs with the lock held, so it must not call back into this object.
    if (take)
        take();
    return true;
}

bool SupersedingLoads::isLoading (int slot) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return slot >= 0 && slot < (int) latest.size() && latest[(std::size_t) slot] != 0;
}
} // namespace glimmerkey::platform
