#include "platform/audiofile/FlacStreamEnd.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace glimmerkey::platform
{
namespace
{
/** The decoder's view of the file, and what its callbacks found. */
struct FlacTailSearch
{
    explicit FlacTailSearch (const juce::File& file) : in (file) {}

    juce::FileInputStream in;
    bool hasInfo = false;
    FLAC__StreamMetadata_StreamInfo info {};
    bool frameCorrupt = false, gotFrame = false;
    std::uint64_t end = 0;
    /** The end the frame just decoded claims for itself (0: none), and the largest block seen. */
    std::uint64_t claimedEnd = 0;
    std::uint32_t largestBlock = 0;

    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* self)
    {
        auto& s = *static_cast<FlacTailSearch*> (self);
        const int wanted = (int) std::min<size_t> (*bytes, 1 << 20);
        const int got = wanted > 0 ? s.in.read (buffer, wanted) : 0;
        *bytes = (size_t) std::max (0, got);
        return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderSeekStatus seek (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* self)
    {
        return static_cast<FlacTailSearch*> (self)->in.setPosition ((juce::int64) offset) ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
                                                                                           : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* self)
    {
        *offset = (FLAC__uint64) static_cast<FlacTailSearch*> (self)->in.getPosition();
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static FLAC__StreamDecoderLengthStatus length (const FLAC__StreamDecoder*, FLAC__uint64* total, void* self)
    {
        *total = (FLAC__uint64) static_cast<FlacTailSearch*> (self)->in.getTotalLength();
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }

    static FLAC__bool eof (const FLAC__StreamDecoder*, void* self)
    {
        return static_cast<FlacTailSearch*> (self)->in.isExhausted();
    }

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* self)
    {
        auto& s = *static_cast<FlacTailSearch*> (self);
        // A frame whose check sum failed comes as silence: a false start inside a real frame.
        if (! std::exchange (s.frameCorrupt, false) && frame->header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER)
        {
            s.claimedEnd = frame->header.number.sample_number + frame->header.blocksize;
            s.largestBlock = std::max (s.largestBlock, frame->header.blocksize);
            s.gotFrame = true;
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self)
    {
        auto& s = *static_cast<FlacTailSearch*> (self);
        if (block->type == FLAC__METADATA_TYPE_STREAMINFO && ! s.hasInfo)
        {
            s.info = block->data.stream_info;
            s.hasInfo = true;
        }
    }

    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self)
    {
        if (status == FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH)
            static_cast<FlacTailSearch*> (self)->frameCorrupt = true;
    }
};

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* d) const noexcept { FLAC__stream_decoder_delete (d); }
};

/** Where the stream information's total starts, found as the decoder finds the stream (past any
    ID3v2 tags, then "fLaC" and a first block of 34 bytes), and only when its bytes hold what the
    decoder read; -1 otherwise. */
std::int64_t streamInfoTotalAt (juce::FileInputStream& in, const FLAC__StreamMetadata_StreamInfo& info)
{
    std::int64_t at = 0;
    std::uint8_t head[10];
    for (int tags = 0; tags < 64; ++tags)
    {
        if (! in.setPosition (at) || in.read (head, 10) != 10)
            return -1;
        if (std::memcmp (head, "ID3", 3) != 0)
            break;
        // A tag's size is four bytes of seven bits each.
        at += 10 + (((std::int64_t) (head[6] & 0x7f) << 21) | ((head[7] & 0x7f) << 14) | ((head[8] & 0x7f) << 7) | (head[9] & 0x7f));
    }
    std::uint8_t block[8 + 34];
    if (! in.setPosition (at) || in.read (block, (int) sizeof block) != (int) sizeof block)
        return -1;
    const auto* streamInfo = block + 8;
    const std::uint64_t total = ((std::uint64_t) (streamInfo[13] & 0x0f) << 32) | ((std::uint64_t) streamInfo[14] << 24)
                                | ((std::uint64_t) streamInfo[15] << 16) | ((std::uint64_t) streamInfo[16] << 8) | streamInfo[17];
    const auto rate = ((std::uint32_t) streamInfo[10] << 12) | ((std::uint32_t) streamInfo[11] << 4) | (streamInfo[12] >> 4);
    const bool matches = std::memcmp (block, "fLaC", 4) == 0 && (block[4] & 0x7f) == 0 && block[5] == 0 && block[6] == 0 && block[7] == 34
                         && total == info.total_samples && rate == info.sample_rate;
    return matches ? at + 8 + 13 : -1;
}
} // namespace

/** The fewest bytes a frame of `channels` channels takes: a header of six bytes at least (its sync
    and settings, a one-byte number, its check byte), a subframe of nine bits at least for each
    channel (a one-byte header and a constant sample of one bit), and two check bytes. */
std::uint64_t smallestFrameBytes (unsigned int channels) noexcept
{
    return 6 + (9 * (std::uint64_t) std::max (1u, channels) + 7) / 8 + 2;
}

FlacStreamEnd FlacStreamEnd::find (const juce::File& file)
{
    FlacStreamEnd result;
    FlacTailSearch search (file);
    if (! search.in.openedOk())
        return result;
    const std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder (FLAC__stream_decoder_new());
    if (decoder == nullptr
        || FLAC__stream_decoder_init_stream (decoder.get(), &FlacTailSearch::read, &FlacTailSearch::seek, &FlacTailSearch::tell,
                                             &FlacTailSearch::length, &FlacTailSearch::eof, &FlacTailSearch::write,
                                             &FlacTailSearch::metadata, &FlacTailSearch::error, &search)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return result;
    FLAC__stream_decoder_process_until_end_of_metadata (decoder.get());
    FLAC__uint64 audioStart = 0;
    if (! search.hasInfo || ! FLAC__stream_decoder_get_decode_position (decoder.get(), &audioStart))
        return result;
    result.hasStreamInfo = true;
    result.declaredSamples = search.info.total_samples;
    result.sampleRate = (double) search.info.sample_rate;
    result.channels = search.info.channels;
    result.bitsPerSample = search.info.bits_per_sample;

    const auto size = (std::uint64_t) search.in.getTotalLength();
    for (std::uint64_t window = 1 << 16;; window *= 4)
    {
        const auto start = size > audioStart + window ? size - window : audioStart;
        if (! FLAC__stream_decoder_flush (decoder.get()) || ! search.in.setPosition ((juce::int64) start))
            break;
        search.frameCorrupt = false;
        // Each call decodes one frame or reaches the end; the bytes from `start` bound the calls.
        // A frame's number is its own word, as much as the stream information's total: the frames
        // before it and it take at least their smallest size each, so the bytes up to its end
        // bound how far into the stream it can lie.
        while (FLAC__stream_decoder_get_state (decoder.get()) != FLAC__STREAM_DECODER_END_OF_STREAM
               && FLAC__stream_decoder_process_single (decoder.get()))
        {
            if (search.claimedEnd == 0)
                continue;
            FLAC__uint64 frameEnd = 0;
            if (! FLAC__stream_decoder_get_decode_position (decoder.get(), &frameEnd) || frameEnd < audioStart)
                frameEnd = size;
            const auto block = std::max<std::uint64_t> (search.largestBlock, search.info.max_blocksize >= 16 ? search.info.max_blocksize : 0);
            const auto mostFrames = (frameEnd - audioStart) / smallestFrameBytes (search.info.channels);
            search.end = std::max (search.end, std::min (std::exchange (search.claimedEnd, 0), mostFrames * block));
        }
        if (search.gotFrame || start == audioStart)
            break;
    }
    result.lastFrameEnd = search.end;
    result.totalFieldPosition = streamInfoTotalAt (search.in, search.info);
    return result;
}
} // namespace glimmerkey::platform
