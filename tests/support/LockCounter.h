#pragma once

#include <cstdint>

/** Counts blocking mutex locks (pthread_mutex_lock: std::mutex, juce::CriticalSection, the mutex
    inside juce::WaitableEvent and the message queue) taken on the calling thread while a scope is
    open, so tests can check that audio-thread code never waits on a lock. Try-locks are not
    counted. Replaces pthread_mutex_lock in any program that uses it and forwards to the next one. */
namespace glimmerkey::testsupport
{
class LockCounter
{
public:
    LockCounter() noexcept;
    ~LockCounter();
    /** Blocking locks on this thread since the counter was made. */
    int64_t count() const noexcept;

    LockCounter (const LockCounter&) = delete;
    LockCounter& operator= (const LockCounter&) = delete;

private:
    int64_t startCount;
    bool wasCounting;
};
} // namespace glimmerkey::testsupport
