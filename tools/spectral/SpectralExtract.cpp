// Runs the audio-to-notes extraction over an audio file and prints what it found, for scripts that
// score it against a reference:
//   gk_spectral_extract f0 FILE      one line per frame: centre time in seconds, f0 in Hz (0 = unvoiced)
//   gk_spectral_extract evidence FILE
//                                    one line per frame of the pitch evidence: centre time,
//                                    confidence, periodicity, level dB, flatness, onset strength,
//                                    short window (0/1), then each candidate's Hz and weight
//   gk_spectral_extract notes FILE   one line per note: onset and offset in seconds, MIDI pitch
//                                    (note number plus its steady cents)
//   gk_spectral_extract scan FILE    a layer's analysis of the file (decode, mono mix, FFT pass):
//                                    its time and speed against real time
//   gk_spectral_extract trace FILE   the classic tracer's notes over that analysis, printed as
//                                    for notes (pitch: note number plus the median of its curve
//                                    over the note's time)
//   gk_spectral_extract stretch FILE FACTOR OUT
//                                    the file's mono mix stretched to FACTOR times its length by
//                                    the layers' WSOLA stretch, written to OUT as a 24-bit WAV
// Times of the analysis and of the note building go to standard error.
#include "spectral/extract/NotesFromEvidence.h"
#include "spectral/extract/PitchEvidence.h"
#include "spectral/SpectralAnalyzer.h"
#include "spectral/analysis/SpectralAnalysisPass.h"
#include "spectral/trace/ScanTrace.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace glimmerkey;

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: gk_spectral_extract f0|notes|scan|trace FILE\n       gk_spectral_extract stretch FILE FACTOR OUT\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::string mode = argv[1];
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    using Clock = std::chrono::steady_clock;
    const auto millisecondsSince = [] (Clock::time_point t) { return std::chrono::duration<double, std::milli> (Clock::now() - t).count(); };
    if (mode == "scan" || mode == "trace")
    {
        spectral::SpectralAnalyzer analyzer;
        const auto t0 = Clock::now();
        // At 60 BPM beats are seconds.
        analyzer.spectralAnalysisStart (file.getFullPathName(), mode == "trace" ? 60.0 : 120.0, 0.0);
        while (analyzer.isAnalysing())
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        const double ms = millisecondsSince (t0);
        if (analyzer.analysisSnapshot() == nullptr)
        {
            std::fprintf (stderr, "%s\n", analyzer.failureMessage().toRawUTF8());
            return 1;
        }
        const auto snapshot = analyzer.analysisSnapshot();
        if (mode == "scan")
        {
            std::printf ("scan %.1f ms for %.1f s: %.0fx real time, %d frames\n", ms, analyzer.analysedSeconds(),
                         analyzer.analysedSeconds() * 1000.0 / ms, snapshot->frameCount);
            return 0;
        }
        spectral::ScanGrid grid;
        grid.rows = snapshot->dense.data();
        grid.frameCount = snapshot->frameCount;
        grid.binCount = snapshot->binCount;
        grid.spanStartBeat = snapshot->spanStartBeat;
        grid.spanEndBeat = snapshot->spanEndBeat;
        grid.tempo = snapshot->tempo;
        grid.frameLevels = snapshot->frameLevel.size() == (size_t) snapshot->frameCount ? snapshot->frameLevel.data() : nullptr;
        const std::atomic<bool> running { false };
        const auto t1 = Clock::now();
        const auto traced = spectral::traceNotesFromScan (grid, {}, running);
        std::fprintf (stderr, "scan %.1f ms, trace %.1f ms\n", ms, millisecondsSince (t1));
        for (const auto& note : traced)
        {
            // The median over the note's time, read from the curve at even steps: the simplified
            // points crowd where the pitch moves, so the median of the points alone leans towards a
            // bend's end.
            std::vector<double> values;
            for (int k = 0; k < 101 && ! note.points.empty(); ++k)
            {
                const double time = k / 100.0;
                const auto next = std::find_if (note.points.begin(), note.points.end(), [time] (const auto& p) { return p.time >= time; });
                if (next == note.points.begin() || next == note.points.end())
                    values.push_back (next == note.points.end() ? note.points.back().value : next->value);
                else
                {
                    const auto& a = *(next - 1);
                    const auto& b = *next;
                    values.push_back (b.time > a.time ? a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time) : b.value);
                }
            }
            double offset = 0.0;
            if (! values.empty())
            {
                std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
                offset = values[values.size() / 2];
            }
            std::printf ("%.6f %.6f %.4f\n", note.startBeat, note.startBeat + note.lengthBeats, note.note + offset);
        }
        return 0;
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->lengthInSamples < 1)
    {
        std::fprintf (stderr, "could not read %s\n", file.getFullPathName().toRawUTF8());
        return 1;
    }
    const auto n = (int) std::min<juce::int64> (reader->lengthInSamples, (juce::int64) 57600000);
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, n);
    reader->read (&buffer, 0, n, 0, true, true);
    std::vector<float> mono ((size_t) n, 0.0f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::add (mono.data(), buffer.getReadPointer (c), n);
    juce::FloatVectorOperations::multiply (mono.data(), 1.0f / (float) buffer.getNumChannels(), n);

    if (mode == "stretch")
    {
        if (argc < 5)
            return 2;
        const double factor = std::atof (argv[3]);
        const std::atomic<bool> running { false };
        const auto t0 = Clock::now();
        const auto stretched = spectral::timeStretchWsola (mono, factor, running);
        std::fprintf (stderr, "stretch %.1f ms for %.1f s\n", millisecondsSince (t0), n / reader->sampleRate);
        const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]);
        out.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (out.createOutputStream());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), reader->sampleRate, 1, 24, {}, 0)
                                                                           : nullptr);
        if (writer == nullptr)
        {
            std::fprintf (stderr, "could not write %s\n", out.getFullPathName().toRawUTF8());
            return 1;
        }
        stream.release();
        const float* channels[] = { stretched.data() };
        return writer->writeFromFloatArrays (channels, 1, (int) stretched.size()) ? 0 : 1;
    }
    const auto t0 = Clock::now();
    const auto evidence = extract::analyzePitchEvidence (mono.data(), n, reader->sampleRate, {}, nullptr);
    std::fprintf (stderr, "evidence %.1f ms for %.1f s\n", millisecondsSince (t0), n / reader->sampleRate);
    if (mode == "evidence")
    {
        for (size_t i = 0; i < evidence.frames.size(); ++i)
        {
            const auto& f = evidence.frames[i];
            std::printf ("%.6f %.4f %.4f %.2f %.4f %.3f %d", evidence.centreTime ((std::int64_t) i), f.confidence, f.periodicity,
                         f.levelDb, f.flatness, f.onsetStrength, f.usedShortWindow ? 1 : 0);
            for (int c = 0; c < f.candidateCount; ++c)
                std::printf (" %.3f %.3f", f.candidates[c].frequency, f.candidates[c].weight);
            std::printf ("\n");
        }
        return 0;
    }
    if (mode == "f0")
    {
        const auto track = extract::trackPitch (evidence, nullptr);
        for (size_t i = 0; i < track.size(); ++i)
        {
            const double hz = track[i] >= 0.0 ? 440.0 * std::pow (2.0, (track[i] - 69.0) / 12.0) : 0.0;
            std::printf ("%.6f %.4f\n", evidence.centreTime ((std::int64_t) i), hz);
        }
        return 0;
    }
    // At 60 BPM beats are seconds.
    const auto t1 = Clock::now();
    const auto notes = extract::buildNotesFromEvidence (evidence, {}, 60.0, 0.0, nullptr);
    std::fprintf (stderr, "notes %.1f ms\n", millisecondsSince (t1));
    for (const auto& note : notes)
        std::printf ("%.6f %.6f %.4f\n", note.startBeat, note.startBeat + note.lengthBeats, note.noteNumber + note.centsOffset / 100.0);
    return 0;
}
