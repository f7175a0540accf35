/*
 * Lets tests load a SoundFontEngine from bytes in memory, through read and skip callbacks that
 * share one position.
 */
#pragma once

#include "instruments/soundfont/SoundFontEngine.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <memory>

namespace glimmerkey::test
{
/** Loads a font held in memory, as the player's stream does over a file. */
inline std::unique_ptr<instruments::SoundFontEngine> loadFont (const juce::MemoryBlock& bytes)
{
    std::size_t position = 0;
    instruments::SoundFontEngine::Stream stream;
    stream.length = (int64_t) bytes.getSize();
    stream.read = [&] (void* destination, int64_t count) -> int64_t {
        // Near the end a read is cut short: with 10 bytes left, a request for 16 copies 10, and
        // the next returns 0.
        const auto n = (std::size_t) juce::jmin<int64_t> (count, (int64_t) (bytes.getSize() - position));
        if (n == 0)
            return 0;
        std::memcpy (destination, static_cast<const char*> (bytes.getData()) + position, n);
        position += n;
        return (int64_t) n;
    };
    stream.skip = [&] (int64_t count) {
        // A skip past the end fails and leaves the position where it was.
        if (count < 0 || (int64_t) position + count > (int64_t) bytes.getSize())
            return false;
        position += (std::size_t) count;
        return true;
    };
    return instruments::SoundFontEngine::loadFromStream (stream);
}
} // namespace glimmerkey::test
