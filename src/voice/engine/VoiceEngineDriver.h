#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>

namespace glimmerkey::voice
{
struct TrackerFrame;

/** Driving the live voice engine: the window's voice switch and its take code prepare it, feed it
    the recorder's frames from their frame callbacks and release or reset its note. The callbacks
    keep it for as long as they are installed, so they get this instead of the engine. */
class VoiceEngineDriver
{
public:
    using MidiOut = std::function<void (const juce::MidiMessage&)>;

    virtual ~VoiceEngineDriver() = default;

    /** Message thread, with the frame callback removed: installs the MIDI-out callback and the
        frame timing and forgets any sounding note (without a note-off: release it first). */
    virtual void prepare (double sampleRate, int hopSamples, double bendRange, MidiOut midiOut) = 0;
    /** The recorder's analysis thread: one frame. `analysedSamples` is the recorder's count of
        analysed input samples as the frame is delivered (the end of its window on the processed-
        sample clock): the note events are placed back from it. */
    virtual void feedFrame (const TrackerFrame& frame, int64_t analysedSamples) noexcept = 0;
    /** Message thread, with the frame callback removed: ends the sounding note, placing the
        note-off `samplesAgo` before the sample clock. */
    virtual void releaseNote (int64_t samplesAgo) noexcept = 0;
    /** Any thread: ends the voice and trigger notes at the next frame. */
    virtual void requestReset() noexcept = 0;
};
} // namespace glimmerkey::voice
