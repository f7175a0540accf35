#pragma once

#include "files/sketch/FileCommandHost.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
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
class JobProgress;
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
        it (a file that cannot be opened is told in a box, and nothing changes). The read and the
        state's read tell how far they got in the status line; Esc cancels either, and the open
        sketch stays as it is. */
    void openSketchFile (const juce::File& file);
    /** Applies the dialog's answer to the bytes read from `file`: the state read as a job, then
        applied on the message thread. */
    void applyOpenChoice (std::shared_ptr<const juce::MemoryBlock> bytes, const juce::File& file,
                          FileCommandHost::OpenChoice choice);
    /** Whether an open's job is still running (its result not taken yet). */
    bool isOpening() const noexcept { return opening; }

    /** Writes to the bound file, or asks for one when there is none or its folder is gone. The
        state is copied at once and written as a job: edits made meanwhile stay in the sketch and
        are not in the file; "Saved" is told once the file is whole, a failure or a cancel (Esc)
        leaves the file as it was. Refused (told in a toast) while a save runs. */
    void saveSketch();
    /** Shows the "Save Sketch" chooser; the chosen file becomes the bound one. */
    void saveSketchAs();
    /** Save Sketch As's work once a file is chosen, written as saveSketch writes; false when it
        was refused. The binding goes back when the write fails or is cancelled. */
    bool saveSketchAsFile (juce::File file);
    /** Whether a save's job is still running (its result not taken yet). */
    bool isSaving() const noexcept { return savingPath.isNotEmpty(); }

    /** Writes an autosave to `file` as a job, as saveSketch writes, without a box on failure:
        `done` runs on the message thread with whether the file is whole. False, and nothing
        started, while a save runs. */
    bool autosaveSketchFile (const juce::File& file, std::function<void (bool written)> done);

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
    struct SaveJob;
    enum class SaveOutcome
    {
        written,
        failed,
        cancelled
    };
    /** Copies the state as a new revision of `kind` and writes it to `file` as a job; `done`
        runs on the message thread once the job is over. */
    void startSave (const juce::File& file, const juce::String& kind, std::function<void (SaveOutcome)> done);
    void finishSave (SaveOutcome outcome, const juce::File& file, std::uint64_t version, int noteCount,
                     const std::function<void (SaveOutcome)>& done);
    bool refuseWhileSaving();
    void takeReadFile (int request, const juce::File& file, std::shared_ptr<const ReadSketchFile> read,
                       const std::shared_ptr<platform::JobProgress>& progress);
    void takePreparedState (int request, const juce::File& file, const processor::state::SketchApplyOptions& options,
                            processor::state::PreparedSketchState& prepared, const std::shared_ptr<platform::JobProgress>& progress);
    /** The open `request` (the latest: the results of earlier ones still running will be
        dropped) runs its job: the status line tells it, and Esc cancels it. */
    void showOpenProgress (int request, const juce::File& file, const char* doing, const std::shared_ptr<platform::JobProgress>& progress);
    /** A cancelled open's result: told, and nothing of the open sketch changes. */
    bool tellIfCancelled (const std::shared_ptr<platform::JobProgress>& progress);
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
    /** The file a save's job writes (empty: none runs), and its handle once it shows. */
    juce::String savingPath;
    std::shared_ptr<platform::JobProgress> savingJob;
    int savedNoteCount = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SketchFileCommands)
};
} // namespace glimmerkey::files
