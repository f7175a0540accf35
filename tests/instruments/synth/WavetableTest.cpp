// Building tables: the 18 factory recipes, user tables from samples, and their edge cases.
#include "instruments/BuiltInSynth.h"
#include "instruments/synth/FactoryWavetables.h"
#include "instruments/synth/Wavetable.h"
#include "instruments/synth/WavetableFileReader.h"

#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace glimmerkey::instruments;

namespace
{
/** Harmonic magnitudes (bins 0..1023) of 2048 samples. */
std::vector<float> harmonicsOf (const float* samples)
{
    // Order 11 is 2^11 = 2048 points. The buffer is twice that because the transform works in
    // place and needs room for complex bins. The result is not scaled by length: a sine of
    // amplitude 1 on a whole bin reads 1024.
    juce::dsp::FFT fft (11);
    std::vector<float> data (4096, 0.0f);
    std::copy (samples, samples + 2048, data.begin());
    fft.performFrequencyOnlyForwardTransform (data.data(), true);
    data.resize (1024);
    return data;
}

// Scans down from the top bin and stops at the first one above the floor. Bin 0 (DC) is not
// tested, so 0 means that no harmonic passes.
int highestHarmonic (const std::vector<float>& h, float floor)
{
    for (int k = (int) h.size() - 1; k > 0; --k)
        if (h[(size_t) k] > floor)
            return k;
    return 0;
}

// The phase restarts with every frame through i % 2048, so all frames are identical, with a peak
// of 0.5. A fractional cyclesPerFrame would leave a jump at each frame boundary.
std::vector<float> sineFrames (int frames, double cyclesPerFrame = 1.0)
{
    std::vector<float> s ((size_t) frames * 2048);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * cyclesPerFrame * (double) (i % 2048) / 2048.0));
    return s;
}
} // namespace

TEST (Wavetable, EveryFactoryTableIsBuiltBandLimitedAndNamed)
{
    // Indexed by kind, so the order must follow the recipe numbers and there must be at least
    // FactoryWavetables::count entries.
    const char* names[] = { "Shape Morph", "Pulse Width", "Harmonic Build", "Sync Sweep", "FM Bell", "Wavefold",
                            "Vowel", "Bit Steps", "Odd to Even", "Shape Steps", "Phase Bend", "Drawbars",
                            "Formant Sweep", "Soft Clip", "Ring Mod", "Tilt", "Scatter", "Rectify" };
    for (int kind = 0; kind < FactoryWavetables::count; ++kind)
    {
        SCOPED_TRACE (names[kind]);
        const auto table = FactoryWavetables::build (kind);
        EXPECT_EQ (table->getName(), names[kind]);
        ASSERT_EQ (table->numFrames(), 64);
        float peak = 0.0f;
        // First, middle and last frame, at levels whose limits are 256, 16 and 2 harmonics.
        for (int f : { 0, 31, 63 })
            for (int L : { 0, 4, 7 })
            {
                const float* s = table->level (f, L);
                for (int k = 0; k < 2048; ++k)
                    peak = std::max (peak, std::abs (s[k]));
                const auto h = harmonicsOf (s);
                // The inner call finds the highest bin above 1e-3, and a thousandth of that bin
                // plus 1e-2 becomes the floor for the real check. In these unscaled bins 1e-2 is
                // an amplitude of about 1e-5, so rounding noise above the limit does not count as
                // a harmonic.
                EXPECT_LE (highestHarmonic (h, 1e-3f * h[(size_t) std::max (1, highestHarmonic (h, 1e-3f))] + 1e-2f), 256 >> L);
                EXPECT_LT (std::abs (h[0]), 0.01f); // no DC
            }
        EXPECT_LE (peak, 1.0f + 1e-5f);
        // The upper bound alone would also pass for a silent table.
        EXPECT_GT (peak, 0.1f);
    }
    // Kinds out of range clamp to the nearest end: 99 gives the last recipe, -3 the first.
    EXPECT_EQ (juce::String (FactoryWavetables::name (99)), "Rectify");
    EXPECT_EQ (juce::String (FactoryWavetables::name (-3)), "Shape Morph");
}

TEST (Wavetable, FactoryRecipeEdges)
{
    // Harmonic Build: frame 0 only the fundamental, frame 63 all 256 harmonics.
    const auto build = FactoryWavetables::build (2);
    const auto first = harmonicsOf (build->level (0, 0));
    EXPECT_EQ (highestHarmonic (first, first[1] * 1e-4f), 1);
    const auto last = harmonicsOf (build->level (63, 0));
    EXPECT_EQ (highestHarmonic (last, last[1] * 1e-4f), 256);

    // Bit Steps: frame 0 is a 64-step sine, frame 63 a 3-step one (raw frames keep the steps).
    const auto steps = FactoryWavetables::build (7);
    // Counts the different sample values of a raw frame after rounding to thousandths, so that
    // float noise does not split one step into several: 0.4998 and 0.5002 both count as 500.
    const auto distinctLevels = [&] (int frame) {
        std::set<int> values;
        const auto& raw = steps->rawFrames();
        for (int k = 0; k < 2048; ++k)
            values.insert ((int) std::lround (raw[(size_t) frame * 2048 + (size_t) k] * 1000.0f));
        return values.size();
    };
    EXPECT_GT (distinctLevels (0), 60u);
    EXPECT_LT (distinctLevels (63), 60u);

    // Shape Steps holds each shape for 16 frames: sine, triangle, saw, square.
    const auto shapes = FactoryWavetables::build (9);
    // Frames 15 and 16 lie on either side of the first change (15 / 16 = 0, 16 / 16 = 1), so a
    // blend between neighbouring shapes would show up here.
    const auto sine = harmonicsOf (shapes->level (15, 0));
    EXPECT_EQ (highestHarmonic (sine, sine[1] * 1e-4f), 1);
    const auto triangle = harmonicsOf (shapes->level (16, 0));
    EXPECT_LT (triangle[2], triangle[1] * 1e-4f);
    // A triangle's odd harmonics fall as 1 / k², hence 1/9 for the third; a saw's fall as 1 / k,
    // hence 1/2 for the second.
    EXPECT_NEAR (triangle[3] / triangle[1], 1.0f / 9.0f, 1e-3f);
    const auto saw = harmonicsOf (shapes->level (32, 0));
    EXPECT_NEAR (saw[2] / saw[1], 0.5f, 1e-3f);
    EXPECT_NEAR (shapes->rawFrames()[48 * 2048 + 10], 1.0f, 1e-6f); // the raw square is the plain shape

    // The shared copy is the same table for every caller while one holds it.
    const auto a = FactoryWavetables::get (4);
    EXPECT_EQ (FactoryWavetables::get (4).get(), a.get());
}

namespace
{
/** Complex bins 0..1023 of 2048 samples. */
std::vector<std::complex<float>> binsOf (const float* samples)
{
    // Unlike harmonicsOf, this keeps the phase of each bin. The transform reads one buffer and
    // writes another, so the two must be separate.
    juce::dsp::FFT fft (11);
    std::vector<juce::dsp::Complex<float>> in (2048), out (2048);
    for (int k = 0; k < 2048; ++k)
        in[(size_t) k] = samples[k];
    fft.perform (in.data(), out.data(), false);
    out.resize (1024);
    return out;
}

/** Every level holds exactly the lowest 256 >> L harmonics of the raw frame (amplitude and
    phase), so the levels of one frame cross-fade without a jump. */
void expectLevelsAreTheRawFrameCut (const Wavetable& table, int frame)
{
    const auto raw = binsOf (table.rawFrames().data() + (size_t) frame * 2048);
    float largest = 0.0f;
    for (const auto& b : raw)
        largest = std::max (largest, std::abs (b));
    // The tolerance below scales with the largest bin; a silent frame would make it zero, and the
    // strict comparison could then never pass.
    ASSERT_GT (largest, 1.0f);
    for (int L = 0; L < Wavetable::numLevels; ++L)
    {
        SCOPED_TRACE (L);
        const auto bins = binsOf (table.level (frame, L));
        for (int k = 1; k < 1024; ++k)
        {
            // The limit itself is included: at level 3, harmonic 32 must match the raw frame and
            // harmonic 33 must be zero.
            const auto expected = k <= (256 >> L) ? raw[(size_t) k] : std::complex<float> {};
            // The distance between complex values also catches phase errors: turning the largest
            // harmonic by 0.001 rad moves it by about 1e-3 of its size, ten times the tolerance.
            ASSERT_LT (std::abs (bins[(size_t) k] - expected), 1e-4f * largest) << "harmonic " << k;
        }
    }
}
} // namespace

TEST (Wavetable, EveryLevelIsItsFramesLowestHarmonics)
{
    // Spectral recipes with phases (Pulse Width) and few harmonics (Drawbars), and a time-domain
    // recipe (FM Bell).
    for (int kind : { 1, 4, 11 })
    {
        SCOPED_TRACE (FactoryWavetables::name (kind));
        const auto table = FactoryWavetables::build (kind);
        for (int frame : { 0, 40, 63 })
        {
            SCOPED_TRACE (frame);
            expectLevelsAreTheRawFrameCut (*table, frame);
        }
    }

    // A user frame with harmonics at every phase and a noise-like top.
    std::vector<float> samples (2048);
    // Harmonic n has amplitude 1 / n and phase 0.7 n, up to n = 40. Levels 0 to 2 (limits 256,
    // 128, 64) therefore keep the whole frame, and level 3 (limit 32) is the first to cut it.
    for (int k = 0; k < 2048; ++k)
        for (int n = 1; n <= 40; ++n)
            samples[(size_t) k] += (float) (std::sin (2.0 * juce::MathConstants<double>::pi * n * k / 2048.0 + 0.7 * n) / n);
    const auto user = Wavetable::fromSampleFrames (samples.data(), samples.size(), {});
    expectLevelsAreTheRawFrameCut (*user, 0);
}

TEST (Wavetable, UserTablesFromSamples)
{
    struct Case
    {
        size_t samples;
        int frames;
    };
    // 5000 samples make 2 whole frames; 600000 are cut to 256.
    for (const auto& c : { Case { 5000, 2 }, Case { 2048, 1 }, Case { 600000, 256 } })
    {
        SCOPED_TRACE (c.samples);
        // 293 frames are 600064 samples, enough for the longest case, so the resize only shortens
        // and the 0.25 fill is not used.
        auto samples = sineFrames (293);
        samples.resize (c.samples, 0.25f);
        const auto table = Wavetable::fromSampleFrames (samples.data(), samples.size(), "Mine");
        EXPECT_EQ (table->numFrames(), c.frames);
        EXPECT_EQ (table->rawFrames().size(), (size_t) c.frames * 2048);
        EXPECT_EQ (table->getName(), "Mine");
    }

    // A sine frame comes back as a sine at unit peak (raw frames scaled the same way).
    const auto sine = sineFrames (1);
    const auto table = Wavetable::fromSampleFrames (sine.data(), sine.size(), {});
    for (int k = 0; k < 2048; k += 97)
    {
        // The input peaks at 0.5, so unit peak means a factor of 2. Even level 7, with its two
        // harmonics, holds the whole sine.
        EXPECT_NEAR (table->level (0, 7)[k], sine[(size_t) k] * 2.0f, 1e-4f);
        EXPECT_NEAR (table->rawFrames()[(size_t) k], sine[(size_t) k] * 2.0f, 1e-4f);
    }
    // The phase is a fraction of a cycle: 0.25 is the crest, 0.75 the trough. Frame 99 of this
    // one-frame table reads its last frame, and a NaN phase gives 0.
    EXPECT_NEAR (table->readFrameCubic (0.25, 0), 1.0f, 1e-4f);
    EXPECT_NEAR (table->readFrameCubic (0.75, 99), -1.0f, 1e-4f);
    EXPECT_EQ (table->readFrameCubic (std::nan (""), 0), 0.0f);

    // All zeros stay all zeros (no division by a zero peak); DC is removed.
    std::vector<float> zeros (4096, 0.0f);
    const auto silent = Wavetable::fromSampleFrames (zeros.data(), zeros.size(), {});
    std::vector<float> dc (2048, 0.7f);
    const auto flat = Wavetable::fromSampleFrames (dc.data(), dc.size(), {});
    for (int k = 0; k < 2048; ++k)
    {
        // 4096 zeros make two frames, so frame 1 exists.
        ASSERT_EQ (silent->level (1, 0)[k], 0.0f);
        ASSERT_EQ (flat->level (0, 3)[k], 0.0f);
    }
}

TEST (Wavetable, UserTableFilesAreCheckedBeforeTheyAreRead)
{
    glimmerkey::test::TempFolder folder;
    // The writer is destroyed when the lambda returns, which completes the header and closes the
    // file before a reader opens it. A length of 0 leaves a valid WAV file without samples; the
    // buffer still gets one sample.
    const auto writeWav = [&] (const juce::String& name, int length) {
        const auto file = folder / name;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer (1, std::max (length, 1));
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * (float) std::sin (i * 0.01));
        if (length > 0)
            writer->writeFromAudioSampleBuffer (buffer, 0, length);
        return file;
    };

    const auto good = WavetableFileReader::read (writeWav ("good.wav", 4096));
    EXPECT_TRUE (good.error.isEmpty()) << good.error;
    EXPECT_EQ (good.samples.size(), 4096u);

    struct Case
    {
        const char* name;
        juce::File file;
        const char* message;
    };
    const auto notAudio = folder / "notes.wav";
    notAudio.replaceWithText ("this is not audio");
    // The lengths sit just outside the accepted range: 2047 is one sample short of a frame, and
    // 256 * 2048 + 1 is one sample too many. The file reader refuses the long file, whereas
    // fromSampleFrames cuts such input to 256 frames.
    const Case refused[] = {
        { "missing", folder / "missing.wav", "not found" },
        { "not audio", notAudio, "Not an audio file" },
        { "empty", writeWav ("empty.wav", 0), "no audio" },
        { "short", writeWav ("short.wav", 2047), "at least 2,048" },
        { "long", writeWav ("long.wav", 256 * 2048 + 1), "at most 256 frames" },
    };
    BuiltInSynth synth;
    // Taken before any load, so a refused file that replaced the table would show as a difference.
    const auto before = synth.layerTable (0);
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        const auto result = WavetableFileReader::read (c.file);
        EXPECT_TRUE (result.error.contains (c.message)) << result.error;
        EXPECT_TRUE (result.samples.empty());
        // Through the synthesiser: the message comes back and the layer keeps what it played.
        EXPECT_EQ (synth.loadUserWavetableFile (c.file, 0), result.error);
        EXPECT_EQ (synth.layerTable (0), before);
        EXPECT_EQ (synth.waveName (0), "Shape Steps");
    }
    // An empty message means success. The layer then takes the file's name without its extension,
    // and the 4096 samples written above make 2 frames.
    EXPECT_EQ (synth.loadUserWavetableFile (folder / "good.wav", 0), "");
    EXPECT_EQ (synth.waveName (0), "good");
    EXPECT_EQ (synth.layerTable (0)->numFrames(), 2);
}
