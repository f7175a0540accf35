/*
 * Runs SketchFileCommands on real files in a temporary folder and checks saving, opening and
 * merging by their results: files on disk, the binding, the undo history and the messages shown.
 * File choices are queued in choosers.answers before a command asks for one, and what it showed is
 * read afterwards from the host's boxes, toasts and banners. Several tests compare with values
 * taken just before the command, because a refused or failed one has to leave the notes, the saved
 * version and the binding as they were.
 */
#include "SketchFixture.h"

#include "platform/AtomicFileWriter.h"
#include "platform/OutsideNameCount.h"
#include "processor/state/SavedStateParser.h"
#include "support/OutsideFileBytes.h"

#include <algorithm>
#include <set>
#include <vector>

#include <sys/stat.h>

using namespace glimmerkey;
using testsupport::SketchFixture;

namespace
{
std::unique_ptr<juce::XmlElement> readSketchXml (const juce::File& file)
{
    // Null stands both for a file that cannot be read and for bytes that do not parse as a state
    // document.
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;
    return processor::state::parseStateDocument (bytes.getData(), (int) bytes.getSize());
}

/** The processor's whole state as a sketch file, written directly. */
bool writeState (GlimmerkeyAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return file.replaceWithData (state.getData(), state.getSize());
}

void writeMidiFile (const juce::File& file, std::initializer_list<int> pitches)
{
    juce::MidiMessageSequence track;
    double t = 0.0;
    for (int pitch : pitches)
    {
        // Each note takes a quarter and sounds for half of it: at 480 ticks per quarter, { 60, 62,
        // 64 } starts notes at 0, 480 and 960 and ends them at 240, 720 and 1200. An empty list
        // still gives a file with one track, which the merge test uses.
        track.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100), t);
        track.addEvent (juce::MidiMessage::noteOff (1, pitch), t + 240.0);
        t += 480.0;
    }
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    juce::FileOutputStream out (file);
    // FileOutputStream opens an existing file at its end, so without the rewind and the truncation
    // a second write would be appended to the old content.
    out.setPosition (0);
    out.truncate();
    ASSERT_TRUE (midi.writeTo (out));
}
} // namespace

using SketchFiles = SketchFixture;

TEST_F (SketchFiles, WritesTheStateBlockAsANewCleanRevision)
{
    addNotes (3);
    const auto target = file ("Song.gk");
    ASSERT_TRUE (commands.saveSketchAsFile (target));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    // Guards the reads below, which index the header and the last byte.
    ASSERT_GT (bytes.getSize(), 9u);
    const auto* data = static_cast<const char*> (bytes.getData());
    EXPECT_EQ (juce::String (data, 4), "VC2!");
    // The tag takes 4 bytes, the length 4 and the closing zero 1, which makes the 9. The stored
    // length covers the text alone, so adding 9 must give the file size.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (data + 4) + 9, bytes.getSize());
    EXPECT_EQ (data[bytes.getSize() - 1], 0);

    const auto xml = readSketchXml (target);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("revisionKind"), "saveas");
    EXPECT_EQ (xml->getStringAttribute ("dirty"), "0");
    EXPECT_EQ (processor.stateStore().revision.savedNotesVersion(), main().version());
    EXPECT_FALSE (processor.stateStore().revision.isRevisionPending());
}

TEST_F (SketchFiles, FailedWriteShowsABoxKeepsTheOldFileAndDropsThePendingRevision)
{
    // The folder holds nothing else, so the file count at the end can show that no temporary
    // stayed behind. create() also makes the missing parent folder.
    const auto target = (temp / "own").getChildFile ("Song.gk");
    ASSERT_TRUE (target.create().wasOk());
    ASSERT_TRUE (target.replaceWithText ("old"));
    const auto savedBefore = processor.stateStore().revision.savedNotesVersion();
    addNotes (1);

    // Steps other than the rename go through, so the failure comes when the new content is already
    // written but has not yet replaced the old file.
    platform::AtomicFileWriter::setStepHookForTesting ([] (auto step) { return step != platform::AtomicFileWriter::Step::rename; });
    const auto boundBefore = commands.boundSketchPath();
    // True although the write fails: the return value does not tell the outcome, which reaches the
    // user through the box.
    EXPECT_TRUE (commands.saveSketchAsFile (target));
    platform::AtomicFileWriter::setStepHookForTesting ({});

    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (host.boxes, juce::StringArray ("warning|Save Sketch|Failed to save sketch to:\n" + target.getFullPathName()));
    EXPECT_EQ (processor.stateStore().revision.savedNotesVersion(), savedBefore);
    EXPECT_FALSE (processor.stateStore().revision.isRevisionPending());
    EXPECT_EQ (commands.boundSketchPath(), boundBefore);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left
}

TEST_F (SketchFiles, SaveAsGivesTheSketchExtensionAndBindsTheFile)
{
    // A missing extension is added and a foreign one replaced. The comparison ignores case, so .GK
    // is kept as chosen.
    const struct
    {
        const char* chosen;
        const char* written;
    } cases[] = { { "Tune", "Tune.gk" }, { "Tune.mid", "Tune.gk" }, { "Tune.GK", "Tune.GK" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        host.toasts.clear();
        choosers.answers.push_back (file (c.chosen));
        commands.saveSketchAs();
        EXPECT_EQ (choosers.asked.back().title, "Save Sketch");
        EXPECT_TRUE (choosers.asked.back().forSaving);
        EXPECT_TRUE (file (c.written).existsAsFile());
        EXPECT_EQ (commands.boundSketchPath(), file (c.written).getFullPathName());
        EXPECT_EQ (host.toasts, juce::StringArray (juce::String ("Saved ") + c.written + "|2500"));
        // The file names itself as the sketch it belongs to.
        EXPECT_EQ (readSketchXml (file (c.written))->getStringAttribute ("sketchPath"), file (c.written).getFullPathName());
    }
    // Save As confirms with a toast alone; the banner with the summary comes from saving to a file
    // that is already bound.
    EXPECT_TRUE (host.banners.isEmpty());
}

TEST_F (SketchFiles, SaveWithoutAUsableBindingAsksForAFile)
{
    // No answer is queued, so the request leaves the sketch unbound and the next save has to ask
    // again.
    commands.saveSketch();
    ASSERT_EQ (choosers.asked.size(), 1u);
    EXPECT_EQ (choosers.asked[0].title, "Save Sketch");

    // A bound file whose folder has gone also turns into Save As.
    const auto folder = temp / "gone";
    ASSERT_TRUE (folder.createDirectory().wasOk());
    choosers.answers.push_back (folder.getChildFile ("A.gk"));
    commands.saveSketch();
    ASSERT_TRUE (folder.deleteRecursively());
    commands.saveSketch();
    // One request while unbound, one answered with A.gk, and one after the folder of A.gk was
    // deleted.
    EXPECT_EQ (choosers.asked.size(), 3u);
}

TEST_F (SketchFiles, SaveToTheBoundFileShowsToastAndSummary)
{
    choosers.answers.push_back (file ("Mine.gk"));
    commands.saveSketchAs();
    host.toasts.clear();

    // notes is the number added in that round, not the total: 0, 1 and 2 add up to 0, 1 and 3,
    // hence "3 notes" in the last summary. The rounds also cover the singular and a summary
    // without a synth name.
    const struct
    {
        int notes;
        const char* synth;
        juce::String summary;
    } cases[] = { { 0, "", "0 notes" },
                  { 1, "", "1 note" },
                  { 2, "Dexed", "3 notes  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  Dexed" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.summary);
        addNotes (c.notes);
        host.synthName = c.synth;
        host.banners.clear();
        commands.saveSketch();
        // Still the single request from Save As above, since a usable binding is saved to without
        // asking.
        EXPECT_EQ (choosers.asked.size(), 1u);
        EXPECT_EQ (host.banners, juce::StringArray ("Saved Mine.gk  (" + c.summary + ")|" + temp.get().getFullPathName()));
        // A manual save moves the autosave baseline as well, so an autosave has nothing to write
        // until the next edit.
        EXPECT_EQ (commands.autosaveBaselineVersion(), main().version());
    }
    EXPECT_EQ (host.toasts[0], "Saved Mine.gk|2500");
}

TEST_F (SketchFiles, OpenChoicesTakeWhatTheDialogSaysAndBindOnlyWholeOpens)
{
    addNotes (2, 70);
    const auto sketch = file ("Saved.Song.gk");
    ASSERT_TRUE (writeState (processor, sketch));

    // The file holds 2 notes and the roll 1 at the start of a round. Choice 0 loads nothing; 1 and
    // 2 replace the notes and leave 2; 1 with addToRoll gives 1 + 2 = 3 in one undo step; 3 keeps
    // the note but still adds an undo step. An undoSteps of -1 marks a history that must end at
    // depth 0.
    const struct
    {
        int choice;
        bool addToRoll;
        int notesAfter;
        bool bound;
        int undoSteps; ///< a whole load starts the history afresh, as any restored state does
    } cases[] = { { 0, false, 1, false, 0 }, { 1, false, 2, true, -1 }, { 1, true, 3, false, 1 }, { 2, false, 2, true, -1 }, { 3, false, 1, false, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.choice) + (c.addToRoll ? " add" : ""));
        main().clearNotes();
        addNotes (1, 40);
        {
            const std::lock_guard<std::recursive_mutex> lock (processor.stateStore().documentMutex);
            // Cleared so that a binding left by an earlier round cannot be taken for one made by
            // this open.
            processor.stateStore().sketchFilePath = {};
        }
        // 0 serves as a marker: after choice 0 it must still be there, and after the other choices
        // it must have moved to the current version.
        commands.setAutosaveBaselineVersion (0);
        const int undoBefore = main().undoDepth();
        const int restoresBefore = host.restores;
        host.answer = { c.choice, c.addToRoll, false };

        commands.openSketchFile (sketch);

        // Only the last extension is cut from Saved.Song.gk.
        EXPECT_EQ (host.dialogName, "Saved.Song");
        EXPECT_EQ (host.restores, restoresBefore + 1);
        EXPECT_EQ (main().noteCount(), c.notesAfter);
        EXPECT_EQ (commands.boundSketchPath().isNotEmpty(), c.bound);
        EXPECT_EQ (main().undoDepth(), c.undoSteps < 0 ? 0 : undoBefore + c.undoSteps);
        EXPECT_EQ (commands.autosaveBaselineVersion(), c.choice == 0 ? 0u : main().version());
        if (c.bound)
        {
            EXPECT_EQ (processor.stateStore().revision.savedNotesVersion(), main().version());
        }
    }
}

TEST_F (SketchFiles, UnreadableOrForeignFilesChangeNothing)
{
    addNotes (2);

    // A folder, or a path that does not exist, is ignored without a word.
    commands.openSketchFile (temp.get());
    commands.openSketchFile (file ("missing.gk"));
    EXPECT_TRUE (host.boxes.isEmpty());

    const auto unreadable = file ("locked.gk");
    // The content is not empty, so an empty string read back below means that reading was refused.
    ASSERT_TRUE (unreadable.replaceWithText ("x"));
    ::chmod (unreadable.getFullPathName().toRawUTF8(), 0);
    if (unreadable.loadFileAsString().isEmpty()) // root reads it anyway: that case is then left out
    {
        commands.openSketchFile (unreadable);
        EXPECT_EQ (host.boxes, juce::StringArray ("warning|Open Sketch|Failed to read file:\n" + unreadable.getFullPathName()));
        EXPECT_EQ (host.hides, 0);
    }

    // Not our state, or a damaged one: refused with its reason before the open-sketch dialog, and
    // the sketch stays as it was (its notes, its history, its file).
    const auto saved = file ("Whole.gk");
    ASSERT_TRUE (writeState (processor, saved));
    juce::MemoryBlock whole;
    ASSERT_TRUE (saved.loadFileAsData (whole));
    const auto bound = commands.boundSketchPath();
    // This answer would load the whole file, so a file that wrongly got as far as the dialog would
    // show in the note count and the undo depth.
    host.answer = { 1, false, false };
    // Blocks get an explicit length because they can hold zero bytes. The third entry declares
    // 0x7fffffff bytes of text but 7 follow. The fifth declares 0x20 = 32 and has them, 8 + 32 =
    // 40 in all, so it is refused for its root name and not for its length.
    const struct
    {
        std::string bytes;
        const char* why;
    } foreign[] = {
        { "", "The file is empty." },
        { "plain text", "It is not a Glimmerkey sketch." },
        { std::string ("VC2!\xff\xff\xff\x7f<Glimmerkey", 15), "The sketch is damaged: its contents are cut short or are not readable XML." },
        { std::string (static_cast<const char*> (whole.getData()), whole.getSize() / 2), "The sketch is damaged: its contents are cut short" },
        { std::string ("VC2!\x20\0\0\0<Other><Notes/></Other>         ", 40), "It is not a Glimmerkey sketch: it holds a <Other> document." },
        { "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xx\">]><Other/>", "It is not a Glimmerkey sketch." },
        // The library's element takes each attribute after a search through those it has: 50,000
        // took seconds, in a host's restore too.
        { [] {
              const auto block = test::outside::stateBlock (test::outside::xmlElementWithAttributes ("Glimmerkey", 10000, "<Notes/>"));
              return std::string (static_cast<const char*> (block.getData()), block.getSize());
          }(),
          "The sketch is damaged: one element holds more than 4,096 attributes." },
    };
    const int undoBefore = main().undoDepth();
    for (const auto& c : foreign)
    {
        SCOPED_TRACE (c.why);
        host.boxes.clear();
        host.dialogName.clear();
        const auto f = file ("foreign.gk");
        // No bytes: the library deletes the file instead of writing it, so it is emptied here.
        ASSERT_TRUE (c.bytes.empty() ? f.deleteFile() && f.create() : f.replaceWithData (c.bytes.data(), c.bytes.size()));
        commands.openSketchFile (f);
        ASSERT_EQ (host.boxes.size(), 1);
        EXPECT_TRUE (host.boxes[0].startsWith ("warning|Open Sketch|Could not open foreign.gk. ")) << host.boxes[0];
        EXPECT_TRUE (host.boxes[0].contains (c.why)) << host.boxes[0];
        EXPECT_TRUE (host.boxes[0].endsWith ("The sketch that was open is unchanged."));
        EXPECT_TRUE (host.dialogName.isEmpty()) << "no open-sketch dialog for a file that cannot open";
        EXPECT_EQ (main().noteCount(), 2);
        EXPECT_EQ (main().undoDepth(), undoBefore);
        EXPECT_EQ (commands.boundSketchPath(), bound);
    }
}

// A host restoring a state whose root holds 10,000 attributes: refused before the element tree
// is built (it took seconds), and the plug-in keeps what it had. The plug-in's own states stay
// far inside the limits.
TEST_F (SketchFiles, AStateOfTooManyAttributesIsRefusedAndOurOwnStatesStayFarInside)
{
    addNotes (3);
    juce::MemoryBlock own;
    processor.getStateInformation (own);
    juce::String namesProblem;
    // A root name together with an empty problem text means that the document passed the check on
    // its names.
    EXPECT_FALSE (processor::state::stateDocumentRootName (own.getData(), (int) own.getSize(), &namesProblem).isEmpty());
    EXPECT_TRUE (namesProblem.isEmpty()) << namesProblem;
    {
        // The widest element and the names of the whole document, against the limits.
        const auto text = processor::state::parseStateDocument (own.getData(), (int) own.getSize());
        ASSERT_NE (text, nullptr);
        int widest = 0;
        std::set<juce::String> names;
        // A work list takes the place of recursion. Its plain pointers lead into the tree that
        // text owns, so they stay valid until the block ends. names is a set, so a tag shared by
        // many notes counts once.
        std::vector<const juce::XmlElement*> pending { text.get() };
        while (! pending.empty())
        {
            const auto* e = pending.back();
            pending.pop_back();
            widest = std::max (widest, e->getNumAttributes());
            names.insert (e->getTagName());
            for (int i = 0; i < e->getNumAttributes(); ++i)
                names.insert (e->getAttributeName (i));
            for (const auto* child : e->getChildIterator())
                pending.push_back (child);
        }
        // The bar is a quarter of the limit, so this fails while the plug-in's own states are
        // still well short of being refused.
        EXPECT_LT (widest, platform::OutsideNameCount::maxPerContainer / 4);
        EXPECT_LT ((int) names.size(), platform::OutsideNameCount::maxDistinct / 4);
    }

    const auto before = main().noteCount();
    // This state holds one note and the processor three, so accepting it would change the count.
    auto attributes = test::outside::xmlElementWithAttributes ("Glimmerkey", 10000, "<Notes><Note noteNumber=\"40\"/></Notes>");
    const auto hostile = test::outside::stateBlock (attributes);
    processor.setStateInformation (hostile.getData(), (int) hostile.getSize());
    EXPECT_EQ (main().noteCount(), before);
}

// Nothing capped what Open Sketch read: a file of any size was read whole into memory first.
TEST_F (SketchFiles, AFileLargerThanASketchCanBeIsRefusedBeforeItIsRead)
{
    addNotes (2);
    const auto big = file ("big.gk");
    {
        // Sparse: no disk is used for the bytes it does not write.
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.openedOk());
        // One byte written at this offset makes the file one byte longer than the limit. The
        // stream closes at the end of the block, before the size is read.
        ASSERT_TRUE (out.setPosition (files::SketchFileCommands::maxSketchFileBytes));
        out.writeByte (1);
    }
    ASSERT_GT (big.getSize(), files::SketchFileCommands::maxSketchFileBytes);
    commands.openSketchFile (big);
    ASSERT_EQ (host.boxes.size(), 1);
    EXPECT_EQ (host.boxes[0], "warning|Open Sketch|Could not open big.gk. The file is larger than a sketch can be (2 GB).\nThe sketch that was open is unchanged.");
    EXPECT_EQ (main().noteCount(), 2);
    big.deleteFile();
}

TEST_F (SketchFiles, MergeAddsTheFilesNotesInOneUndoStep)
{
    addNotes (1, 30);
    const auto midi = file ("riff.mid");
    writeMidiFile (midi, { 60, 62, 64 });
    choosers.answers.push_back (midi);
    const int undoBefore = main().undoDepth();
    commands.mergeNotesFile();

    EXPECT_EQ (choosers.asked[0].title, "Merge MIDI / MPE File");
    EXPECT_EQ (choosers.asked[0].patterns, "*.mid;*.midi;*.mpe");
    // One note was there and three come from the file. They arrive as one undo step, and the MIDI
    // file does not become the bound sketch.
    EXPECT_EQ (main().noteCount(), 4);
    EXPECT_EQ (main().undoDepth(), undoBefore + 1);
    EXPECT_EQ (commands.boundSketchPath(), "");

    const auto empty = file ("empty.mid");
    writeMidiFile (empty, {});
    // Comparing the version and not the note count also catches a merge that adds nothing but
    // still marks the notes as changed.
    const auto version = main().version();
    commands.mergeNotesFromFile (empty);
    EXPECT_EQ (main().version(), version);
    EXPECT_EQ (host.boxes, juce::StringArray ("info|Merge|No notes found in: empty.mid"));
}

TEST_F (SketchFiles, AnswersAfterTheCommandsAreGoneDoNothing)
{
    // Keeps the callback instead of calling it, like a dialog that is still open when its commands
    // are destroyed. It is declared before them, so it outlives them.
    struct LateChooser : platform::FileChooserPresenter
    {
        Answer pending;
        void chooseFile (const Request&, Answer answer) override { pending = std::move (answer); }
    } late;
    auto owned = std::make_unique<files::SketchFileCommands> (processor, prefs::Preferences::instance(), late, host, jobs);
    owned->saveSketchAs();
    owned.reset();
    // The owner is already gone here, so the callback has to notice that and drop the answer
    // without touching the destroyed object.
    late.pending (file ("late.gk"));
    EXPECT_FALSE (file ("late.gk").exists());
}
