#pragma once

#include "voice/engine/TriggerSlot.h"
#include "voice/engine/VoiceEngineReadout.h"

#include <array>

namespace glimmerkey::voice
{
/** What the voice panel does with the live engine for the window's life, besides reading it:
    writes its settings and the routes' response curves, takes the pitch range the guided setup
    heard, and loads and measures the trigger pads. The frames, the preparation and the release
    stay with whoever drives the engine (`VoiceEngineDriver`). Message thread. */
class VoicePanelEngine : public VoiceEngineReadout
{
public:
    using VoiceEngineReadout::liveSettings;
    virtual VoiceEngineSettings& liveSettings() noexcept = 0;

    /** One route's response curve (the analysis thread picks it up at its next frame). */
    virtual void storeRouteCurve (int kind, const float* points, int count) noexcept = 0;
    /** The lowest and highest pitch heard since the last take (0: none), forgetting them. */
    virtual float takeLowestPitchHeard() noexcept = 0;
    virtual float takeHighestPitchHeard() noexcept = 0;

    /** Replaces the trigger detector's slots (double-buffered). */
    virtual void loadTriggerSlots (const std::array<TriggerSlot, 8>& slots, int count) = 0;
    /** Forgets the last guard measurement and arms a new one. */
    virtual void armTriggerGuard() noexcept = 0;
    /** The guard measurement's result once it has one, forgetting it; -1 while there is none. */
    virtual float takeTriggerGuardResult() noexcept = 0;
};
} // namespace glimmerkey::voice
