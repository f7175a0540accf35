#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace glimmerkey::prefs
{
/** Every value the preferences store holds, with its built-in default, in the order the store
    declares them. Members that are keys of settings.json bear the key's name; the ones marked
    "runtime only" are never written to the file. */
struct SettingsValues
{
    juce::StringArray customScanPaths;
    juce::String defaultMidiDirectory;
    juce::String sessionId;
    bool showQuickStartOnOpen = true;
    int rightClickMode = 0;
    int transposeFollow = 1;
    bool pitchLabelsCents = true;
    bool headerScopeShown = true;
    juce::String mpeTipsShown;
    int headerScopeRangeMs = 60;
    int headerScopeGain = 0;
    int headerScopeStyle = 0;
    bool headerScopeVolumeColour = false;
    bool headerScopeLock = true;
    int headerScopeLockNote = 0;
    int headerScopeCycles = 0;
    int rightClickPointsMode = 1;
    bool showPitchPoints = true;
    bool showStatusHints = true;
    bool noteStrikeAnim = false;
    bool pillCalloutDismissed = false;
    bool stampPanelCollapsed = false;
    int prefsTab2 = 0;
    int uiScale = 100;
    bool uiScaleChosen = false;
    int uiScalePlugin = -1;
    int fitScalePercent = 100;       // runtime only: largest scale at which the plug-in window fits
    int suggestedScalePercent = 100; // runtime only: scale suggested for the screen
    bool runningAsPlugin = false;    // runtime only: selects which scale setting applies
    bool showSynthQuickStart = true;
    bool showModeOnboarding = true;
    bool realisticPianoKeys = true;
    int noteShading = 0;
    int bentNoteShading = 0;
    float noteShadingDepth = 1.0f;
    bool scanOverlayOnTop = false;
    bool scanGhostNotes = false;
    bool autosaveEnabled = true;
    int autosaveIntervalMin = 2;
    int autosaveKeep = 10;
    bool autosaveNextToSketch = false;
    int scanPanelSections2 = 33;
    int scanPanelTab = 1;
    int jiRootSource = 0;
    bool viewBeforeBarOne = true;
    bool clapNoteExpressions = false;
    bool barGroupShading = false;
    juce::String playheadImageFile;
    float playheadImageSize = 28.0f;
    float playheadImageAnchorX = 0.5f;
    float playheadImageAnchorY = 0.0f;
    bool playheadImageTint = true;
    bool timeSnapping = true;
    bool scanAnchorSnap = true;
    bool pitchSnapping = true;
    float scaleWashBrightness = 1.0f;
    int pitchBendRange = 48;
    int recordOffsetMs = 0;
    double followOffset = 0.0;
    float trackpadScrollSpeed = 4.0f;
    float mouseWheelSpeed = 1.0f;
    float middleDragZoomSpeed = 1.0f;
    bool autoExpandTimeline = false;
    bool hideGhostsDuringPlayback = false;
    bool showStopLine2 = false;
    bool showStartLine = false;
    bool showChordReadout = true;
    bool showLfoGenesis = true;
    bool deleteAnimation = true;
    int autoGridDensity = 1;
    bool automationPanelOpen = false;
    bool gamepadEnabled = false;
    bool freeTransformShortcut = true;
    bool holdEraseHover = false;
    juce::String stampAuditionKey;
    bool warpHintDismissed = false;
    bool viewTipArmed = false;
    bool viewTipDismissed = false;
    bool bitwigTipShown = false;
    bool freeTransformSnapX2 = true;
    bool freeTransformSnapY2 = true;
    bool shiftScaleHintDismissed2 = false;
    int quickDetuneVoices = 3;
    bool navBarVisible = true;
    double quickDetuneSpread = 0.5;
    bool mpeHighSampleRecording = false;
    int recordSimplifyMode = 0;
    float recordSimplifyStrength = 1.0f;
    float recordSimplifyStrengthExpr = 0.75f;
    bool recordCaptureLFOs = true;
    bool midiInputsChosen = false;
    bool preserveFineTuning = false;
    bool voicePolishPass = true;
    bool recordRawAndSimplified = false; // runtime only: also keep an untouched copy of recorded takes
    bool mixerPanelOpen = false;
    bool playlistOpen = false;
    int playlistHeight = 150;
    bool synthOpensDetached = true;
    int mixerPanelX = -1;
    int mixerPanelY = -1;
    int keyAnalysisBars = 4;
    float cameraFollowSmoothing = 0.5f;
    bool cameraRightClickFollow = true;
    float cameraFollowAmount = 0.0f; // runtime only: second slider of the camera settings
    bool recordCountIn = true;
    bool auditionWhilePlaying = true;
    bool rulerSound = true;
    float brushSimplify = 0.3f;
    bool brushSnapStart2 = false;
    juce::uint32 brushColour = 0;
    std::vector<juce::uint32> brushRecentColours;
    float gridOpacity = 0.65f;
    int pianoKeyUserWidth = 0;
    bool synthSpaceLock = false;
    std::map<juce::String, float> themeGridOpacity;
    std::map<juce::String, float> themeGridTone;
    std::map<juce::String, int> synthTierOverrides;
    /** Where the synth-guide table is fetched from (HTTPS; empty fetches nothing). */
    juce::String synthGuideAddress = "https://glimmerkey.example/api/synth-guides.json";
    int exportMidiFormat = -1;
    int exportBendRange = 48;
    bool exportIncludePressure = true;
    bool exportIncludeSlide = true;
    bool exportIncludePan = true;
    bool exportOneTrackPerChannel = false;
    int exportMidiRange = 0;
    int pluginHostingMode = 0;
    bool quickBarCollapsed = false;
    int assignWidthSource = 0; // runtime only: travels in the plug-in state, not in settings.json
    int keyboardLayout = 0;
    bool useSoftwareRenderer = false;
    int settingsSchemaVersion = 0;
    bool detachedSynthOnTop = true;
    bool usageTelemetryEnabled = false;
    juce::String lastBrowseDirectory;
    juce::String lastSketchDirectory;
    juce::StringArray seenNewsIds;
    juce::String lastSeenWhatsNewVersion;
    bool showWhatsNewOnStartup = true;
    bool firstRun = false; // runtime only: no settings file existed at start-up
};
} // namespace glimmerkey::prefs
