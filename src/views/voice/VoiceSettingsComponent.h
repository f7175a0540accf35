#pragma once

#include "views/voice/TakeDragRow.h"
#include "views/voice/VoiceCalTrigTabs.h"
#include "views/voice/VoiceInputTab.h"
#include "views/voice/VoiceLnF.h"
#include "views/voice/VoiceOutTab.h"
#include "views/voice/VoicePanelLayout.h"
#include "views/voice/VoicePanelTimer.h"
#include "views/voice/VoicePanelView.h"
#include "views/voice/VoiceRoutesTab.h"
#include "views/voice/VoiceSurfaceKeys.h"
#include "views/voice/VoiceTrackTab.h"
#include "views/voice/VoiceTuneTab.h"
#include "views/voice/vowelmap/VowelMap.h"

#include "uikit/LinkLnF.h"
#include "uikit/ModalBtnLF.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/VoiceEngineSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace glimmerkey::views
{
/** The voice input panel: seven tabs of settings over a header, a status line, the source row, the
    display cards and the level meter. Every control writes its setting the moment it changes and
    takes its start value from its owner, so nothing is saved when the panel closes. The panel is
    the facade: the tabs, the layout step, the painters, the timer step and the handlers each live
    in their own files. */
/** Writes the live output flags into the engine's three mute flags: nothing leaves while the input
    is off or a key detection listens; trigger hits also fire while the record switch is on. The
    window calls it whenever the input or the record switch changes, the panel on every step. */
void applyVoiceOutputToggles (const VoiceEditorState& state, voice::VoiceEngineSettings& settings, bool listeningForKey);

class VoiceSettingsComponent : public juce::Component,
                               public juce::SettableTooltipClient,
                               public juce::FileDragAndDropTarget,
                               private juce::Timer
{
public:
    enum Tab
    {
        tabCal = 0,
        tabInput,
        tabTrack,
        tabTune,
        tabRoutes,
        tabTrig,
        tabOut,
        tabCount
    };
    static const char* tabName (int tab);

    explicit VoiceSettingsComponent (VoicePanelContext& context, voice::CalibrationControls* calibrator = nullptr);
    ~VoiceSettingsComponent() override;

    void selectTab (int tab);
    int activeTab() const noexcept { return view.activeTab; }
    /** Switches the chain between the live input (false) and the loaded file (true). */
    void setInputSource (bool file);

    //==============================================================================
    // Audio-file input (VoiceSettingsFiles.cpp)
    static bool isAcceptedAudioFile (const juce::String& path);
    void chooseInputFile();
    /** Decodes the file in the background and makes it the source; reports through the banner. */
    void loadInputFile (const juce::String& path);
    /** Called when a decode finishes (the test hook waits on it). */
    std::function<void (bool ok)> onFileLoaded;
    /** Sets the trusted pitch range from the loaded file (retried while the worker is busy). */
    void detectRangeFromFile (int attempt);
    /** The range (4th and 96th percentile, 3 semitones of margin) of confident pitches, or an
        empty range when fewer than 30 frames are confident and inside 24..108. */
    static juce::Range<float> rangeFromFrames (const std::vector<voice::TrackerFrame>& frames);
    void toggleFilePlay();
    /** Voice input on (the file is what it hears), unless it is on already. */
    void switchVoiceInputOnForFile();
    /** "1:05.3" for 65.3 seconds. */
    static juce::String formatMinutesSeconds (double seconds);
    /** The panel's own hover help at `p`: what the MONITOR and RECORD pills do, else nothing (the
        guided setup's stage headers give their own). */
    static juce::String hoverHelpAt (const VoicePanelLayout& layout, juce::Point<int> p);
    /** The file fraction under x of the drop zone, within the view. */
    static double fileXToFraction (double viewStart, double viewEnd, juce::Rectangle<int> zone, int x);
    /** Zooms the view by 1.35 per wheel step around the fraction under x (span 0.002..1). */
    static juce::Range<double> zoomFileView (double viewStart, double viewEnd, juce::Rectangle<int> zone, int x, bool in);
    void toggleFileMonitor();
    /** The voice presets: *.gvp directly in `folder`, sorted by name without regard to case. */
    static juce::Array<juce::File> listVoicePresets (const juce::File& folder);
    /** Moves the take row's file to the trash and says what happened. */
    void trashTake();

    //==============================================================================
    // Output toggles (VoiceOutputToggles.cpp): what the voice sends live and what a take keeps.
    enum class OutputGroup
    {
        live,
        recording
    };
    /** The group's menu: "Notes", "Expression", "Trigger hits", each ticked by its flag. */
    juce::PopupMenu outputMenu (OutputGroup group);
    /** Shows the group's menu at `area` (panel coordinates); a pick flips that flag. */
    void showOutputMenu (OutputGroup group, juce::Rectangle<int> area);
    void outputMenuChosen (OutputGroup group, int id);
    /** The live group into the engine (`applyVoiceOutputToggles`), and the cells follow. */
    void applyOutputToggles();

    //==============================================================================
    // One timer step (VoiceSettingsTimer.cpp); public so a test can step it.
    void tick();

    /** The rectangles of the last layout. */
    const VoicePanelLayout& lastLayout() const noexcept { return layout; }
    const VoicePanelView& viewState() const noexcept { return view; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    VoicePanelContext& ctx;
    VoiceLnF lnf { ctx.themes };
    uikit::VoridAzuze::LinkLnF linkLnf;
    /** CAL's button looks: SAVE AS and the guided setup green, SCAN grey, RESET red. */
    uikit::VoridAzuze::ModalBtnLF greenLook { juce::Colour (0xff4ade80), true }, greyLook { juce::Colour (0xff94a3b8), false },
        redLook { juce::Colour (0xffef4444), true };

    VoiceCalTab cal;
    VoiceInputTab input;
    VoiceTrackTab track;
    VoiceTuneTab tune;
    VoiceRoutesTab routes;
    VoiceTrigTab trig;
    VoiceOutTab out;

    std::array<juce::TextButton, tabCount> tabButtons;
    juce::ComboBox presets;
    juce::TextButton savePreset, trash, fix;
    /** INPUT's clipping advice, over the tab while it holds (FIX beside it when a cut helps). */
    juce::Label adviceCaption;
    GlyphButton playButton { GlyphButton::Glyph::play }, monitorButton { GlyphButton::Glyph::speaker },
        openFileButton { GlyphButton::Glyph::folder };
    /** FILE mode: where the file is and how long it is, with its name ("0:12.4 / 1:05.3  name"). */
    juce::Label fileReadout;
    TakeDragRow takeRow;
    juce::TextButton waveButton, freqButton, rollButton, wheelButton;
    /** The card views ("WAVE"/"FREQ", "ROLL"/"WHEEL"). */
    void showSpectrumView (bool spectrum);
    void showWheelView (bool wheel);
    juce::Label delayLine;
    /** Stand-alone, microphone source: names the input device and opens its settings. */
    juce::TextButton inputDevice;
    /** Its text and colour for the device's name (empty: no input open). */
    static std::pair<juce::String, juce::Colour> inputDeviceStatus (const juce::String& deviceName);
    /** The vowel card's body. */
    VowelMap vowelMap { ctx.engine };
    juce::Array<juce::File> presetFiles;
    juce::File presetFolder;
    std::function<void (const juce::File&)> loadVoicePreset;
    std::function<void()> saveVoicePresetAs;

private:
    void timerCallback() override { tick(); }
    VoiceTab& tabAt (int tab);
    std::vector<VoicePanelRow> rowsOf (int tab);
    void updateMonitorButton();
    /** What the painters read besides the layout and the view. */
    VoicePaintInputs paintInputs();
    /** Repaints the panel's own surface when its picture changed since the last step. */
    void repaintChangedSurface();
    VoiceSurfaceKeys surfaceRequested;
    void refreshFilePeaks();
    void buildHeader (VoiceTabBuild& b);
    /** CAL's four buttons and the look each wears. */
    std::array<std::pair<juce::Button*, juce::LookAndFeel*>, 4> calButtonLooks();

    /** The first layout installs the knobs' range tooltips and the bind caption's short text. */
    void installRangeTooltips();
    std::vector<std::pair<juce::Component*, juce::String>> rangeTooltips;
    bool laidOut = false;

    VoicePanelView view;
    VoicePanelLayout layout;
    VoicePanelTimer timerStep;
    std::unique_ptr<juce::FileChooser> chooser;
    /** Parented to the panel, so it serves the panel alone and takes the panel's look. */
    juce::TooltipWindow tooltips { this, 500 };
    int cardDrag = -1; ///< 0, 1 a card divider; 2, 3 a gate handle; 4 the strip grip
    void setGripActive (bool active);
    /** What the spectrum's hover repaints: the drawn spectrum grown by 2. */
    juce::Rectangle<int> spectrumRepaintArea() const;
    int gripStartExtra = 0;
    /** The height fit after a layout: the tab last fitted, the height remembered for it and a
        height not to grow to again (the user made the panel shorter than it). */
    struct HeightFit
    {
        int tab = -1, remembered = -1, noted = -1;
    } heightFit;
    void fitHeightAfterLayout();
    void postHeight (int height, bool growOnly);
    int tallestOnDisplay() const;
    /** The tab's content card as last drawn, and what it was drawn for. */
    struct ContentCardCache
    {
        juce::Image image;
        juce::Rectangle<int> size;
        float physical = 0.0f;
        juce::uint32 accent = 0;
    } contentCard;
    int fileGesture = 0; ///< 1 seek, 2 loop, 3 pan, 4 scrub (a middle drag on a waveform)
    /** Moves the file's position by 15 ms per pixel dragged (FILE mode, a file loaded). */
    void scrubFile (int pixels);
    int gateDragSide = 0; ///< a press on a waveform sets a gate: 1 gate on, 2 gate off
    /** Sets the dragged side's gate from y on a waveform drawn in `area`; the knob follows without
        its links, so NOTE OFF stays where it was while NOTE ON is dragged. */
    void setGateFromWaveform (juce::Rectangle<float> area, float y);
    int lastDragX = 0;
    juce::Point<int> pressAt;
    float dragStartX = 0.0f;
    std::array<float, 3> dragStartWeights {};

    JUCE_DECLARE_WEAK_REFERENCEABLE (VoiceSettingsComponent)
};
} // namespace glimmerkey::views
