#include "files/sketch/SketchFileCommands.h"

#include "files/notes/NotesFileReader.h"
#include "model/NoteSequence.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileChooserPresenter.h"
#include "platform/JobRegistry.h"
#include "platform/RegularFile.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacingSketch.h"
#include "processor/state/PreparedSketch.h"
#include "processor/state/SketchFileProblem.h"

namespace glimmerkey::files
{
namespace
{
const juce::String sketchPatterns ("*.gk");
}

SketchFileCommands::SketchFileCommands (processor::WindowFacingSketch& p, prefs::Preferences& prefs,
                                        platform::FileChooserPresenter& c, FileCommandHost& h, platform::JobRegistry& j)
    : sketch (p), preferences (prefs), choosers (c), host (h), jobs (j)
{
}

SketchFileCommands::~SketchFileCommands() = default;

bool SketchFileCommands::isUsableChosenFile (const juce::File& file)
{
    // A pipe or a device would wait or never end when opened: never read.
    return file != juce::File() && file.existsAsFile() && platform::isRegularFile (file);
}

juce::String SketchFileCommands::sketchNameOf (const juce::File& file)
{
    const auto name = file.getFileName();
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

juce::String SketchFileCommands::saveSummary (int noteCount, const juce::String& synthName)
{
    auto text = juce::String (noteCount) + (noteCount == 1 ? " note" : " notes");
    if (synthName.isNotEmpty())
        text << "  " << juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) << "  " << synthName;
    return text;
}

std::uint64_t SketchFileCommands::currentNoteVersion() const
{
    return sketch.getMainSequence().version();
}

juce::String SketchFileCommands::boundSketchPath() const
{
    return sketch.sketchFilePath();
}

void SketchFileCommands::setBinding (const juce::String& path)
{
    sketch.setSketchFilePath (path);
    sketch.markStateChanged();
}

//==============================================================================
void SketchFileCommands::openSketch()
{
    platform::FileChooserPresenter::Request request { "Open Sketch", preferences.lastSketchFolder(), sketchPatterns, false, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<SketchFileCommands> (this)] (const juce::File& file) {
        auto* self = weak.get();
        if (self == nullptr || ! isUsableChosenFile (file))
            return;
        self->preferences.setLastSketchDirectory (file);
        self->openSketchFile (file);
    });
}

/** A sketch file as its job read it: its bytes, or why it cannot be opened. */
struct SketchFileCommands::ReadSketchFile
{
    juce::MemoryBlock bytes;
    bool unreadable = false;
    juce::String problem;

    void readFrom (const juce::File& file)
    {
        // Checked before anything is read: a larger file cannot be a sketch, and reading it
        // whole would ask for as much memory.
        if (file.getSize() > SketchFileCommands::maxSketchFileBytes)
        {
            problem = "The file is larger than a sketch can be (2 GB).";
            return;
        }
        unreadable = ! file.loadFileAsData (bytes);
        if (! unreadable)
            problem = processor::state::sketchFileProblem (bytes.getData(), bytes.getSize());
    }
};

int SketchFileCommands::startOpen (const juce::File& file, const char* doing)
{
    opening = true;
    host.showProgress (juce::String (doing) + " " + file.getFileName() + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")));
    return ++latestOpen;
}

bool SketchFileCommands::takesResult (int request)
{
    // A later open owns the progress text and will take its own result.
    if (request != latestOpen)
        return false;
    opening = false;
    host.showProgress ({});
    return true;
}

void SketchFileCommands::openSketchFile (const juce::File& file)
{
    if (! isUsableChosenFile (file))
        return;

    const int request = startOpen (file, "Reading");
    auto read = std::make_shared<ReadSketchFile>();
    jobs.start (
        "read sketch file", [file, read] {
            read->readFrom (file);
            return juce::var();
        },
        [weak = juce::WeakReference<SketchFileCommands> (this), request, file, read] (const juce::var&) {
            if (auto* self = weak.get())
                self->takeReadFile (request, file, read);
        });
}

void SketchFileCommands::takeReadFile (int request, const juce::File& file, std::shared_ptr<const ReadSketchFile> read)
{
    if (! takesResult (request))
        return;
    if (read->unreadable)
    {
        host.showWarningBox ("Open Sketch", "Failed to read file:\n" + file.getFullPathName());
        return;
    }
    // A damaged file is refused before anything of the open sketch changes.
    if (read->problem.isNotEmpty())
    {
        host.showWarningBox ("Open Sketch", "Could not open " + file.getFileName() + ". " + read->problem + "\nThe sketch that was open is unchanged.");
        return;
    }

    host.hidePluginView();
    std::shared_ptr<const juce::MemoryBlock> bytes (read, &read->bytes);
    host.showSketchOpenDialog (sketchNameOf (file), [weak = juce::WeakReference<SketchFileCommands> (this), bytes, file] (FileCommandHost::OpenChoice choice) {
        if (auto* self = weak.get())
            self->applyOpenChoice (bytes, file, choice);
    });
}

void SketchFileCommands::applyOpenChoice (std::shared_ptr<const juce::MemoryBlock> bytes, const juce::File& file,
                                          FileCommandHost::OpenChoice choice)
{
    host.restorePluginView();
    if (bytes == nullptr || choice.choice < 1 || choice.choice > 3)
        return;

    const processor::state::SketchApplyOptions options { choice.choice != 3, choice.choice != 2, choice.addToRoll, choice.keepLook };
    const int request = startOpen (file, "Opening");
    auto prepared = std::make_shared<processor::state::PreparedSketchState>();
    jobs.start (
        "read sketch state", [bytes, options, prepared] {
            *prepared = processor::state::prepareSketchState (bytes->getData(), (int) bytes->getSize(), options);
            return juce::var();
        },
        [weak = juce::WeakReference<SketchFileCommands> (this), request, file, options, prepared] (const juce::var&) {
            if (auto* self = weak.get())
                self->takePreparedState (request, file, options, *prepared);
        });
}

void SketchFileCommands::takePreparedState (int request, const juce::File& file, const processor::state::SketchApplyOptions& options,
                                            processor::state::PreparedSketchState& prepared)
{
    if (! takesResult (request))
        return;

    // The undo step holds the notes as they are now, edits made while the file was read included.
    auto& main = sketch.getMainSequence();
    main.pushUndoState();
    sketch.applyPreparedSketchState (prepared);

    if (options.includeNotes && ! options.addToRoll)
    {
        setBinding (file.getFullPathName());
        sketch.markSketchNotesSaved (currentNoteVersion());
    }
    baselineVersion = currentNoteVersion();
    host.repaintAll();
}

//==============================================================================
void SketchFileCommands::saveSketch()
{
    const auto path = boundSketchPath();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
    {
        saveSketchAs();
        return;
    }
    const juce::File file (path);
    if (! file.getParentDirectory().isDirectory())
    {
        saveSketchAs();
        return;
    }
    if (! writeSketchFile (file, false, "save"))
        return;

    baselineVersion = currentNoteVersion();
    host.showToast ("Saved " + file.getFileName(), 2500);
    host.showBanner ("Saved " + file.getFileName() + "  (" + saveSummary (sketch.getMainSequence().noteCount(), host.loadedSynthName()) + ")",
                     file.getParentDirectory().getFullPathName());
}

void SketchFileCommands::saveSketchAs()
{
    platform::FileChooserPresenter::Request request { "Save Sketch", preferences.lastSketchFolder(), sketchPatterns, true, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<SketchFileCommands> (this)] (const juce::File& file) {
        auto* self = weak.get();
        if (self == nullptr || file == juce::File() || file.isDirectory())
            return;
        self->preferences.setLastSketchDirectory (file);
        self->saveSketchAsFile (file);
    });
}

bool SketchFileCommands::saveSketchAsFile (juce::File file)
{
    if (! file.hasFileExtension ("gk"))
        file = file.withFileExtension ("gk");

    // The new file is bound before the state is taken, so the file names itself as its sketch;
    // a failed write puts the old binding back.
    const auto previous = boundSketchPath();
    setBinding (file.getFullPathName());
    if (! writeSketchFile (file, true, "saveas"))
    {
        setBinding (previous);
        host.showWarningBox ("Save Sketch", "Failed to save sketch to:\n" + file.getFullPathName());
        return false;
    }
    baselineVersion = currentNoteVersion();
    host.showToast ("Saved " + file.getFileName(), 2500);
    return true;
}

bool SketchFileCommands::writeSketchFile (const juce::File& file, bool quiet, const juce::String& kind)
{
    sketch.beginSketchRevision (kind);
    juce::MemoryBlock block;
    sketch.saveState (block);
    const bool ok = block.getSize() > 0 && platform::AtomicFileWriter::writeBytes (file, block.getData(), block.getSize());
    sketch.endSketchRevision (ok);
    if (! ok && ! quiet)
        host.showWarningBox ("Save Sketch", "Failed to save sketch to:\n" + file.getFullPathName());
    return ok;
}

//==============================================================================
void SketchFileCommands::mergeNotesFile()
{
    platform::FileChooserPresenter::Request request { "Merge MIDI / MPE File", preferences.sketchesFolder(), "*.mid;*.midi;*.mpe", false, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<SketchFileCommands> (this)] (const juce::File& file) {
        auto* self = weak.get();
        if (self == nullptr || ! isUsableChosenFile (file))
            return;
        self->preferences.setLastBrowseDirectory (file);
        self->mergeNotesFromFile (file);
    });
}

void SketchFileCommands::mergeNotesFromFile (const juce::File& file)
{
    if (! isUsableChosenFile (file))
        return;
    const auto read = NotesFileReader::read (file);
    const auto& notes = read.notes;
    if (notes.empty())
    {
        host.showInfoBox ("Merge", read.error.isNotEmpty() ? read.error : "No notes found in: " + file.getFileName());
        return;
    }

    auto& main = sketch.getMainSequence();
    main.pushUndoState();
    {
        // One publish for the whole merge: the audio thread never plays half of it.
        const model::NoteSequence::BatchScope batch (main);
        for (const auto& note : notes)
            main.addNote (note);
    }
    host.repaintAll();
    if (read.warning.isNotEmpty())
        host.showInfoBox ("Merge", read.warning);
}
} // namespace glimmerkey::files
