/*
 * Times reading MIDI files into notes and rendering notes to an MPE file. Each import benchmark
 * writes its own input to the temporary folder before the timed loop, reads that same file once
 * per iteration and deletes it after the loop, so neither building nor deleting it is timed. The
 * export benchmark starts from a sketch built in memory, also ahead of its loop. Counters hold
 * what the last iteration produced, not a sum over iterations.
 */
#include "files/midi/MidiExportFile.h"
#include "files/notes/NotesFileReader.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
/** A 10,000-note file over 16 channels, each note with a few bends and pressure changes. */
juce::File writeImportFile()
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    for (int i = 0; i < 10000; ++i)
    {
        // Channels go round 1 to 16, so one comes back after 16 * 60 = 960 ticks. A note lasts 900
        // ticks, so no channel holds two notes at once and each bend acts on a single note, though
        // about 15 notes sound together.
        const int channel = 1 + i % 16;
        const double start = i * 60.0;
        track.addEvent (juce::MidiMessage::noteOn (channel, 36 + i % 60, (juce::uint8) 100), start);
        for (int k = 1; k <= 4; ++k)
        {
            // The four bends, 8492 to 9392, fall 100 to 400 ticks into the note. Nothing returns
            // the wheel to its 8192 centre, so the channel's next note starts with 9392 still in
            // force.
            track.addEvent (juce::MidiMessage::pitchWheel (channel, 8192 + k * 300), start + k * 100);
            track.addEvent (juce::MidiMessage::channelPressureChange (channel, k * 20), start + k * 100 + 5);
        }
        track.addEvent (juce::MidiMessage::noteOff (channel, 36 + i % 60), start + 900);
    }
    track.sort();
    track.updateMatchedPairs();
    file.addTrack (track);
    const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("gk-bench-import-" + juce::Uuid().toString() + ".mid");
    // A FileOutputStream opens at the end of an existing file, so rewinding and truncating leave
    // only what is written here. The stream is flushed when it goes out of scope on return, before
    // the caller reads the file.
    juce::FileOutputStream out (target);
    out.setPosition (0);
    out.truncate();
    file.writeTo (out, 1);
    return target;
}

void MidiImportTenThousandNotes (benchmark::State& state)
{
    const auto file = writeImportFile();
    size_t notes = 0;
    for (auto _ : state)
    {
        auto result = files::NotesFileReader::read (file);
        notes = result.notes.size();
        // Keeps the compiler from dropping the read as unused work.
        benchmark::DoNotOptimize (result);
    }
    state.counters["notes"] = (double) notes;
    file.deleteFile();
}
BENCHMARK (MidiImportTenThousandNotes)->Unit (benchmark::kMillisecond);

/** `tracks` written as a type 1 file in the temporary folder. */
juce::File writeTracks (const std::vector<juce::MidiMessageSequence>& tracks, const char* name)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    for (const auto& t : tracks)
        file.addTrack (t);
    const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("gk-bench-" + juce::String (name) + "-" + juce::Uuid().toString() + ".mid");
    juce::FileOutputStream out (target);
    out.setPosition (0);
    out.truncate();
    file.writeTo (out, 1);
    return target;
}

/** Files shaped like the ones that made the import quadratic: `state.range (0)` tempo changes
    over a few notes, or 128 keys held on eight tracks under `state.range (0)` bends. */
void MidiImportManyTempoChanges (benchmark::State& state)
{
    juce::MidiMessageSequence conductor, notes;
    // One tempo change every 5 ticks, from 400,000 to 699,999 microseconds per quarter note. No
    // tempo repeats within 300,000 steps, so with either argument every change is a real one.
    for (int i = 0; i < state.range (0); ++i)
        conductor.addEvent (juce::MidiMessage::tempoMetaEvent (400000 + (i * 7919) % 300000), i * 5.0);
    for (int i = 0; i < 100; ++i)
    {
        // Spreads the 100 notes over the whole tempo map, whatever its length: with 9,000 changes
        // they start 450 ticks apart, so later notes have ever more changes before them.
        notes.addEvent (juce::MidiMessage::noteOn (1, 40 + i % 40, (juce::uint8) 90), i * 5.0 * state.range (0) / 100);
        notes.addEvent (juce::MidiMessage::noteOff (1, 40 + i % 40), i * 5.0 * state.range (0) / 100 + 3);
    }
    const auto file = writeTracks ({ conductor, notes }, "tempo");
    for (auto _ : state)
        benchmark::DoNotOptimize (files::NotesFileReader::read (file));
    file.deleteFile();
}
BENCHMARK (MidiImportManyTempoChanges)->Arg (9000)->Arg (40000)->Unit (benchmark::kMillisecond);

void MidiImportHeldKeysUnderBends (benchmark::State& state)
{
    juce::MidiMessageSequence keys, bends;
    for (int key = 0; key < 128; ++key)
    {
        keys.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), 0);
        keys.addEvent (juce::MidiMessage::noteOff (1, key), 480.0 * 16);
    }
    // Bends run from tick 1 to just under 7,001, inside the 7,680 ticks the keys are held. With
    // 50,000 of them they lie 0.14 ticks apart, so several share a tick once written as whole
    // ticks.
    for (int i = 0; i < state.range (0); ++i)
        bends.addEvent (juce::MidiMessage::pitchWheel (1, (i * 997) % 16384), 1 + i * 7000.0 / (double) state.range (0));
    // A bend acts on its whole channel, and all tracks use channel 1, so each one reaches 8 * 128
    // = 1,024 held notes.
    const auto file = writeTracks ({ bends, keys, keys, keys, keys, keys, keys, keys, keys }, "bends");
    size_t points = 0;
    for (auto _ : state)
    {
        const auto result = files::NotesFileReader::read (file);
        points = 0;
        for (const auto& n : result.notes)
            points += n.pitchPoints.size();
        benchmark::DoNotOptimize (result);
    }
    state.counters["pitchPoints"] = (double) points;
    file.deleteFile();
}
BENCHMARK (MidiImportHeldKeysUnderBends)->Arg (10000)->Arg (50000)->Unit (benchmark::kMillisecond);

/** A 20,000-note sketch whose notes all bend and carry pressure, slide and pan curves. */
std::vector<model::NoteData> curvedSketch()
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 20000; ++i)
    {
        model::NoteData n;
        n.noteNumber = 40 + i % 40;
        // Notes start a quarter beat apart and last one beat, so four sound at a time.
        n.startBeat = i * 0.25;
        n.lengthBeats = 1.0;
        for (int p = 0; p < 6; ++p)
        {
            model::PitchPoint point;
            point.time = p / 5.0;
            // Using the note's index as the phase gives neighbouring notes different curves,
            // within -2 to 2.
            point.pitch = std::sin (p + i) * 2.0;
            point.handleOutX = 0.05;
            point.handleOutY = 0.3;
            n.pitchPoints.push_back (point);
        }
        // All three curves get the same four points, at 0, 1/3, 2/3 and 1, with values between 0.1
        // and 0.9.
        for (auto* curve : { &n.pressurePoints, &n.slidePoints, &n.panPoints })
            for (int p = 0; p < 4; ++p)
            {
                model::AutomationPoint a;
                a.time = p / 3.0;
                a.value = 0.5 + 0.4 * std::sin (p * 1.3 + i);
                curve->push_back (a);
            }
        notes.push_back (std::move (n));
    }
    return notes;
}

void MpeExportTwentyThousandCurvedNotes (benchmark::State& state)
{
    const auto notes = curvedSketch();
    files::MidiExportOptions options;
    options.format = files::MidiExportOptions::mpe;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto file = files::MidiExportFile::render (notes, {}, options);
        bytes = file.getSize();
        benchmark::DoNotOptimize (bytes);
    }
    state.counters["bytes"] = (double) bytes;
}
BENCHMARK (MpeExportTwentyThousandCurvedNotes)->Unit (benchmark::kMillisecond);
} // namespace
