#pragma once

#include "voice/analysis/TrackerFrame.h"
#include "voice/common/DoubleBufferedCurve.h"
#include "voice/engine/RoutePanelMeters.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoiceMidiSender.h"

#include <array>
#include <atomic>

namespace glimmerkey::voice
{
/** The voice engine's continuous controls: eleven routes that read a measure of the voice, map it
    through a user-drawn response curve, smooth it with an adaptive lag and send it as a controller
    (7 or 14 bits, channel 1 and/or 16) or as channel pressure. Runs on the analysis thread; what
    it shows the panel is its RoutePanelMeters, which it writes in place. */
class ExpressionRoutes : public RoutePanelMeters
{
public:
    using ResponseCurve = DoubleBufferedCurve<33>;

    /** What a held frame feeds the routes besides the frame itself. */
    struct PitchState
    {
        double outputPitch = 0.0; ///< unsmoothed output pitch (sung, without the shift)
        int shift = 0;
        int note = 0;
    };

    ExpressionRoutes (const VoiceEngineSettings& settings, const VoiceMidiSender& midi);

    /** The route pass of a held frame, in the order LOUD, OPEN, JAW, TONGUE, NOISE, PITCH, PUNCH,
        CLIP, BEND, GROWL, RESO. */
    void pass (const TrackerFrame& frame, const PitchState& pitch, double hopMs) noexcept;
    /** A releasing frame: the panel values of the note-independent routes move, nothing is sent. */
    void refreshPanel (const TrackerFrame& frame, double trackedPitch, int shift) noexcept;
    /** A releasing frame: LOUD breathes down when it was sending more than 12. */
    void breatheLoudDown (double hopMs, float releaseMs) noexcept;
    /** At note-on: the first values of LOUD, OPEN, NOISE, TONGUE, JAW, PITCH, GROWL and RESO are
        always sent. */
    void forceResend() noexcept;
    /** Starting smoothed values of a new note. */
    void setSmoothed (int kind, float value) noexcept { smoothed[(size_t) kind] = value; }
    float smoothedValue (int kind) const noexcept { return smoothed[(size_t) kind]; }

    /** A note ended: each route with a release time counts down to its rest value. */
    void startReleases (double hopMs) noexcept;
    /** Once per frame, before the gates. */
    void tickRouteReleases() noexcept;

    //==============================================================================
    // The value maps the engine shares
    float levelToLoudness (float level) const noexcept;
    float levelAboveFloor (float level) const noexcept;
    float mixedLoudness (const TrackerFrame& frame) const noexcept;
    static float noiseAmount (float noisiness, float confidence) noexcept;
    /** Pulls a (jaw, tongue) pair toward the nearest calibrated vowel (the settings' vowel points,
        which a voice profile sets) by `vowelTune`. */
    void snapToCalibratedVowel (float& jaw, float& tongue) const noexcept;
    static float smoothRouteValue (float previous, float target, float smooth, double hopMs, int& directionRun) noexcept;
    /** Sends one route's value if it changed; `lastSent` is that route's memory. */
    void sendRouteValue (int target, float value, int& lastSent, int kind) const noexcept;

    //==============================================================================
    /** One response curve per route (message thread writes, analysis thread reads). */
    std::array<ResponseCurve, routeCount> curves;

private:
    void route (int kind, float source, double hopMs, bool send) noexcept;
    void setPanelOutput (int kind, float value) noexcept;

    const VoiceEngineSettings& settings;
    const VoiceMidiSender& midi;
    std::array<float, routeCount> smoothed {};
    std::array<int, routeCount> directionRun {};
    std::array<int, routeCount> lastSent {};
    std::array<int, routeCount> releaseCountdown {};
    float jaw = 0.5f, tongue = 0.5f;
    float lastReso = 0.0f;
    float punchEnvelope = 0.0f;
};
} // namespace glimmerkey::voice
