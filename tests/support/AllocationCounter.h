#pragma once

#include <cstddef>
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

/** While in scope, every operator new on the calling thread of at least `bytes` bytes throws
    std::bad_alloc, as on a machine that has run out of memory; smaller ones go ahead. */
class FailingLargeAllocations
{
public:
    explicit FailingLargeAllocations (std::size_t bytes) noexcept;
    ~FailingLargeAllocations();

    FailingLargeAllocations (const FailingLargeAllocations&) = delete;
    FailingLargeAllocations& operator= (const FailingLargeAllocations&) = delete;

private:
    std::size_t wasFailingFrom;
};
} // namespace glimmerkey::testsupport
