#include "model/NoteSequence.h"
#include "model/NotesDocument.h"
#include "model/NoteXml.h"
#include "model/XmlInput.h"
#include "model/XmlTextWriter.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace glimmerkey::model;

namespace
{
/** A note as a recorded, edited sketch has it: a bent pitch curve, expression curves and an LFO. */
NoteData busyNote (int i)
{
    NoteData n;
    n.noteNumber = 48 + i % 36;
    n.startBeat = i * 0.25;
    n.lengthBeats = 0.5 + (i % 7) * 0.125;
    n.velocity = 60 + i % 60;
    for (int k = 0; k < 8; ++k)
    {
        PitchPoint p;
        p.time = k / 7.0;
        p.pitch = std::sin (i + k) * 2.0;
        p.handleOutX = 0.02;
        p.handleInX = -0.02;
        n.pitchPoints.push_back (p);
    }
    for (int kind = 0; kind < 3; ++kind)
        for (int k = 0; k < 6; ++k)
            n.expressionCurve (kind).push_back ({ k / 5.0, 0.5 + 0.4 * std::sin (i * 0.1 + k), 0, 0, 0, 0, false });
    PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.shapePoints = { {}, { 0.5, 1.0, 0, 0, 0, 0, false, false } };
    for (int k = 0; k < 32; ++k)
        lfo.generatedPoints.push_back ({ 0.25 + k / 62.0, std::sin (k * 0.8), 0, 0, 0, 0, false, false });
    n.pitchLfos.push_back (lfo);
    return n;
}

std::vector<NoteData> busyNotes (int count)
{
    std::vector<NoteData> notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
        notes.push_back (busyNote (i));
    return notes;
}
} // namespace

// Saving a sketch writes every note; the goal is well under 200 ms for 10k busy notes.
static void BM_WriteNoteXml10k (benchmark::State& state)
{
    const auto notes = busyNotes (10000);
    for (auto _ : state)
    {
        auto element = writeNotesXml (notes);
        benchmark::DoNotOptimize (element.get());
    }
}
BENCHMARK (BM_WriteNoteXml10k)->Unit (benchmark::kMillisecond);

// A saved state with notes held as elements (pattern states) writes the tree and then its text:
// how the writer lays the tree out in memory matters for both.
static void BM_WriteNoteXmlAndText10k (benchmark::State& state)
{
    const auto notes = busyNotes (10000);
    for (auto _ : state)
    {
        auto element = writeNotesXml (notes);
        xml::XmlTextWriter out (xml::XmlTextWriter::Layout::singleLine);
        out.element (*element);
        benchmark::DoNotOptimize (out.text().data());
    }
}
BENCHMARK (BM_WriteNoteXmlAndText10k)->Unit (benchmark::kMillisecond);

// Loading reads them back (the element tree is parsed beforehand, as the host hands it over:
// a parsed tree lies in memory in reading order, where the writer lays a tree out for building).
static void BM_ReadNoteXml10k (benchmark::State& state)
{
    const auto element = juce::parseXML (writeNotesXml (busyNotes (10000))->toString());
    for (auto _ : state)
    {
        auto notes = readNotesXml (*element);
        benchmark::DoNotOptimize (notes.data());
    }
}
BENCHMARK (BM_ReadNoteXml10k)->Unit (benchmark::kMillisecond);

// The saved state hashes the notes document of up to 20k notes (cached by version).
static void BM_NotesDocumentHash20k (benchmark::State& state)
{
    const auto notes = busyNotes (20000);
    const NotesDocumentInfo info { "0.9.10.1", "Pattern 1", 120.0, 4, 4 };
    for (auto _ : state)
    {
        auto hash = notesDocumentHash (notes, info);
        benchmark::DoNotOptimize (hash);
    }
}
BENCHMARK (BM_NotesDocumentHash20k)->Unit (benchmark::kMillisecond);

// An element of thousands of attributes (the most a state's element may hold is 4,096) read into
// the library's tree: each attribute is set after a check that its name has not come before.
static void BM_ReadElementOf4096Attributes (benchmark::State& state)
{
    std::string text = "<r";
    for (int i = 0; i < 4096; ++i)
        text += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
    text += "/>";
    for (auto _ : state)
    {
        auto tree = xml::XmlInput::parse (text.data(), text.size());
        benchmark::DoNotOptimize (tree.get());
    }
}
BENCHMARK (BM_ReadElementOf4096Attributes)->Unit (benchmark::kMillisecond);
