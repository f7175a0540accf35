/*
 * Checks the pattern library from file to memory and back: saving, file naming, lenient reading,
 * size limits, scanning, searching and removal. Tests either save a Stamp through the library or
 * write raw JSON into its folder and rescan, then look at the library's list or read the file
 * directly. StampLibrary is a process-wide singleton, so a fixture points it at a temporary folder
 * and empties it afterwards. The last test needs no files: it captures a pattern from notes and
 * renders its thumbnail.
 */
#include "pianoroll/stamps/StampFile.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "support/OutsideFileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


using namespace glimmerkey;
using pianoroll::Stamp;
using pianoroll::StampFile;
using pianoroll::StampLibrary;
using pianoroll::StampNote;

namespace
{
/** The library pointed at a folder of its own for one test. */
struct LibraryFolder
{
    test::TempFolder folder;
    StampLibrary& library = StampLibrary::instance();

    // The rescan after the redirection replaces whatever the singleton held, so every test starts
    // with an empty list.
    LibraryFolder()
    {
        StampLibrary::setUserFolderForTesting (folder.get());
        library.rescan();
    }
    // The lists are cleared by hand, without a rescan, so no entry pointing into the deleted
    // folder reaches the next test and the real pattern folder is not scanned.
    ~LibraryFolder() { StampLibrary::setUserFolderForTesting ({}); library.stamps.clear(); library.tags.clear(); }

    // Puts raw text into the library's folder, or into its "Factory" subfolder, which is what
    // marks a pattern as factory. It does not rescan, so the library sees the file only after the
    // caller does.
    juce::File write (const juce::String& name, const juce::String& text, bool factory = false)
    {
        auto dir = factory ? folder.get().getChildFile ("Factory") : folder.get();
        dir.createDirectory();
        auto f = dir.getChildFile (name);
        f.replaceWithText (text);
        return f;
    }
};

// A pattern that uses most of the optional parts of a note. Its fractions, such as 0.25 and
// -0.125, are exact in binary, so the notes can be compared with == after a trip through text.
Stamp curvedPattern()
{
    Stamp s;
    s.name = "Riff";
    s.tags = { "Bass", "lo-fi" };
    StampNote a;
    a.beatOffset = 0.5;
    a.pitchOffset = 3;
    a.microPitch = 0.25;
    a.lengthBeats = 1.5;
    a.velocity = 90;
    model::PitchPoint p1, p2;
    p1.time = 0.25;
    p1.pitch = 1.5;
    p1.handleInX = -0.125;
    p1.handleOutY = 0.5;
    p1.broken = true;
    // The second point has no handles, unlike the first, so the file shows both forms.
    p2.time = 1.0;
    p2.pitch = -2.0;
    p2.original = true;
    a.pitchPoints = { p1, p2 };
    model::AutomationPoint e1, e2;
    e1.time = 0.0;
    e1.value = 0.75;
    e2.time = 1.0;
    e2.value = 0.25;
    e2.handleOutX = 0.125;
    a.pressure = { e1, e2 };
    a.pan = { e2 };
    // A plain note without curves or micro pitch, for checking that optional keys are left out. It
    // also sets the total length.
    StampNote b;
    b.pitchOffset = 0;
    b.lengthBeats = 4.0;
    s.notes = { a, b };
    return s;
}
} // namespace

TEST (StampLibrary, ASavedPatternReadsBackAsItWasSaved)
{
    LibraryFolder lib;
    auto pattern = curvedPattern();
    // Saving fills in the file and the creation date of the object passed in, which is why the
    // pattern is not const.
    ASSERT_TRUE (lib.library.saveStamp (pattern));
    EXPECT_EQ (pattern.file.getFileName(), juce::String ("Riff.gkystamp"));
    EXPECT_TRUE (pattern.createdDate.isNotEmpty());

    const auto reread = StampLibrary::readStampFile (pattern.file, false);
    EXPECT_EQ (reread.name, pattern.name);
    EXPECT_EQ (reread.tags, pattern.tags);
    EXPECT_EQ (reread.createdDate, pattern.createdDate);
    ASSERT_EQ (reread.notes.size(), 2u);
    EXPECT_TRUE (reread.notes == pattern.notes);
    // Both totals follow from the notes. The first ends at 0.5 + 1.5 = 2 beats and the second at 0
    // + 4 = 4, so the total is 4; the pitch offsets 3 and 0 span 3.
    EXPECT_DOUBLE_EQ (reread.totalBeats, 4.0);
    EXPECT_EQ (reread.pitchSpan, 3);

    // What the file holds: optional keys only where they carry something.
    const auto text = pattern.file.loadFileAsString();
    EXPECT_FALSE (text.containsChar ('\n'));
    const auto json = juce::JSON::parse (text);
    const auto* notes = json["notes"].getArray();
    ASSERT_NE (notes, nullptr);
    EXPECT_TRUE ((*notes)[0].hasProperty ("microPitch"));
    EXPECT_FALSE ((*notes)[1].hasProperty ("microPitch")) << "a micro pitch of 0 is not written";
    EXPECT_FALSE ((*notes)[1].hasProperty ("pitchPoints"));
    // The second pitch point of the first note, the one marked as original and without handles.
    const auto& second = (*(*notes)[0]["pitchPoints"].getArray())[1];
    EXPECT_FALSE (second.hasProperty ("hix")) << "a point without handles writes none";
    EXPECT_EQ ((int) second["org"], 1);

    // A rescan finds it again; a second library of the process would see the same.
    lib.library.rescan();
    // Still one pattern: a rescan rebuilds the list instead of adding to it.
    ASSERT_EQ (lib.library.size(), 1);
    EXPECT_TRUE (lib.library.stamps[0].notes == pattern.notes);
}

TEST (StampLibrary, NamesOfAnyKindMakeSafeFileNames)
{
    struct Case
    {
        juce::String name, file;
    };
    // Spaces, slashes and the other separators each become an underscore, without merging runs.
    // Other characters outside the plain set are dropped: "../../etc/passwd" loses its dots and
    // turns its three slashes into underscores, giving "__etc_passwd". A name of which nothing
    // remains falls back to "stamp", and the base name is cut at 80 characters.
    const Case cases[] = {
        { "My Riff #1", "My_Riff_1.gkystamp" },
        { "  ", "__.gkystamp" },
        { "", "stamp.gkystamp" },
        { juce::String (juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac")), "stamp.gkystamp" },
        { "../../etc/passwd", "__etc_passwd.gkystamp" },
        { "a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.gkystamp" },
        { juce::String::repeatedString ("x", 1000), juce::String::repeatedString ("x", 80) + ".gkystamp" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name.substring (0, 40));
        // A new folder per case, because two names map to "stamp.gkystamp" and the second would
        // otherwise get a counter.
        LibraryFolder lib;
        auto pattern = curvedPattern();
        pattern.name = k.name;
        ASSERT_TRUE (lib.library.saveStamp (pattern));
        EXPECT_EQ (pattern.file.getFileName(), k.file);
        EXPECT_EQ (pattern.file.getParentDirectory(), lib.folder.get()) << "never outside the pattern folder";
        // The file keeps the name in full, including the 1000-character one and the empty one. An
        // empty name that is present is not replaced by the file name, unlike a missing one.
        EXPECT_EQ (StampLibrary::readStampFile (pattern.file, false).name, k.name);
    }
}

TEST (StampLibrary, ATakenNameGetsACounterAndAFolderCountsAsTaken)
{
    LibraryFolder lib;
    lib.folder.get().getChildFile ("Riff.gkystamp").createDirectory();
    juce::StringArray names;
    for (int i = 0; i < 3; ++i)
    {
        auto pattern = curvedPattern();
        ASSERT_TRUE (lib.library.saveStamp (pattern));
        names.add (pattern.file.getFileName());
    }
    // The folder occupies "Riff", and the counter starts at 2. Each save then takes the next free
    // number, so no earlier file is overwritten.
    EXPECT_EQ (names, juce::StringArray ({ "Riff_2.gkystamp", "Riff_3.gkystamp", "Riff_4.gkystamp" }));
    EXPECT_EQ (lib.library.size(), 3);
}

TEST (StampLibrary, AFailedWriteIsReportedAndAddsNothing)
{
    LibraryFolder lib;
    // A folder under a plain file cannot be made or written, whoever runs the test (root too).
    const auto file = lib.folder.get().getChildFile ("not-a-folder");
    ASSERT_TRUE (file.replaceWithText ("x"));
    // Points the library below a plain file, so creating the folder must fail. The rescan that
    // follows starts from an empty list.
    StampLibrary::setUserFolderForTesting (file.getChildFile ("Stamps"));
    lib.library.rescan();
    auto pattern = curvedPattern();
    EXPECT_FALSE (lib.library.saveStamp (pattern));
    EXPECT_EQ (lib.library.size(), 0);
    // The plain file in the way must not be removed to make room for the folder.
    EXPECT_TRUE (file.existsAsFile());
}

TEST (StampLibrary, ReadingIsLenientButHoldsValuesToTheirRanges)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Whether a scan puts the file into the library. Rows with false leave the check empty,
        // and calling an empty std::function would throw, so the loop tests this flag first.
        bool listed;
        std::function<void (const Stamp&)> check;
    };
    const Case cases[] = {
        { "a note with only its pitch offset", R"({"notes": [{"pitchOffset": 4}]})", true,
          [] (const Stamp& s) {
              // "file" comes from file.gkystamp, the name the loop below gives each case.
              EXPECT_EQ (s.name, juce::String ("file")) << "the file name stands in for a missing name";
              EXPECT_EQ (s.notes[0].pitchOffset, 4);
              EXPECT_EQ (s.notes[0].beatOffset, 0.0);
              EXPECT_EQ (s.notes[0].lengthBeats, 1.0);
              EXPECT_EQ (s.notes[0].velocity, 100);
          } },
        { "an element that is no object is a note of defaults", R"({"notes": [7, {"pitchOffset": 2}]})", true,
          [] (const Stamp& s) {
              ASSERT_EQ (s.notes.size(), 2u);
              EXPECT_EQ (s.notes[0].pitchOffset, 0);
          } },
        { "lane points default to 0.5 and pitch points to 0", R"({"notes": [{"pressure": [{"t": 0.5}], "pitchPoints": [{"t": 0.5}]}]})", true,
          [] (const Stamp& s) {
              EXPECT_EQ (s.notes[0].pressure[0].value, 0.5);
              EXPECT_EQ (s.notes[0].pitchPoints[0].pitch, 0.0);
          } },
        { "stored totals give way to the notes", R"({"totalBeats": 99, "pitchSpan": 50, "notes": [{"lengthBeats": 2}]})", true,
          [] (const Stamp& s) {
              // The stored 99 and 50 are ignored: one note of 2 beats gives a total of 2 and a
              // span of 0.
              EXPECT_EQ (s.totalBeats, 2.0);
              EXPECT_EQ (s.pitchSpan, 0);
          } },
        { "values far outside their ranges are held to them",
          R"({"notes": [{"pitchOffset": 99999999999, "beatOffset": -5, "lengthBeats": 1e300, "velocity": 1000, "microPitch": 7}]})", true,
          [] (const Stamp& s) {
              // Each value lands on the nearest end of its range: a beat offset of -5 becomes 0, a
              // velocity of 1000 becomes 127 and a micro pitch of 7 becomes 0.5.
              EXPECT_EQ (s.notes[0].pitchOffset, 127);
              EXPECT_EQ (s.notes[0].beatOffset, 0.0);
              EXPECT_EQ (s.notes[0].lengthBeats, StampFile::maxBeats);
              EXPECT_EQ (s.notes[0].velocity, 127);
              EXPECT_EQ (s.notes[0].microPitch, 0.5);
          } },
        { "curve points come back in time order inside the note",
          R"({"notes": [{"pitchPoints": [{"t": 0.9, "p": 1}, {"t": -3, "p": 2}, {"t": 0.5, "p": 3}]}]})", true,
          [] (const Stamp& s) {
              // The times arrive as 0.9, -3, 0.5. The -3 is held to 0, and sorting gives 0, 0.5,
              // 0.9, each keeping its own pitch, so the first point has pitch 2.
              const auto& p = s.notes[0].pitchPoints;
              ASSERT_EQ (p.size(), 3u);
              EXPECT_EQ (p[0].time, 0.0);
              EXPECT_EQ (p[0].pitch, 2.0);
              EXPECT_EQ (p[2].time, 0.9);
          } },
        { "an empty note list is not listed", R"({"name": "x", "notes": []})", false, {} },
        { "text that is no JSON is not listed", R"({"notes": [)", false, {} },
        { "an array is no pattern", R"([{"pitchOffset": 1}])", false, {} },
        { "a deep nesting is refused", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", false, {} },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        LibraryFolder lib;
        lib.write ("file.gkystamp", k.text);
        lib.library.rescan();
        // Fatal on purpose: the check below indexes the first pattern, which must exist.
        ASSERT_EQ (lib.library.size(), k.listed ? 1 : 0);
        if (k.listed)
            k.check (lib.library.stamps[0]);
    }
}

TEST (StampLibrary, OversizedFilesAndNoteCountsAreCapped)
{
    LibraryFolder lib;
    juce::String many = R"({"notes": [)";
    // A hundred notes over the limit. Too many notes cut the list short but keep the pattern,
    // while too many bytes refuse the file outright.
    for (int i = 0; i < StampFile::maxNotes + 100; ++i)
        many << (i > 0 ? "," : "") << R"({"pitchOffset": 1})";
    many << "]}";
    lib.write ("many.gkystamp", many);
    // Zero-filled and ten bytes over the limit.
    juce::MemoryBlock huge ((size_t) StampFile::maxFileBytes + 10, true);
    lib.folder.get().getChildFile ("huge.gkystamp").replaceWithData (huge.getData(), huge.getSize());
    lib.library.rescan();
    // Just "many.gkystamp" is listed; the oversized file is skipped without stopping the scan.
    ASSERT_EQ (lib.library.size(), 1);
    EXPECT_EQ ((int) lib.library.stamps[0].notes.size(), StampFile::maxNotes);
    juce::String error;
    // The scan itself hands back no reason, so the file is read directly to get the error text.
    EXPECT_TRUE (StampFile::read (lib.folder.get().getChildFile ("huge.gkystamp"), false, &error).notes.empty());
    EXPECT_TRUE (error.isNotEmpty()) << "a refused file says why";
}

// A pattern file of 300,000 keys took the library's JSON parser 18 seconds, on every scan of the
// folder: it is refused before the parse, and says why.
TEST (StampLibrary, APatternFileOfTooManyKeysIsRefusedBeforeItIsParsed)
{
    LibraryFolder lib;
    // A good neighbour shows that the refused file does not end the scan.
    lib.write ("good.gkystamp", R"({"name": "good", "notes": [{"pitchOffset": 1}]})");
    const auto keys = lib.folder.get().getChildFile ("keys.gkystamp");
    // The notes in this object are valid, so the number of keys is the reason for the refusal.
    test::outside::written (keys, test::outside::jsonObjectWithKeys (300000, R"("notes": [{"pitchOffset": 1}])"));
    lib.library.rescan();
    ASSERT_EQ (lib.library.size(), 1);
    EXPECT_EQ (lib.library.stamps[0].name, "good");
    juce::String error;
    EXPECT_TRUE (StampFile::read (keys, false, &error).notes.empty());
    EXPECT_EQ (error, "one object holds more than 4,096 names");
}

TEST (StampLibrary, ScanOrderTagsAndSearch)
{
    LibraryFolder lib;
    // Written before "a.gkystamp" and with an upper-case extension, so neither the order of
    // writing nor a case-sensitive match gives the expected list.
    lib.write ("b.GKYSTAMP", R"({"name": "Lead", "tags": ["Bass"], "notes": [{}]})");
    lib.write ("a.gkystamp", R"({"name": "Pad", "tags": ["bass", "Warm"], "notes": [{}]})");
    lib.write ("z.gkystamp", R"({"name": "Stock", "notes": [{}]})", true);
    lib.write ("notes.txt", R"({"name": "Not a pattern", "notes": [{}]})");
    lib.library.rescan();
    ASSERT_EQ (lib.library.size(), 3);
    EXPECT_EQ (lib.library.stamps[0].name, juce::String ("Pad")) << "sorted by file name";
    EXPECT_EQ (lib.library.stamps[1].name, juce::String ("Lead")) << "the extension matches in any case";
    EXPECT_EQ (lib.library.stamps[2].name, juce::String ("Stock")) << "factory patterns after the user's";
    EXPECT_TRUE (lib.library.stamps[2].isFactory);
    // "Bass" and "bass" merge into one lower-case entry, and the factory pattern without tags adds
    // none.
    EXPECT_EQ (lib.library.tags, juce::StringArray ({ "bass", "warm" }));

    // The first argument is matched against names and tags, the second against tags; an empty one
    // does not filter.
    const auto found = [&] (const char* query, const char* tag) { return lib.library.search (query, tag); };
    EXPECT_EQ (found ("", ""), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (found ("BA", ""), (std::vector<int> { 0, 1 })) << "a tag that holds the query matches";
    EXPECT_EQ (found ("", "BASS"), (std::vector<int> { 0, 1 }));
    // Both conditions must hold on the same pattern: "Lead" has no "warm" tag, and "Pad" has that
    // tag but nothing that contains "lead".
    EXPECT_EQ (found ("lead", "warm"), (std::vector<int> {}));

    // A factory pattern is never written; removing one keeps its file.
    EXPECT_FALSE (StampLibrary::writeStampFile (lib.library.stamps[2]));
    const auto factoryFile = lib.library.stamps[2].file;
    // Index 2 goes before index 0, since removing an earlier entry would shift the later ones.
    lib.library.remove (2);
    EXPECT_TRUE (factoryFile.existsAsFile());
    const auto userFile = lib.library.stamps[0].file;
    lib.library.remove (0);
    EXPECT_FALSE (userFile.existsAsFile());
    lib.library.rescan();
    // "Lead" and the factory pattern remain. The latter is back because removing it took it from
    // the list but left its file.
    EXPECT_EQ (lib.library.size(), 2) << "a deleted pattern stays deleted";
}

TEST (StampLibrary, CaptureFromNotesAndThumbnail)
{
    // The earlier, lower note is the origin: the second one gets beat offset 3 - 2 = 1 and pitch
    // offset 64 - 60 = 4. The total runs from beat 2 to the end at beat 5, so 3 beats.
    model::NoteData c4, e4;
    c4.noteNumber = 60;
    c4.startBeat = 2.0;
    c4.lengthBeats = 1.0;
    e4.noteNumber = 64;
    e4.startBeat = 3.0;
    e4.lengthBeats = 2.0;
    model::PitchPoint p;
    p.time = 0.1;
    p.pitch = 1.0;
    model::PitchPoint q = p;
    q.time = 0.5;
    model::PitchPoint r = p;
    r.time = 0.9;
    e4.pitchPoints = { p, q, r };
    // The LFO covers 0.25 to 0.75 of the note. The curve point at 0.5 lies inside and is replaced,
    // while those at 0.1 and 0.9 stay.
    model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    model::PitchPoint g1 = p, g2 = p;
    g1.time = 0.3;
    g2.time = 0.6;
    // Given in reverse order, so the capture has to sort the merged points by time.
    lfo.generatedPoints = { g2, g1 };
    e4.pitchLfos = { lfo };
    const auto stamp = Stamp::fromNotes ({ c4, e4 });
    ASSERT_EQ (stamp.notes.size(), 2u);
    EXPECT_EQ (stamp.notes[1].beatOffset, 1.0);
    EXPECT_EQ (stamp.notes[1].pitchOffset, 4);
    EXPECT_EQ (stamp.totalBeats, 3.0);
    EXPECT_EQ (stamp.pitchSpan, 4);
    std::vector<double> times;
    for (const auto& point : stamp.notes[1].pitchPoints)
        times.push_back (point.time);
    EXPECT_EQ (times, (std::vector<double> { 0.1, 0.3, 0.6, 0.9 })) << "the LFO's points replace the curve inside its range";

    Stamp single;
    single.notes.push_back ({});
    // Computes the totals of this hand-built pattern before it is drawn; fromNotes is not involved
    // here.
    single.updateStats();
    single.renderThumbnail (100, 40, juce::Colours::red);
    ASSERT_TRUE (single.thumbnail.isValid());
    EXPECT_FALSE (single.thumbnailDirty);
    // One note without a curve fills one row of height max(2, (40 - 6) / 2) = 17 centred in the picture.
    const auto centre = single.thumbnail.getPixelAt (50, 20);
    // A threshold rather than an exact colour leaves room for blending or shading of the note.
    EXPECT_GT (centre.getRed(), 200);
    // The 17-pixel row centred at 20 spans about 11.5 to 28.5, so y = 2 lies outside it and shows
    // the background.
    EXPECT_EQ (single.thumbnail.getPixelAt (50, 2), juce::Colour (0xff0d1117));
}
