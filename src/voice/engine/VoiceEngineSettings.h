#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::voice
{
/** The eleven expression routes, in the order of their arrays. */
enum RouteKind
{
    routeLoud = 0,
    routeOpen,
    routeJaw,
    routeTongue,
    routeNoise,
    routePitch,
    routeGrowl,
    routeReso,
    routeBend,
    routeClip,
    routePunch,
    routeCount
};

/** Every setting of the voice engine: single atomic values written by the message thread (the
    voice panel, presets, profiles, the saved state) and read by the analysis thread once per
    frame. Beat values are doubles. */
struct VoiceEngineSettings
{
    VoiceEngineSettings();

    // Notes
    std::atomic<float> sensitivity { 0.45f };     ///< confidence to start a note (Clarity)
    std::atomic<int> octaveShift { 0 };
    std::atomic<int> semitoneShift { 0 };
    std::atomic<float> gateOn { 0.126f };         ///< peak level to start a note
    std::atomic<float> gateOff { 0.05f };         ///< peak level under which a note releases
    std::atomic<float> releaseMs { 30.0f };
    std::atomic<float> styleMaxSlew { 45.0f };    ///< semitones per second a weak frame may move
    std::atomic<float> styleSolidClarity { 0.75f };
    std::atomic<float> breathGuard { 0.0f };
    std::atomic<float> velLookaheadMs { 15.0f };
    std::atomic<bool> offOnGateOffOnly { true };
    std::atomic<int> noteEntryMode { 0 };         ///< 0 Instant, 1 Smooth, 2 Melody, 3 Staccato
    std::atomic<bool> stacPreviewBend { true };
    std::atomic<int> retrigGuardMs { 40 };
    std::atomic<int> attackHoldMs { 60 };
    std::atomic<float> splitInterval { 24.0f };
    std::atomic<int> bendPolicy { 0 };            ///< 0 MPE bends, 1 plain notes
    std::atomic<float> renoteCents { 60.0f };
    std::atomic<double> renoteStepBeats { 0.0 };
    std::atomic<int> velSource { 0 };             ///< 0 loudness, 1 attack speed, 2 both
    std::atomic<bool> renoteLegato { true };
    std::atomic<bool> noiseStartsNotes { true };
    std::atomic<float> pitchRangeLow { 36.0f };
    std::atomic<float> pitchRangeHigh { 84.0f };
    std::atomic<double> tempo { 120.0 };
    std::atomic<double> hostBeatPosition { 0.0 };
    std::atomic<bool> hostPositionValid { false };
    std::atomic<bool> notesMuted { false };
    std::atomic<bool> expressionMuted { false };
    std::atomic<bool> triggersMuted { false };

    // Expression routes, indexed by RouteKind
    std::array<std::atomic<bool>, routeCount> routeOn;
    std::array<std::atomic<int>, routeCount> routeTarget;   ///< controller 0..127, negative = channel pressure
    std::array<std::atomic<float>, routeCount> routeSmooth;
    std::array<std::atomic<bool>, routeCount> routeInvert;
    std::array<std::atomic<int>, routeCount> routeReleaseMs;
    std::array<std::atomic<int>, routeCount> routeCcScope;  ///< 0,1 both channels, 2 channel 1, 3 channel 16
    std::atomic<bool> cc14bit { false };
    std::atomic<bool> noiseInvert { false };
    std::atomic<int> noiseMode { 0 };             ///< 0 Balance, 1 Amount
    std::atomic<float> vowelTune { 0.0f };
    std::atomic<float> loudPeakMix { 0.0f };
    std::atomic<float> loudFloorDb { -34.0f };
    std::atomic<float> loudTopDb { -8.0f };

    // Vowels: the calibrated vowel points (normalised F1, F2) in the order OO, EE, EH, AH, OH, set
    // by a voice profile, and the formant scale and vowel-map layers the panel keeps
    std::array<std::atomic<float>, 5> vowelPointF1;
    std::array<std::atomic<float>, 5> vowelPointF2;
    std::atomic<float> formantScale { 1.0f };
    std::atomic<bool> mapShowOut { true }, mapShowMeas { true }, mapShowTmpl { true };

    // Percussive triggers
    std::atomic<bool> triggersActive { false };
    std::atomic<int> trigWait { 2 };              ///< 1..3
    std::atomic<bool> triggerTeaching { false };

    // Pitch correction
    std::atomic<float> autoTuneAmount { 1.0f };
    std::atomic<float> retuneMs { 10.0f };
    std::atomic<float> flexAmount { 0.5f };
    std::atomic<float> humanizeAmt { 0.4f };
    std::atomic<int> tuneScaleMask { 4095 };      ///< bit k allows pitch class k (0 = C); 0 = no scale
    std::atomic<bool> tuneGate { true };
    std::atomic<bool> noteSnapKey { true };
    std::atomic<int> pitchSmoothWin { 5 };

    /** The shift in semitones applied to every note. */
    int shift() const noexcept { return octaveShift.load() * 12 + semitoneShift.load(); }
};
} // namespace glimmerkey::voice
