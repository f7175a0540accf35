#pragma once

#include "rt/HazardSlot.h"

#include <atomic>
#include <memory>
#include <vector>

namespace glimmerkey::rt
{
/** Hands immutable snapshots from one writer thread to the audio thread, owning them: the writer
    publishes through a HazardSlot and keeps the replaced snapshots in a retired list, freed once
    the reader's mark no longer names them. */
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
        hazard.publish (current.get());
        reclaim();
    }

    /** Writer: frees every retired snapshot the reader's slot does not name. */
    void reclaim()
    {
        std::size_t kept = 0;
        for (auto& snapshot : retired)
            if (hazard.isInUse (snapshot.get()))
                retired[kept++] = std::move (snapshot);
        retired.resize (kept);
    }

    /** Reader (audio thread): claims the current snapshot. Never blocks or allocates. Only one
        guard may be held at a time. */
    ReadGuard acquire() noexcept
    {
        const Snapshot* p = hazard.acquire();
        return ReadGuard (&hazard.inUseMark(), p);
    }

    /** Writer: the current snapshot. */
    const std::shared_ptr<const Snapshot>& currentSnapshot() const noexcept { return current; }
    std::size_t retiredCount() const noexcept { return retired.size(); }

private:
    std::shared_ptr<const Snapshot> current;
    HazardSlot<Snapshot> hazard;
    std::vector<std::shared_ptr<const Snapshot>> retired;
};
} // namespace glimmerkey::rt
