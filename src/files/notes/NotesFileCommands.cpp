#include "files/notes/NotesFileCommands.h"

#include "files/midi/MidiExportFile.h"
#include "files/midi/MidiImport.h"
#include "files/notes/NotesFileReader.h"
#include "files/notes/NotesImport.h"
#include "files/sketch/FileCommandHost.h"
#include "files/sketch/SketchFileCommands.h"
#include "model/NoteSequence.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"

namespace glimmerkey::files
{
NotesFileCommands::NotesFileCommands (processor::WindowFacingSketch& s, processor::WindowFacingSettings& values,
                                      prefs::Preferences& prefs, platform::FileChooserPresenter& c, FileCommandHost& h)
    : sketch (s), settings (values), preferences (prefs), choosers (c), host (h)
{
}

NotesFileCommands::~NotesFileCommands() = default;

void NotesFileCommands::importNotesFile()
{
    platform::FileChooserPresenter::Request request { "Import MIDI / MPE File", preferences.sketchesFolder(), "*.mid;*.midi;*.mpe", false, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<NotesFileCommands> (this)] (const juce::File& file) {
        auto* self = weak.get();
        if (self == nullptr || ! SketchFileCommands::isUsableChosenFile (file))
            return;
        self->preferences.setLastBrowseDirectory (file);
        self->importNotesFromFile (file);
    });
}

bool NotesFileCommands::importNotesFromFile (const juce::File& file)
{
    if (! SketchFileCommands::isUsableChosenFile (file))
        return false;
    const auto read = NotesFileReader::read (file);
    // A file that cannot be read says why (damaged, over the limits, no notes in it).
    if (! NotesImport::replaceNotes (sketch.getMainSequence(), read.notes))
    {
        host.showInfoBox ("Import", read.error.isNotEmpty() ? read.error : "No notes found in: " + file.getFileName());
        return false;
    }
    if (read.warning.isNotEmpty())
        host.showInfoBox ("Import", read.warning);
    // A host owns the tempo of a plug-in; a stand-alone app plays at the file's own.
    if (settings.isStandalone())
        if (const auto tempo = readMidiFileTempo (file); tempo.found)
            settings.processorSettings().tempoBpm.store (tempo.bpm);
    host.repaintAll();
    return true;
}

void NotesFileCommands::exportMidiFile (const MidiExportOptions& options)
{
    platform::FileChooserPresenter::Request request { "Export MIDI File (" + MidiExportFile::formatName (options.format) + ")",
                                                      preferences.sketchesFolder(), "*.mid", true, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<NotesFileCommands> (this), options] (const juce::File& file) {
        auto* self = weak.get();
        if (self == nullptr || file == juce::File() || file.isDirectory())
            return;
        self->preferences.setLastBrowseDirectory (file);
        self->exportMidiToFile (file, options);
    });
}

bool NotesFileCommands::exportMidiToFile (juce::File target, const MidiExportOptions& options)
{
    if (! target.hasFileExtension ("mid"))
        target = target.withFileExtension ("mid");
    const auto& main = sketch.getMainSequence();
    auto notes = main.copyNotes();
    if (options.wholeSong)
    {
        notes.clear();
        sketch.collectPlaybackNotes (notes);
    }
    if (MidiExportFile::write (target, notes, main.copyCCLanes(), options))
        return true;
    host.showWarningBox ("Export MIDI", "Glimmerkey could not save the MIDI file. Check the folder permissions and free space.");
    return false;
}

juce::File NotesFileCommands::writeDragOutFile (const std::vector<model::NoteData>& notes, const std::vector<model::CCAutomationLane>& lanes,
                                                const MidiExportOptions& options, juce::int64 maxAgeMs, bool* writeFailed)
{
    if (writeFailed != nullptr)
        *writeFailed = false;
    // This user's own temporary folder: a fixed-pattern name in the shared one could be taken
    // beforehand by another user (a link there would make the export write through it).
    const auto folder = platform::AppFolders::privateTemporary();
    const auto now = juce::Time::getCurrentTime().toMilliseconds();
    // A host copies or links the dropped file at its own pace, so old ones are cleared lazily; a
    // file whose time cannot be read is cleared too, and one that cannot be deleted stays.
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "Glimmerkey_*export*.mid"))
    {
        const auto written = old.getLastModificationTime().toMilliseconds();
        if (written <= 0 || now - written > maxAgeMs)
            old.deleteFile();
    }

    const auto bytes = MidiExportFile::render (notes, lanes, options);
    if (bytes.isEmpty())
        return {};
    // A fresh random name per export: two in the same millisecond still get two files.
    const auto file = folder.getChildFile ("Glimmerkey_export_" + juce::Uuid().toString() + ".mid");
    if (! platform::AtomicFileWriter::writeBytes (file, bytes.getData(), bytes.getSize()))
    {
        file.deleteFile();
        if (writeFailed != nullptr)
            *writeFailed = true;
        return {};
    }
    return file;
}
} // namespace glimmerkey::files
