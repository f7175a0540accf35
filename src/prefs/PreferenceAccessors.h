#pragma once

#include "prefs/Preferences.h"

#include <climits>
#include <cmath>

namespace glimmerkey::prefs
{
struct Theme;

/** Typed accessors over the one preferences store: a getter named after each settings.json key
    and a setter named "set" + the key that bounds the value, stores it and saves at once. The
    setters behind sliders take a save-now flag: a drag calls them with false and saves once when
    the mouse is released. No value is kept here; the store is the only copy. Message thread. */
class PreferenceAccessors
{
public:
    explicit PreferenceAccessors (Preferences& store = Preferences::instance()) noexcept : p (store) {}

#define GK_PREF_FLAG(key, Key) \
    bool key() const noexcept { return p.key; } \
    void set##Key (bool value) { p.key = value; p.save(); }
#define GK_PREF_INT(key, Key, low, high) \
    int key() const noexcept { return p.key; } \
    void set##Key (int value) { p.key = juce::jlimit (low, high, value); p.save(); }
#define GK_PREF_SLIDER(key, Key, low, high) \
    float key() const noexcept { return p.key; } \
    void set##Key (float value, bool saveNow) { storeBounded (p.key, value, low, high); if (saveNow) p.save(); }

    GK_PREF_FLAG (navBarVisible, NavBarVisible)
    GK_PREF_FLAG (showStatusHints, ShowStatusHints)
    GK_PREF_FLAG (showPitchPoints, ShowPitchPoints)
    GK_PREF_FLAG (pitchLabelsCents, PitchLabelsCents)
    GK_PREF_FLAG (realisticPianoKeys, RealisticPianoKeys)
    GK_PREF_FLAG (barGroupShading, BarGroupShading)
    GK_PREF_FLAG (noteStrikeAnim, NoteStrikeAnim)
    GK_PREF_FLAG (deleteAnimation, DeleteAnimation)
    GK_PREF_FLAG (showChordReadout, ShowChordReadout)
    GK_PREF_FLAG (showLfoGenesis, ShowLfoGenesis)
    GK_PREF_FLAG (showStopLine2, ShowStopLine2)
    GK_PREF_FLAG (showStartLine, ShowStartLine)
    GK_PREF_FLAG (hideGhostsDuringPlayback, HideGhostsDuringPlayback)
    GK_PREF_FLAG (stampPanelCollapsed, StampPanelCollapsed)
    GK_PREF_FLAG (quickBarCollapsed, QuickBarCollapsed)
    GK_PREF_FLAG (useSoftwareRenderer, UseSoftwareRenderer)
    GK_PREF_FLAG (showQuickStartOnOpen, ShowQuickStartOnOpen)
    GK_PREF_FLAG (viewBeforeBarOne, ViewBeforeBarOne)
    GK_PREF_FLAG (autoExpandTimeline, AutoExpandTimeline)
    GK_PREF_FLAG (cameraRightClickFollow, CameraRightClickFollow)
    GK_PREF_FLAG (freeTransformShortcut, FreeTransformShortcut)
    GK_PREF_FLAG (holdEraseHover, HoldEraseHover)
    GK_PREF_FLAG (gamepadEnabled, GamepadEnabled)
    GK_PREF_FLAG (rulerSound, RulerSound)
    GK_PREF_FLAG (warpHintDismissed, WarpHintDismissed)
    GK_PREF_FLAG (scanOverlayOnTop, ScanOverlayOnTop)
    GK_PREF_FLAG (scanGhostNotes, ScanGhostNotes)
    GK_PREF_FLAG (scanAnchorSnap, ScanAnchorSnap)
    GK_PREF_FLAG (auditionWhilePlaying, AuditionWhilePlaying)
    GK_PREF_FLAG (recordCountIn, RecordCountIn)
    GK_PREF_FLAG (recordCaptureLFOs, RecordCaptureLFOs)
    GK_PREF_FLAG (preserveFineTuning, PreserveFineTuning)
    GK_PREF_FLAG (mpeHighSampleRecording, MpeHighSampleRecording)
    GK_PREF_FLAG (brushSnapStart2, BrushSnapStart2)
    GK_PREF_FLAG (autosaveEnabled, AutosaveEnabled)
    GK_PREF_FLAG (autosaveNextToSketch, AutosaveNextToSketch)
    GK_PREF_FLAG (exportIncludePressure, ExportIncludePressure)
    GK_PREF_FLAG (exportIncludeSlide, ExportIncludeSlide)
    GK_PREF_FLAG (exportIncludePan, ExportIncludePan)
    GK_PREF_FLAG (exportOneTrackPerChannel, ExportOneTrackPerChannel)
    GK_PREF_FLAG (usageTelemetryEnabled, UsageTelemetryEnabled)
    GK_PREF_FLAG (playheadImageTint, PlayheadImageTint)

    GK_PREF_INT (rightClickMode, RightClickMode, 0, 1)
    GK_PREF_INT (rightClickPointsMode, RightClickPointsMode, 0, 1)
    GK_PREF_INT (transposeFollow, TransposeFollow, 0, 2)
    GK_PREF_INT (prefsTab2, PrefsTab2, 0, 5)
    GK_PREF_INT (noteShading, NoteShading, 0, 3)
    GK_PREF_INT (bentNoteShading, BentNoteShading, 0, 2)
    GK_PREF_INT (scanPanelTab, ScanPanelTab, 0, 4)
    GK_PREF_INT (scanPanelSections2, ScanPanelSections2, INT_MIN, INT_MAX)
    GK_PREF_INT (jiRootSource, JiRootSource, INT_MIN, INT_MAX)
    GK_PREF_INT (autosaveIntervalMin, AutosaveIntervalMin, 1, 60)
    GK_PREF_INT (autosaveKeep, AutosaveKeep, 1, 100)
    GK_PREF_INT (recordOffsetMs, RecordOffsetMs, -150, 150)
    GK_PREF_INT (recordSimplifyMode, RecordSimplifyMode, 0, 2)
    GK_PREF_INT (exportMidiFormat, ExportMidiFormat, -1, 4)
    GK_PREF_INT (exportBendRange, ExportBendRange, 1, 96)
    GK_PREF_INT (exportMidiRange, ExportMidiRange, 0, 3)

    GK_PREF_SLIDER (noteShadingDepth, NoteShadingDepth, 0.0f, 2.0f)
    GK_PREF_SLIDER (recordSimplifyStrength, RecordSimplifyStrength, 0.0f, 1.0f)
    GK_PREF_SLIDER (recordSimplifyStrengthExpr, RecordSimplifyStrengthExpr, 0.0f, 1.0f)
    GK_PREF_SLIDER (cameraFollowSmoothing, CameraFollowSmoothing, 0.0f, 1.0f)
    GK_PREF_SLIDER (brushSimplify, BrushSimplify, 0.05f, 1.0f)

#undef GK_PREF_FLAG
#undef GK_PREF_INT
#undef GK_PREF_SLIDER

    float middleDragZoomSpeed() const noexcept { return p.middleDragZoomSpeed; }
    double followOffset() const noexcept { return p.followOffset; }

    /** The view's shake while playing, 0..1; kept for the session only. */
    float cameraShake() const noexcept { return p.cameraFollowAmount; }
    void setCameraShake (float value, bool saveNow);
    /** Recorded takes also keep their untouched copy; kept for the session only. */
    bool recordRawAndSimplified() const noexcept { return p.recordRawAndSimplified; }
    void setRecordRawAndSimplified (bool value);

    int uiScale() const noexcept { return p.uiScale; }
    int uiScalePlugin() const noexcept { return p.uiScalePlugin; }
    /** 75..200 percent, into "uiScalePlugin" in the plug-in scale mode, else into "uiScale" (and
        the scale counts as chosen). */
    void setUiScale (int percent);

    juce::uint32 brushColour() const noexcept { return p.brushColour; }
    /** Stores the colour; a colour other than 0 moves to the front of the recent colours (at most
        6, none twice). */
    void setBrushColour (juce::uint32 colour);
    const std::vector<juce::uint32>& brushRecentColours() const noexcept { return p.brushRecentColours; }

    int pianoKeyUserWidth() const noexcept { return p.pianoKeyUserWidth; }
    /** 0 or less: automatic (0); 1..27 become 28; above 240, 240. */
    void setPianoKeyUserWidth (int width);

    float gridOpacity() const noexcept { return p.gridOpacity; }
    /** 0..1, remembered for the theme too. */
    void setGridOpacity (const Theme& theme, float value);

    juce::String stampAuditionKey() const { return p.stampAuditionKey; }
    void setStampAuditionKey (const juce::String& description);
    juce::String playheadImageFile() const { return p.playheadImageFile; }
    void setPlayheadImageFile (const juce::String& path);

    /** "ui_scale N | plugin_context 0|1 | uiScale N chosen 0|1 | uiScalePlugin N | fit N default N". */
    juce::String uiScaleReport() const;

private:
    static void storeBounded (float& target, float value, float low, float high) noexcept
    {
        if (std::isfinite (value))
            target = juce::jlimit (low, high, value);
    }

    Preferences& p;
};
} // namespace glimmerkey::prefs
