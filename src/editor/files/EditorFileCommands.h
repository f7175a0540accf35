#pragma once

#include "editor/files/AudioExportCommands.h"
#include "editor/files/ScanAudioEntry.h"
#include "editor/files/ScanFolderCommand.h"
#include "editor/files/ScanPathsMenu.h"
#include "editor/files/SketchOpenDialog.h"
#include "files/notes/NotesFileCommands.h"
#include "files/sketch/FileCommandHost.h"
#include "files/sketch/SketchAutosave.h"
#include "files/sketch/SketchFileCommands.h"
#include "files/sketch/TemplateFiles.h"
#include "platform/JobProgress.h"

#include <memory>
#include <utility>

namespace glimmerkey::editor
{
struct EditorContext;
struct TickContext;

/** The window's file commands: the sketch commands, the autosave and the templates over the
    window's services, with the window's side of them (message boxes, the roll's toast and banner,
    the hosted plug-in's view, the open dialog over the whole window). */
class EditorFileCommands : private files::FileCommandHost
{
public:
    explicit EditorFileCommands (EditorContext& context);
    ~EditorFileCommands() override;

    files::SketchFileCommands sketches;
    files::SketchAutosave autosave;
    files::TemplateFiles templates;
    files::NotesFileCommands notes;
    AudioExportCommands audio;
    /** The "Scan Audio" card: a render or an audio file as a scan layer. */
    ScanAudioEntry scanAudio;
    /** "Add scan path..." of the scan paths menu. */
    ScanFolderCommand scanFolders;
    /** The synth view's settings menu: scan folders and the plug-in display mode. */
    ScanPathsMenu scanPaths;

    /** The timer's step: the default template on the window's first tick, then the autosave. */
    void tick (const TickContext& tick);

    /** The open dialog while it is up (tests). */
    SketchOpenDialog* openDialog() const noexcept { return dialog.get(); }

    /** Esc while a file command's job runs: asks it to stop; false when none can be. */
    bool cancelRunningJob();

    /** The roll's own long commands show their jobs in the same status line (and Esc cancels
        them the same way). An empty text with the job that ended clears the line only while it
        still shows that job. */
    void showRollJob (const juce::String& text, std::shared_ptr<platform::JobProgress> job);
    void showRollJobCancelled (const juce::String& text) { showJobCancelled (text); }

    /** Adds the timer step; called once from the window's registration. */
    static void registerTickStep();

private:
    void showWarningBox (const juce::String& title, const juce::String& text) override;
    void showInfoBox (const juce::String& title, const juce::String& text) override;
    void showToast (const juce::String& text, int durationMs) override;
    void showBanner (const juce::String& title, const juce::String& detail) override;
    juce::String loadedSynthName() const override;
    void hidePluginView() override;
    void restorePluginView() override;
    void repaintAll() override;
    void showProgress (const juce::String& text) override;
    void showJobProgress (const juce::String& text, std::shared_ptr<platform::JobProgress> job) override;
    void showJobCancelled (const juce::String& text) override;
    void showSketchOpenDialog (const juce::String& sketchName, OpenChoiceHandler handler) override;

    EditorContext& ctx;
    std::unique_ptr<SketchOpenDialog> dialog;
};
} // namespace glimmerkey::editor
