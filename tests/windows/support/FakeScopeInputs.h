#pragma once

#include "windows/oscilloscope/ScopeInputs.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>

namespace glimmerkey::test
{
/** A panel's processor side the test drives: its own output rings, fed block by block as the
    audio thread would, and the transports, frequencies, rate and tempo the test sets. */
struct FakeScopeInputs : windows::ScopeInputs
{
    processor::OscilloscopeFeed rings;
    processor::LockNotePitch::Frequencies frequencies;
    double rate = 44100.0, bpm = 120.0;
    bool host = false, own = false;
    double hostAt = 0.0, ownAt = 0.0;
    std::pair<int, int> signature { 4, 4 };
    bool feedOn = false;
    /** Samples fed so far and the beat the transport stands at. */
    std::int64_t fed = 0;
    double beat = 0.0;
    bool playing = false;

    const processor::OscilloscopeFeed& feed() const override { return rings; }
    processor::LockNotePitch::Frequencies pitches() const override { return frequencies; }
    double sampleRate() const override { return rate; }
    double tempo() const override { return bpm; }
    bool hostPlaying() const override { return host; }
    double hostBeat() const override { return hostAt; }
    bool ownPlaying() const override { return own; }
    double ownBeat() const override { return ownAt; }
    std::pair<int, int> timeSignature() const override { return signature; }
    void setFeedEnabled (bool on) override { feedOn = on; }
    bool feedEnabled() const override { return feedOn; }

    /** Feeds `count` samples in blocks of `block`: left from `left (sample)`, right from `right`
        (the left one again when empty); the beat advances at the tempo while playing. */
    void feedSamples (int count, const std::function<float (std::int64_t)>& left, const std::function<float (std::int64_t)>& right = {},
                      int block = 512)
    {
        juce::AudioBuffer<float> buffer (2, block);
        for (int done = 0; done < count;)
        {
            const int n = std::min (block, count - done);
            for (int i = 0; i < n; ++i)
            {
                buffer.setSample (0, i, left (fed + i));
                buffer.setSample (1, i, right ? right (fed + i) : left (fed + i));
            }
            rings.feed (buffer, n, beat, playing, bpm, rate);
            fed += n;
            done += n;
            if (playing)
                beat += n / rate * bpm / 60.0;
        }
    }

    /** A sine of `hz` at amplitude `level`. */
    std::function<float (std::int64_t)> sine (double hz, float level = 0.5f) const
    {
        const double r = rate;
        return [hz, level, r] (std::int64_t k) { return level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) k / r); };
    }
};
} // namespace glimmerkey::test
