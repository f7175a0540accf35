#pragma once

#include "processor/state/StateParts.h"
#include "processor/state/TriggerRouteXml.h"
#include "processor/state/ViewStateValues.h"
#include "processor/triggers/TriggerModRoute.h"
#include "theory/KeySpelling.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::processor::state
{
/** The version as the saved state carries it. */
constexpr const char* savedStateVersion = "0.9.10.1";
/** The schema name of the saved state's root element. */
constexpr const char* savedStateSchema = "glimmerkey-sketch/1";

/** Every attribute of the saved state's root element, named exactly like the attribute and
    initialised to the value the reader takes when the attribute is absent.

    The writer fills one from the processor and hands it to `writeRootAttributes`; the reader gets
    one from `readRootAttributes` with every default, clamp and derived rule already applied, and
    applies it in its own order. Attributes the reader does not apply ("version" to "nativeSha256"
    except the identity, "displayName", "dirty" ...) are still filled for inspection. */
struct SavedRootAttributes
{
    // Identity and summary
    juce::String version { savedStateVersion };
    juce::String schema { savedStateSchema };
    juce::String sketchId;
    juce::String revisionId;
    juce::String parentRevisionId;
    juce::String revisionKind;
    juce::String createdAt;
    juce::String displayName;
    int dirty = 0;
    int boundPattern = 0;
    int liveState = 0;
    int patternCount = 0;
    int noteCount = 0;
    juce::String nativeSha256;    ///< written only when noteCount <= maxFingerprintNotes
    juce::String instanceName;    ///< written only when not empty
    int voiceBus = 0;

    // Transport and loop
    int timeSigNum = 4;
    int timeSigDen = 4;
    bool timeSigFollowHost = false; ///< always written as 0
    double loopStartBar = 1.0;
    double loopEndBeat = -1.0;
    bool loopEndManual = false;
    double tempoBpm = 120.0;      ///< valid only when hasTempoBpm (20..999)
    double loopWrapStart = 0.0;
    double loopEndEffective = 16.0;
    bool grooveOn = false;
    float grooveSwing = 0.0f;
    float grooveAmount = 1.0f;
    float grooveTighten = 0.0f;
    float grooveAccent = 0.0f;
    int grooveDiv = 4;
    double loopCount = 0.0;

    // Output
    bool outputEnabled = true;
    bool midiOutputEnabled = true;     ///< the reader always gives true
    bool internalAudioEnabled = false; ///< the reader always gives false
    bool iaOffBitwig = false;          ///< written only when set
    int mpePitchBendRange = 48;
    int mpeManagerBendRange = 2;
    bool mpeWheelEnabled = false;
    int midiOutputMode = 0;
    bool multiChannelOut = false;
    int multiChLo = 1;
    int multiChHi = 8;
    int monoBendRange = 12;

    // Triggers
    int playbackMode = 0; ///< as stored; see resolvePlaybackMode
    int triggerNote = -1;
    bool triggerEnabled = false;
    bool triggerLoopWhileHeld = true;
    bool triggerTieAtLoop = false;
    int stateAutoTiming = 0;
    int triggerPolyMode = 0;
    /** Stands for "triggerModRouteCount" and the per-route attributes; curves come from the
        "triggerModRoute<n>Curve" children. */
    std::vector<TriggerModRoute> triggerModRoutes;

    // Scale (the key spelling is built from these)
    bool scaleHighlight = false;
    int scaleRoot = 0;
    int scaleMode = 0;
    bool scaleFlats = false;
    bool scaleKeyChosen = false;

    // Look
    int assignWidthSrc = 0;

    // Built-in instrument choice and SoundFont player
    bool useBuiltInSynth = true;
    bool useSamplerMode = false;
    bool useSoundFontMode = false;
    juce::String bisSfFile; ///< written only when not empty
    int bisSfPreset = 0;
    float bisSfLevel = 0.0f;
    float bisSfPress = 0.0f;
    bool bisSfBendAuto = true;
    double bisSfBend = 2.0;
    int bisSfPitch = 0; ///< the reader gives 1 only for a stored 1, else 0
    float bisSfXfadeMs = 50.0f;
    int bisSfBends = 0;

    // Sampler
    juce::String bisSmpFile; ///< written only when not empty: leave it empty when the file is gone
    int bisSmpRoot = 60;
    int bisSmpLoopMode = 0;
    int bisSmpLoopStart = 0;
    int bisSmpLoopEnd = 0;
    int bisSmpStart = 0;
    int bisSmpEnd = 0;
    int bisSmpOct = 0;
    int bisSmpSemi = 0;
    float bisSmpLevel = 0.0f;
    int bisSmpInterp = 1;
    double bisSmpAtk = 0.005;
    double bisSmpHold = 0.0;
    double bisSmpDec = 0.1;
    double bisSmpSus = 1.0;
    double bisSmpRel = 0.05;
    bool bisSmpFiltOn = true;
    int bisSmpFiltType = 1;
    double bisSmpFiltCut = 20000.0;
    double bisSmpFiltRes = 0.0;
    double bisSmpFiltDrv = 0.0;
    double bisSmpFiltMix = 1.0;
    int bisSmpXfade = -1;

    // Metronome, MIDI devices and the sketch file
    float metroVol = 1.0f;
    int metroSound = 2;
    int midiClickCh = 16;
    int midiClickNote = 69;
    juce::String midiInDev;  ///< identifiers joined with "|"; see midiInputIdentifiers
    juce::String midiOutDev;
    int midiOutRate = 0;
    bool midiInIgnoreHost = false; ///< written; the reader always gives false
    juce::String sketchPath;

    // The playlist
    int playlistMode = -1; ///< the window's playlist mode (1 its timeline plays); written once chosen

    /** The window's own values (view, tools, dialogs, video, tuning snap...), each written at
        its place among the attributes above, then the keys window parts declared. */
    ViewStateValues view = ViewStateValues::readerDefaults();

    // Read but never written
    bool keepArrangement = false; ///< the reader leaves the arrangement (and ensureArrangement) alone

    // Presence facts, filled by the reader only (the writer ignores them)
    bool hasSketchId = false;         ///< "sketchId" present and not empty; else make a new id (revision fields come back empty)
    bool hasInstanceName = false;     ///< "instanceName" present (even empty)
    bool hasVoiceBus = false;         ///< "voiceBus" present
    bool hasTempoBpm = false;         ///< "tempoBpm" present and above 0; tempoBpm is then clamped to 20..999
    bool hasSoundFontGroup = false;   ///< "bisSfPreset" present: "bisSfFile" to "bisSfBends" were read
    bool hasSamplerFileGroup = false; ///< "bisSmpFile" not empty: root, loop, play range and crossfade were read
    bool hasSamplerSoundGroup = false; ///< "bisSmpLevel" present: "bisSmpOct" to "bisSmpFiltMix" were read
    bool hasSketchPath = false;       ///< "sketchPath" present: clear the sketch file, then set it when valid
};

/** Above this many notes the writer leaves out the notes fingerprint. */
constexpr int maxFingerprintNotes = 20000;

/** Most trigger modulation routes the reader takes. */
constexpr int maxSavedTriggerRoutes = 16;

/** The reader's steps at which values that live outside the saved document are put back: each
    step applies its rows in the saved order, where the reader's sequence of effects wants them. */
enum class LiveStep
{
    none,         ///< taken for the writer only; the reader applies it by a rule of its own
    transport,    ///< time signature, loop start, tempo, playback range
    groove,
    output,
    triggers,
    look,         ///< the note-width source
    instrument,   ///< the instrument mode
    soundFont,    ///< the SoundFont player's settings (only with its group)
    samplerSound, ///< the sampler's sound settings (only with their group)
    metronome,
    ports         ///< the MIDI output rate and the ignore-host switch
};

/** Copies every value that lives outside the saved document (settings the block reads, the
    transport, the instruments, the ports, the identity fields of the store...) into the
    attributes, as the writer saves them. The caller holds the document lock. */
void takeLiveValues (const StateParts& parts, SavedRootAttributes& attributes);

/** Puts the read values of one step back where they live. */
void applyLiveValues (const StateParts& parts, const SavedRootAttributes& attributes, LiveStep step);

/** Whether a window key may not take this name: the processor saves an attribute of it. */
bool isProcessorRootAttributeName (const juce::String& name);

/** Sets the root attributes in the saved order with their "written only when" rules.
    `writeSynthAttributes` is called where the built-in synthesiser's own attributes belong
    (after "bisSfBends", before "bisSmpFile"). Curves are children: see writeTriggerRouteCurves.
    `windowKeys` leaves the window's values out where they are compared apart. */
enum class WindowKeys
{
    written,
    leftOut
};
void writeRootAttributes (const SavedRootAttributes& attributes, juce::XmlElement& root,
                          const std::function<void (juce::XmlElement&)>& writeSynthAttributes = {},
                          WindowKeys windowKeys = WindowKeys::written);

/** Reads every root attribute with its default, clamp and derived rule, and the trigger routes
    with their curves (current form or either legacy form). Never throws; hostile values
    (non-finite numbers, text that is not a number) keep the default. */
SavedRootAttributes readRootAttributes (const juce::XmlElement& root);

/** 0 off, 1 synthesiser, 2 sampler, 3 SoundFont, from the three instrument flags. */
int instrumentModeFromFlags (const SavedRootAttributes& attributes);

/** Sets the three instrument flags from an instrument mode (0..3) for the writer. */
void setInstrumentFlags (SavedRootAttributes& attributes, int instrumentMode);

/** The playback mode after the cues are read: 1 when triggers are on and at least one cue exists,
    else the stored mode. */
int resolvePlaybackMode (const SavedRootAttributes& attributes, int cueCount);

/** The 12-bit pitch-class mask of the scale-table entry at `scaleMode`, clamped to 0..11. */
uint16_t scaleMaskForMode (int scaleMode);

/** The key that the processor's spelling is rebuilt from (root, flats, mask, highlight). */
theory::KeyChoice savedKeyChoice (const SavedRootAttributes& attributes);

/** "midiInDev" split at "|" with empty parts dropped. */
juce::StringArray midiInputIdentifiers (const SavedRootAttributes& attributes);
} // namespace glimmerkey::processor::state
