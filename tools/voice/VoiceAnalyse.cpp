// Runs the voice analysis over an audio file and prints what it found, for scripts that score it
// against a reference:
//   gk_voice_analyse f0 FILE [--decimation N] [--hop N] [--min-confidence X]
//       one line per frame the notes are made from (the live tracker's frames): time in seconds
//       (window centre), f0 in Hz (0 = unvoiced), confidence, RMS level, onset strength
//   gk_voice_analyse notes FILE [--decimation N]
//       one line per note: onset and offset in seconds, MIDI pitch (note + the bend at its middle)
#include "voice/offline/VoiceFileTranscriber.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace glimmerkey;

namespace
{
double option (int argc, char** argv, const char* name, double fallback)
{
    for (int i = 0; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], name) == 0)
            return std::atof (argv[i + 1]);
    return fallback;
}

int usage()
{
    std::fprintf (stderr, "usage: gk_voice_analyse f0|notes FILE [--decimation N] [--hop N] [--min-confidence X]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::string mode = argv[1];
    voice::VoiceFileTranscriber::Options options;
    options.pitchDecimation = (int) option (argc, argv, "--decimation", 1);
    options.hopSamples = (int) option (argc, argv, "--hop", 128);
    options.tempoBpm = 60.0; // beats are seconds
    options.processTakes = mode == "notes";

    const auto result = voice::VoiceFileTranscriber::transcribeFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), options);
    if (! result.ok)
    {
        std::fprintf (stderr, "%s\n", result.error.toRawUTF8());
        return 1;
    }

    if (mode == "f0")
    {
        const double minConfidence = option (argc, argv, "--min-confidence", 0.5);
        for (const auto& f : result.frames)
        {
            const double t = (double) (f.position + 512) / options.analysisRate;
            const bool voiced = f.pitch > 0.0f && f.confidence >= minConfidence;
            const double hz = voiced ? 440.0 * std::pow (2.0, (f.pitch - 69.0) / 12.0) : 0.0;
            std::printf ("%.6f %.4f %.4f %.5f %.4f\n", t, hz, f.confidence, f.rms, f.onsetStrength);
        }
        return 0;
    }
    if (mode == "notes")
    {
        for (const auto& n : result.notes)
            std::printf ("%.6f %.6f %.4f\n", n.startBeat, n.endBeat(), n.noteNumber + n.pitchAtNormalized (0.5));
        return 0;
    }
    return usage();
}
