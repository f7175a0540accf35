/*
 * Checks how a notes file on disk becomes a list of notes, and how such a list replaces the
 * contents of a sketch. The reader tests write text into a temporary folder, read it back through
 * NotesFileReader::read and inspect the result's notes and its error. The file's extension
 * matters, since the same JSON that reads as a sketch under .mpe is refused under .mid. The last
 * test needs no file: it hands notes straight to NotesImport and follows the sequence's undo
 * state.
 */
#include "files/notes/NotesFileReader.h"
#include "files/notes/NotesImport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
using files::NotesFileReader;

namespace
{
// The extension in name picks the format the reader tries, so callers choose it as carefully as
// the text. A failed write is recorded but does not stop the helper; the read then runs on
// whatever is there.
NotesFileReader::Result readText (const TempFolder& folder, const juce::String& name, const juce::String& text)
{
    const auto file = folder / name;
    EXPECT_TRUE (file.replaceWithText (text));
    return NotesFileReader::read (file);
}

// The adjacent raw strings join into one JSON document. Pitch points spell their keys out (time,
// pitchOffset, handleInX), while pressure points use short ones (t, v, hix, broken), so one note
// exercises both spellings. It has no slide curve and no channel, which lets the test check what
// absent keys give.
const char* const canonical =
    R"({"format": "Glimmerkey-MPE", "version": 2, "loopEndBeat": 8.0, "loopEndManual": false, "loopCount": 1.0, )"
    R"("notes": [{"noteNumber": 62, "startBeat": 1.5, "lengthBeats": 2.0, "velocity": 90, "releaseVelocity": 30, )"
    R"("ghosted": true, "pitchPoints": [{"time": 0.0, "pitchOffset": 0.0, "handleInX": 0.0, "handleInY": 0.0, )"
    R"("handleOutX": 0.1, "handleOutY": 0.5, "handlesBroken": true}, {"time": 1.0, "pitchOffset": -2.5, )"
    R"("handleInX": -0.1, "handleInY": 0.0, "handleOutX": 0.0, "handleOutY": 0.0, "handlesBroken": false}], )"
    R"("pressurePoints": [{"t": 0.0, "v": 0.2}, {"t": 1.0, "v": 0.9, "hix": -0.2, "hiy": 0.1, "hox": 0.0, "hoy": 0.0, "broken": true}], )"
    R"("prEd": true}]})";
} // namespace

TEST (NotesFileReader, ReadsTheCanonicalDocumentWithEveryCurve)
{
    TempFolder folder;
    const auto result = readText (folder, "sketch.MPE", canonical); // the extension in any case
    // These two are ASSERTs because notes[0] below would index an empty vector if the read had
    // failed.
    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    ASSERT_EQ (result.notes.size(), 1u);
    const auto& n = result.notes[0];
    EXPECT_EQ (n.noteNumber, 62);
    EXPECT_DOUBLE_EQ (n.startBeat, 1.5);
    EXPECT_DOUBLE_EQ (n.lengthBeats, 2.0);
    EXPECT_EQ (n.velocity, 90);
    EXPECT_EQ (n.releaseVelocity, 30);
    EXPECT_TRUE (n.ghosted);
    ASSERT_EQ (n.pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].handleOutY, 0.5);
    EXPECT_TRUE (n.pitchPoints[0].broken);
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].pitch, -2.5);
    ASSERT_EQ (n.pressurePoints.size(), 2u);
    // The short key hix must land in the same kind of field as the long handleInX does for pitch.
    EXPECT_DOUBLE_EQ (n.pressurePoints[1].handleInX, -0.2);
    EXPECT_TRUE (n.pressurePoints[1].broken);
    // This flag comes from the key prEd; the slide flag has no key in the document and stays
    // false.
    EXPECT_TRUE (n.pressureEdited);
    EXPECT_FALSE (n.slideEdited);
    EXPECT_TRUE (n.slidePoints.empty());
    EXPECT_EQ (n.outputChannel, 0); // not in the document: the note's default
}

TEST (NotesFileReader, MissingKeysTakeDefaultsAndHostileValuesAreTamed)
{
    TempFolder folder;
    // Seven elements go in: a number, a string, an empty array, an array wrapping an object, then
    // three objects. The wrapped note 61 must not be dug out of its array, so three notes remain,
    // in document order.
    const auto result = readText (
        folder, "a.mpe",
        R"({"notes": [7, "text", [], [{"noteNumber": 61}], {"noteNumber": 60},
            {"noteNumber": 300, "startBeat": -4, "lengthBeats": -1, "velocity": 0, "releaseVelocity": 500,
             "slidePoints": [{"t": 1.5, "v": 2}, {"t": -1, "v": -1, "broken": true}], "ghosted": false},
            {"noteNumber": 1e400, "startBeat": 1e300, "lengthBeats": "long"}]})");
    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    ASSERT_EQ (result.notes.size(), 3u) << "elements that are not objects are skipped";

    const auto& plain = result.notes[0];
    EXPECT_DOUBLE_EQ (plain.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (plain.lengthBeats, 0.25) << "a missing length would divide curve times by zero";
    EXPECT_EQ (plain.velocity, 100);
    EXPECT_EQ (plain.releaseVelocity, 64);
    EXPECT_FALSE (plain.ghosted);
    EXPECT_FALSE (plain.pressureEdited);

    const auto& hostile = result.notes[1];
    // Out-of-range numbers go to the nearest limit: 300 becomes 127 and a start of -4 becomes 0. A
    // length of -1 takes the default 0.25 instead, as a missing one does.
    EXPECT_EQ (hostile.noteNumber, 127);
    EXPECT_DOUBLE_EQ (hostile.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (hostile.lengthBeats, 0.25);
    // Velocity stops at 1, not 0, because MIDI treats a note-on with velocity 0 as a note-off.
    EXPECT_EQ (hostile.velocity, 1);
    EXPECT_EQ (hostile.releaseVelocity, 127);
    ASSERT_EQ (hostile.slidePoints.size(), 2u);
    // The document lists t 1.5 first and t -1 second. Clamping makes them 1 and 0, and sorting
    // swaps them, so index 0 holds the document's second point.
    EXPECT_DOUBLE_EQ (hostile.slidePoints[0].time, 0.0) << "points inside the note, in time order";
    EXPECT_DOUBLE_EQ (hostile.slidePoints[0].value, 0.0);
    // The broken flag was set on the point at t -1, so finding it here shows that a point's fields
    // move together when the order changes.
    EXPECT_TRUE (hostile.slidePoints[0].broken);
    EXPECT_DOUBLE_EQ (hostile.slidePoints[0].handleInX, 0.0);
    EXPECT_DOUBLE_EQ (hostile.slidePoints[1].time, 1.0);
    EXPECT_DOUBLE_EQ (hostile.slidePoints[1].value, 1.0);

    const auto& huge = result.notes[2];
    EXPECT_TRUE (std::isfinite (huge.startBeat));
    // 1e300 is finite, so a finiteness check alone would let it through; the upper bound is what
    // keeps it usable as a beat.
    EXPECT_LE (huge.startBeat, NotesFileReader::lastImportBeat);
    // 1e400 is beyond the range of a double and ends as 0, unlike 300 above, which ends at 127.
    EXPECT_EQ (huge.noteNumber, 0);
    EXPECT_DOUBLE_EQ (huge.lengthBeats, 0.25);
}

TEST (NotesFileReader, UnreadableFilesAreReportedByName)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        const char* text;
        const char* error;
    };
    // Each error is a fragment that the message must contain. Text that is not a sketch object
    // gives one message, and a sketch object without a usable note gives another that names the
    // file.
    const Case cases[] = {
        { "broken.mpe", R"({"notes": [)", "not a readable MPE sketch file" },
        { "nested.mpe", "", "not a readable MPE sketch file" },
        { "empty.mpe", R"({"notes": []})", "No notes found in: empty.mpe" },
        { "nolist.mpe", R"({"format": "Glimmerkey-MPE"})", "No notes found in: nolist.mpe" },
        // Arrays where objects belong: JSON arrays pass var::isObject() but hold no object.
        { "array.mpe", "[]", "not a readable MPE sketch file" },
        { "notes-at-top.mpe", R"([{"noteNumber": 60}])", "not a readable MPE sketch file" },
        { "note-array.mpe", R"({"notes": [[]]})", "No notes found in: note-array.mpe" },
        { "note-arrays.mpe", R"({"notes": [[{"noteNumber": 60}], [[]]]})", "No notes found in: note-arrays.mpe" },
        { "json.mid", canonical, "This is not a MIDI file." }, // a JSON document named .mid is tried as MIDI
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String text = c.text;
        // The text of this row is made here: 100,000 opening brackets. A parser that recurses once
        // per level could run out of stack on it, so it has to end in an ordinary error.
        if (juce::String (c.name) == "nested.mpe")
            text = juce::String::repeatedString ("[", 100000);
        const auto result = readText (folder, c.name, text);
        EXPECT_TRUE (result.notes.empty());
        EXPECT_TRUE (result.error.contains (c.error)) << result.error;
        // The shorter entry point returns just the notes, so a failure shows there as an empty
        // list.
        EXPECT_TRUE (files::readNotesFile (folder / c.name).empty());
    }
}

TEST (NotesImport, ReplacesAllNotesInOneUndoStepAndLeavesTheSketchAloneWithoutNotes)
{
    model::NoteSequence sequence;
    model::NoteData kept;
    kept.noteNumber = 40;
    sequence.addNote (kept);
    // Adding a note this way leaves nothing to undo, so any undo step seen later must come from
    // the import.
    ASSERT_FALSE (sequence.canUndo());

    // An empty list is turned down before anything is touched: the old note stays and no empty
    // undo step is left behind.
    EXPECT_FALSE (files::NotesImport::replaceNotes (sequence, {}));
    EXPECT_EQ (sequence.noteCount(), 1);
    EXPECT_FALSE (sequence.canUndo());

    model::NoteData a, b;
    a.noteNumber = 60;
    b.noteNumber = 64;
    EXPECT_TRUE (files::NotesImport::replaceNotes (sequence, { a, b }));
    const auto notes = sequence.copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_FALSE (notes[0].pressurePoints.empty()) << "empty curves get their defaults";
    // Both notes were built alike and differ just in pitch, so distinct ids must be given out on
    // import.
    EXPECT_NE (notes[0].id, notes[1].id);
    // One undo has to take away both new notes and bring back note 40. Had removal and insertion
    // been separate steps, the count would not return to 1.
    sequence.undo();
    ASSERT_EQ (sequence.noteCount(), 1);
    EXPECT_EQ (sequence.copyNotes()[0].noteNumber, 40);
}
} // namespace glimmerkey::test
