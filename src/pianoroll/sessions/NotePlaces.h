#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Where the notes one list asks for stand in another list (a session's snapshot in the
    sequence's cells, say), remembered from one look to the next.

    A session steps aside and back over every note of a big sketch, and the lists it compares
    rarely change shape in between: each asker's last place is checked first (one look at the id
    there), and only when that fails is the list indexed, once per look, as one sorted vector
    rather than node by node. An id found anew is the first place of it; a remembered place that
    still holds the id is kept, which is the first in a list of unique ids (the sequence's). */
class NotePlaces
{
public:
    static constexpr std::size_t none = static_cast<std::size_t> (-1);
    /** What IdAt gives for a place that holds no note. */
    static constexpr int noNote = std::numeric_limits<int>::min();
    /** The id at a place of the list looked in (noNote for an empty place). */
    using IdAt = std::function<int (std::size_t place)>;

    /** Starts a look over a list of `size` places; the places remembered stay as guesses. */
    void lookIn (std::size_t size, IdAt idAt);
    /** The place of the first note with `id` in the list, for the asker at `asker` (its index in
        its own list), or `none`. */
    std::size_t find (std::size_t asker, int id);
    /** Forgets every place (the asking list changed). */
    void forget() noexcept;

private:
    void indexList();

    std::vector<std::uint32_t> remembered;
    std::vector<std::pair<int, std::uint32_t>> byId;
    bool indexed = false;
    std::size_t count = 0;
    IdAt idOf;
};
} // namespace glimmerkey::pianoroll
