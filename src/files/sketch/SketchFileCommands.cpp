#include "files/sketch/SketchFileCommands.h"

#include "files/notes/NotesFileReader.h"
#include "model/NoteSequence.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileChooserPresenter.h"
#include "platform/JobRegistry.h"
#include "platform/RegularFile.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacingSketch.h"
#include "processor/standalone/KeptStateSource.h"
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

SketchFileCommands::~SketchFileCommands()
{
    // A save under way when the window closes is stopped (its file left as it was): its end
    // would have nowhere to go, and its revision must not stay pending.
    if (isSaving())
    {
        if (savingJob != nullptr)
            savingJob->cancel();
        sketch.endSketchRevision (false);
    }
}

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

    /** Job thread: the file in pieces, telling how far it got, and then its check; a cancel
        stops it between pieces. */
    void readFrom (const juce::File& file, platform::JobProgress& progress)
    {
        // Checked before anything is read: a larger file cannot be a sketch, and reading it
        // whole would ask for as much memory.
        if (file.getSize() > SketchFileCommands::maxSketchFileBytes)
        {
            problem = "The file is larger than a sketch can be (2 GB).";
            return;
        }
        unreadable = ! readInPieces (file, progress);
        if (! unreadable && ! progress.isCancelled())
            problem = processor::state::sketchFileProblem (bytes.getData(), bytes.getSize());
        progress.setFraction (1.0);
    }

private:
    bool readInPieces (const juce::File& file, platform::JobProgress& progress)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return false;
        const auto total = juce::jmax ((juce::int64) 0, in.getTotalLength());
        if (total > SketchFileCommands::maxSketchFileBytes)
            return false;
        bytes.setSize ((size_t) total);
        constexpr juce::int64 pieceBytes = 4 << 20;
        juce::int64 done = 0;
        while (done < total && ! progress.isCancelled())
        {
            const auto wanted = (int) juce::jmin (pieceBytes, total - done);
            const int got = in.read (static_cast<char*> (bytes.getData()) + done, wanted);
            if (got <= 0)
                break; // the file got shorter since it was measured: what was there is checked
            done += got;
            // The check after the read parses the whole document, most of the job's time.
            progress.setFraction (0.3 * (double) done / (double) total);
        }
        bytes.setSize ((size_t) done);
        return true;
    }
};

void SketchFileCommands::showOpenProgress (int request, const juce::File& file, const char* doing,
                                           const std::shared_ptr<platform::JobProgress>& progress)
{
    // An open whose job ended at once (jobs run in place) has taken its result already.
    if (! opening || request != latestOpen || ! progress)
        return;
    host.showJobProgress (juce::String (doing) + " " + file.getFileName() + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")), progress);
}

bool SketchFileCommands::tellIfCancelled (const std::shared_ptr<platform::JobProgress>& progress)
{
    if (progress == nullptr || ! progress->isCancelled())
        return false;
    host.showJobCancelled ("Open cancelled  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  the open sketch is unchanged");
    return true;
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

    opening = true;
    const int request = ++latestOpen;
    auto read = std::make_shared<ReadSketchFile>();
    auto handle = std::make_shared<std::shared_ptr<platform::JobProgress>>();
    *handle = jobs.startTracked (
        "read sketch file", [file, read] (platform::JobProgress& progress) {
            read->readFrom (file, progress);
            return juce::var();
        },
        [weak = juce::WeakReference<SketchFileCommands> (this), request, file, read, handle] (const juce::var&) {
            if (auto* self = weak.get())
                self->takeReadFile (request, file, read, *handle);
        });
    showOpenProgress (request, file, "Reading", *handle);
}

void SketchFileCommands::takeReadFile (int request, const juce::File& file, std::shared_ptr<const ReadSketchFile> read,
                                       const std::shared_ptr<platform::JobProgress>& progress)
{
    if (! takesResult (request) || tellIfCancelled (progress))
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
    opening = true;
    const int request = ++latestOpen;
    auto prepared = std::make_shared<processor::state::PreparedSketchState>();
    auto handle = std::make_shared<std::shared_ptr<platform::JobProgress>>();
    *handle = jobs.startTracked (
        "read sketch state", [bytes, options, prepared] (platform::JobProgress& progress) {
            if (! progress.isCancelled())
                *prepared = processor::state::prepareSketchState (bytes->getData(), (int) bytes->getSize(), options);
            progress.setFraction (1.0);
            return juce::var();
        },
        [weak = juce::WeakReference<SketchFileCommands> (this), request, file, options, prepared, handle] (const juce::var&) {
            if (auto* self = weak.get())
                self->takePreparedState (request, file, options, *prepared, *handle);
        });
    showOpenProgress (request, file, "Opening", *handle);
}

void SketchFileCommands::takePreparedState (int request, const juce::File& file, const processor::state::SketchApplyOptions& options,
                                            processor::state::PreparedSketchState& prepared,
                                            const std::shared_ptr<platform::JobProgress>& progress)
{
    // A cancel that came after the job ended still keeps the open sketch: nothing is applied
    // until here.
    if (! takesResult (request) || tellIfCancelled (progress))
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
    if (refuseWhileSaving())
        return;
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
    startSave (file, "save", [this, file] (SaveOutcome outcome) {
        if (outcome == SaveOutcome::failed)
            host.showWarningBox ("Save Sketch", "Failed to save sketch to:\n" + file.getFullPathName());
        if (outcome != SaveOutcome::written)
            return;
        host.showToast ("Saved " + file.getFileName(), 2500);
        host.showBanner ("Saved " + file.getFileName() + "  (" + saveSummary (savedNoteCount, host.loadedSynthName()) + ")",
                         file.getParentDirectory().getFullPathName());
    });
}

void SketchFileCommands::saveSketchAs()
{
    if (refuseWhileSaving())
        return;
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
    if (refuseWhileSaving())
        return false;
    if (! file.hasFileExtension ("gk"))
        file = file.withFileExtension ("gk");

    // The new file is bound before the state is taken, so the file names itself as its sketch;
    // a failed or cancelled write puts the old binding back.
    const auto previous = boundSketchPath();
    setBinding (file.getFullPathName());
    startSave (file, "saveas", [this, file, previous] (SaveOutcome outcome) {
        if (outcome != SaveOutcome::written)
        {
            setBinding (previous);
            if (outcome == SaveOutcome::failed)
                host.showWarningBox ("Save Sketch", "Failed to save sketch to:\n" + file.getFullPathName());
            return;
        }
        host.showToast ("Saved " + file.getFileName(), 2500);
    });
    return true;
}

bool SketchFileCommands::refuseWhileSaving()
{
    if (! isSaving())
        return false;
    host.showToast ("Still saving " + juce::File (savingPath).getFileName() + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")), 2500);
    return true;
}

/** What a save's job leaves for the message thread. */
struct SketchFileCommands::SaveJob
{
    std::unique_ptr<processor::standalone::SketchSnapshot> snapshot;
    juce::File file;
    bool written = false;

    /** Job thread: the state to bytes (most of a big save), then the bytes to the file in pieces;
        a cancel between them leaves the file as it was. */
    void run (platform::JobProgress& progress)
    {
        juce::MemoryBlock block;
        snapshot->writeTo (block);
        snapshot.reset();
        if (block.getSize() == 0 || progress.isCancelled())
            return;
        progress.setFraction (0.6);
        written = platform::AtomicFileWriter::writeBytes (file, block.getData(), block.getSize(), nullptr, [&progress] (double done) {
            progress.setFraction (0.6 + 0.4 * done);
            return ! progress.isCancelled();
        });
    }
};

void SketchFileCommands::startSave (const juce::File& file, const juce::String& kind, std::function<void (SaveOutcome)> done)
{
    // The state as it is now is what the file gets: edits made while it is written stay in the
    // sketch, unsaved, for the next save.
    sketch.beginSketchRevision (kind);
    auto job = std::make_shared<SaveJob>();
    job->snapshot = sketch.snapshotSketch();
    job->file = file;
    const auto version = currentNoteVersion();
    const int noteCount = sketch.getMainSequence().noteCount();
    savingPath = file.getFullPathName();
    const auto text = "Saving " + file.getFileName() + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    auto progress = std::make_shared<std::shared_ptr<platform::JobProgress>>();
    auto weak = juce::WeakReference<SketchFileCommands> (this);
    *progress = jobs.startTracked (
        "save sketch", [job] (platform::JobProgress& p) {
            job->run (p);
            return juce::var();
        },
        [weak, job, progress, version, noteCount, done = std::move (done)] (const juce::var&) {
            auto* self = weak.get();
            if (self == nullptr)
                return;
            const bool cancelled = ! job->written && *progress != nullptr && (*progress)->isCancelled();
            self->finishSave (job->written ? SaveOutcome::written : cancelled ? SaveOutcome::cancelled : SaveOutcome::failed,
                              job->file, version, noteCount, done);
        });
    // A save that finished at once (a small sketch, or jobs run in place) has already reported.
    if (isSaving())
    {
        savingJob = *progress;
        host.showJobProgress (text, savingJob);
    }
}

void SketchFileCommands::finishSave (SaveOutcome outcome, const juce::File& file, std::uint64_t version, int noteCount,
                                     const std::function<void (SaveOutcome)>& done)
{
    const bool wasShown = savingJob != nullptr;
    savingPath = {};
    savingJob = nullptr;
    if (wasShown)
        host.showProgress ({});
    sketch.endSketchRevisionAt (outcome == SaveOutcome::written, version);
    if (outcome == SaveOutcome::written)
        baselineVersion = version;
    else if (outcome == SaveOutcome::cancelled)
        host.showJobCancelled ("Save cancelled  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  " + file.getFileName()
                               + (file.existsAsFile() ? " is unchanged" : " was not written"));
    savedNoteCount = noteCount;
    if (done)
        done (outcome);
}

bool SketchFileCommands::autosaveSketchFile (const juce::File& file, std::function<void (bool written)> done)
{
    if (isSaving())
        return false;
    startSave (file, "autosave", [done = std::move (done)] (SaveOutcome outcome) {
        if (done)
            done (outcome == SaveOutcome::written);
    });
    return true;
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
