#pragma once

#include "platform/audiofile/FlacStreamEnd.h"
#include "platform/audiofile/PatchedAudioStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace glimmerkey::platform
{
/** A FLAC file's samples through the system's FLAC decoder, for the guarded audio reader. The
    library's FLAC reader copies as many channels from every frame as the stream information
    names, whatever the frame holds: a frame of fewer channels had it read through pointers the
    decoder never gave (found by fuzzing the voice input). Here a frame whose channels or sample
    size differ from the stream's is silence, a frame's place is counted from the frames decoded
    before it rather than taken from its header, and the length is where the last whole frame ends
    (FlacStreamEnd). Samples are 32-bit, left-justified, as the library's readers give them. */
class FlacFileReader final : public juce::AudioFormatReader
{
public:
    /** A reader of `file`, whose stream information and end `end` found, of `length` frames; the
        file is read through `patches` (the stream information's total set to the length, so the
        decoder's seeks reach every frame). */
    FlacFileReader (const juce::File& file, const FlacStreamEnd& end, juce::int64 length, AudioStreamPatches patches);
    ~FlacFileReader() override;

    /** Whether the decoder started on the file. */
    bool ok() const noexcept { return decoder != nullptr; }

    bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override;

private:
    /** Makes the held frame the one holding `sample`: straight on from the frame held, by a seek
        elsewhere, and by decoding from the start where the decoder cannot seek there. False when
        no frame holds it. */
    bool holdFrameWith (juce::int64 sample);
    bool decodeForwardTo (juce::int64 sample);
    bool holds (juce::int64 sample) const noexcept { return sample >= frameStart && sample < frameStart + frameLength; }

    /** A frame the decoder gave: its length, its channels and sample size, its samples. */
    void take (int length, int frameChannels, unsigned int frameBits, const int* const* channels);

    /** The system decoder and its callbacks (in the .cpp, which alone sees its header). */
    struct Decoding;

    PatchedAudioStream in;
    std::unique_ptr<Decoding> decoder;
    std::vector<int> held; ///< the frame held, channel after channel, `heldStride` apart
    size_t heldStride = 0;
    juce::int64 frameStart = 0, nextPosition = 0, decodedEnd = -1;
    int frameLength = 0;
    bool frameCorrupt = false, tookFrame = false;
};
} // namespace glimmerkey::platform
