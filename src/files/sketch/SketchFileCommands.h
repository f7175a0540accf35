#pragma once

#include "files/sketch/FileCommandHost.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace glimmerkey::processor
{
class WindowFacingSketch;
}
namespace glimmerkey::prefs
{
class Preferences;
}
namespace glimmerkey::platform
{
class FileChooserPresenter;
class JobRegistry;
} // namespace glimmerkey::platform
namespace glimmerkey::processor::state
{
struct PreparedSketchState;
struct SketchApplyOptions;
} // namespace glimmerkey::processor::state

namespace glimmerkey::files
{
/** The sketch commands of the editor's File menu and the roll: Open Sketch, Save Sketch, Save
    Sketch As, Merge MIDI / MPE, and the write every sketch save and autosave goes through. A
    sketch file (".gk") is the processor's saved-state block, byte for byte, written atomically.

    An open reads and checks its file, and later reads the state the dialog's answer takes, as jobs
    (away from the message thread in a window); each result is taken on the message thread, and
    only the latest open's: a result an open started later overtook is dropped.

    Owned by the editor; chooser, dialog and job answers arriving after it is gone do nothing.
    Message thread. */
class SketchFileCommands
{
public:
    /** The largest sketch file there can be: a state's length is a 32-bit signed number where it
        is read (a host's restore call, the library's state block), so a larger file is no sketch
        and is refused before it is read. */
    static constexpr juce::int64 maxSketchFileBytes = 0x7fffffff;

    SketchFileCommands (processor::WindowFacingSketch& sketch, prefs::Preferences& preferences,
                        platform::FileChooserPresenter& choosers, FileCommandHost& host, platform::JobRegistry& jobs);
    ~SketchFileCommands();

    /** Shows the "Open Sketch" chooser; a chosen file goes to openSketchFile. */
    void openSketch();
    /** Reads and checks `file` as a job; when it is read, asks the open dialog what to take from
        it (a file that cannot be opened is told in a box, and nothing changes). */
    void openSketchFile (const juce::File& file);
    /** Applies the dialog's answer to the bytes read from `file`: the state read as a job, then
        applied on the message thread. */
    void applyOpenChoice (std::shared_ptr<const juce::MemoryBlock> bytes, const juce::File& file,
                          FileCommandHost::OpenChoice choice);
    /** Whether an open's job is still running (its result not taken yet). */
    bool isOpening() const noexcept { return opening; }

    /** Writes to the bound file, or asks for one when there is none or its folder is gone. */
    void saveSketch();
    /** Shows the "Save Sketch" chooser; the chosen file becomes the bound one. */
    void saveSketchAs();
    /** Save Sketch As's work once a file is chosen. */
    bool saveSketchAsFile (juce::File file);

    /** Writes one sketch file as a new revision of `kind` ("save", "saveas", "autosave"); a failure
        is told in a box unless `quiet`. */
    bool writeSketchFile (const juce::File& file, bool quiet, const juce::String& kind);

    /** Shows the "Merge MIDI / MPE File" chooser; the chosen file goes to mergeNotesFromFile. */
    void mergeNotesFile();
    /** Adds the notes of a MIDI or .mpe file to the main notes, in one undo step. */
    void mergeNotesFromFile (const juce::File& file);

    /** Note version last written to a sketch by this editor; the autosave writes when it moved. */
    std::uint64_t autosaveBaselineVersion() const noexcept { return baselineVersion; }
    void setAutosaveBaselineVersion (std::uint64_t version) noexcept { baselineVersion = version; }

    /** The bound sketch file; empty when none. */
    juce::String boundSketchPath() const;

    /** A chooser's answer is used only when it names an existing file (not a folder). */
    static bool isUsableChosenFile (const juce::File& file);
    /** The sketch's name as the dialog shows it: the file name without its extension, except that
        a name whose only dot is its first character stays whole. */
    static juce::String sketchNameOf (const juce::File& file);
    /** "12 notes", "1 note", with "  ·  Synth" when a synth plug-in is loaded. */
    static juce::String saveSummary (int noteCount, const juce::String& synthName);

private:
    struct ReadSketchFile;
    void takeReadFile (int request, const juce::File& file, std::shared_ptr<const ReadSketchFile> read);
    void takePreparedState (int request, const juce::File& file, const processor::state::SketchApplyOptions& options,
                            processor::state::PreparedSketchState& prepared);
    /** A new open: the results of earlier ones still running will be dropped. */
    int startOpen (const juce::File& file, const char* doing);
    bool takesResult (int request);

    std::uint64_t currentNoteVersion() const;
    void setBinding (const juce::String& path);

    processor::WindowFacingSketch& sketch;
    prefs::Preferences& preferences;
    platform::FileChooserPresenter& choosers;
    FileCommandHost& host;
    platform::JobRegistry& jobs;
    std::uint64_t baselineVersion = 0;
    int latestOpen = 0;
    bool opening = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SketchFileCommands)
};
} // namespace glimmerkey::files
