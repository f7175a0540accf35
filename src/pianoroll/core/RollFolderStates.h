#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The objects the roll's folders keep for themselves (a painter's caches, a panel's scroll, a
    session list): one of each type, made on first use and owned by the roll, so that a folder
    adds state of its own without a field in RollState or the facade. Destroyed in the reverse
    order of their making. Message thread only. */
class RollFolderStates
{
public:
    RollFolderStates() = default;
    RollFolderStates (const RollFolderStates&) = delete;
    RollFolderStates& operator= (const RollFolderStates&) = delete;
    ~RollFolderStates()
    {
        while (! items.empty())
            items.pop_back();
    }

    /** The folder's object of type T, made (default-constructed) on the first call. */
    template <typename T>
    T& get()
    {
        const std::type_index key (typeid (T));
        for (auto& item : items)
            if (item.first == key)
                return *static_cast<T*> (item.second.get());
        auto made = std::make_shared<T>();
        T& result = *made;
        items.emplace_back (key, std::move (made));
        return result;
    }

    /** Whether an object of type T was made. */
    template <typename T>
    bool has() const
    {
        const std::type_index key (typeid (T));
        for (const auto& item : items)
            if (item.first == key)
                return true;
        return false;
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> items;
};
} // namespace glimmerkey::pianoroll
