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

/** While in scope, the operator new on the calling thread that comes `skipped` allocations after
    the scope opened throws std::bad_alloc, once; every other one goes ahead. A test walks an
    operation through every allocation it makes by opening one with 0, 1, 2... until the
    operation runs through (`failed()` stays false). */
class FailingAllocationAt
{
public:
    explicit FailingAllocationAt (int64_t skipped) noexcept;
    ~FailingAllocationAt();
    /** Whether the allocation it was set for came, and was refused. */
    bool failed() const noexcept;

    FailingAllocationAt (const FailingAllocationAt&) = delete;
    FailingAllocationAt& operator= (const FailingAllocationAt&) = delete;

private:
    int64_t wasLeft;
};

/** While in scope, every operator new on the calling thread from the one that comes `skipped`
    allocations after the scope opened throws std::bad_alloc, as on a machine whose memory has run
    out for good: the paths that put things back after a first refusal find none either. */
class FailingAllocationsFrom
{
public:
    explicit FailingAllocationsFrom (int64_t skipped) noexcept;
    ~FailingAllocationsFrom();
    /** Whether any allocation was refused. */
    bool failed() const noexcept;

    FailingAllocationsFrom (const FailingAllocationsFrom&) = delete;
    FailingAllocationsFrom& operator= (const FailingAllocationsFrom&) = delete;

private:
    int64_t wasLeft;
};

/** While in scope, the largest single allocation made on the calling thread: through operator new,
    and under the address sanitizer through malloc as well (JUCE's HeapBlock, where the software
    renderer's edge tables live). `seesMalloc()` tells whether this build sees the latter. */
class LargestAllocation
{
public:
    LargestAllocation() noexcept;
    ~LargestAllocation();
    std::size_t bytes() const noexcept;
    static bool seesMalloc() noexcept;

    LargestAllocation (const LargestAllocation&) = delete;
    LargestAllocation& operator= (const LargestAllocation&) = delete;

private:
    bool wasWatching;
    std::size_t wasLargest;
};

/** While in scope, the bytes operator new hands out and takes back on every thread are summed:
    what was held at most at once above the start (`peakBytes`) and what is still held
    (`heldBytes`; memory made before the scope and freed in it counts against it). One at a time;
    outside one, allocations pay a single relaxed load. */
class HeapHighWater
{
public:
    HeapHighWater() noexcept;
    ~HeapHighWater();
    int64_t peakBytes() const noexcept;
    int64_t heldBytes() const noexcept;

    HeapHighWater (const HeapHighWater&) = delete;
    HeapHighWater& operator= (const HeapHighWater&) = delete;
};
} // namespace glimmerkey::testsupport
