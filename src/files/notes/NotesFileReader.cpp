/*
 * Turns a file into notes, choosing the JSON path for the .mpe extension and the MIDI path for any
 * other. Both paths first test that the file exists and its size, then refuse one with too many
 * notes whole, and answer with one Result: notes, notes with a warning, or an error. The JSON path
 * builds each note from small readers that put a default in place of a missing or mistyped value,
 * so one bad field does not cost the note. The MIDI path leaves parsing to the loader and then
 * filters out notes that lie too far out.
 */
#include "files/notes/NotesFileReader.h"

#include "files/midi/MidiFileLoader.h"
#include "files/midi/MidiImport.h"
#include "files/notes/NotesFileLimits.h"
#include "platform/OutsideJson.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::files
{
namespace
{
juce::String noNotesIn (const juce::File& file) { return "No notes found in: " + file.getFileName(); }

/** Whether the file is larger than any notes file may be (the error says so). */
bool fileOverLimit (const juce::File& file, NotesFileReader::Result& result)
{
    // Existence comes first because a missing file reports a size of 0 and would pass the size
    // test. This case also returns true, but leaves overLimit false.
    if (! file.existsAsFile())
        result.error = "The file could not be found.";
    else if (file.getSize() > NotesFileLimits::maxFileBytes)
    {
        result.error = "The file is larger than " + juce::String (NotesFileLimits::maxFileBytes / (1024 * 1024))
                       + " MB, too large to be a notes file; nothing was read.";
        result.overLimit = true;
    }
    // The answer is read from the error text, so callers must pass a fresh Result.
    return result.error.isNotEmpty();
}

// Starts from a new Result, so a refusal never carries notes already gathered.
NotesFileReader::Result refusedOverLimit (const juce::String& why)
{
    NotesFileReader::Result result;
    result.error = why;
    result.overLimit = true;
    return result;
}

/** The document's keys, made once: a name made from its text is looked up in the library's pool
    of names each time, which took most of the reading of a file of many points. */
struct NotesFileKeys
{
    const juce::Identifier time { "time" }, pitchOffset { "pitchOffset" }, handleInX { "handleInX" }, handleInY { "handleInY" },
        handleOutX { "handleOutX" }, handleOutY { "handleOutY" }, handlesBroken { "handlesBroken" }, t { "t" }, v { "v" }, hix { "hix" },
        hiy { "hiy" }, hox { "hox" }, hoy { "hoy" }, broken { "broken" }, noteNumber { "noteNumber" }, startBeat { "startBeat" },
        lengthBeats { "lengthBeats" }, velocity { "velocity" }, releaseVelocity { "releaseVelocity" }, ghosted { "ghosted" },
        pitchPoints { "pitchPoints" }, pressurePoints { "pressurePoints" }, slidePoints { "slidePoints" }, panPoints { "panPoints" },
        prEd { "prEd" }, slEd { "slEd" }, paEd { "paEd" }, notes { "notes" };
};

// Built on the first call and kept for the rest of the run, so the references handed out stay
// valid.
const NotesFileKeys& notesFileKeys()
{
    static const NotesFileKeys keys;
    return keys;
}

/** A number from the document, or `fallback` when it is missing or not finite. */
double number (const juce::var& object, const juce::Identifier& key, double fallback)
{
    const auto* o = object.getDynamicObject();
    if (o == nullptr || ! o->hasProperty (key))
        return fallback;
    // Only numbers and booleans count: true reads as 1, while the text "60" gives the fallback and
    // is not parsed.
    const auto& v = o->getProperty (key);
    if (! (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()))
        return fallback;
    const double x = (double) v;
    return std::isfinite (x) ? x : fallback;
}

// The range is applied while the value is still a double, since casting one that does not fit an
// int is undefined. With the range 0 to 127, 60.9 gives 60 and 1e300 gives 127. The fallback
// passes through the same range.
int integer (const juce::var& object, const juce::Identifier& key, int fallback, int low, int high)
{
    const double x = number (object, key, (double) fallback);
    return (int) juce::jlimit ((double) low, (double) high, std::trunc (x));
}

bool flag (const juce::var& object, const juce::Identifier& key)
{
    const auto* o = object.getDynamicObject();
    return o != nullptr && o->hasProperty (key) && (bool) o->getProperty (key);
}

// Stable, so points sharing one time keep their order in the file and a sudden step keeps its
// direction. The comparison needs times without NaN, which number() ensures.
template <typename Point>
void sortByTime (std::vector<Point>& points)
{
    std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
}

std::vector<model::PitchPoint> pitchPoints (const juce::var& list, bool& capped)
{
    std::vector<model::PitchPoint> points;
    if (const auto* a = list.getArray())
        for (const auto& item : *a)
        {
            if (! platform::OutsideJson::isObject (item))
                continue;
            // Tested only once a further object turns up, so a list of exactly maxCurvePoints
            // objects is not reported as cut. Skipped entries do not count towards the limit.
            if ((int) points.size() >= NotesFileLimits::maxCurvePoints)
            {
                capped = true;
                break;
            }
            const auto& k = notesFileKeys();
            model::PitchPoint p;
            p.time = juce::jlimit (0.0, 1.0, number (item, k.time, 0.0));
            // Pitch is kept finite but has no range here, unlike the values in curvePoints.
            p.pitch = number (item, k.pitchOffset, 0.0);
            p.handleInX = number (item, k.handleInX, 0.0);
            p.handleInY = number (item, k.handleInY, 0.0);
            p.handleOutX = number (item, k.handleOutX, 0.0);
            p.handleOutY = number (item, k.handleOutY, 0.0);
            p.broken = flag (item, k.handlesBroken);
            points.push_back (p);
        }
    sortByTime (points);
    return points;
}

std::vector<model::AutomationPoint> curvePoints (const juce::var& list, bool& capped)
{
    std::vector<model::AutomationPoint> points;
    if (const auto* a = list.getArray())
        for (const auto& item : *a)
        {
            if (! platform::OutsideJson::isObject (item))
                continue;
            if ((int) points.size() >= NotesFileLimits::maxCurvePoints)
            {
                capped = true;
                break;
            }
            const auto& k = notesFileKeys();
            model::AutomationPoint p;
            p.time = juce::jlimit (0.0, 1.0, number (item, k.t, 0.0));
            p.value = juce::jlimit (0.0, 1.0, number (item, k.v, 0.0));
            p.handleInX = number (item, k.hix, 0.0);
            p.handleInY = number (item, k.hiy, 0.0);
            p.handleOutX = number (item, k.hox, 0.0);
            p.handleOutY = number (item, k.hoy, 0.0);
            p.broken = flag (item, k.broken);
            points.push_back (p);
        }
    sortByTime (points);
    return points;
}

/** A note from `item`; every read goes through the var, so whatever `item` holds is read safely. */
model::NoteData noteFrom (const juce::var& item, bool& pointsCapped)
{
    const auto& k = notesFileKeys();
    model::NoteData note;
    note.noteNumber = integer (item, k.noteNumber, 0, 0, 127);
    note.startBeat = juce::jlimit (0.0, NotesFileReader::lastImportBeat, number (item, k.startBeat, 0.0));
    // A missing length reads as 0 and so takes the short length below, as do negative ones;
    // exactly 0.01 is kept.
    note.lengthBeats = number (item, k.lengthBeats, 0.0);
    // A note without length would divide its curve times by zero; it gets the import's short length.
    if (! (note.lengthBeats >= 0.01))
        note.lengthBeats = 0.25;
    note.lengthBeats = std::min (note.lengthBeats, NotesFileReader::lastImportBeat);
    // The note's own default serves as the fallback, so a missing velocity keeps it, while a
    // velocity of 0 in the file becomes 1.
    note.velocity = integer (item, k.velocity, note.velocity, 1, 127);
    note.releaseVelocity = integer (item, k.releaseVelocity, note.releaseVelocity, 1, 127);
    note.ghosted = flag (item, k.ghosted);
    // A missing list arrives as an empty var, which holds no array and gives an empty curve. The
    // four lists share one flag that is set but never cleared, so it ends up covering the whole
    // file.
    note.pitchPoints = pitchPoints (item.getProperty (k.pitchPoints, {}), pointsCapped);
    note.pressurePoints = curvePoints (item.getProperty (k.pressurePoints, {}), pointsCapped);
    note.slidePoints = curvePoints (item.getProperty (k.slidePoints, {}), pointsCapped);
    note.panPoints = curvePoints (item.getProperty (k.panPoints, {}), pointsCapped);
    note.pressureEdited = flag (item, k.prEd);
    note.slideEdited = flag (item, k.slEd);
    note.panEdited = flag (item, k.paEd);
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
    if (fileOverLimit (file, result))
        return result;
    MidiFileTracks midi;
    const auto loaded = MidiFileLoader::load (file, midi, NotesFileLimits::maxNotes);
    // Tested before the loader's own result, so that this refusal carries overLimit and its own
    // text.
    if (midi.overNoteLimit)
        return refusedOverLimit (NotesFileLimits::tooManyNotes());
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
    int tooFar = 0;
    result.notes = midiFileToNotes (midi, midiImportTempo (midi)).notes;
    // Filtered in place: the notes are large, and copying ten thousand of them costs more than the rest.
    result.notes.erase (std::remove_if (result.notes.begin(), result.notes.end(),
                                        [&tooFar] (const model::NoteData& note)
                                        {
                                            // The end of the note decides: a start of 999999 with
                                            // length 2 ends at 1000001 and is out, while an end at
                                            // exactly 1000000 stays. The finite tests are needed
                                            // because a comparison with NaN is false and would let
                                            // the note in.
                                            const bool out = ! std::isfinite (note.startBeat)
                                                             || ! std::isfinite (note.lengthBeats)
                                                             || note.startBeat + note.lengthBeats > lastImportBeat;
                                            // remove_if may copy the predicate, so the count lives
                                            // outside it and is captured by reference.
                                            tooFar += out ? 1 : 0;
                                            return out;
                                        }),
                        result.notes.end());
    // Left open at "and " so that it can end either as the error or as the warning, such as "1
    // note lies beyond beat 1000000 and was left out."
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
    if (fileOverLimit (file, result))
        return result;
    juce::var document;
    juce::String refusal;
    const auto parsed = platform::OutsideJson::parseFile (file, NotesFileLimits::maxFileBytes, document, NotesFileLimits::maxJsonContainers, &refusal);
    // A top level that is not an object (an array, a number) is not a sketch file.
    if (platform::OutsideJson::isContainerLimit (parsed, NotesFileLimits::maxJsonContainers))
        return refusedOverLimit (NotesFileLimits::tooManyParts());
    // Null both when parsing failed and when the top level is not an object, so one error serves
    // both.
    const auto* root = parsed.wasOk() ? platform::OutsideJson::objectIn (document) : nullptr;
    if (root == nullptr)
    {
        result.error = "The file is not a readable MPE sketch file" + (refusal.isNotEmpty() ? ": " + refusal + "." : juce::String ("."));
        return result;
    }
    // A missing or mistyped list gives null here and ends as "No notes found", not as an
    // unreadable file. The pointer leads into document, which must outlive both loops.
    const auto* notes = root->getProperty (notesFileKeys().notes).getArray();
    int count = 0;
    if (notes != nullptr)
        for (const auto& item : *notes)
            count += platform::OutsideJson::isObject (item) ? 1 : 0; // anything else is skipped, the rest still read
    // Counting in a pass of its own lets the refusal come before any note is built, and gives
    // reserve the exact size.
    if (count > NotesFileLimits::maxNotes)
        return refusedOverLimit (NotesFileLimits::tooManyNotes());
    bool pointsCapped = false;
    result.notes.reserve ((size_t) count);
    if (notes != nullptr)
        for (const auto& item : *notes)
            if (platform::OutsideJson::isObject (item))
                result.notes.push_back (noteFrom (item, pointsCapped));
    if (result.notes.empty())
        result.error = noNotesIn (file);
    else if (pointsCapped)
        result.warning = "Curves past " + juce::String (NotesFileLimits::maxCurvePoints) + " points were cut short.";
    return result;
}

// Drops the error, warning and overLimit, so callers cannot tell a refused file from an empty one.
std::vector<model::NoteData> readNotesFile (const juce::File& file)
{
    return NotesFileReader::read (file).notes;
}
} // namespace glimmerkey::files
