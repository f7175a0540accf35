/*
 * Feeds a FLAC file to libFLAC through callbacks and answers sample reads from one decoded frame
 * kept in memory. readSamples asks holdFrameWith for the frame around each wanted position and
 * copies from it until the request is met. While the decoder runs it calls back into write, which
 * passes the frame to take. Callbacks and reading methods share the frame's place and length, the
 * next position and two flags, so calls on one reader must not overlap.
 */
#include "platform/audiofile/FlacFileReader.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace glimmerkey::platform
{
// Owns the decoder and deletes it. The callbacks get the reader itself as `self`, so the reader
// has to stay at one address while the decoder lives.
struct FlacFileReader::Decoding
{
    explicit Decoding (FLAC__StreamDecoder* d) : decoder (d) {}
    ~Decoding() { FLAC__stream_decoder_delete (decoder); }
    Decoding (const Decoding&) = delete;
    Decoding& operator= (const Decoding&) = delete;

    FLAC__StreamDecoder* get() const noexcept { return decoder; }

    static FlacFileReader& of (void* self) { return *static_cast<FlacFileReader*> (self); }

    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* self)
    {
        // The cap of 1 MB keeps the count within an int; the decoder asks again for what is left.
        const int wanted = (int) std::min<size_t> (*bytes, 1 << 20);
        const int got = wanted > 0 ? of (self).in.read (buffer, wanted) : 0;
        *bytes = (size_t) std::max (0, got);
        return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderSeekStatus seek (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* self)
    {
        return of (self).in.setPosition ((juce::int64) offset) ? FLAC__STREAM_DECODER_SEEK_STATUS_OK : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* self)
    {
        *offset = (FLAC__uint64) of (self).in.getPosition();
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static FLAC__StreamDecoderLengthStatus length (const FLAC__StreamDecoder*, FLAC__uint64* total, void* self)
    {
        *total = (FLAC__uint64) of (self).in.getTotalLength();
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }

    static FLAC__bool eof (const FLAC__StreamDecoder*, void* self) { return of (self).in.isExhausted(); }

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[], void* self)
    {
        // The decoder's buffers are valid only during this call, so take copies the samples out.
        of (self).take ((int) frame->header.blocksize, (int) frame->header.channels, frame->header.bits_per_sample, buffer);
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata*, void*) {}

    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self)
    {
        // The frame that follows comes as silence of its length: a false start inside a real one.
        if (status == FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH)
            of (self).frameCorrupt = true;
    }

private:
    FLAC__StreamDecoder* decoder;
};

FlacFileReader::FlacFileReader (const juce::File& file, const FlacStreamEnd& end, juce::int64 length, AudioStreamPatches patches)
    : AudioFormatReader (nullptr, "FLAC file"), in (std::make_unique<juce::FileInputStream> (file), std::move (patches))
{
    sampleRate = end.sampleRate;
    bitsPerSample = end.bitsPerSample;
    numChannels = end.channels;
    lengthInSamples = length;
    usesFloatingPointData = false;
    auto* made = FLAC__stream_decoder_new();
    if (made == nullptr)
        return;
    // Owned from here on, so each early return below deletes the decoder and leaves the member
    // null, which makes ok() false and every read silent.
    auto decoding = std::make_unique<Decoding> (made);
    // The bounds on the sample size keep the shift in take between 0 and 28.
    if (numChannels < 1 || bitsPerSample < 4 || bitsPerSample > 32
        || FLAC__stream_decoder_init_stream (made, &Decoding::read, &Decoding::seek, &Decoding::tell, &Decoding::length, &Decoding::eof,
                                             &Decoding::write, &Decoding::metadata, &Decoding::error, this)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK
        || ! FLAC__stream_decoder_process_until_end_of_metadata (made))
        return;
    decoder = std::move (decoding);
}

// Defined here because the unique_ptr can only delete Decoding where the type is complete.
FlacFileReader::~FlacFileReader() = default;

void FlacFileReader::take (int length, int frameChannels, unsigned int frameBits, const int* const* channels)
{
    tookFrame = true;
    const int count = (int) numChannels;
    heldStride = (size_t) length;
    if (held.size() < heldStride * (size_t) count)
        held.resize (heldStride * (size_t) count);
    // A frame starts where the one before it ended. After a seek this place is stale, and
    // holdFrameWith corrects it.
    frameStart = nextPosition;
    frameLength = length;
    nextPosition += length;
    const bool matches = frameChannels == count && frameBits == bitsPerSample;
    // The exchange stands first so that the flag is cleared for this frame even when its format
    // differs too; a flag left set would silence the next one.
    const bool silent = std::exchange (frameCorrupt, false) || ! matches;
    // Moves the sample to the top of the 32 bits: for 16-bit audio the shift is 16, so 1 becomes
    // 65536 and -1 becomes -65536.
    const auto shift = 32 - bitsPerSample;
    for (int c = 0; c < count; ++c)
    {
        // A silent frame's pointers are not looked up at all, since it may have fewer channels
        // than `count`.
        const auto* from = silent ? nullptr : channels[c];
        auto* to = held.data() + heldStride * (size_t) c;
        if (from == nullptr)
        {
            std::fill (to, to + length, 0);
            continue;
        }
        for (int i = 0; i < length; ++i)
            to[i] = (int) ((juce::uint32) from[i] << shift);
    }
}

bool FlacFileReader::decodeForwardTo (juce::int64 sample)
{
    // Every call decodes one frame or reaches the end of the file: the file's bytes bound the walk.
    while (! holds (sample))
    {
        // Decoding only moves forward, so a sample before the held frame cannot be reached from
        // here.
        if (frameLength > 0 && frameStart > sample)
            return false;
        tookFrame = false;
        if (! FLAC__stream_decoder_process_single (decoder->get())
            || FLAC__stream_decoder_get_state (decoder->get()) == FLAC__STREAM_DECODER_END_OF_STREAM)
        {
            // Remembered so that later requests past this point fail at once instead of seeking
            // again.
            decodedEnd = nextPosition;
            return holds (sample);
        }
        // The states after READ_FRAME are the end of the stream and errors. Without a frame such a
        // state would not change, and the loop would not end.
        if (! tookFrame && FLAC__stream_decoder_get_state (decoder->get()) > FLAC__STREAM_DECODER_READ_FRAME)
            return false;
    }
    return true;
}

bool FlacFileReader::holdFrameWith (juce::int64 sample)
{
    if (holds (sample))
        return true;
    // -1 means the end has not been reached yet, so nothing is ruled out.
    if (decodedEnd >= 0 && sample >= decodedEnd)
        return false; // past the last frame the decoder found
    // Straight on from the frame held: the next frames.
    if (frameLength > 0 && sample >= frameStart + frameLength && sample - (frameStart + frameLength) < (juce::int64) 1 << 16)
        return decodeForwardTo (sample);
    // Elsewhere: the decoder's seek gives the frame that holds the sample, cut to start at it.
    tookFrame = false;
    frameCorrupt = false;
    if (FLAC__stream_decoder_seek_absolute (decoder->get(), (FLAC__uint64) sample) && tookFrame)
    {
        // take placed this frame by the old count. A seek to 5000 that leaves 3192 samples of its
        // frame sets the start to 5000 and the next position to 8192.
        frameStart = sample;
        nextPosition = sample + frameLength;
        return true;
    }
    // A stream that cannot seek there is decoded from its start.
    FLAC__stream_decoder_flush (decoder->get());
    // A failed seek leaves the decoder in an error state until it is flushed. The reset rewinds
    // the input to its start, so the metadata has to be passed again before the first frame.
    if (! FLAC__stream_decoder_reset (decoder->get()) || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder->get()))
        return false;
    // A length of zero means no frame is held, so the check for a frame past the sample cannot
    // stop the new walk.
    frameStart = frameLength = 0;
    nextPosition = 0;
    return decodeForwardTo (sample);
}

bool FlacFileReader::readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                  int numSamples)
{
    // Zeroes the part past the end and shortens numSamples to what is left; for a read wholly past
    // the end the loop does not run.
    clearSamplesBeyondAvailableLength (destSamples, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples, lengthInSamples);
    const int channels = std::min (numDestChannels, (int) numChannels);
    while (numSamples > 0)
    {
        if (decoder == nullptr || ! holdFrameWith (startSampleInFile))
        {
            for (int c = 0; c < numDestChannels; ++c)
                if (destSamples[c] != nullptr)
                    std::fill (destSamples[c] + startOffsetInDestBuffer, destSamples[c] + startOffsetInDestBuffer + numSamples, 0);
            break;
        }
        const int from = (int) (startSampleInFile - frameStart);
        // A request can span frames. With 4096 samples held from 4096 on, 1000 samples from 8000
        // take 192 here and the other 808 from the next frame.
        const int count = std::min (numSamples, frameLength - from);
        for (int c = 0; c < channels; ++c)
            if (destSamples[c] != nullptr)
                std::memcpy (destSamples[c] + startOffsetInDestBuffer, held.data() + heldStride * (size_t) c + (size_t) from,
                            (size_t) count * sizeof (int));
        startOffsetInDestBuffer += count;
        startSampleInFile += count;
        numSamples -= count;
    }
    // Frames that cannot be decoded show up as silence, not as a failed read.
    return true;
}
} // namespace glimmerkey::platform
