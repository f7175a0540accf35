/*
 * Makes repeatable test audio with known pitches, so a test can compare what an analysis reports
 * with what went in. The generators return mono samples computed from their arguments alone. The
 * writer takes one such vector per channel and reports failure as false.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <vector>

namespace glimmerkey::test
{
/** A sine (with optional harmonics at falling levels) of `count` samples. */
inline std::vector<float> spectralTone (double hz, double rate, std::int64_t count, float amplitude = 0.5f, int harmonics = 1)
{
    std::vector<float> out ((size_t) count);
    for (std::int64_t i = 0; i < count; ++i)
    {
        double v = 0.0;
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin (2.0 * juce::MathConstants<double>::pi * hz * h * (double) i / rate) / h;
        // With 3 harmonics the sum peaks near 1.44, so dividing by 1.5 keeps the tone just under
        // `amplitude`; a single sine already peaks at 1.
        out[(size_t) i] = (float) (amplitude * v / (harmonics > 1 ? 1.5 : 1.0));
    }
    return out;
}

/** A line of notes (MIDI pitch, seconds) with harmonics and an optional vibrato, each note faded
    in and out over 5 ms. */
inline std::vector<float> spectralMelody (const std::vector<std::pair<double, double>>& notes, double rate, double vibratoCents = 0.0,
                                          double gapSeconds = 0.0)
{
    std::vector<float> out;
    double phase = 0.0;
    for (const auto& [pitch, seconds] : notes)
    {
        const auto count = (std::int64_t) (seconds * rate);
        const auto fade = (std::int64_t) (0.005 * rate);
        for (std::int64_t i = 0; i < count; ++i)
        {
            const double t = (double) i / rate;
            const double cents = vibratoCents * std::sin (2.0 * juce::MathConstants<double>::pi * 5.5 * t);
            const double hz = 440.0 * std::pow (2.0, (pitch + cents / 100.0 - 69.0) / 12.0);
            // The phase is summed sample by sample because vibrato moves the frequency; sin (2 pi
            // hz t) would swing the pitch further as t grows.
            phase += 2.0 * juce::MathConstants<double>::pi * hz / rate;
            double gain = 1.0;
            if (i < fade)
                gain = (double) i / (double) fade;
            else if (count - i < fade)
                gain = (double) (count - i) / (double) fade;
            out.push_back ((float) (0.4 * gain * (std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase))));
        }
        // The gap follows the last note too: two notes of 0.35 s with 0.1 s gaps last 0.9 s, the
        // second starting at 0.45 s.
        out.insert (out.end(), (size_t) (gapSeconds * rate), 0.0f);
    }
    return out;
}

/** Writes channels of samples as a 24-bit WAV file. */
inline bool writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, double rate)
{
    // An output stream opened on an existing file would append to it.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) channels.size(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer now owns the stream and deletes it; when creation fails, the unique_ptr still
    // does.
    stream.release();
    std::vector<const float*> pointers;
    for (const auto& c : channels)
        pointers.push_back (c.data());
    // The first channel sets the length, so there must be at least one channel and none may be
    // shorter.
    return writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels.front().size());
}
} // namespace glimmerkey::test
