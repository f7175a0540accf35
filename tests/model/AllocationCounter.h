#pragma once

/** Counts the allocations made through operator new on the calling thread while it lives. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    long count() const;

private:
    long startCount = 0;
    bool wasCounting = false;
};
