#pragma once

#include "processor/state/ViewStateValues.h"

#include <cstdint>
#include <mutex>

namespace glimmerkey::processor::state
{
/** The window's saved values as the processor keeps them between editors: the editor copies them
    in when it opens and after a restore, mirrors its parts' values into them while it runs and
    writes them back when it closes; the state writer saves them with the sketch and the reader
    replaces them.

    A window part adds a value by declaring a key (ViewStateSchema::declare) from its folder's
    registration; no list in the processor or the state writer changes. Safe from any thread: a
    host may save on its own thread while the window writes. */
class ViewStateMirror
{
public:
    template <typename T>
    T get (ViewKey<T> key) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return current.get (key);
    }

    template <typename T>
    void set (ViewKey<T> key, typename ViewKey<T>::Type value)
    {
        edit ([&] (ViewStateValues& values) { values.set (key, std::move (value)); });
    }

    /** Runs `read` on the values under the lock. */
    template <typename Read>
    void read (Read&& readValues) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        readValues (current);
    }
    /** Runs `edit` on the values under the lock: a batch of sets no reader sees half done. */
    template <typename Edit>
    void edit (Edit&& editValues)
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto before = current.changeCount();
        editValues (current);
        if (current.changeCount() != before)
            ++changes;
    }
    /** Raised by every edit that changed a value and by every restore: while it stays, so do
        the values, and what was made of them may be used again. */
    std::uint64_t generation() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return changes;
    }
    /** A copy of every value (the state writer). */
    ViewStateValues values() const;
    /** Takes every value of a restored state (the state reader). */
    void replace (ViewStateValues restored);

private:
    mutable std::mutex lock;
    ViewStateValues current;
    std::uint64_t changes = 0;
};
} // namespace glimmerkey::processor::state
