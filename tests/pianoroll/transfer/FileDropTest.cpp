/*
 * Drops files on the piano roll and checks what each kind turns into: notes, an opened sketch, a
 * picture overlay, a playhead picture or a warning banner. The tests write small files to a
 * temporary folder, then send them through the roll's drag events and drop registry, or through
 * the bench's dropFiles. DropBench fixes the grid at quarter-beat snapping, so landing positions
 * can be worked out by hand, and records the sketches it is asked to open. Dropped notes keep
 * their spacing and move by whole octaves, and each successful note drop is one undo step.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/playhead/PlayheadPictureStore.h"
#include "pianoroll/transfer/TransferState.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "pianoroll/support/RollBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace glimmerkey::test
{
namespace
{
using M = juce::MidiMessage;

/** A MIDI file of (key, start beat, length) notes on channel 1, with an optional bend on channel 2
    under a note of its own. */
juce::File midiFile (const TempFolder& folder, const juce::String& name, std::initializer_list<std::tuple<int, double, double>> notes,
                     bool withBentNote = false)
{
    juce::MidiMessageSequence track;
    for (const auto& [key, start, length] : notes)
    {
        // Beats are turned into ticks with the same 480 that is given to setTicksPerQuarterNote
        // below. If the two differed, the file would be valid but its notes would sit on other
        // beats.
        track.addEvent (M::noteOn (1, key, (juce::uint8) 90), start * 480.0);
        track.addEvent (M::noteOff (1, key), (start + length) * 480.0);
    }
    if (withBentNote)
    {
        // The bent note runs from beat 1 to beat 2, and the wheel moves at tick 600, beat 1.25,
        // while it sounds. The value 12000 is above the wheel's centre of 8192, so it is a real
        // bend. Its own channel keeps it off the plain notes.
        track.addEvent (M::noteOn (2, 50, (juce::uint8) 90), 480.0);
        track.addEvent (M::pitchWheel (2, 12000), 600.0);
        track.addEvent (M::noteOff (2, 50), 960.0);
    }
    track.sort();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    const auto file = folder / name;
    // JUCE's FileOutputStream appends to a file that already exists, so each call needs a name not
    // yet used in its folder. The stream closes as the function returns, which leaves the caller a
    // complete file.
    juce::FileOutputStream out (file);
    EXPECT_TRUE (midi.writeTo (out));
    return file;
}

juce::File textFile (const TempFolder& folder, const juce::String& name, const juce::String& text)
{
    const auto file = folder / name;
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

/** The sketch's notes as (key, start) pairs, in start order. */
std::vector<std::pair<int, double>> keysAndStarts (RollBench& bench)
{
    std::vector<std::pair<int, double>> out;
    for (const auto& n : bench.sequence().copyNotes())
        out.emplace_back (n.noteNumber, n.startBeat);
    // Notes with the same start are ordered by key, so a comparison with an expected list does not
    // depend on the order in which the sequence stores them.
    std::sort (out.begin(), out.end(), [] (const auto& a, const auto& b) { return a.second < b.second || (a.second == b.second && a.first < b.first); });
    return out;
}

struct DropBench
{
    RollBench bench { { 1200, 700 } };
    TempFolder folder;
    juce::StringArray sketchesOpened;

    DropBench()
    {
        bench.state().grid.gridSetting = 3; // quarter beats
        bench.state().grid.timeSnap = true;
        // Only the file's name is recorded and nothing is loaded, so a test can pass a .gk file
        // with any content.
        bench.roll().registries().folderStates.get<pianoroll::TransferState>().onSketchFileDropped
            = [this] (const juce::File& f) { sketchesOpened.add (f.getFileName()); };
        bench.showAround (0.0, 60.0);
    }
};
} // namespace

TEST (FileDrop, AMidiFileLandsWherePreviewedInOneUndoStep)
{
    DropBench d;
    auto& bench = d.bench;
    // A note that is already there and selected shows later that the drop neither replaces the
    // sketch's notes nor takes over the selection.
    const int own = bench.addNote (72, 0.0, 1.0);
    bench.state().selection.primaryId = own;
    bench.state().selection.notes.insert (own);
    // Lowest note 30, earliest at beat 8; dropped on the row of 64 at beat 2.3 with quarter-beat snapping.
    const auto file = midiFile (d.folder, "tune.mid", { { 30, 8.0, 1.0 }, { 42, 9.5, 0.5 } });
    const juce::StringArray paths { file.getFullPathName() };
    const auto at = bench.pointAt (2.3, 64.0);

    ASSERT_TRUE (bench.roll().isInterestedInFileDrag (paths));
    bench.roll().fileDragEnter (paths, at.x, at.y);
    // A reference to the live state, so the checks below see what the drag event has just stored
    // there.
    const auto& drag = bench.state().overlays.fileDrag;
    ASSERT_TRUE (drag.notesPreview);
    EXPECT_EQ (drag.notes.size(), 2u);
    // Beat 2.3 snaps to the nearest quarter beat, 2.25. The file's earliest note, at beat 8, will
    // land there.
    EXPECT_DOUBLE_EQ (drag.dropBeat, 2.25);
    EXPECT_EQ (drag.dropPitchOffset, 36) << "(64 / 12 - 30 / 12) x 12";
    EXPECT_TRUE (bench.paintReport().contains ("dropOverlay")) << "the ghosts under the pointer";
    EXPECT_EQ (bench.sequence().noteCount(), 1) << "a drag over the roll changes nothing";

    // The registry returns the name of the handler that took the drop, or null when none did.
    EXPECT_NE (bench.roll().registries().drops.drop (bench.roll().context(), paths, (float) at.x, (float) at.y), nullptr);
    // With the offset of 36, keys 30 and 42 become 66 and 78. The lowest note lands in the octave
    // of row 64 but keeps its own pitch name, so it is not on the row itself. The second note
    // started 1.5 beats after the first and still does: 2.25 + 1.5 = 3.75.
    const std::vector<std::pair<int, double>> expected { { 72, 0.0 }, { 66, 2.25 }, { 78, 3.75 } };
    EXPECT_EQ (keysAndStarts (bench), expected);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_FALSE (bench.state().overlays.fileDrag.over) << "the drop clears the preview";
    EXPECT_EQ (bench.state().selection.primaryId, own);
    EXPECT_EQ (bench.state().selection.notes.size(), 1u) << "the dropped notes are not selected";
    EXPECT_FALSE (bench.state().panels.warning.visible) << "plain notes raise no banner";

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.sequence().noteCount(), 1) << "one undo takes the whole drop back";

    // A drop the window system sends without a drag first lands by the drop point.
    const auto other = bench.pointAt (5.1, 40.0);
    bench.roll().registries().drops.drop (bench.roll().context(), paths, (float) other.x, (float) other.y);
    // Row 40 is in octave 3 and key 30 in octave 2, so the shift is 12: the keys become 42 and 54.
    // Beat 5.1 snaps to 5.0. Neither number matches the earlier preview, so a position left over
    // from it would be noticed.
    const std::vector<std::pair<int, double>> fromDropPoint { { 72, 0.0 }, { 42, 5.0 }, { 54, 6.5 } };
    EXPECT_EQ (keysAndStarts (bench), fromDropPoint);
}

TEST (FileDrop, ANoteListLandsClampedAndMpeExpressionIsAnnounced)
{
    DropBench d;
    auto& bench = d.bench;
    // Lowest 120 lands in the octave of 64: shift -60; the 127 + ... stays on the top key.
    const auto list = textFile (d.folder, "list.mpe", R"({"notes": [{"noteNumber": 120, "startBeat": 2, "lengthBeats": 1},
        {"noteNumber": 127, "startBeat": 3, "lengthBeats": 1, "pitchPoints": [{"time": 0.5, "pitchOffset": 1}]}]})");
    ASSERT_TRUE (bench.dropFiles ({ list.getFullPathName() }, 1.0, 64.0));
    // Both notes move by the same 60 keys, 120 to 60 and 127 to 67, and by the same beat, from 2
    // and 3 to 1 and 2.
    const std::vector<std::pair<int, double>> expected { { 60, 1.0 }, { 67, 2.0 } };
    EXPECT_EQ (keysAndStarts (bench), expected);
    bool curveKept = false;
    for (const auto& n : bench.sequence().copyNotes())
        curveKept = curveKept || ! n.pitchPoints.empty();
    EXPECT_TRUE (curveKept);

    // A note pushed past the top key stays there with its curve.
    const auto high = textFile (d.folder, "high.mpe", R"({"notes": [{"noteNumber": 60, "startBeat": 0, "lengthBeats": 1},
        {"noteNumber": 71, "startBeat": 0, "lengthBeats": 1}]})");
    // Row 124 is in octave 10 and key 60 in octave 5, so the shift is +60. Key 60 becomes 120 and
    // fits, while 71 would become 131, above MIDI's highest key.
    ASSERT_TRUE (bench.dropFiles ({ high.getFullPathName() }, 8.0, 124.0));
    // The notes of the first drop are included but reach only 67, so a top key of 127 can come
    // only from the second drop.
    int top = 0;
    for (const auto& n : bench.sequence().copyNotes())
        top = std::max (top, n.noteNumber);
    EXPECT_EQ (top, 127) << "71 + 60 is held to the top key";

    const auto bent = midiFile (d.folder, "bent.mid", { { 60, 0.0, 1.0 } }, true);
    ASSERT_TRUE (bench.dropFiles ({ bent.getFullPathName() }, 16.0, 60.0));
    const auto& banner = bench.state().panels.warning;
    EXPECT_TRUE (banner.visible);
    // The bent note written by midiFile counts as an imported note too, which makes two in all,
    // one of them with expression.
    EXPECT_EQ (banner.title, "2 notes imported, 1 with MPE expression");
    EXPECT_TRUE (banner.detail.startsWith ("Pitch bend read at +/-")) << banner.detail;
    // Three drops on one bench give three steps: the imports are not merged with each other, and
    // raising the banner adds no step.
    EXPECT_EQ (bench.undoDepth(), 3);
}

TEST (FileDrop, BrokenFilesSayWhyAndLeaveTheSketchUntouched)
{
    DropBench d;
    auto& bench = d.bench;
    bench.addNote (60, 0.0, 1.0);
    const auto before = bench.sequence().copyNotes();

    struct Case
    {
        const char* name;
        const char* content;
        const char* detail;
    };
    // The extension chooses the reader, and the reader chooses the message. A .mid file that
    // begins with MThd is reported as damaged, while other content, even none at all, is not a
    // MIDI file. A note list that parses but is empty gets a message of its own, apart from one
    // that cannot be parsed.
    const Case cases[] = {
        { "broken.mid", "MThd but not really", "The MIDI file is damaged: it is cut short or a track's length is wrong." },
        { "text.mid", "not a MIDI file at all", "This is not a MIDI file." },
        { "empty.mid", "", "This is not a MIDI file." },
        { "broken.mpe", "{\"notes\": [", "The file is not a readable note list." },
        { "nonotes.mpe", "{\"notes\": []}", "No notes found in: nonotes.mpe" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared for each case, so that a banner left by the case before cannot satisfy the
        // checks.
        bench.state().panels.warning = {};
        const auto file = textFile (d.folder, c.name, c.content);
        // The drop counts as taken although nothing is imported: the file's kind was recognised,
        // and the banner tells the rest.
        EXPECT_TRUE (bench.dropFiles ({ file.getFullPathName() }, 4.0, 60.0));
        EXPECT_FALSE (bench.state().overlays.fileDrag.notesPreview);
        EXPECT_EQ (bench.state().panels.warning.title, juce::String ("Could not drop ") + c.name);
        EXPECT_EQ (bench.state().panels.warning.detail, c.detail);
    }
    const auto huge = d.folder / "huge.mid";
    ASSERT_TRUE (huge.create().wasOk());
    // truncate() stretches the empty file to 1 GiB without writing any data. It does not create
    // files, so huge.mid has to exist first.
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
    EXPECT_TRUE (bench.dropFiles ({ huge.getFullPathName() }, 4.0, 60.0));
    EXPECT_TRUE (bench.state().panels.warning.detail.contains ("too large"));

    // One bench serves all the failed drops, so these two checks at the end cover every one of
    // them.
    EXPECT_EQ (bench.sequence().copyNotes().size(), before.size());
    EXPECT_EQ (bench.undoDepth(), 0) << "nothing half-imported, no undo step";
}

TEST (FileDrop, EachKindOfFileGoesWhereItBelongsInTheDropOrder)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> files;
        int notesAdded;
        const char* sketchOpened;
    };
    // What wins is the kind of file, not its place in the list: a sketch is opened alone whether
    // it comes first or last. A .gknotes file claims the drop even without a handler, so the tune
    // is not imported. Kinds that are passed over let the tune's two notes through.
    const Case cases[] = {
        { "a sketch before a MIDI file opens the sketch only", { "song.gk", "tune.mid" }, 0, "song.gk" },
        { "a sketch after a MIDI file still opens the sketch only", { "tune.mid", "song.gk" }, 0, "song.gk" },
        { "a note file ends the drop: nothing installs its handler", { "notes.gknotes", "tune.mid" }, 0, "" },
        { "audio without a scan link is passed over", { "take.wav", "tune.mid" }, 2, "" },
        { "a picture that cannot be read is passed over", { "broken.png", "tune.mid" }, 2, "" },
        { "files of no known kind are ignored", { "readme.txt", "tune.mid" }, 2, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new bench for each case starts with no notes and no opened sketches, so both results
        // can be compared directly.
        DropBench d;
        midiFile (d.folder, "tune.mid", { { 60, 0.0, 1.0 }, { 64, 1.0, 1.0 } });
        // The content is the same single letter throughout, so the extension alone tells the kinds
        // apart. It is also what makes broken.png a picture that cannot be read.
        for (const char* name : { "song.gk", "notes.gknotes", "take.wav", "broken.png", "readme.txt" })
            textFile (d.folder, name, "x");
        juce::StringArray paths;
        for (const auto* f : c.files)
            paths.add ((d.folder / f).getFullPathName());
        d.bench.dropFiles (paths, 2.0, 60.0);
        EXPECT_EQ (d.bench.sequence().noteCount(), c.notesAdded);
        EXPECT_EQ (d.sketchesOpened.joinIntoString (","), c.sketchOpened);
    }
}

TEST (FileDrop, PicturesBecomeTheOverlayOrThePlayheadOnTheDesignPanel)
{
    TempFolder root;
    // Dropped playhead pictures are copied into the application's own folder, so the root is moved
    // to keep them out of the user's real one.
    platform::AppFolders::overrideRootForTesting (root.get());
    auto& prefs = prefs::Preferences::instance();
    const auto savedPicture = prefs.playheadImageFile;
    // Held by pointer so that the bench can be destroyed at a chosen moment, before the preference
    // and the root are put back.
    std::unique_ptr<DropBench> owner = std::make_unique<DropBench>();
    DropBench& d = *owner;
    auto& bench = d.bench;
    juce::Image picture (juce::Image::ARGB, 8, 6, true);
    picture.clear (picture.getBounds(), juce::Colours::red);
    const auto png = d.folder / "overlay.png";
    {
        // The block closes the stream, so the PNG is completely written before it is dropped.
        juce::FileOutputStream out (png);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    const auto svg = textFile (d.folder, "head.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M2 2 L22 2 L12 22 Z"/></svg>)");
    EXPECT_FALSE (bench.roll().isInterestedInFileDrag ({ svg.getFullPathName() })) << "an SVG drag waits for the Design panel";
    // One usable file is enough for the roll to accept the drag, even next to an SVG that it would
    // refuse alone.
    EXPECT_TRUE (bench.roll().isInterestedInFileDrag ({ svg.getFullPathName(), png.getFullPathName() }));

    // Over the grid an SVG does nothing; a PNG becomes the overlay, at half opacity.
    EXPECT_FALSE (bench.dropFiles ({ svg.getFullPathName() }, 2.0, 60.0));
    ASSERT_TRUE (bench.dropFiles ({ png.getFullPathName() }, 2.0, 60.0));
    const auto& overlay = bench.state().overlays.image;
    EXPECT_TRUE (overlay.shown);
    EXPECT_EQ (overlay.picture.getWidth(), 8);
    EXPECT_FLOAT_EQ (overlay.opacity, 0.5f);
    EXPECT_DOUBLE_EQ (overlay.anchorRow, 60.0);

    // On the open Design panel the same picture becomes the playhead, and the overlay stays.
    setModalOpen (bench.state(), "design", true);
    EXPECT_TRUE (bench.roll().isInterestedInFileDrag ({ svg.getFullPathName() }));
    // Builds the panel's layout from the roll's current inputs to find where its card lies. An
    // empty card would give a centre that is not on the panel, so the test stops there.
    const auto card = pianoroll::designpanel::build (pianoroll::designpanel::inputsOf (bench.roll().context())).card;
    ASSERT_FALSE (card.isEmpty());
    const auto inside = card.getCentre().toInt();
    auto& drops = bench.roll().registries().drops;
    // The registry is called directly because the target is a pixel position on the card, while
    // dropFiles takes a beat and a row of the grid.
    EXPECT_STREQ (drops.drop (bench.roll().context(), { png.getFullPathName() }, (float) inside.x, (float) inside.y), "playheadPicture");
    // The copy is called "head" plus the extension of its source, so overlay.png becomes head.png.
    // The preference holds just that name, not a path.
    EXPECT_EQ (prefs.playheadImageFile, "head.png");
    EXPECT_TRUE (pianoroll::PlayheadPictureStore::folder().getChildFile ("head.png").existsAsFile());
    EXPECT_STREQ (drops.drop (bench.roll().context(), { svg.getFullPathName() }, (float) inside.x, (float) inside.y), "playheadPicture");
    EXPECT_EQ (prefs.playheadImageFile, "head.svg");

    // The bench goes first, while the temporary root is still in force. Only then are the shared
    // preference and the real root restored for later tests.
    owner.reset();
    prefs.playheadImageFile = savedPicture;
    platform::AppFolders::overrideRootForTesting ({});
}
} // namespace glimmerkey::test
