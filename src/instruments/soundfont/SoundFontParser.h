#pragma once

#include "instruments/soundfont/SoundFontEngine.h"
#include "instruments/soundfont/SoundFontHydra.h"

namespace glimmerkey::instruments
{
/** Walks the RIFF chunks of a SoundFont 2 file from a stream: the "pdta" tables and the 16-bit
    "smpl" data, nothing else. Every size is checked against what its enclosing chunk (and the
    stream, when its length is known) still holds before anything is allocated or read. */
class SoundFontParser
{
public:
    explicit SoundFontParser (SoundFontEngine::Stream& source, int64_t streamLength = -1);

    /** Reads the file; false when it is not a SoundFont 2 file or a table or the samples are
        missing. May throw std::bad_alloc. */
    bool parse();

    SoundFontHydra hydra;
    std::vector<int16_t, UninitialisedAllocator<int16_t>> samples;

private:
    struct ChunkHeader
    {
        char id[4] {};
        uint32_t size = 0;
        bool read = false; ///< its 8 bytes were read (its identifier may still be refused)
        bool is (const char* name) const noexcept;
    };

    bool readHeader (ChunkHeader& header);
    bool readFourCC (char (&out)[4]);
    bool skip (int64_t bytes);
    bool readBytes (void* destination, int64_t bytes);
    void readHydra (int64_t size);
    void readSampleData (int64_t size);
    /** A list's scan ended at a header it refuses: the rest of the list is passed over, so the
        file's next chunk is read where it starts. */
    void skipRestOfList (const ChunkHeader& refused, int64_t left);
    bool readTable (const ChunkHeader& header);
    void skipPadding (uint32_t size, int64_t& remaining);

    SoundFontEngine::Stream& stream;
    int64_t length;
    bool haveSamples = false;
};
} // namespace glimmerkey::instruments
