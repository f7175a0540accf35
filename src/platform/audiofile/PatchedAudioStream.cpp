/*
 * Lays the sorted patches over each block the wrapped stream delivers, so a patch shows correctly
 * even when the reader's calls split it. The wrapped stream alone holds the position.
 */
#include "platform/audiofile/PatchedAudioStream.h"

#include <algorithm>

namespace glimmerkey::platform
{
PatchedAudioStream::PatchedAudioStream (std::unique_ptr<juce::InputStream> s, AudioStreamPatches p)
    : source (std::move (s)), patches (std::move (p))
{
    std::sort (patches.begin(), patches.end(), [] (const auto& a, const auto& b) { return a.position < b.position; });
}

int PatchedAudioStream::read (void* destination, int maxBytes)
{
    // Taken before the read, which moves the position on; the patches are placed relative to this
    // start.
    const auto start = source->getPosition();
    const int got = source->read (destination, maxBytes);
    if (got <= 0 || patches.empty())
        return got;
    const auto end = start + got;
    auto* out = static_cast<std::uint8_t*> (destination);
    const auto longest = (std::int64_t) std::tuple_size_v<decltype (AudioStreamPatch::bytes)>;
    // The first patch that can reach into the bytes read: none starts more than its size before.
    auto patch = std::lower_bound (patches.begin(), patches.end(), start - longest + 1,
                                   [] (const AudioStreamPatch& p, std::int64_t position) { return p.position < position; });
    // Only the part of a patch inside the block is written. With 4 bytes read from 100 and a
    // 4-byte patch at 98, the search starts at 93, and patch bytes 2 and 3 land in out[0] and
    // out[1].
    for (; patch != patches.end() && patch->position < end; ++patch)
        for (std::int64_t i = 0; i < std::clamp<std::int64_t> (patch->length, 0, longest); ++i)
            if (const auto at = patch->position + i; at >= start && at < end)
                out[at - start] = patch->bytes[(size_t) i];
    return got;
}
} // namespace glimmerkey::platform
