#pragma once

#include "views/voice/CurvePadModel.h"
#include "views/voice/triggers/TriggerPadState.h"

#include <array>
#include <vector>

namespace glimmerkey::views
{
/** The curve pads whose shapes the window keeps, in the order a voice preset stores them. */
enum VoicePad
{
    padDyn = 0,
    padLoud,
    padMouth,
    padNoise,
    padTongue,
    padJaw,
    padPitch,
    padGrowl,
    padReso,
    padBend,
    padClip,
    padPunch,
    voicePadCount
};

/** What the window keeps of voice input for as long as it lives: the switches the take gate reads,
    and the panel's settings that belong to no engine (curve shapes, link toggles, choices).
    The voice panel is rebuilt often (presets, closing the window) and starts from these. */
struct VoiceEditorState
{
    bool liveVoiceInput = false;   ///< the engine follows the voice between takes too
    bool voiceInputSwitch = false; ///< voice mode: the microphone switch (switchVoiceInput)
    bool voiceInputEnabled = false; ///< live analysis running (setVoiceInputEnabled)
    bool recNotes = true;          ///< a take prints the notes
    bool recExpr = true, recTrigs = true;
    bool monNotes = true, monExpr = true, monTrigs = true;
    bool recordArmed = false;      ///< the panel's record button
    bool recordOnPlay = false;     ///< voice mode arms recording so Play starts a take
    /** Counts the take-state resets a starting take asks of the panel (tempo, loop window). */
    int takeStateResets = 0;

    /** One stored point list per pad (empty until a panel seeds it). */
    std::array<std::vector<CurvePoint>, voicePadCount> padCurves;
    int curvePreset = 1;           ///< dynamics preset combo id 1..6
    /** Card widths share the card strip by these weights (audio, vowel, pitch). */
    std::array<float, 3> cardWeights { 1.75f, 0.7f, 1.05f };
    int stripExtra = 0;            ///< extra height of the card strip, design pixels 0..220
    bool stripPinned = false;      ///< the user set that height with the grip
    bool gateSame = true;          ///< NOTE OFF follows NOTE ON
    bool anchorQuiet = true;       ///< QUIET rides NOTE ON
    int style = 1;                 ///< Style combo id 1..5
    int keyChoice = 100;           ///< 100 follows the roll, 1..12 C..B
    int scale = 1;                 ///< scale combo id 1..8
    int scaleSel = 1;              ///< 1 follow the roll, 0 chromatic, 2..8 scale id
    int scaleRoot = 0;
    int tuneBindSource = -1;       ///< -1 always on, 0 MIDI key, 1 middle mouse, 2 Ctrl, 3 Alt
    bool tuneBindHold = true;
    bool flatNotes = false;        ///< the stored plain-notes choice
    bool scanOverlay = false;      ///< analyse each take into the spectrogram overlay
    bool voiceTrace = true;        ///< draw the note being sung on the roll
    bool previewPlayback = true;   ///< the live preview keeps sounding while the transport plays (kept with presets)
    int exprSpacingMs = 15;        ///< print detail: 30, 15, 8 or 4 ms between printed points
    std::array<int, 11> routeSpacingMs {}; ///< per route; 0 = same as all
    std::vector<int> routeSlots { 0, 1 }; ///< the route rows shown, by kind
    TriggerPadState triggerPads;
};
} // namespace glimmerkey::views
