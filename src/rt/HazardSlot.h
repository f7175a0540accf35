#pragma once

#include <atomic>

namespace glimmerkey::rt
{
/** The hand-off of immutable snapshots from one writer to one real-time reader: the current
    snapshot and the reader's one in-use mark. The writer publishes by exchanging the current
    pointer and may free a replaced snapshot once the mark no longer names it; the reader marks
    the current snapshot, checks it is still current and reads it until it releases the mark. The
    owner keeps the snapshots themselves (and the replaced ones until they are free).

    The mark's store and the reader's re-load of the current pointer, and the writer's exchange and
    its read of the mark, are sequentially consistent: with weaker orders the writer could miss a
    reader's mark (a store followed by a load) and free a snapshot the reader believes safe. */
template <typename Snapshot>
class HazardSlot
{
public:
    HazardSlot() = default;
    HazardSlot (const HazardSlot&) = delete;
    HazardSlot& operator= (const HazardSlot&) = delete;

    //==============================================================================
    /** Writer: makes `next` the current snapshot; returns the one it replaced. */
    const Snapshot* publish (const Snapshot* next) noexcept { return current.exchange (next, std::memory_order_seq_cst); }

    /** Writer: whether the reader may still be reading `snapshot` (it may be freed when not). */
    bool isInUse (const Snapshot* snapshot) const noexcept
    {
        return snapshot != nullptr && inUse.load (std::memory_order_seq_cst) == snapshot;
    }

    /** The current snapshot (the writer's view, or a reader that already holds the mark). */
    const Snapshot* currentSnapshot() const noexcept { return current.load (std::memory_order_seq_cst); }

    //==============================================================================
    /** Reader (one at a time): marks the current snapshot as in use and returns it; null when
        nothing was published. Never waits: it retries only while the writer publishes. */
    const Snapshot* acquire() noexcept
    {
        for (;;)
        {
            const Snapshot* p = current.load (std::memory_order_seq_cst);
            inUse.store (p, std::memory_order_seq_cst);
            if (current.load (std::memory_order_seq_cst) == p)
                return p;
        }
    }

    /** Reader: lets the marked snapshot go. */
    void release() noexcept { inUse.store (nullptr, std::memory_order_seq_cst); }

    /** The reader's mark, for a guard that releases it. */
    std::atomic<const Snapshot*>& inUseMark() noexcept { return inUse; }

private:
    std::atomic<const Snapshot*> current { nullptr };
    std::atomic<const Snapshot*> inUse { nullptr };
};
} // namespace glimmerkey::rt
