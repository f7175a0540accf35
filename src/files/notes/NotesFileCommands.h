#pragma once

#include "files/midi/MidiExportOptions.h"
#include "model/CCAutomationLane.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::processor
{
class WindowFacingSettings;
class WindowFacingSketch;
}
namespace glimmerkey::prefs
{
class Preferences;
}
namespace glimmerkey::platform
{
class FileChooserPresenter;
}

namespace glimmerkey::files
{
class FileCommandHost;

/** The Import and Export MIDI commands of the File menu and the roll's export popup, and the
    temporary file of the roll's drag-out. Headless: the playlist and the roll call them too.
    Owned by the editor; chooser answers arriving after it is gone do nothing. Message thread. */
class NotesFileCommands
{
public:
    NotesFileCommands (processor::WindowFacingSketch& sketch, processor::WindowFacingSettings& settings,
                       prefs::Preferences& preferences, platform::FileChooserPresenter& choosers, FileCommandHost& host);
    ~NotesFileCommands();

    /** Shows the "Import MIDI / MPE File" chooser; the chosen file goes to importNotesFromFile. */
    void importNotesFile();
    /** Replaces the main notes with the file's in one undo step; a stand-alone app also takes the
        file's tempo. False (after a box) when the file holds no notes. */
    bool importNotesFromFile (const juce::File& file);

    /** Shows the "Export MIDI File (<format>)" chooser (it asks before replacing a file); the
        chosen file gets the main notes and lanes in the given options' format. */
    void exportMidiFile (const MidiExportOptions& options);
    /** The export's work once a file is chosen; false (after a box) when nothing was written. */
    bool exportMidiToFile (juce::File target, const MidiExportOptions& options);

    /** The roll's drag-out: writes the export into this user's temporary folder and returns the
        file (none when nothing is exported, or when it could not be written: then `writeFailed`
        is set). Drag-out files older than `maxAgeMs` go first. */
    static juce::File writeDragOutFile (const std::vector<model::NoteData>& notes, const std::vector<model::CCAutomationLane>& lanes,
                                        const MidiExportOptions& options, juce::int64 maxAgeMs = 7LL * 24 * 3600 * 1000,
                                        bool* writeFailed = nullptr);

private:
    processor::WindowFacingSketch& sketch;
    processor::WindowFacingSettings& settings;
    prefs::Preferences& preferences;
    platform::FileChooserPresenter& choosers;
    FileCommandHost& host;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NotesFileCommands)
};
} // namespace glimmerkey::files
