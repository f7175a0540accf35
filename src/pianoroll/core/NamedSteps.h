#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The names bound a second time on one table (each folder binds its own steps once: a
    second binding silently replaces the first, so one folder's behaviour never runs). Tests clear
    it, build a roll and expect it empty. Message thread. */
inline std::vector<std::string>& namedStepsBoundTwice()
{
    static std::vector<std::string> names;
    return names;
}

/** The names a folder bound, added or declared that its table does not have, as "table:name" (a
    misspelt, renamed or dropped slot binds nothing, so the behaviour silently never runs). Tests
    clear it, build a roll and expect it empty. Message thread. */
inline std::vector<std::string>& unknownNamesBound()
{
    static std::vector<std::string> names;
    return names;
}

/** Notes `name` as unknown to `table` when `known` is false; returns `known`. */
inline bool knownOrReported (bool known, const char* table, const char* name)
{
    if (! known)
        unknownNamesBound().push_back (std::string (table) + ":" + (name != nullptr ? name : "(null)"));
    return known;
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

    /** `table` names the table in what a binding of an unknown name reports. */
    template <std::size_t N>
    NamedSteps (const char* table, const char* const (&order)[N]) : tableName (table)
    {
        entries.reserve (N);
        for (const auto* name : order)
            entries.push_back ({ name, {} });
    }

    /** Binds a function to the step of that name (replacing an earlier one, which is reported);
        false, and reported, when the order has no such step. */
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
        return knownOrReported (false, tableName, name);
    }

    /** Whether the order has a step of that name, bound or not. */
    bool has (const char* name) const noexcept
    {
        for (const auto& e : entries)
            if (std::strcmp (e.name, name) == 0)
                return true;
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
    const char* tableName;
    std::vector<Entry> entries;
};
} // namespace glimmerkey::pianoroll
