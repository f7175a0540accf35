#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace glimmerkey::model
{
class NoteSequence;
}
namespace glimmerkey::processor::state
{
class ViewStateMirror;
}

/** Stand-in for the piano roll until the roll's own work replaces this file: the members the
    editor shell reads and writes, a plain picture of the shown model's notes with the play head,
    and no editing. The shell uses only what is declared here, so the real roll keeps these names.

    Its view values follow the view-state mirror (applyViewState / storeViewState); values that
    are not finite or out of range fall back to their defaults one by one. */
class PianoRollEditor : public juce::Component
{
public:
    explicit PianoRollEditor (glimmerkey::model::NoteSequence* mainSequence);
    ~PianoRollEditor() override;

    //==============================================================================
    // Callbacks the editor fills
    /** The rectangle (roll coordinates) the status bar should sit over; empty: nothing to show. */
    std::function<void (juce::Rectangle<int>)> onStatusArea;
    std::function<void()> onLayoutRequest;
    /** Play or stop the processor's own transport from a beat. */
    std::function<void (double beat)> onPlayStop;
    /** Under a stand-alone wrapper: the editor's full-screen toggle and query. */
    std::function<void()> onToggleFullscreen;
    std::function<bool()> isFullscreen;

    //==============================================================================
    // The model the roll edits
    void setCurrentModel (glimmerkey::model::NoteSequence* model, double originBeat);
    glimmerkey::model::NoteSequence* currentModel() const noexcept { return model; }
    double originBeat() const noexcept { return origin; }
    /** Ends every transient edit (open generator dialogs, free transform, selection). */
    void endTransientEdits();
    /** Copies the model's notes when its version changed. */
    void syncModelSnapshot();
    bool triggerPattern = false;
    int hoveredNote = -1;

    //==============================================================================
    // Loop and transport
    double loopStartBeat = 0.0, loopEndBeat = 0.0, loopWrapStart = 0.0, loopCount = 0.0;
    bool loopEndManual = false, loopMarkerGhosted = true;
    bool cycleOn = false;
    double cycleStart = 0.0, cycleEnd = 0.0;
    bool hostLoop = false;
    double loopEndEffective() const;
    double lastBarEndBeat() const;
    double playbackEndBeat() const;
    juce::String loopButtonTip() const;
    bool loopFlagsVisible() const { return ! loopMarkerGhosted; }
    bool ownsLoop() const { return loopEndBeat > 0.0 && ! loopMarkerGhosted; }
    /** Starts or stops the processor's own playback from the play-head marker. */
    void togglePlayback();
    void setOutputEnabledFlag (const std::atomic<bool>* flag) noexcept { outputEnabled = flag; }

    //==============================================================================
    // Play head
    std::atomic<double> playheadBeat { 0.0 };
    void setPlaying (bool shouldPlay);
    bool isPlaying() const noexcept { return playing; }
    double playheadMarkerBeat = 0.0;
    juce::Rectangle<float> playheadRepaintArea;
    int keyColumnWidth() const;
    int playheadMargin() const;
    float beatToX (double beat) const;
    /** The navigation bar's marker for a beat; empty without a bar. */
    juce::Rectangle<int> navBarMarkerBounds (double beat) const;

    //==============================================================================
    // View values (scroll in beats and rows, zoom factors), follow and reveal
    float scrollX = 0.0f, scrollY = 55.0f, zoomX = 2.0f, zoomY = 5.12f;
    int followMode = 0;
    bool revealOn = false;
    bool liveClock = false;
    /** Copies the roll's view values from, and back into, the processor's saved view state. */
    void applyViewState (const glimmerkey::processor::state::ViewStateMirror& mirror);
    void storeViewState (glimmerkey::processor::state::ViewStateMirror& mirror) const;

    //==============================================================================
    // Notices and status
    struct StatusLine
    {
        juce::String text;
        int icon = 0;
    };
    juce::String chordReadout() const { return {}; }
    StatusLine statusLine() const { return { status, 0 }; }
    void setStatusLine (const juce::String& text) { status = text; }
    void showToast (const juce::String& text, int durationMs);
    void showWarning (const juce::String& title, const juce::String& detail);
    /** The roll's own warnings the editor's timer raises. */
    void showPolyphonyWarning();
    void showStuckNotesWarning();
    juce::String currentToast() const { return toast; }
    juce::String currentWarningTitle() const { return warningTitle; }
    juce::String currentWarningDetail() const { return warningDetail; }
    bool hasModalPanel() const noexcept { return false; }

    //==============================================================================
    // Per-tick hooks of the editor's timer
    void stepHighlightFade() {}
    void runDueDeferredWork() {}
    void stepImageOverlay() {}

    //==============================================================================
    // Computer-keyboard notes
    bool keyboardMidiOn = false;
    bool hasHeldKeyboardNotes() const noexcept { return false; }
    void releaseKeyboardNotes() {}
    bool handleKeyboardNote (const juce::KeyPress&) { return false; }
    bool keyStateChanged (bool isKeyDown) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    glimmerkey::model::NoteSequence* model = nullptr;
    double origin = 0.0;
    std::uint64_t seenVersion = ~std::uint64_t { 0 };
    struct Bar
    {
        double start = 0.0, length = 0.0;
        int noteNumber = 60;
    };
    std::vector<Bar> notes;
    bool playing = false;
    const std::atomic<bool>* outputEnabled = nullptr;
    juce::String status, toast, warningTitle, warningDetail;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollEditor)
};
