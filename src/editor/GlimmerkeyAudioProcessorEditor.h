#pragma once

#include "editor/core/EditorContext.h"
#include "editor/core/EditorLifetime.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/MemoryRefusal.h"
#include "editor/DefaultEditorServices.h"
#include "editor/EditorServices.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace glimmerkey::prefs
{
class PaintReport;
}

/** The plug-in window. It sees the processor only through its window-facing interface, and
    everything else through its services.

    A thin facade: it owns the window's state, its views (EditorViews) and its parts
    (EditorParts) and forwards the framework's calls and the window's named operations to them.
    The timer is one of the parts (EditorTimer): an ordered table of small steps. Work of the
    window's own (its menus' answers, its buttons, posted jobs) that runs out of memory is refused
    as the roll's input is (MemoryRefusal). */
class GlimmerkeyAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::FileDragAndDropTarget,
                                       public glimmerkey::editor::MemoryRefusal
{
public:
    using Tab = glimmerkey::editor::Tab;
    using StatusBar = glimmerkey::editor::StatusBar;
    using OutputModePill = glimmerkey::editor::OutputModePill;
    using PillCalloutHit = glimmerkey::editor::PillCalloutHit;
    using WindowGrip = glimmerkey::editor::WindowGrip;

    /** A window over the processor with the real services (what the plug-in opens). `framework`
        is the same processor as JUCE's editor base class takes it: the maker hands it over, since
        the window reaches the processor only through its facets. */
    GlimmerkeyAudioProcessorEditor (juce::AudioProcessor& framework, glimmerkey::processor::WindowFacingProcessor& processor);
    /** A window over the given services (tests pass fakes); they must outlive the window. */
    GlimmerkeyAudioProcessorEditor (juce::AudioProcessor& framework, const glimmerkey::editor::EditorServices& services);
    ~GlimmerkeyAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void setScaleFactor (float newScale) override;
    /** The roll puts back a gesture in progress, reads the notes again and warns. */
    void refuseForLackOfMemory() noexcept override { views.roll.refuseForLackOfMemory(); }
    /** Audio files dropped on the window become notes (see VoiceFileDrop). */
    bool isInterestedInFileDrag (const juce::StringArray& files) override { return glimmerkey::editor::VoiceFileDrop::wants (files); }
    void filesDropped (const juce::StringArray& files, int, int) override { parts.voiceFileDrop.drop (files); }

    //==============================================================================
    // Window frame
    void updateSizeLimits (int wantedWidth, int wantedHeight) { parts.frame.updateSizeLimits (wantedWidth, wantedHeight); }
    void clampToDisplay() { parts.frame.clampToDisplay(); }
    void fitWindowToPluginEditor (bool exact) { parts.frame.fitWindowToPluginEditor (exact); }
    void beginWindowDrag() { parts.frame.beginWindowDrag(); }
    void dragWindowBy (int dx, int dy) { parts.frame.dragWindowBy (dx, dy); }
    void flushWindowDrag() { parts.frame.flushWindowDrag(); }
    void toggleFullscreen() { parts.frame.toggleFullscreen(); }
    void fitToHostView() { parts.frame.fitToHostView(); }

    // Start-up dialogs and overlays
    void showModeOnboarding() { parts.startup.showModeOnboarding(); }
    void closeModeOnboarding() { parts.startup.closeModeOnboarding(); }
    void showWhatsNew (bool hasUnseenNews) { parts.startup.showWhatsNew (hasUnseenNews); }
    void closeWhatsNew() { parts.startup.closeWhatsNew(); }
    bool isModalDialogOpen() const { return parts.isModalDialogOpen(); }
    bool isAnyOverlayOpen() const { return parts.isAnyOverlayOpen(); }
    bool isAnyPopupOpen() const { return parts.isAnyPopupOpen(); }
    void showSynthQuickStart() { parts.quickStart.show(); }

    // The MPE check of the hosted synth
    void startMpeCheck() { parts.mpeCheck.startMpeCheck(); }
    void ensureMpeCheckDialog() { parts.mpeCheck.ensureMpeCheckDialog(); }
    void closeMpeCheckDialog() { parts.mpeCheck.closeMpeCheckDialog(); }
    void showMpeCheckResult (const glimmerkey::processor::MpeCheckResult& result, const juce::String& synthName)
    {
        parts.mpeCheck.showMpeCheckResult (result, synthName);
    }
    void useMidiPitchWheel() { parts.mpeCheck.useMidiPitchWheel(); }
    /** The MIDI port settings window on a page (negative: the page last shown). */
    void showMidiSettings (int page) { parts.midiSettings.showMidiSettings (page); }

    // File commands (the File menu and the roll's callbacks call these)
    void openSketch() { parts.files.sketches.openSketch(); }
    void openSketchFile (const juce::File& file) { parts.files.sketches.openSketchFile (file); }
    void saveSketch() { parts.files.sketches.saveSketch(); }
    void saveSketchAs() { parts.files.sketches.saveSketchAs(); }
    void mergeNotesFile() { parts.files.sketches.mergeNotesFile(); }
    void openTemplate() { parts.files.templates.openTemplate(); }
    void saveTemplate() { parts.files.templates.saveTemplate(); }
    void importNotesFile() { parts.files.notes.importNotesFile(); }
    void exportMidiFile (const glimmerkey::files::MidiExportOptions& options) { parts.files.notes.exportMidiFile (options); }
    void exportAudioFile() { parts.files.audio.exportAudioFile(); }
    void openScanAudioEntry() { parts.files.scanAudio.openScanAudioEntry(); }
    /** "Add scan path..." of the scan paths menu. */
    void addScanPath() { parts.files.scanFolders.chooseFolder(); }
    /** The File menu's "Import Video..." (`import` set) and "Video Window". */
    void showVideoWindow (bool import) { parts.video.showVideoWindow (import); }
    /** A saved state was loaded: the video window takes its remembered video again. */
    void reapplyVideoLink() { parts.video.reapplyVideoLink(); }
    glimmerkey::windows::VideoLink readVideoLink() const { return parts.video.readVideoLink(); }

    // Patterns, panels and views
    void openPatternInRoll (int patternId, double origin) { parts.panels.openPatternInRoll (patternId, origin); }
    void hideEffectMixer() { parts.panels.hideEffectMixer(); }
    void placeEffectMixer() { parts.panels.placeEffectMixer(); }
    void setPlaylistOpen (bool open) { parts.panels.setPlaylistOpen (open); }
    void syncPlaylistVisibility() { parts.panels.syncPlaylistVisibility(); }
    void placeStatusBar() { parts.panels.placeStatusBar (parts.panels.statusAnchor()); }
    void hideViewSwitchTip() { parts.panels.hideViewSwitchTip(); }
    void showRollIfHidden() { parts.panels.showRollIfHidden(); }
    void refreshSynthSlot() { parts.panels.refreshSynthSlot(); }
    void showBuiltInInstrument (int kind, bool unloadHosted) { parts.panels.showBuiltInInstrument (kind, unloadHosted); }
    void detachBuiltInPanel() { parts.panels.detachBuiltInPanel(); }
    void dockBuiltInPanel() { parts.panels.dockBuiltInPanel(); }
    void updateAutomationPanel() { parts.panels.updateAutomationPanel(); }
    void placeParamControls() { parts.panels.placeParamControls(); }
    /** The synth tab names the view it returns to while the synth view shows. */
    void updateSynthTabLabel (const juce::String& label);

    /** Writes "window-report.txt" (what the window does 4 s after it opens in a host). */
    void writeWindowReport();
    const juce::String& hostScaleLog() const noexcept { return state.hostScaleLog; }
    const juce::String& hostFitLog() const noexcept { return state.hostFitLog; }

    //==============================================================================
    const glimmerkey::editor::EditorServices& getServices() const noexcept { return services; }
    /** The window's state, views and parts, for the test bench and the benchmarks. */
    glimmerkey::editor::EditorState& getState() noexcept { return state; }
    glimmerkey::editor::EditorViews& getViews() noexcept { return views; }
    glimmerkey::editor::EditorParts& getParts() noexcept { return parts; }
    glimmerkey::editor::EditorContext& getContext() noexcept { return context; }
    /** Every later paint lists its passes in `report` (null: stop). */
    void setPaintReport (glimmerkey::prefs::PaintReport* report) { parts.painter.setPaintReport (report); }

private:
    GlimmerkeyAudioProcessorEditor (juce::AudioProcessor& framework, std::unique_ptr<glimmerkey::editor::DefaultEditorServices> own,
                                    const glimmerkey::editor::EditorServices* given);

    std::unique_ptr<glimmerkey::editor::DefaultEditorServices> ownServices;
    const glimmerkey::editor::EditorServices services;
    glimmerkey::editor::EditorState state;
    glimmerkey::editor::EditorViews views;
    glimmerkey::editor::EditorContext context { services, state, views, *this, parts };
    glimmerkey::editor::EditorParts parts { context };
    glimmerkey::editor::EditorLifetime lifetime { context };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerkeyAudioProcessorEditor)
};
