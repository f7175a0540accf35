// Measures the built-in SoundFont player against a peer renderer:
//   gk_sf2_tool make-midi OUT.mid            writes the demo General MIDI piece
//   gk_sf2_tool make-dense-midi OUT.mid      writes 64 held, bent notes for timing
//   gk_sf2_tool make-programs-midi OUT.mid [PROGRAM...]  writes one note alone on each program (default 0..79)
//   gk_sf2_tool render FONT MID OUT.wav [RATE] renders a MIDI file through the player, offline
//   gk_sf2_tool load FONT                      load time and peak memory of a font
//   gk_sf2_tool compare FONT MID OURS.wav PEER.wav  per-note pitch and level comparison
//   gk_sf2_tool regions FONT BANK PROGRAM KEY VELOCITY  the regions a note plays
//   gk_sf2_tool make-velocity-midi OUT.mid PROGRAM...     one key at velocities 1..127 per program
//   gk_sf2_tool velocity-sweep MID OURS.wav PEER.wav [FONT]  level against velocity, ours (less the gain rules
//                                                            that differ, given the font) and the peer's
#include "instruments/SoundFontPlayer.h"
#include "soundfont/DemoMidi.h"
#include "soundfont/GainRules.h"
#include "soundfont/NoteComparison.h"
#include "soundfont/ProgramRender.h"
#include "soundfont/VelocitySweep.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

using namespace glimmerkey;

namespace
{
/** Peak and current resident memory of this process in KiB. */
std::pair<long, long> memoryKiB()
{
    // Linux exposes these counters as text. Where the file can't be opened the loop never runs and
    // both figures stay 0.
    std::ifstream status ("/proc/self/status");
    std::string line;
    long peak = 0, now = 0;
    while (std::getline (status, line))
    {
        // rfind with position 0 matches only at the start of the line. substr (6) drops the six
        // characters of the label, and stol skips the blanks and stops at the unit, so "VmHWM:
        // 5120 kB" gives 5120.
        if (line.rfind ("VmHWM:", 0) == 0)
            peak = std::stol (line.substr (6));
        if (line.rfind ("VmRSS:", 0) == 0)
            now = std::stol (line.substr (6));
    }
    // Peak first, current second: render prints only the first, load needs both.
    return { peak, now };
}

double millisecondsSince (std::chrono::steady_clock::time_point t)
{
    // The steady clock never jumps when the system time is set, so the difference can't turn
    // negative.
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - t).count();
}

bool readMidi (const juce::File& file, juce::MidiFile& midi)
{
    juce::FileInputStream in (file);
    return in.openedOk() && midi.readFrom (in);
}

bool readWave (const juce::File& file, juce::AudioBuffer<float>& out, double& rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The format is chosen by the registered readers. When none takes the file, out and rate keep
    // the caller's values.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return false;
    rate = reader->sampleRate;
    // At least two channels, so a mono file also gets a stereo buffer.
    out.setSize ((int) juce::jmax (2u, reader->numChannels), (int) reader->lengthInSamples);
    reader->read (&out, 0, (int) reader->lengthInSamples, 0, true, true);
    return true;
}

bool loadPlayer (SoundFontPlayer& player, const juce::File& font, double rate)
{
    // Rate and block size are set before the font loads, and the modes that play or inspect a font
    // all come through here. The reason for a failure is printed here, so callers just return 1.
    player.prepare (rate, 512);
    juce::String error;
    if (! player.loadFile (font, &error))
    {
        std::fprintf (stderr, "Could not load: %s\n", error.toRawUTF8());
        return false;
    }
    return true;
}

int render (const juce::File& font, const juce::File& midiFile, const juce::File& out, double rate)
{
    juce::MidiFile midi;
    if (! readMidi (midiFile, midi))
    {
        std::fprintf (stderr, "not a MIDI file: %s\n", midiFile.getFullPathName().toRawUTF8());
        return 1;
    }
    SoundFontPlayer player;
    // The load time includes prepare as well as reading the font, since loadPlayer does both.
    const auto loadStart = std::chrono::steady_clock::now();
    if (! loadPlayer (player, font, rate))
        return 1;
    const double loadMs = millisecondsSince (loadStart);
    // General MIDI's own rules for the comparison: a 2-semitone wheel, and headroom below the
    // player's soft clipper.
    player.setBendAuto (false);
    player.setFixedBendRange (2.0);
    player.setLevelDb (-6.0f);
    // Two clocks run over the same call: elapsed time, and processor time used by the process.
    // Elapsed time well above processor time means the render was waiting rather than computing.
    const auto renderStart = std::chrono::steady_clock::now();
    const auto cpuStart = std::clock();
    const auto audio = tools::ProgramRender::render (player, midi, rate);
    const double renderMs = millisecondsSince (renderStart);
    // Clock ticks to milliseconds: at 1000000 ticks a second, 250000 ticks are 250 ms. The cast
    // keeps the fraction.
    const double renderCpuMs = 1000.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;

    // A JUCE FileOutputStream opens an existing file at its end, so without the delete a second
    // run would append to the old WAV.
    out.deleteFile();
    juce::WavAudioFormat wav;
    // 32-bit float: the softest notes lie far below what 16 bits would keep.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (out), rate, 2, 32, {}, 0));
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return 1;
    // The length is samples over rate: 96000 samples at 48000 Hz print as 2.00. The peak is the
    // process's highest so far, so it covers loading the font as well as rendering.
    std::printf ("load_ms %.1f render_ms %.1f render_cpu_ms %.1f audio_s %.2f peak_rss_kib %ld\n", loadMs, renderMs, renderCpuMs,
                 audio.getNumSamples() / rate, memoryKiB().first);
    return 0;
}

/** The programs a MIDI file changes to, in order. */
std::vector<int> programsOf (const juce::MidiFile& midi)
{
    std::vector<int> programs;
    // Goes track by track, so the order is play order only when one track holds the changes, as in
    // the file VelocitySweep::make writes. Repeated programs are kept, because measure takes a
    // program's place in this list as its place in time.
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* e : *midi.getTrack (t))
            if (e->message.isProgramChange())
                programs.push_back (e->message.getProgramChangeNumber());
    return programs;
}

/** The regions a note would play: how the gain rules differ between renderers is seen here. */
int regions (const juce::File& font, int bank, int program, int key, int velocity)
{
    SoundFontPlayer player;
    if (! loadPlayer (player, font, 48000.0))
        return 1;
    // Key and velocity bounds are inclusive. A layered note prints one line per matching region; a
    // note that no region covers prints nothing and still returns 0.
    for (int i = 0; i < player.presetCount(); ++i)
        if (player.presetBank (i) == bank && player.presetNumber (i) == program)
            for (const auto& r : player.presetRegions (i))
                if (key >= r.loKey && key <= r.hiKey && velocity >= r.loVel && velocity <= r.hiVel)
                    std::printf ("attenuation_db %.2f pan %.2f keycenter %d transpose %d tune %d correction %d keytrack %d rate %u filter_fc %d q %d"
                                 " mod_env_to_pitch %d mod_lfo_to_pitch %d (freq %d delay %.3f s) vib_lfo_to_pitch %d (freq %d delay %.3f s)"
                                 " loop_mode %d samples %u..%u loop %u..%u\n",
                                 r.attenuation, r.pan, r.pitchKeycenter, r.transpose, r.tune, r.pitchCorrection, r.pitchKeytrack, r.sampleRate,
                                 r.initialFilterFc, r.initialFilterQ, r.modEnvToPitch, r.modLfoToPitch, r.freqModLfo, r.delayModLfo,
                                 r.vibLfoToPitch, r.freqVibLfo, r.delayVibLfo, r.loopMode, r.offset, r.end, r.loopStart, r.loopEnd);
    return 0;
}

int load (const juce::File& font)
{
    // Taken before the player exists, so its own construction counts towards the growth.
    const auto before = memoryKiB();
    SoundFontPlayer player;
    const auto start = std::chrono::steady_clock::now();
    if (! loadPlayer (player, font, 48000.0))
        return 1;
    const double ms = millisecondsSince (start);
    const auto after = memoryKiB();
    const double fileKiB = font.getSize() / 1024.0;
    // Peak growth is the later peak less the earlier resident size. With 20000 KiB resident
    // before, a peak of 90000 and 60000 resident after, the peak grew by 70000 and resident memory
    // by 40000; for a 35000 KiB font the ratio is 2.00.
    std::printf ("load_ms %.1f file_kib %.0f peak_growth_kib %ld peak_ratio %.2f resident_growth_kib %ld presets %d\n", ms, fileKiB,
                 after.first - before.second, (after.first - before.second) / fileKiB, after.second - before.second,
                 player.presetCount());
    return 0;
}
} // namespace

// Picks a mode by name and argument count together, so a known mode with the wrong count falls
// through to the usage text. Exit codes: 0 for success, 1 for bad usage or a file that could not
// be read or written, 2 when a comparison ran but did not pass.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::string mode = argc > 1 ? argv[1] : "";
    // Relative paths are resolved against the working directory. argv is indexed unchecked, so
    // call this only after argc has been tested.
    const auto arg = [&] (int i) { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[i])); };
    if (((mode == "make-midi" || mode == "make-dense-midi") && argc == 3) || (mode == "make-programs-midi" && argc >= 3))
    {
        std::vector<int> programs;
        // Numbers are clamped to the MIDI range: 200 becomes 127, and text that is no number
        // becomes 0 through atoi. The two modes with exactly three arguments never enter this
        // loop.
        for (int i = 3; i < argc; ++i)
            programs.push_back (juce::jlimit (0, 127, std::atoi (argv[i])));
        if (programs.empty())
            for (int p = 0; p < 80; ++p)
                programs.push_back (p);
        const auto out = arg (2);
        // Deleted before the stream opens, as the stream would otherwise write after the old
        // contents.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        const auto midi = mode == "make-midi"         ? tools::DemoMidi::make()
                          : mode == "make-dense-midi" ? tools::DemoMidi::makeDense()
                                                      : tools::DemoMidi::makePrograms (programs);
        return stream.openedOk() && midi.writeTo (stream) ? 0 : 1;
    }
    // Unlike make-programs-midi there is no default list, so at least one program is required.
    if (mode == "make-velocity-midi" && argc >= 4)
    {
        std::vector<int> programs;
        for (int i = 3; i < argc; ++i)
            programs.push_back (juce::jlimit (0, 127, std::atoi (argv[i])));
        const auto out = arg (2);
        out.deleteFile();
        juce::FileOutputStream stream (out);
        return stream.openedOk() && tools::VelocitySweep::make (programs).writeTo (stream) ? 0 : 1;
    }
    if (mode == "velocity-sweep" && (argc == 5 || argc == 6))
    {
        juce::MidiFile midi;
        juce::AudioBuffer<float> ours, peer;
        double oursRate = 0.0, peerRate = 0.0;
        // Evaluated left to right: the rates are compared only once both files have been read.
        // They must be equal because one rate turns note times into sample positions in both
        // buffers.
        if (! readMidi (arg (2), midi) || ! readWave (arg (3), ours, oursRate) || ! readWave (arg (4), peer, peerRate) || oursRate != peerRate)
        {
            std::fprintf (stderr, "need a MIDI file and two WAV files of one sample rate\n");
            return 1;
        }
        // The n-th program change stands for the n-th sweep in time, so the MIDI file must be the
        // one both WAVs were rendered from.
        auto rows = tools::VelocitySweep::measure (programsOf (midi), ours, peer, oursRate);
        if (argc == 6)
        {
            auto rules = tools::GainRules::load (arg (5), oursRate);
            if (rules == nullptr)
            {
                std::fprintf (stderr, "Could not load: %s\n", arg (5).getFullPathName().toRawUTF8());
                return 1;
            }
            using Sweep = tools::VelocitySweep;
            // Bank 0, key 60 and the note timings repeat what make plays by default and what
            // measure reads. A sweep made with another key would need that key here too.
            Sweep::takeOffRules (rows, [&rules] (int program, int velocity) {
                return rules->difference (0, program, 60, velocity, Sweep::noteLength, Sweep::readFrom, Sweep::readLength);
            });
        }
        return tools::VelocitySweep::report (rows, 1.5) ? 0 : 2;
    }
    // Without a rate argument the render runs at 48000 Hz.
    if (mode == "render" && (argc == 5 || argc == 6))
        return render (arg (2), arg (3), arg (4), argc == 6 ? std::atof (argv[5]) : 48000.0);
    if (mode == "regions" && argc == 7)
        return regions (arg (2), std::atoi (argv[3]), std::atoi (argv[4]), std::atoi (argv[5]), std::atoi (argv[6]));
    if (mode == "load" && argc == 3)
        return load (arg (2));
    if (mode == "compare" && argc == 6)
    {
        juce::MidiFile midi;
        juce::AudioBuffer<float> ours, peer;
        double oursRate = 0.0, peerRate = 0.0;
        if (! readMidi (arg (3), midi) || ! readWave (arg (4), ours, oursRate) || ! readWave (arg (5), peer, peerRate) || oursRate != peerRate)
        {
            std::fprintf (stderr, "need a font, a MIDI file and two WAV files of one sample rate\n");
            return 1;
        }
        // Loaded at the rate of the renders, which the check above has shown to be the same for
        // both.
        auto rules = tools::GainRules::load (arg (2), oursRate);
        if (rules == nullptr)
        {
            std::fprintf (stderr, "Could not load: %s\n", arg (2).getFullPathName().toRawUTF8());
            return 1;
        }
        return tools::NoteComparison::compare (midi, ours, peer, oursRate, {}, *rules) ? 0 : 2;
    }
    std::fprintf (stderr, "usage: gk_sf2_tool make-midi OUT.mid | make-dense-midi OUT.mid | make-programs-midi OUT.mid [PROGRAM...] | render FONT MID OUT.wav [RATE] | load FONT | compare FONT MID OURS.wav PEER.wav"
                          " | regions FONT BANK PROGRAM KEY VEL | make-velocity-midi OUT.mid PROGRAM... | velocity-sweep MID OURS.wav PEER.wav [FONT]\n");
    return 1;
}
