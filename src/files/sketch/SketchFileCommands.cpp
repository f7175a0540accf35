#include "files/sketch/SketchFileCommands.h"

#include "files/notes/NotesFileReader.h"
#include "model/NoteSequence.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacingSketch.h"
#include "processor/state/SketchFileProblem.h"

namespace glimmerkey::files
{
namespace
{
const juce::String sketchPatterns ("*.gk");
}

SketchFileCommands::SketchFileCommands (processor::WindowFacingSketch& p, prefs::Preferences& prefs,
                                        platform::FileChooserPresenter& c, FileCommandHost& h)
    : sketch (p), preferences (prefs), choosers (c), host (h)
{
}

SketchFileCommands::~SketchFileCommands() = default;

bool SketchFileCommands::isUsableChosenFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile();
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

void SketchFileCommands::openSketchFile (const juce::File& file)
{
    if (! isUsableChosenFile (file))
        return;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        host.showWarningBox ("Open Sketch", "Failed to read file:\n" + file.getFullPathName());
        return;
    }
    // A damaged file is refused before anything of the open sketch changes.
    if (const auto problem = processor::state::sketchFileProblem (bytes.getData(), bytes.getSize()); problem.isNotEmpty())
    {
        host.showWarningBox ("Open Sketch", "Could not open " + file.getFileName() + ". " + problem + "\nThe sketch that was open is unchanged.");
        return;
    }

    host.hidePluginView();
    host.showSketchOpenDialog (sketchNameOf (file), [weak = juce::WeakReference<SketchFileCommands> (this),
                                                     bytes = std::move (bytes), file] (FileCommandHost::OpenChoice choice) {
        if (auto* self = weak.get())
            self->applyOpenChoice (bytes, file, choice);
    });
}

void SketchFileCommands::applyOpenChoice (const juce::MemoryBlock& bytes, const juce::File& file, FileCommandHost::OpenChoice choice)
{
    host.restorePluginView();
    if (choice.choice < 1 || choice.choice > 3)
        return;

    auto& main = sketch.getMainSequence();
    main.pushUndoState();
    const bool loadNotes = choice.choice != 3;
    const bool loadSynth = choice.choice != 2;
    sketch.applySketchState (bytes.getData(), (int) bytes.getSize(), loadNotes, loadSynth, choice.addToRoll, choice.keepLook);

    if (loadNotes && ! choice.addToRoll)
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
        host.showInfoBox ("Merge", read.overLimit ? read.error : "No notes found in: " + file.getFileName());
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
