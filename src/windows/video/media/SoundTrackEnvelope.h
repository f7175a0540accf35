#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace glimmerkey::windows
{
/** A text one thread writes while another may read it (the sound-track job's status). */
class SharedStatusText
{
public:
    void set (const juce::String& text)
    {
        const std::lock_guard<std::mutex> guard (lock);
        value = text;
    }
    juce::String get() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return value;
    }
    bool isEmpty() const { return get().isEmpty(); }

private:
    mutable std::mutex lock;
    juce::String value;
};

/** The sound track of a video file as a peak strip: 1200 bins over the file's duration, each the
    largest absolute sample (all channels) in its span, as a fraction of full scale. Files up to
    180 s are decoded from the start (at most 2,000,000 decoded frames); longer ones are sampled by
    seeking once per bin and decoding at most 3 frames there, so the cost does not grow with the
    length. Runs on a job thread; `cancel` is looked at before every bin or frame and by every
    blocking read. */
struct SoundTrackEnvelope
{
    static constexpr int bins = 1200;
    static constexpr double sequentialLimitSeconds = 180.0;
    static constexpr int maxSequentialFrames = 2000000;
    static constexpr float silentBelow = 0.0005f;

    /** The envelope (empty on any failure or silence), the duration found (0 when none) and the
        status text (empty when the envelope is good). */
    static std::vector<float> decode (const juce::File& file, double& duration, SharedStatusText& status,
                                      const std::atomic<bool>* cancel);

    /** Longer tracks are sampled by seeking once per bin instead of decoded whole. */
    static bool seeksPerBin (double duration) noexcept { return duration > sequentialLimitSeconds; }

    /** The bin of a sample at `seconds` in a track of `duration` seconds, clamped to the strip. */
    static int binOf (double seconds, double duration) noexcept;

    /** The video stream's nominal frame rate, kept only strictly between 1 and 1000; 0 otherwise. */
    static double queryFrameRate (const juce::File& file, const std::atomic<bool>* cancel);
};
} // namespace glimmerkey::windows
