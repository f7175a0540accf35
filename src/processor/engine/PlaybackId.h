#pragma once

#include <cstdint>

namespace glimmerkey::processor
{
/** Playback ids: what the engine calls a note by. The low 32 bits carry the note's whole id in
    its sequence (sequence ids, expanded-note ids and merge ids alike, as an unsigned pattern),
    bits 32 to 34 the trigger lane 0..7 and the bits above the loop pass of a triggered pattern.
    The lane and pass bits therefore never overlap a note id, whatever range it comes from. */
namespace PlaybackId
{
    inline constexpr std::int64_t none = -1;

    constexpr std::int64_t make (int noteId, int lane = 0, int pass = 0) noexcept
    {
        return static_cast<std::int64_t> (
            (static_cast<std::uint64_t> (static_cast<std::uint32_t> (noteId)))
            | (static_cast<std::uint64_t> (lane & 7) << 32)
            | (static_cast<std::uint64_t> (pass < 0 ? 0 : pass & 0xFFFFF) << 35));
    }

    constexpr int noteId (std::int64_t playbackId) noexcept
    {
        return static_cast<int> (static_cast<std::uint32_t> (static_cast<std::uint64_t> (playbackId) & 0xFFFFFFFFu));
    }

    constexpr int lane (std::int64_t playbackId) noexcept
    {
        return static_cast<int> ((static_cast<std::uint64_t> (playbackId) >> 32) & 7u);
    }

    constexpr int pass (std::int64_t playbackId) noexcept
    {
        return static_cast<int> ((static_cast<std::uint64_t> (playbackId) >> 35) & 0xFFFFFu);
    }
} // namespace PlaybackId
} // namespace glimmerkey::processor
