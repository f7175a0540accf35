#pragma once

#include <cstdint>

/** Counts heap allocations made on the calling thread while a scope is open, so tests and
    benchmarks can check that audio-thread code never allocates. Replaces the global operator new
    of any program that uses it. */
namespace glimmerkey::testsupport
{
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    /** Allocations on this thread since the counter was made. */
    int64_t count() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    int64_t startCount;
    bool wasCounting;
};
} // namespace glimmerkey::testsupport
