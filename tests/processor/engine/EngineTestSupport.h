#pragma once

#include "processor/engine/PlaybackEngine.h"
#include "processor/engine/PlaybackNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

namespace glimmerkey::test
{
/** A block's MIDI as readable lines "sample: XX XX XX", in buffer order. */
inline std::vector<std::string> dump (const juce::MidiBuffer& midi)
{
    std::vector<std::string> lines;
    for (const auto meta : midi)
    {
        std::string line = std::to_string (meta.samplePosition) + ":";
        for (int i = 0; i < meta.numBytes; ++i)
            line += " " + juce::String::toHexString (meta.data[i]).paddedLeft ('0', 2).toUpperCase().toStdString();
        lines.push_back (line);
    }
    return lines;
}

/** Only the lines whose status byte starts with `statusPrefix` (e.g. "9" for note-ons, "E1"). */
inline std::vector<std::string> dumpOnly (const juce::MidiBuffer& midi, const std::string& statusPrefix)
{
    std::vector<std::string> out;
    for (const auto& line : dump (midi))
    {
        const auto colon = line.find (':');
        if (line.compare (colon + 2, statusPrefix.size(), statusPrefix) == 0)
            out.push_back (line);
    }
    return out;
}

inline model::NoteData makeNote (int id, int noteNumber, double start, double length, int velocity = 100)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = velocity;
    return n;
}

inline model::PitchPoint pitchPoint (double time, double semitones)
{
    model::PitchPoint p;
    p.time = time;
    p.pitch = semitones;
    return p;
}

inline model::AutomationPoint automationPoint (double time, double value)
{
    model::AutomationPoint p;
    p.time = time;
    p.value = value;
    return p;
}

/** A note list published as a snapshot would publish it: with its id index and start order. */
struct TestNotes
{
    explicit TestNotes (std::vector<model::NoteData> list = {}) : notes (std::move (list)) { refresh(); }
    TestNotes (const TestNotes&) = delete;
    TestNotes& operator= (const TestNotes&) = delete;

    /** Call after editing `notes`: the list is published again. */
    void refresh()
    {
        published = model::PublishedNoteList::referencing (notes);
        set = processor::SnapshotNoteSet (published);
    }

    std::vector<model::NoteData> notes;
    model::PublishedNoteList published;
    processor::SnapshotNoteSet set;
};

/** An engine with a MIDI buffer that renders consecutive blocks of one length. */
struct EngineRig
{
    EngineRig() { midi.ensureSize (65536); }

    juce::MidiBuffer& block (const processor::PlaybackNoteSet& notes, double start, double end, int samples,
                             bool playing = true)
    {
        midi.clear();
        engine.render (midi, notes, start, end, samples, playing);
        return midi;
    }

    processor::PlaybackEngine engine;
    juce::MidiBuffer midi;
};
} // namespace glimmerkey::test
