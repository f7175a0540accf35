#pragma once

#include <cstdint>
#include <unordered_map>

namespace glimmerkey::pianoroll
{
/** For each pitch LFO drawn, the y of the top of what was drawn over it (the curve, or the LFO's
    depth band once that was drawn): where its on-note controls sit. Emptied when it grows past
    4096 entries, so stale notes cannot make it grow without bound. */
class LfoAnchorMap
{
public:
    static constexpr std::size_t maxEntries = 4096;

    void set (int noteId, int lfoIndex, float y);
    /** Keeps the smaller of the stored and the new value. */
    void lowerTo (int noteId, int lfoIndex, float y);
    /** The stored y, or false. */
    bool get (int noteId, int lfoIndex, float& y) const;
    std::size_t size() const noexcept { return values.size(); }
    void clear() { values.clear(); }

private:
    static std::int64_t keyOf (int noteId, int lfoIndex) noexcept
    {
        return ((std::int64_t) noteId << 32) | (std::uint32_t) lfoIndex;
    }
    void trim();

    std::unordered_map<std::int64_t, float> values;
};
} // namespace glimmerkey::pianoroll
