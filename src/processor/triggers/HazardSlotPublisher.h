#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace glimmerkey::processor
{
/** Hands immutable snapshots from one writer thread to the audio thread.

    The writer publishes by exchanging an atomic pointer and keeps the replaced snapshots in a
    retired list; the reader marks the snapshot it uses in a single in-use slot. A retired snapshot
    is freed once the slot no longer names it. The reader's store to the slot and its re-load of
    the current pointer, and the writer's exchange and its read of the slot, are sequentially
    consistent: with weaker orders the writer could miss a reader's claim (a store followed by a
    load) and free a snapshot the reader believes is safe. */
template <typename Snapshot>
class HazardSlotPublisher
{
public:
    /** The reader's claim on a snapshot; the slot is cleared when it goes. */
    class ReadGuard
    {
    public:
        ReadGuard() = default;
        ReadGuard (ReadGuard&& other) noexcept : slot (other.slot), snapshot (other.snapshot)
        {
            other.slot = nullptr;
            other.snapshot = nullptr;
        }
        ReadGuard& operator= (ReadGuard&& other) noexcept
        {
            if (this != &other)
            {
                release();
                slot = other.slot;
                snapshot = other.snapshot;
                other.slot = nullptr;
                other.snapshot = nullptr;
            }
            return *this;
        }
        ~ReadGuard() { release(); }

        const Snapshot* get() const noexcept { return snapshot; }
        const Snapshot* operator->() const noexcept { return snapshot; }
        const Snapshot& operator*() const noexcept { return *snapshot; }
        explicit operator bool() const noexcept { return snapshot != nullptr; }

        void release() noexcept
        {
            if (slot != nullptr)
                slot->store (nullptr, std::memory_order_seq_cst);
            slot = nullptr;
            snapshot = nullptr;
        }

    private:
        friend class HazardSlotPublisher;
        ReadGuard (std::atomic<const Snapshot*>* s, const Snapshot* p) noexcept : slot (s), snapshot (p) {}

        std::atomic<const Snapshot*>* slot = nullptr;
        const Snapshot* snapshot = nullptr;
    };

    HazardSlotPublisher() = default;
    HazardSlotPublisher (const HazardSlotPublisher&) = delete;
    HazardSlotPublisher& operator= (const HazardSlotPublisher&) = delete;

    /** Writer: makes `snapshot` current, retires the previous one and frees what is unused. */
    void publish (std::shared_ptr<const Snapshot> snapshot)
    {
        if (current != nullptr)
            retired.push_back (std::move (current));
        current = std::move (snapshot);
        currentRaw.exchange (current.get(), std::memory_order_seq_cst);
        reclaim();
    }

    /** Writer: frees every retired snapshot the reader's slot does not name. */
    void reclaim()
    {
        const Snapshot* used = inUse.load (std::memory_order_seq_cst);
        std::size_t kept = 0;
        for (auto& snapshot : retired)
            if (snapshot.get() == used)
                retired[kept++] = std::move (snapshot);
        retired.resize (kept);
    }

    /** Reader (audio thread): claims the current snapshot. Never blocks or allocates. Only one
        guard may be held at a time. */
    ReadGuard acquire() noexcept
    {
        const Snapshot* p = currentRaw.load (std::memory_order_seq_cst);
        for (;;)
        {
            inUse.store (p, std::memory_order_seq_cst);
            const Snapshot* again = currentRaw.load (std::memory_order_seq_cst);
            if (again == p)
                return ReadGuard (&inUse, p);
            p = again;
        }
    }

    /** Writer: the current snapshot. */
    const std::shared_ptr<const Snapshot>& currentSnapshot() const noexcept { return current; }
    std::size_t retiredCount() const noexcept { return retired.size(); }

private:
    std::shared_ptr<const Snapshot> current;
    std::atomic<const Snapshot*> currentRaw { nullptr };
    std::atomic<const Snapshot*> inUse { nullptr };
    std::vector<std::shared_ptr<const Snapshot>> retired;
};
} // namespace glimmerkey::processor
