#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::voice
{
/** The lock-free single-producer, single-consumer ring of mono samples between the audio thread
    and the analysis thread. A full ring takes what fits and reports how much. */
class CaptureRing
{
public:
    static constexpr int defaultSize = 65536;

    /** Makes the ring's room once; nothing is allocated afterwards. */
    explicit CaptureRing (int capacity = defaultSize) : fifo (capacity), samples ((size_t) capacity, 0.0f) {}

    /** Message thread, while neither side runs: empties the ring. */
    void reset() noexcept { fifo.reset(); }

    /** Producer: copies up to `count` samples in; returns how many fitted. */
    int write (const float* source, int count) noexcept
    {
        int start1, size1, start2, size2;
        fifo.prepareToWrite (count, start1, size1, start2, size2);
        std::copy (source, source + size1, samples.begin() + start1);
        std::copy (source + size1, source + size1 + size2, samples.begin() + start2);
        fifo.finishedWrite (size1 + size2);
        return size1 + size2;
    }

    /** Consumer: copies up to `count` of the oldest samples out; returns how many. */
    int read (float* destination, int count) noexcept
    {
        int start1, size1, start2, size2;
        fifo.prepareToRead (count, start1, size1, start2, size2);
        std::copy (samples.begin() + start1, samples.begin() + start1 + size1, destination);
        std::copy (samples.begin() + start2, samples.begin() + start2 + size2, destination + size1);
        fifo.finishedRead (size1 + size2);
        return size1 + size2;
    }

    int waiting() const noexcept { return fifo.getNumReady(); }
    int freeSpace() const noexcept { return fifo.getFreeSpace(); }

private:
    juce::AbstractFifo fifo;
    std::vector<float> samples;
};
} // namespace glimmerkey::voice
