/*
 * Decodes an audio file to mono at a wanted rate and plays it back block by block, with seeking,
 * looping and peak values for a display. There are two sample slots: decoding fills the one not in
 * use and then switches the current index to it, so a failed decode leaves the loaded file in
 * place. Playback, seeking and the copying methods work from the current slot, its length and a
 * shared playhead.
 */
#include "voice/recorder/AudioFileSource.h"

#include "platform/CheckedAudioReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace glimmerkey::voice
{
namespace
{
/** Source rates a real file can have; anything else is a broken header, and a tiny rate would blow
    a short file up to an enormous buffer. */
constexpr double lowestSourceRate = 1000.0, highestSourceRate = 768000.0;
/** Floats of scratch for one block of source channels. */
constexpr int scratchFloats = 4 * 65536;
} // namespace

bool AudioFileSource::decode (const juce::File& file, double targetRate, juce::String& error)
{
    // The guarded reader refuses a header that claims more audio than the file holds (it would
    // decode into a long stretch of silence) before any decoder believes it.
    auto opened = platform::CheckedAudioReader::open (file);
    if (opened.fault == platform::CheckedAudioReader::Fault::declaredPastEnd)
    {
        error = "Unreadable audio file - its header claims more audio than the file holds";
        return false;
    }
    const auto reader = std::move (opened.reader);
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->numChannels <= 0)
    {
        error = "Unreadable audio file";
        // A file that is simply not audio gets the plain message; other faults add their
        // description.
        if (opened.fault != platform::CheckedAudioReader::Fault::none && opened.fault != platform::CheckedAudioReader::Fault::notAudio)
            error << ": " << platform::CheckedAudioReader::describe (opened.fault);
        return false;
    }

    const double target = targetRate > 0.0 ? targetRate : 44100.0;
    // A missing rate is taken as the target rate, which makes the step 1 and copies samples
    // unchanged.
    const double sourceRate = reader->sampleRate > 0.0 ? reader->sampleRate : target;
    if (! std::isfinite (sourceRate) || sourceRate < lowestSourceRate || sourceRate > highestSourceRate)
    {
        error = "Unreadable audio file";
        return false;
    }
    // Source samples per output sample: 48000 Hz to 24000 Hz gives 2, so 48000 source samples
    // become 24000.
    const double step = sourceRate / target;
    const int64_t used = std::min<int64_t> (reader->lengthInSamples, (int64_t) (sourceRate * maxSourceSeconds));
    // A very short file still yields one sample: 1 source sample at a step of 2 would otherwise
    // round down to 0.
    const int64_t n = std::max<int64_t> (1, std::min ((int64_t) ((double) used / step), maxOutputSamples));

    // Exclusive or with 1 swaps 0 and 1, picking the slot that is not current.
    const int idle = current.load() ^ 1;
    auto& slot = slots[(size_t) idle];
    try
    {
        if (slot.getNumChannels() != 1 || slot.getNumSamples() != (int) n)
            slot.setSize (1, (int) n, false, false, false);
    }
    catch (const std::bad_alloc&)
    {
        // The half-prepared slot is emptied, and the current index still names the other one.
        slot.setSize (0, 0);
        error = "Out of memory for a file this long";
        return false;
    }

    const int channels = (int) reader->numChannels;
    // Keeps the scratch size bounded whatever the channel count: 2 channels use blocks of 65536
    // samples, 8 channels 262144 / 8 = 32768.
    const int block = std::max (1, std::min (65536, scratchFloats / channels));
    juce::AudioBuffer<float> scratch (channels, block);
    scratch.clear();
    float* out = slot.getWritePointer (0);

    // Averages the channels instead of adding them, so two equal full-scale channels do not double
    // in level.
    auto mixAt = [&scratch, channels] (int index) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += scratch.getSample (c, index);
        return sum / (float) channels;
    };

    int64_t produced = 0;
    float previousLast = 0.0f; // the mono sample just before the current block
    for (int64_t blockStart = 0; blockStart < used && produced < n; blockStart += block)
    {
        const int count = (int) std::min<int64_t> (block, used - blockStart);
        // A read that fails part way ends the loop but keeps what was made so far; only a decode
        // with no samples at all is an error.
        if (! reader->read (scratch.getArrayOfWritePointers(), channels, blockStart, count))
            break;
        const int64_t blockEnd = blockStart + count;
        // Every output sample whose right neighbour lies in this block is made now.
        while (produced < n)
        {
            const double w = (double) produced * step;
            const int64_t left = (int64_t) std::floor (w);
            // Position 65535.5 needs samples 65535 and 65536. With blocks of 65536 the second lies
            // in the next block, so the output waits until that is read and then takes its left
            // neighbour from previousLast. In the last block nothing follows, so the final sample
            // stands in for a missing right neighbour.
            if (left + 1 >= blockEnd && blockEnd < used)
                break;
            const auto sampleAt = [&] (int64_t index) {
                if (index < blockStart)
                    return index < 0 ? 0.0f : previousLast;
                if (index >= blockEnd)
                    return mixAt (count - 1);
                return mixAt ((int) (index - blockStart));
            };
            const float a = sampleAt (left), b = sampleAt (left + 1);
            // Linear interpolation: at a step of 1.5, output 1 lies at 1.5 and is half of sample 1
            // plus half of sample 2.
            out[produced] = a + (b - a) * (float) (w - (double) left);
            ++produced;
        }
        previousLast = mixAt (count - 1);
    }

    if (produced <= 0)
    {
        error = "Could not decode any audio";
        return false;
    }
    // The length belongs to the slot and is set before the slot becomes current, because readBlock
    // looks it up by the index it loads. The new file starts stopped, at sample 0.
    decoded[(size_t) idle] = produced;
    playing.store (false);
    playhead.store (0);
    current.store (idle);
    length.store (produced);
    rate.store (target);
    {
        const juce::SpinLock::ScopedLockType lock (pathLock);
        currentPath = file.getFullPathName();
    }
    return true;
}

juce::String AudioFileSource::path() const
{
    const juce::SpinLock::ScopedLockType lock (pathLock);
    return currentPath;
}

void AudioFileSource::setLoop (bool on, int64_t start, int64_t end) noexcept
{
    // The bounds are stored before the flag that turns them on. They are not checked here;
    // readBlock fits them to the file.
    loopStart.store (start);
    loopEnd.store (end);
    looping.store (on);
}

// Null until a file is loaded. Do not keep the pointer across decodes: the second one from now
// writes into this slot again.
const float* AudioFileSource::samples() const noexcept
{
    const auto& slot = slots[(size_t) current.load()];
    return slot.getNumSamples() > 0 ? slot.getReadPointer (0) : nullptr;
}

int AudioFileSource::readBlock (float* out, int count) noexcept
{
    // Silence first, so that whatever the file does not fill is already 0.
    std::fill (out, out + count, 0.0f);
    if (! playing.load (std::memory_order_relaxed))
        return 0;
    const int slotIndex = current.load (std::memory_order_acquire);
    const int64_t fileLength = decoded[(size_t) slotIndex];
    int64_t head = playhead.load (std::memory_order_relaxed);
    if (fileLength <= 0 || head >= fileLength)
    {
        playing.store (false);
        return 0;
    }
    const int copied = (int) std::min<int64_t> (fileLength - head, count);
    const float* source = slots[(size_t) slotIndex].getReadPointer (0);
    std::copy (source + head, source + head + copied, out);
    head += copied;
    if (looping.load (std::memory_order_relaxed))
    {
        // Odd bounds still give a region of at least one sample: in a file of 1000, start 2000 and
        // end 0 become 999 and 1000.
        const int64_t s = std::clamp<int64_t> (loopStart.load(), 0, fileLength - 1);
        const int64_t e = std::max (s + 1, std::min (loopEnd.load(), fileLength));
        // The loop end is tested once per block. With an end of 1000, a block of 512 from 900
        // plays on to 1411 if the file is that long, and the next block begins at the loop start.
        if (head >= e)
            head = s;
    }
    // Tested after the loop has moved the head, so a loop that reaches the file's end keeps
    // playing.
    if (head >= fileLength)
        playing.store (false);
    playhead.store (head, std::memory_order_relaxed);
    return copied;
}

void AudioFileSource::seek (int64_t sample) noexcept
{
    const int64_t n = length.load();
    // A position past the end lands on the last sample: 5000 in a file of 1000 gives 999.
    playhead.store (n < 2 || sample < 0 ? 0 : std::min (sample, n - 1));
}

void AudioFileSource::copyBeforePlayhead (float* out, int count) const noexcept
{
    const float* source = samples();
    const int64_t n = length.load(), head = playhead.load();
    for (int i = 0; i < count; ++i)
    {
        // The last output is the sample just before the playhead. With the head at 100 and a count
        // of 256, the first 156 values are 0 and samples 0 to 99 follow.
        const int64_t index = head - count + i;
        out[i] = source != nullptr && index >= 0 && index < n ? source[index] : 0.0f;
    }
}

void AudioFileSource::peaks (double a, double b, int count, std::vector<float>& out) const
{
    out.assign ((size_t) std::max (count, 1), 0.0f);
    const float* source = samples();
    const int64_t n = length.load();
    if (source == nullptr || n <= 0 || count <= 0)
        return;
    // The view is given as fractions of the file. The second is clamped to no less than the first,
    // so a reversed pair becomes an empty view.
    const double e = std::clamp (a, 0.0, 1.0), f = std::clamp (b, e, 1.0);
    const double width = ((double) n * f - (double) n * e) / count;
    for (int i = 0; i < count; ++i)
    {
        int64_t from = (int64_t) (i * width + (double) n * e);
        int64_t to = (int64_t) ((i + 1) * width + (double) n * e);
        from = std::clamp<int64_t> (from, 0, n - 1);
        // Each bucket covers at least one sample, even when there are more buckets than samples.
        // The clamp is valid because from is at most n - 1.
        to = std::clamp<int64_t> (to, from + 1, n);
        // Limits the work for wide buckets: 10000 samples give a stride of 19, so 527 are looked
        // at and a short peak between them can be missed. Below 1024 samples each one is read.
        const int64_t stride = std::max<int64_t> (1, (to - from) / 512);
        float peak = 0.0f;
        for (int64_t s = from; s < to; s += stride)
            peak = std::max (peak, std::abs (source[s]));
        out[(size_t) i] = peak;
    }
}
} // namespace glimmerkey::voice
