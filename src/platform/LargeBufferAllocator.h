#pragma once

#include <cstddef>
#include <new>

namespace glimmerkey::platform
{
/** Memory for large, short-lived buffers that are written through once (a big export's event
    list): blocks of several megabytes are aligned to 2 MB and the kernel is asked to back them
    with huge pages. Each fresh 4 KB page otherwise costs a fault when first written, and on a
    virtual machine those faults were most of the time of a 20,000-note MPE export. Where huge
    pages are unavailable the hint is ignored and the block behaves as any other. */
struct LargeBuffers
{
    static void* allocate (std::size_t bytes);
    static void release (void* p) noexcept;
};

/** A std::allocator that takes large blocks from LargeBuffers. */
template <typename T>
struct LargeBufferAllocator
{
    using value_type = T;

    LargeBufferAllocator() noexcept = default;
    template <typename U>
    LargeBufferAllocator (const LargeBufferAllocator<U>&) noexcept {}

    T* allocate (std::size_t n)
    {
        if (n > static_cast<std::size_t> (-1) / sizeof (T))
            throw std::bad_array_new_length();
        return static_cast<T*> (LargeBuffers::allocate (n * sizeof (T)));
    }
    void deallocate (T* p, std::size_t) noexcept { LargeBuffers::release (p); }

    template <typename U>
    bool operator== (const LargeBufferAllocator<U>&) const noexcept { return true; }
    template <typename U>
    bool operator!= (const LargeBufferAllocator<U>&) const noexcept { return false; }
};
} // namespace glimmerkey::platform
