// The largest notes files a user can import: what reading one costs up to the limits, and how soon
// one past them is refused.
#include "files/notes/NotesFileLimits.h"
#include "files/notes/NotesFileReader.h"
#include "support/OutsideFileBytes.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace glimmerkey;

namespace
{
juce::File benchFile (const char* extension)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-notes-" + juce::Uuid().toString() + extension);
}

/** `text` as a file; the caller deletes it. */
juce::File writeText (const std::string& text, const char* extension)
{
    const auto file = benchFile (extension);
    file.replaceWithData (text.data(), text.size());
    return file;
}

/** An MPE sketch file of the kinds the limits are for. */
juce::File mpeFile (int kind)
{
    const auto limit = (size_t) files::NotesFileLimits::maxFileBytes;
    std::string text = "{\"notes\":[";
    if (kind == 0) // a file of empty notes up to the size limit: refused before it is parsed
    {
        text += "{}";
        while (text.size() + 5 < limit)
            text += ",{}";
        text += "]}";
    }
    else if (kind == 1) // one note of points up to the size limit
    {
        text += "{\"lengthBeats\":4,\"pitchPoints\":[{\"time\":0.5}";
        while (text.size() + 20 < limit)
            text += ",{\"time\":0.5}";
        text += "]}]}";
    }
    else if (kind == 3) // one note of as many points as the objects and arrays allowed: read, cut short
    {
        text += "{\"lengthBeats\":4,\"pitchPoints\":[{\"time\":0.5}";
        for (int i = 5; i < files::NotesFileLimits::maxJsonContainers; ++i)
            text += ",{\"time\":0.5}";
        text += "]}]}";
    }
    else // as many notes as the limit, each bent by three points
    {
        for (int i = 0; i < files::NotesFileLimits::maxNotes; ++i)
            text += (i > 0 ? ",{\"noteNumber\":" : "{\"noteNumber\":") + std::to_string (40 + i % 40) + ",\"startBeat\":" + std::to_string (i / 4)
                    + ",\"lengthBeats\":0.5,\"pitchPoints\":[{\"time\":0,\"pitchOffset\":0},{\"time\":0.5,\"pitchOffset\":0.5},"
                      "{\"time\":1,\"pitchOffset\":1}]}";
        text += "]}";
    }
    return writeText (text, ".mpe");
}

/** A one-track MIDI file of `notes` running-status notes. */
juce::File midiFile (int notes)
{
    return test::outside::written (benchFile (".mid"), test::outside::runningStatusMidi (notes));
}

void readEach (benchmark::State& state, const juce::File& file)
{
    size_t notes = 0;
    bool refused = false;
    for (auto _ : state)
    {
        auto result = files::NotesFileReader::read (file);
        notes = result.notes.size();
        refused = result.overLimit;
        benchmark::DoNotOptimize (result);
    }
    state.counters["notes"] = (double) notes;
    state.counters["refused"] = refused ? 1.0 : 0.0;
    state.counters["MB"] = (double) file.getSize() / (1024.0 * 1024.0);
    file.deleteFile();
}
} // namespace

// 0: 16 MB of empty notes, 1: 16 MB of one note's points (both refused), 2: 100,000 notes of three
// points, 3: one note of as many points as the file's objects may be (both read).
void NotesFileReadLargestMpe (benchmark::State& state)
{
    readEach (state, mpeFile ((int) state.range (0)));
}
BENCHMARK (NotesFileReadLargestMpe)->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond)->Iterations (3);

// As many notes as the limit, and the 6 MB file of a million notes that is refused.
void NotesFileReadLargestMidi (benchmark::State& state)
{
    readEach (state, midiFile ((int) state.range (0)));
}
BENCHMARK (NotesFileReadLargestMidi)->Arg (files::NotesFileLimits::maxNotes)->Arg (1000000)->Unit (benchmark::kMillisecond)->Iterations (3);
