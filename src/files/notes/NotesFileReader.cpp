#include "files/notes/NotesFileReader.h"

#include "files/midi/MidiFileLoader.h"
#include "files/midi/MidiImport.h"
#include "platform/OutsideJson.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::files
{
namespace
{
juce::String noNotesIn (const juce::File& file) { return "No notes found in: " + file.getFileName(); }

/** A number from the document, or `fallback` when it is missing or not finite. */
double number (const juce::var& object, const char* key, double fallback)
{
    const auto* o = object.getDynamicObject();
    if (o == nullptr || ! o->hasProperty (key))
        return fallback;
    const auto& v = o->getProperty (key);
    if (! (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()))
        return fallback;
    const double x = (double) v;
    return std::isfinite (x) ? x : fallback;
}

int integer (const juce::var& object, const char* key, int fallback, int low, int high)
{
    const double x = number (object, key, (double) fallback);
    return (int) juce::jlimit ((double) low, (double) high, std::trunc (x));
}

bool flag (const juce::var& object, const char* key)
{
    const auto* o = object.getDynamicObject();
    return o != nullptr && o->hasProperty (key) && (bool) o->getProperty (key);
}

template <typename Point>
void sortByTime (std::vector<Point>& points)
{
    std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
}

std::vector<model::PitchPoint> pitchPoints (const juce::var& list)
{
    std::vector<model::PitchPoint> points;
    if (const auto* a = list.getArray())
        for (const auto& item : *a)
        {
            if (! platform::OutsideJson::isObject (item))
                continue;
            model::PitchPoint p;
            p.time = juce::jlimit (0.0, 1.0, number (item, "time", 0.0));
            p.pitch = number (item, "pitchOffset", 0.0);
            p.handleInX = number (item, "handleInX", 0.0);
            p.handleInY = number (item, "handleInY", 0.0);
            p.handleOutX = number (item, "handleOutX", 0.0);
            p.handleOutY = number (item, "handleOutY", 0.0);
            p.broken = flag (item, "handlesBroken");
            points.push_back (p);
        }
    sortByTime (points);
    return points;
}

std::vector<model::AutomationPoint> curvePoints (const juce::var& list)
{
    std::vector<model::AutomationPoint> points;
    if (const auto* a = list.getArray())
        for (const auto& item : *a)
        {
            if (! platform::OutsideJson::isObject (item))
                continue;
            model::AutomationPoint p;
            p.time = juce::jlimit (0.0, 1.0, number (item, "t", 0.0));
            p.value = juce::jlimit (0.0, 1.0, number (item, "v", 0.0));
            p.handleInX = number (item, "hix", 0.0);
            p.handleInY = number (item, "hiy", 0.0);
            p.handleOutX = number (item, "hox", 0.0);
            p.handleOutY = number (item, "hoy", 0.0);
            p.broken = flag (item, "broken");
            points.push_back (p);
        }
    sortByTime (points);
    return points;
}

/** A note from `item`; every read goes through the var, so whatever `item` holds is read safely. */
model::NoteData noteFrom (const juce::var& item)
{
    model::NoteData note;
    note.noteNumber = integer (item, "noteNumber", 0, 0, 127);
    note.startBeat = juce::jlimit (0.0, NotesFileReader::lastImportBeat, number (item, "startBeat", 0.0));
    note.lengthBeats = number (item, "lengthBeats", 0.0);
    // A note without length would divide its curve times by zero; it gets the import's short length.
    if (! (note.lengthBeats >= 0.01))
        note.lengthBeats = 0.25;
    note.lengthBeats = std::min (note.lengthBeats, NotesFileReader::lastImportBeat);
    note.velocity = integer (item, "velocity", note.velocity, 1, 127);
    note.releaseVelocity = integer (item, "releaseVelocity", note.releaseVelocity, 1, 127);
    note.ghosted = flag (item, "ghosted");
    note.pitchPoints = pitchPoints (item.getProperty ("pitchPoints", {}));
    note.pressurePoints = curvePoints (item.getProperty ("pressurePoints", {}));
    note.slidePoints = curvePoints (item.getProperty ("slidePoints", {}));
    note.panPoints = curvePoints (item.getProperty ("panPoints", {}));
    note.pressureEdited = flag (item, "prEd");
    note.slideEdited = flag (item, "slEd");
    note.panEdited = flag (item, "paEd");
    return note;
}
} // namespace

NotesFileReader::Result NotesFileReader::read (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (".mpe") ? readMpeJson (file) : readMidi (file);
}

NotesFileReader::Result NotesFileReader::readMidi (const juce::File& file)
{
    Result result;
    MidiFileTracks midi;
    const auto loaded = MidiFileLoader::load (file, midi);
    if (loaded.failed())
    {
        result.error = loaded.getErrorMessage();
        return result;
    }
    if (MidiFileLoader::hasZeroTempo (midi))
    {
        result.error = "The MIDI file sets a tempo of 0, so its timing cannot be read.";
        return result;
    }

    // The first tempo event of the first track sets the beat; later ones only move the seconds.
    double bpm = 120.0;
    for (const auto& m : midi.tracks.front())
        if (m.isTempoMetaEvent())
        {
            bpm = juce::jlimit (20.0, 999.0, 60.0 / m.getTempoSecondsPerQuarterNote());
            break;
        }

    int tooFar = 0;
    result.notes = midiFileToNotes (midi, bpm).notes;
    // Filtered in place: the notes are large, and copying ten thousand of them costs more than the rest.
    result.notes.erase (std::remove_if (result.notes.begin(), result.notes.end(),
                                        [&tooFar] (const model::NoteData& note)
                                        {
                                            const bool out = ! std::isfinite (note.startBeat)
                                                             || ! std::isfinite (note.lengthBeats)
                                                             || note.startBeat + note.lengthBeats > lastImportBeat;
                                            tooFar += out ? 1 : 0;
                                            return out;
                                        }),
                        result.notes.end());
    const auto farText = juce::String (tooFar) + (tooFar == 1 ? " note lies" : " notes lie") + " beyond beat "
                         + juce::String ((int) lastImportBeat) + " and ";
    if (result.notes.empty())
        result.error = tooFar > 0 ? farText + "cannot be imported." : noNotesIn (file);
    else if (tooFar > 0)
        result.warning = farText + (tooFar == 1 ? "was" : "were") + " left out.";
    return result;
}

NotesFileReader::Result NotesFileReader::readMpeJson (const juce::File& file)
{
    Result result;
    if (! file.existsAsFile())
    {
        result.error = "The file could not be found.";
        return result;
    }
    juce::var document;
    // A top level that is not an object (an array, a number) is not a sketch file.
    const auto* root = platform::OutsideJson::parseFile (file, maxJsonBytes, document).wasOk()
                           ? platform::OutsideJson::objectIn (document)
                           : nullptr;
    if (root == nullptr)
    {
        result.error = "The file is not a readable MPE sketch file.";
        return result;
    }
    if (const auto* notes = root->getProperty ("notes").getArray())
        for (const auto& item : *notes)
            if (platform::OutsideJson::isObject (item)) // anything else is skipped, the rest still read
                result.notes.push_back (noteFrom (item));
    if (result.notes.empty())
        result.error = noNotesIn (file);
    return result;
}

std::vector<model::NoteData> readNotesFile (const juce::File& file)
{
    return NotesFileReader::read (file).notes;
}
} // namespace glimmerkey::files
