#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The step names bound a second time on one table (each folder binds its own steps once: a
    second binding silently replaces the first, so one folder's behaviour never runs). Tests clear
    it, build a roll and expect it empty. Message thread. */
inline std::vector<std::string>& namedStepsBoundTwice()
{
    static std::vector<std::string> names;
    return names;
}

/** A fixed order of named steps, each bound later to a function by the folder that serves it.
    Names, not numbers, so a folder binds its step wherever the order puts it; a step nothing is
    bound to stays empty and is skipped by whoever runs the table. */
template <typename Fn>
class NamedSteps
{
public:
    struct Entry
    {
        const char* name;
        Fn fn;
    };

    template <std::size_t N>
    explicit NamedSteps (const char* const (&order)[N])
    {
        entries.reserve (N);
        for (const auto* name : order)
            entries.push_back ({ name, {} });
    }

    /** Binds a function to the step of that name (replacing an earlier one); false when the
        order has no such step. */
    bool bind (const char* name, Fn fn)
    {
        for (auto& e : entries)
            if (std::strcmp (e.name, name) == 0)
            {
                if (e.fn)
                    namedStepsBoundTwice().push_back (name);
                e.fn = std::move (fn);
                return true;
            }
        return false;
    }

    bool isBound (const char* name) const noexcept
    {
        for (const auto& e : entries)
            if (std::strcmp (e.name, name) == 0)
                return static_cast<bool> (e.fn);
        return false;
    }

    std::vector<const char*> names() const
    {
        std::vector<const char*> out;
        out.reserve (entries.size());
        for (const auto& e : entries)
            out.push_back (e.name);
        return out;
    }

    const std::vector<Entry>& all() const noexcept { return entries; }

private:
    std::vector<Entry> entries;
};
} // namespace glimmerkey::pianoroll
