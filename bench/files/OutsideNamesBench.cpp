// Outside documents of many names in one place: an XML element of many attributes (a sketch's root,
// a kit) and a JSON object of many keys (a notes file, a pattern file). What reading one costs as
// the count grows, up to where it is refused.
#include "files/notes/NotesFileReader.h"
#include "pianoroll/stamps/StampFile.h"
#include "processor/state/SavedStateParser.h"
#include "support/OutsideFileBytes.h"
#include "voice/triggers/DrumKitFile.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace glimmerkey;

namespace
{
juce::File namesBenchFile (const char* extension)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-names-" + juce::Uuid().toString() + extension);
}

void setCounters (benchmark::State& state, size_t bytes, bool read)
{
    state.counters["names"] = (double) state.range (0);
    state.counters["KB"] = (double) bytes / 1024.0;
    state.counters["read"] = read ? 1.0 : 0.0;
}
} // namespace

// A sketch (or a host's saved state) whose root element holds this many attributes, with one note.
void OutsideNamesSketchRootAttributes (benchmark::State& state)
{
    const auto xml = test::outside::xmlElementWithAttributes ("Glimmerkey", (int) state.range (0),
                                                              "<Notes><Note noteNumber=\"60\" lengthBeats=\"1\"/></Notes>");
    const auto block = test::outside::stateBlock (xml);
    bool read = false;
    for (auto _ : state)
    {
        auto parsed = processor::state::parseSavedState (block.getData(), (int) block.getSize(), 200000);
        read = parsed.root != nullptr;
        benchmark::DoNotOptimize (parsed);
    }
    setCounters (state, block.getSize(), read);
}
BENCHMARK (OutsideNamesSketchRootAttributes)->RangeMultiplier (2)->Range (1024, 32768)->Unit (benchmark::kMillisecond)->Iterations (1);

// A drum kit whose pad element holds this many attributes.
void OutsideNamesKitPadAttributes (benchmark::State& state)
{
    const auto xml = "<GKKit>" + test::outside::xmlElementWithAttributes ("Pad", (int) state.range (0)) + "</GKKit>";
    bool read = false;
    for (auto _ : state)
    {
        auto result = voice::DrumKitFile::parseBytes (xml.data(), xml.size(), 48000.0);
        read = result.error.isEmpty();
        benchmark::DoNotOptimize (result);
    }
    setCounters (state, xml.size(), read);
}
BENCHMARK (OutsideNamesKitPadAttributes)->RangeMultiplier (2)->Range (1024, 32768)->Unit (benchmark::kMillisecond)->Iterations (1);

// An MPE notes file (Import MIDI / MPE File) whose root object holds this many keys beside its notes.
void OutsideNamesMpeRootKeys (benchmark::State& state)
{
    const auto file = test::outside::written (namesBenchFile (".mpe"), test::outside::jsonObjectWithKeys ((int) state.range (0), "\"notes\":[{}]"));
    bool read = false;
    for (auto _ : state)
    {
        auto result = files::NotesFileReader::read (file);
        read = ! result.notes.empty();
        benchmark::DoNotOptimize (result);
    }
    setCounters (state, (size_t) file.getSize(), read);
    file.deleteFile();
}
BENCHMARK (OutsideNamesMpeRootKeys)->RangeMultiplier (4)->Range (1024, 262144)->Unit (benchmark::kMillisecond)->Iterations (1);

// A pattern file whose object holds this many keys.
void OutsideNamesPatternFileKeys (benchmark::State& state)
{
    const auto file = test::outside::written (namesBenchFile (pianoroll::StampFile::extension),
                                              test::outside::jsonObjectWithKeys ((int) state.range (0), "\"name\":\"many\""));
    bool read = false;
    for (auto _ : state)
    {
        juce::String error;
        auto stamp = pianoroll::StampFile::read (file, false, &error);
        read = error.isEmpty();
        benchmark::DoNotOptimize (stamp);
    }
    setCounters (state, (size_t) file.getSize(), read);
    file.deleteFile();
}
BENCHMARK (OutsideNamesPatternFileKeys)->RangeMultiplier (4)->Range (1024, 262144)->Unit (benchmark::kMillisecond)->Iterations (1);
