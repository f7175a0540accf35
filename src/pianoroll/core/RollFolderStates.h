#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The objects the roll's folders keep for themselves (a painter's caches, a panel's scroll, a
    session list): one of each type, made on first use and owned by the roll, so that a folder
    adds state of its own without a field in RollState or the facade. Destroyed in the reverse
    order of their making. Message thread only.

    Every paint and hit test asks for several of these, so a lookup is one index: each type gets
    a slot number the first time any roll asks for it, and a roll keeps its objects by slot. */
class RollFolderStates
{
public:
    RollFolderStates() = default;
    RollFolderStates (const RollFolderStates&) = delete;
    RollFolderStates& operator= (const RollFolderStates&) = delete;
    ~RollFolderStates()
    {
        while (! madeOrder.empty())
        {
            slots[madeOrder.back()].reset();
            madeOrder.pop_back();
        }
    }

    /** The folder's object of type T, made (default-constructed) on the first call. */
    template <typename T>
    T& get()
    {
        const std::size_t slot = slotOf<T>();
        if (slot < slots.size() && slots[slot] != nullptr)
            return *static_cast<T*> (slots[slot].get());
        auto made = std::make_shared<T>();
        T& result = *made;
        if (slot >= slots.size())
            slots.resize (slot + 1);
        slots[slot] = std::move (made);
        madeOrder.push_back (slot);
        return result;
    }

    /** Whether an object of type T was made. */
    template <typename T>
    bool has() const
    {
        const std::size_t slot = slotOf<T>();
        return slot < slots.size() && slots[slot] != nullptr;
    }

private:
    static std::size_t nextSlot()
    {
        static std::atomic<std::size_t> count { 0 };
        return count.fetch_add (1, std::memory_order_relaxed);
    }

    template <typename T>
    static std::size_t slotOf()
    {
        static const std::size_t slot = nextSlot();
        return slot;
    }

    std::vector<std::shared_ptr<void>> slots;
    std::vector<std::size_t> madeOrder;
};
} // namespace glimmerkey::pianoroll
