#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace glimmerkey::instruments
{
/** Hands an instrument's sound data (a sampler zone, a SoundFont) from the message thread to the
    one thread that renders it, and frees replaced data as soon as no render can hold it.

    The writer publishes by exchanging an atomic pointer and keeps what it replaced in a retired
    list; a render marks the data it uses in a single in-use slot for the length of the block. A
    retired record is freed once the slot no longer names it, so an instrument that is not
    rendering frees at once instead of waiting for renders that may never come (exports and resets
    are its only renders). The render's store to the slot and its re-load of the current pointer,
    and the writer's exchange and its read of the slot, are sequentially consistent: with weaker
    orders the writer could miss a render's claim (a store followed by a load) and free data the
    render believes is safe.

    `T` may be const (immutable records) or not (a SoundFont whose voices the render plays). Only
    one render may hold the slot at a time; the writer side runs on one thread at a time. */
template <typename T>
class RetiringSlot
{
public:
    /** A render's claim on the current data; the slot is cleared when it goes. */
    class Claim
    {
    public:
        Claim (const Claim&) = delete;
        Claim& operator= (const Claim&) = delete;
        ~Claim() { slot.store (nullptr, std::memory_order_seq_cst); }

        T* get() const noexcept { return data; }
        T* operator->() const noexcept { return data; }
        explicit operator bool() const noexcept { return data != nullptr; }

    private:
        friend class RetiringSlot;
        Claim (std::atomic<T*>& s, T* d) noexcept : slot (s), data (d) {}

        std::atomic<T*>& slot;
        T* data;
    };

    RetiringSlot() = default;
    RetiringSlot (const RetiringSlot&) = delete;
    RetiringSlot& operator= (const RetiringSlot&) = delete;

    /** Writer: makes `next` current (null clears it), retires the previous data and frees what no
        render holds. */
    void publish (std::shared_ptr<T> next)
    {
        if (current != nullptr)
            retired.push_back (std::move (current));
        current = std::move (next);
        currentRaw.exchange (current.get(), std::memory_order_seq_cst);
        reclaim();
    }

    /** Writer: frees every retired record the render's slot does not name. */
    void reclaim()
    {
        const T* used = inUse.load (std::memory_order_seq_cst);
        std::size_t kept = 0;
        for (auto& r : retired)
            if (r.get() == used)
                retired[kept++] = std::move (r);
        retired.resize (kept);
    }

    /** Render (audio or offline thread): claims the current data for a block. Never blocks or
        allocates. */
    Claim claim() noexcept
    {
        T* p = currentRaw.load (std::memory_order_seq_cst);
        for (;;)
        {
            inUse.store (p, std::memory_order_seq_cst);
            T* again = currentRaw.load (std::memory_order_seq_cst);
            if (again == p)
                return Claim (inUse, p);
            p = again;
        }
    }

    /** Writer: the current data (shared, so a reader on another thread can keep it alive). */
    const std::shared_ptr<T>& currentData() const noexcept { return current; }
    std::size_t retiredCount() const noexcept { return retired.size(); }

private:
    std::shared_ptr<T> current;
    std::atomic<T*> currentRaw { nullptr };
    std::atomic<T*> inUse { nullptr };
    std::vector<std::shared_ptr<T>> retired;
};
} // namespace glimmerkey::instruments
