#pragma once

#include "voice/engine/TriggerDetector.h"
#include "voice/triggers/VoiceTrigger.h"

#include <array>
#include <vector>

namespace glimmerkey::voice
{
class VoicePanelEngine;

/** The detector records built from the taught pads (the first 8): each pad's takes as
    33-dimensional match vectors, weights that favour the dimensions telling the pads apart, a
    similarity floor from how well the pad's own takes agree, and its loudness, brightness and
    tilt ranges and type-dependent decision values. */
struct TriggerTable
{
    std::array<TriggerSlot, TriggerDetector::maxSlots> slots {};
    int count = 0;
    /** At least one pad has a template (taught at least once), so the table can fire. */
    bool anyTemplate = false;
};

/** Builds the table without touching the heap (its scratch lives in thread-local storage). */
void buildTriggerTable (const std::vector<VoiceTrigger>& pads, double hopMs, TriggerTable& table) noexcept;

/** Rebuilds the table, hands it to the engine's detector and sets the engine's active flag: on
    when `triggersOn` (the panel's master switch) and a published pad has a template. Returns that
    flag. */
bool computeTriggerFeatures (const std::vector<VoiceTrigger>& pads, VoicePanelEngine& engine, bool triggersOn);
} // namespace glimmerkey::voice
