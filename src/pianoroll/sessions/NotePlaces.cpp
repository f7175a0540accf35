#include "pianoroll/sessions/NotePlaces.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr std::uint32_t unknown = static_cast<std::uint32_t> (-1);
}

void NotePlaces::lookIn (std::size_t size, IdAt idAt)
{
    count = size;
    idOf = std::move (idAt);
    indexed = false;
    byId.clear();
}

void NotePlaces::forget() noexcept
{
    remembered.clear();
}

std::size_t NotePlaces::find (std::size_t asker, int id)
{
    // The askers are usually as many as the places: one allocation for the whole look.
    if (asker >= remembered.size())
        remembered.resize (std::max (asker + 1, count), unknown);
    const auto guess = remembered[asker];
    // In a list of unique ids the place that still holds the id is its only one.
    if (guess != unknown && guess < count && idOf (guess) == id)
        return guess;
    if (! indexed)
        indexList();
    const auto at = std::lower_bound (byId.begin(), byId.end(), id, [] (const auto& entry, int wanted) { return entry.first < wanted; });
    if (at == byId.end() || at->first != id)
    {
        remembered[asker] = unknown;
        return none;
    }
    remembered[asker] = at->second;
    return at->second;
}

void NotePlaces::indexList()
{
    byId.clear();
    byId.reserve (count);
    for (std::size_t place = 0; place < count; ++place)
        if (const int id = idOf (place); id != noNote)
            byId.emplace_back (id, (std::uint32_t) place);
    // Stable, so the first place of an id comes first.
    std::stable_sort (byId.begin(), byId.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    indexed = true;
}
} // namespace glimmerkey::pianoroll
