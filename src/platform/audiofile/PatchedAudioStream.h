#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::platform
{
/** A few bytes of a file that the library's reader is shown otherwise. */
struct AudioStreamPatch
{
    std::int64_t position = 0;
    std::array<std::uint8_t, 8> bytes {};
    int length = 4; ///< of `bytes`, at most 8
};

/** Where the header checks want the library's reader to see other bytes than the file's (a
    metadata chunk's name hidden, a declared length replaced), in the order they were found. */
using AudioStreamPatches = std::vector<AudioStreamPatch>;

/** A file's input stream with some of its bytes replaced on the way out: the library's reader
    reads the file through it and sees what the patches say wherever they lie. Reads elsewhere
    (the samples) pass through untouched. */
class PatchedAudioStream : public juce::InputStream
{
public:
    PatchedAudioStream (std::unique_ptr<juce::InputStream> source, AudioStreamPatches patches);

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

private:
    std::unique_ptr<juce::InputStream> source;
    AudioStreamPatches patches; ///< sorted by position
};
} // namespace glimmerkey::platform
