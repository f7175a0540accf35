#include "files/notes/NoteListReader.h"

#include "files/midi/MidiFileLoader.h"
#include "files/midi/MidiImport.h"
#include "files/notes/NotesFileReader.h"
#include "platform/CheckedNumbers.h"
#include "platform/OutsideJson.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace glimmerkey::files
{
namespace
{
constexpr double shortestNote = 0.01, shortNoteLength = 0.25;

juce::String tooManyNotes()
{
    return "The file holds more than " + juce::String (NoteListLimits::maxNotes) + " notes, more than one drop can place.";
}

/** A number of a JSON object, `fallback` when missing, not a number or not finite. */
double jsonNumber (const juce::DynamicObject& object, const char* key, double fallback)
{
    if (! object.hasProperty (key))
        return fallback;
    const auto& v = object.getProperty (key);
    if (! (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()))
        return fallback;
    const double x = (double) v;
    return std::isfinite (x) ? x : fallback;
}

/** An integer of a JSON object: a number truncated toward zero, or a text's leading integer. */
int jsonInteger (const juce::DynamicObject& object, const char* key, int fallback, int low, int high)
{
    if (object.hasProperty (key) && object.getProperty (key).isString())
        return juce::jlimit (low, high, platform::CheckedNumbers::leadingInt (object.getProperty (key).toString().trimStart()));
    return (int) juce::jlimit ((double) low, (double) high, std::trunc (jsonNumber (object, key, (double) fallback)));
}

/** A length the roll can draw and evaluate a curve over (a zero length divides curve times by 0). */
double usableLength (double length) noexcept
{
    return length >= shortestNote ? std::min (length, NotesFileReader::lastImportBeat) : shortNoteLength;
}

std::vector<model::PitchPoint> jsonPitchPoints (const juce::var& list, bool& capped)
{
    std::vector<model::PitchPoint> points;
    const auto* items = list.getArray();
    if (items == nullptr)
        return points;
    for (const auto& item : *items)
    {
        const auto* o = platform::OutsideJson::objectIn (item);
        if (o == nullptr)
            continue;
        if ((int) points.size() >= NoteListLimits::maxPitchPoints)
        {
            capped = true;
            break;
        }
        model::PitchPoint p;
        p.time = juce::jlimit (0.0, 1.0, jsonNumber (*o, "time", 0.0));
        p.pitch = juce::jlimit (-128.0, 128.0, jsonNumber (*o, "pitchOffset", 0.0));
        p.handleInX = jsonNumber (*o, "handleInX", 0.0);
        p.handleInY = jsonNumber (*o, "handleInY", 0.0);
        p.handleOutX = jsonNumber (*o, "handleOutX", 0.0);
        p.handleOutY = jsonNumber (*o, "handleOutY", 0.0);
        p.broken = o->hasProperty ("handlesBroken") && (bool) o->getProperty ("handlesBroken");
        points.push_back (p);
    }
    // The curve is evaluated between neighbours in time: out of order, it would fold back.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    return points;
}

/** Leaves out notes no one could reach (non-finite, or further than the import goes) and says so. */
void dropUnreachable (NoteListRead& read)
{
    const auto before = read.notes.size();
    read.notes.erase (std::remove_if (read.notes.begin(), read.notes.end(),
                                      [] (const model::NoteData& n)
                                      {
                                          return ! std::isfinite (n.startBeat) || ! std::isfinite (n.lengthBeats)
                                                 || n.startBeat + n.lengthBeats > NotesFileReader::lastImportBeat;
                                      }),
                      read.notes.end());
    const auto left = (int) (before - read.notes.size());
    if (left > 0)
        read.warning = juce::String (left) + (left == 1 ? " note lies" : " notes lie") + " beyond beat "
                       + juce::String ((int) NotesFileReader::lastImportBeat) + " and "
                       + (read.notes.empty() ? juce::String ("cannot be placed.") : juce::String (left == 1 ? "was left out." : "were left out."));
}

/** The common end of every reader: an empty list says why, the rest starts at beat 0. */
NoteListRead finish (NoteListRead read, const juce::File& file)
{
    dropUnreachable (read);
    if (read.notes.empty() && read.error.isEmpty())
        read.error = read.warning.isNotEmpty() ? std::exchange (read.warning, {}) : "No notes found in: " + file.getFileName();
    startAtZero (read.notes);
    return read;
}

bool tooLarge (const juce::File& file, NoteListRead& read)
{
    if (! file.existsAsFile())
        read.error = "The file could not be found.";
    else if (file.getSize() > NoteListLimits::maxFileBytes)
        read.error = "The file is larger than " + juce::String (NoteListLimits::maxFileBytes / (1024 * 1024))
                     + " MB, too large to be dropped as notes.";
    return read.error.isNotEmpty();
}

/** The tracks of a MIDI file in seconds and the beat length of its first tempo, or why not. */
bool loadMidi (const juce::File& file, MidiFileTracks& midi, double& bpm, NoteListRead& read)
{
    if (tooLarge (file, read))
        return false;
    if (const auto loaded = MidiFileLoader::load (file, midi, NoteListLimits::maxNotes); loaded.failed())
    {
        read.error = midi.overNoteLimit ? tooManyNotes() : loaded.getErrorMessage();
        return false;
    }
    if (MidiFileLoader::hasZeroTempo (midi))
    {
        read.error = "The MIDI file sets a tempo of 0, so its timing cannot be read.";
        return false;
    }
    bpm = midiImportTempo (midi);
    return true;
}

int countNoteOns (const MidiFileTracks& midi) noexcept
{
    int count = 0;
    for (const auto& track : midi.tracks)
        for (const auto& m : track)
            count += m.isNoteOn() ? 1 : 0;
    return count;
}
} // namespace

void startAtZero (std::vector<model::NoteData>& notes) noexcept
{
    if (notes.empty())
        return;
    double earliest = notes.front().startBeat;
    for (const auto& n : notes)
        earliest = std::min (earliest, n.startBeat);
    for (auto& n : notes)
        n.startBeat -= earliest;
}

NoteListRead readNoteFile (const juce::File& file)
{
    NoteListRead read;
    if (tooLarge (file, read))
        return read;
    juce::var document;
    juce::String refusal;
    const auto parsed = platform::OutsideJson::parseFile (file, NoteListLimits::maxFileBytes, document, NotesFileLimits::maxJsonContainers, &refusal);
    if (platform::OutsideJson::isContainerLimit (parsed, NotesFileLimits::maxJsonContainers))
    {
        read.error = NotesFileLimits::tooManyParts();
        return read;
    }
    const auto* root = parsed.wasOk() ? platform::OutsideJson::objectIn (document) : nullptr;
    if (root == nullptr)
    {
        read.error = "The file is not a readable note list" + (refusal.isNotEmpty() ? ": " + refusal + "." : juce::String ("."));
        return read;
    }
    const auto* items = root->getProperty ("notes").getArray();
    if (items == nullptr)
        return finish (std::move (read), file);
    if (items->size() > NoteListLimits::maxNotes)
    {
        read.error = tooManyNotes();
        return read;
    }
    bool pointsCapped = false;
    read.notes.reserve ((size_t) items->size());
    for (const auto& item : *items)
    {
        const auto* o = platform::OutsideJson::objectIn (item);
        if (o == nullptr)
            continue;
        model::NoteData note;
        note.noteNumber = jsonInteger (*o, "noteNumber", 0, 0, 127);
        note.startBeat = juce::jlimit (0.0, NotesFileReader::lastImportBeat, jsonNumber (*o, "startBeat", 0.0));
        note.lengthBeats = usableLength (jsonNumber (*o, "lengthBeats", 0.0));
        if (o->hasProperty ("velocity"))
            note.velocity = jsonInteger (*o, "velocity", note.velocity, 1, 127);
        if (o->hasProperty ("pitchPoints"))
            note.pitchPoints = jsonPitchPoints (o->getProperty ("pitchPoints"), pointsCapped);
        read.notes.push_back (std::move (note));
    }
    auto result = finish (std::move (read), file);
    if (pointsCapped && ! result.notes.empty())
        result.warning = (result.warning.isEmpty() ? juce::String() : result.warning + " ") + "Pitch curves past "
                         + juce::String (NoteListLimits::maxPitchPoints) + " points were cut short.";
    return result;
}

NoteListRead readMidiNoteList (const juce::File& file)
{
    NoteListRead read;
    MidiFileTracks midi;
    double bpm = 120.0;
    if (! loadMidi (file, midi, bpm, read))
        return read;

    struct Pending
    {
        int note, velocity;
        double beat;
    };
    // One stack per channel and key, shared by all tracks: the latest note-on is closed first.
    std::vector<std::vector<Pending>> pending (16 * 128);
    // The file's reading puts a note-off before a note-on of the same tick, so a note that ends
    // where it starts arrives as an unmatched off and then its on: the off's time is kept per key
    // to end that on at once.
    std::vector<double> unmatchedOff (16 * 128, -1.0);
    int pendingCount = 0;
    const double beatsPerSecond = bpm / 60.0;
    const auto addNote = [&read] (const Pending& on, double endBeat)
    {
        model::NoteData note;
        note.noteNumber = on.note;
        note.startBeat = on.beat;
        const double length = endBeat - on.beat;
        note.lengthBeats = length < shortestNote ? shortNoteLength : length;
        note.velocity = juce::jlimit (1, 127, on.velocity);
        read.notes.push_back (std::move (note));
    };
    for (const auto& track : midi.tracks)
        for (const auto& m : track)
        {
            // A damaged file can give a note event a data byte past 127: it names no key.
            if (! m.isNoteOnOrOff() || m.getNoteNumber() > 127)
                continue;
            const auto key = (size_t) ((m.getChannel() - 1) * 128 + m.getNoteNumber());
            auto& stack = pending[key];
            const double beat = m.getTimeStamp() * beatsPerSecond;
            if (m.isNoteOn())
            {
                if (++pendingCount + (int) read.notes.size() > NoteListLimits::maxNotes)
                {
                    read.notes.clear();
                    read.error = tooManyNotes();
                    return read;
                }
                const Pending on { m.getNoteNumber(), (int) m.getVelocity(), beat };
                if (std::exchange (unmatchedOff[key], -1.0) == beat)
                {
                    --pendingCount;
                    addNote (on, beat);
                }
                else
                {
                    stack.push_back (on);
                }
                continue;
            }
            if (stack.empty())
            {
                unmatchedOff[key] = beat;
                continue;
            }
            unmatchedOff[key] = -1.0;
            const auto on = stack.back();
            stack.pop_back();
            --pendingCount;
            addNote (on, beat);
        }
    return finish (std::move (read), file);
}

NoteListRead readMidiFileForDrop (const juce::File& file)
{
    NoteListRead read;
    MidiFileTracks midi;
    double bpm = 120.0;
    if (! loadMidi (file, midi, bpm, read))
        return read;
    // Counted before any note is built: a note with its curves costs far more than its two events.
    if (countNoteOns (midi) > NoteListLimits::maxNotes)
    {
        read.error = tooManyNotes();
        return read;
    }
    auto imported = midiFileToNotes (midi, bpm);
    read.notes = std::move (imported.notes);
    read.expressiveNotes = imported.bentNoteCount;
    read.bendRange = imported.bendRange;
    return finish (std::move (read), file);
}
} // namespace glimmerkey::files
