#pragma once

#include "editor/files/ExportSettings.h"
#include "editor/files/HouseModal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace glimmerkey::editor
{
struct EditorContext;

/** The window's audio export: the settings card, the offline render on a thread of its own with a
    progress card, and the outcome (a failure, a cancel, silence or the rendered file). The render
    holds the processor's lock for its whole length, so the audio thread outputs silence and nothing
    else drives the instruments meanwhile. Message thread, except the render itself. */
class AudioExportCommands
{
public:
    explicit AudioExportCommands (EditorContext& context);
    /** Cancels a running render and waits for it; its file is deleted. */
    ~AudioExportCommands();

    ExportSettings settings;
    /** Tells the user why a render did not start or failed (an asynchronous message box; tests
        replace it). */
    std::function<void (juce::MessageBoxIconType, const juce::String& title, const juce::String& text)> messageBox;

    /** Shows the "Export Audio" card; "Render" starts the render. */
    void exportAudioFile();
    /** Starts a render (an export, or a scan-layer render with `forScan`) or says why not. */
    void startAudioExportRender (bool forScan);
    /** The render's result, on the message thread; `problem` says why it failed, or what it could
        not do (normalise) when it succeeded. */
    void finishAudioExport (bool ok, const juce::File& file, double seconds, const juce::String& description, bool savedOutputEnabled,
                            bool forScan, double rangeStartBeat, double tempo, const juce::String& label, const juce::String& problem = {});

    /** `exportRangeBeats`: 2 selection, 1 loop, 0 all content (and the fall-back of the others). */
    void exportRangeBeats (int choice, double& start, double& end) const;

    /** Looping is on: the roll's playback ends before the far limit it reports when looping is off. */
    bool loopAvailable() const;
    /** The tempo a render runs at: the one playback runs at (the app's own, or the host's), 120
        when that is not a positive number. */
    double exportTempo() const;

    bool isRendering() const noexcept { return renderRunning; }
    /** The MIDI events the last finished render played. */
    int renderedMidiEvents() const noexcept { return renderMidiEvents; }
    /** The running render's fraction done, 0..1. */
    float renderProgressValue() const noexcept { return renderProgress.load(); }
    /** The rendered file of the last successful export (tests). */
    const juce::File& lastRenderedFile() const noexcept { return lastRendered; }
    HouseModal* progressModal() const noexcept { return renderProgressModal.get(); }
    HouseModal* settingsModal() const noexcept { return exportSettingsModal.get(); }
    HouseModal* resultModal() const noexcept { return renderResultModal.get(); }
    /** Blocks until the render thread has ended (tests); its result is then posted. */
    void waitForRenderThread();

    /** "SAVE AS..." of the result card: a copy of the rendered file under a chosen name, in the
        render's format, put in place whole; the roll's banner tells how it went. */
    void saveAudioAs (const juce::File& rendered);

    /** The silence texts and the result statistics. */
    static juce::String silenceText (int midiEvents);
    static juce::String resultStatistics (int midiEvents, float peak);

private:
    void showModal (std::unique_ptr<HouseModal>& slot, std::unique_ptr<HouseModal> modal);
    void closeModal (std::unique_ptr<HouseModal>& slot);
    void showResult (const juce::File& file, double seconds, const juce::String& description);
    /** Message thread, once the render thread has ended (or never started): the instrument is
        prepared for live playback again, the processor's offline flag is cleared and its output
        switch restored, and the hosted plug-in's editor answers again. */
    void leaveOfflineRender (bool savedOutput);

    EditorContext& ctx;
    bool renderRunning = false;
    std::atomic<bool> renderCancelRequested { false };
    std::atomic<float> renderProgress { 0.0f };
    int renderMidiEvents = 0;
    float renderPeak = 0.0f;
    bool savedOutputEnabled = true;
    std::thread renderThread;
    /** Prepares the rendered instrument for live playback again (set while a render runs). */
    std::function<void()> restoreInstrument;
    std::unique_ptr<HouseModal> renderProgressModal, exportSettingsModal, renderResultModal;
    juce::File lastRendered;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioExportCommands)
};
} // namespace glimmerkey::editor
