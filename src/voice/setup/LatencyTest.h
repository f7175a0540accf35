#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace glimmerkey::voice
{
/** Measures how long sound takes to come back into the microphone: first a 200 ms 1 kHz tone the
    processor adds to its output (the system loop), then a note played through the synth path
    (channel 16, note 81), and tells the user where the delay comes from. Stepped by the voice
    panel's timer on the message thread; every outside value comes through `Services`, so a test
    can run it on a clock and a loop of its own.

    The plug-in's own audio output is kept silent, so in a real session the tone normally never
    comes back; the test then says so and measures the synth path alone, never a made-up figure. */
class LatencyTest
{
public:
    enum State
    {
        idle = 0,
        quietBeforeTone,
        listeningForTone,
        quietBeforeBeep,
        listeningForBeep
    };

    struct Services
    {
        std::function<bool()> inputRunning;
        /** The recorder's input level (linear peak meter). */
        std::function<float()> inputLevel;
        /** Arms the recorder's beep detector at clamp (level x 2.5, 0.06, 0.4), time 0. */
        std::function<void()> armDetector;
        std::function<float()> detectorThreshold;
        /** Clock ticks at which the detector fired, 0 while it has not. */
        std::function<int64_t()> detectionTime;
        std::function<double()> sampleRate;
        /** Starts the processor's test tone of that many samples. */
        std::function<void (int)> startTone;
        std::function<void (const juce::MidiMessage&)> sendMidi;
        /** Runs a function once after the given milliseconds, only while the panel lives. */
        std::function<void (int ms, std::function<void()>)> callAfter;
        std::function<float()> sensitivity;
        std::function<void (float)> setSensitivity;
        std::function<int64_t()> now;
        std::function<int64_t()> ticksPerSecond;
        std::function<void (const juce::String&)> label;
        std::function<void (const juce::String& title, const juce::String& detail)> banner;
    };

    explicit LatencyTest (Services services);

    /** The "Measure round-trip (beep)" button. */
    void start();
    /** One timer tick (only while the test runs). */
    void tick();
    State state() const noexcept { return current; }
    /** The system loop in ms, -1 when the tone was not heard (valid from quietBeforeBeep on). */
    double systemMs() const noexcept { return system; }

    /** "123.457": ms in general format with up to six significant digits. */
    static juce::String formatMs (double ms);

private:
    void finish (const juce::String& summary, const juce::String& verdict);
    void restoreSensitivity();
    void emit();
    double elapsedMs (int64_t from, int64_t to) const;
    void setLabel (const juce::String& text) const;

    Services io;
    State current = idle;
    int64_t quietWaitStart = 0, emitTime = 0;
    double system = -1.0;
    bool sensitivitySaved = false;
    float savedSensitivity = 0.0f;
};
} // namespace glimmerkey::voice
