#pragma once

#include "instruments/BuiltInSynth.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace glimmerkey::test
{
// Measurements on rendered audio: spectra, tone frequencies and levels, taken with JUCE's FFT.

enum class Window
{
    flatTop,       ///< levels: a sine between bins reads within 0.02 dB
    blackmanHarris ///< frequencies: a narrow peak for the parabolic estimate
};

/** Magnitude spectrum (bins 0..size/2) of `size` samples (a power of two), scaled so a sine of
    amplitude a reads a at its peak. */
inline std::vector<double> spectrum (const float* x, int size, Window window = Window::flatTop)
{
    const int order = (int) std::round (std::log2 (size));
    juce::dsp::FFT fft (order);
    std::vector<float> data ((size_t) size * 2, 0.0f);
    double windowSum = 0.0;
    for (int i = 0; i < size; ++i)
    {
        const double p = 2.0 * juce::MathConstants<double>::pi * i / size;
        const double w = window == Window::flatTop
                             ? 0.21557895 - 0.41663158 * std::cos (p) + 0.277263158 * std::cos (2 * p)
                                   - 0.083578947 * std::cos (3 * p) + 0.006947368 * std::cos (4 * p)
                             : 0.35875 - 0.48829 * std::cos (p) + 0.14128 * std::cos (2 * p) - 0.01168 * std::cos (3 * p);
        data[(size_t) i] = (float) (x[i] * w);
        windowSum += w;
    }
    fft.performFrequencyOnlyForwardTransform (data.data(), true);
    std::vector<double> mags ((size_t) size / 2 + 1);
    for (size_t k = 0; k < mags.size(); ++k)
        mags[k] = data[k] * 2.0 / windowSum;
    return mags;
}

/** The largest magnitude within +-`halfWidth` bins of a frequency. */
inline double levelAt (const std::vector<double>& mags, double hz, double sampleRate, int size, int halfWidth = 3)
{
    const int centre = (int) std::round (hz * size / sampleRate);
    double best = 0.0;
    for (int k = std::max (0, centre - halfWidth); k <= std::min ((int) mags.size() - 1, centre + halfWidth); ++k)
        best = std::max (best, mags[(size_t) k]);
    return best;
}

inline double decibels (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1e-12)); }

/** The frequency of the strongest peak between lo and hi Hz, refined by a parabola through the
    log magnitudes of its bin and its neighbours (use a Blackman-Harris spectrum). */
inline double peakFrequency (const std::vector<double>& mags, double lo, double hi, double sampleRate, int size)
{
    const int a = std::max (1, (int) (lo * size / sampleRate)), b = std::min ((int) mags.size() - 2, (int) (hi * size / sampleRate));
    int best = a;
    for (int k = a; k <= b; ++k)
        if (mags[(size_t) k] > mags[(size_t) best])
            best = k;
    const double l = std::log (mags[(size_t) best - 1] + 1e-30), c = std::log (mags[(size_t) best] + 1e-30),
                 r = std::log (mags[(size_t) best + 1] + 1e-30);
    const double shift = 0.5 * (l - r) / (l - 2.0 * c + r);
    return (best + shift) * sampleRate / size;
}

/** RMS of samples [from, from + count) of a channel. */
inline double rms (const juce::AudioBuffer<float>& audio, int channel, int from, int count)
{
    double sum = 0.0;
    for (int i = from; i < from + count; ++i)
        sum += (double) audio.getSample (channel, i) * audio.getSample (channel, i);
    return std::sqrt (sum / count);
}

/** A synth prepared at a rate that plays one basic wave on layer A with no random start phases. */
inline void plainSynth (BuiltInSynth& synth, double sampleRate, int waveType = 0)
{
    synth.prepare (sampleRate);
    synth.setWave (waveType, 0);
    synth.setLayerPhaseRandom (0, 0.0);
    synth.setPhaseRandom (0.0);
    synth.setAttack (0.0);
    synth.setDecay (0.0);
    synth.setSustain (1.0);
    synth.setRelease (0.0);
}

inline juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
{
    juce::MidiBuffer midi;
    for (const auto& e : events)
        midi.addEvent (e.first, e.second);
    return midi;
}

inline int semitoneBend (double semitones, double range)
{
    return juce::jlimit (0, 16383, (int) std::lround (8192.0 + semitones / range * 8192.0));
}

inline double midiHz (double note, double a4 = 440.0) { return a4 * std::pow (2.0, (note - 69.0) / 12.0); }
} // namespace glimmerkey::test
