/*
 * Makes a copy of a pad that the detector can index and score without further checks: counts and
 * note are clamped, and non-finite floats become zero.
 */
#include "voice/engine/TriggerSlot.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}
} // namespace

TriggerSlot TriggerSlot::sanitised() const noexcept
{
    TriggerSlot s = *this;
    // -1 has to survive, as it marks a slot that never matches.
    s.templateCount = std::clamp (s.templateCount, -1, maxTemplates);
    s.guardFrames = std::max (1, s.guardFrames);
    s.minFrames = std::clamp (s.minFrames, 0, 64);
    s.note = std::clamp (s.note, 0, 127);
    for (auto* v : { &s.levelDb, &s.levelTopDb, &s.velocityHeadroomDb, &s.brightLow, &s.brightHigh, &s.similarityFloor,
                     &s.pitchedVeto, &s.quietMarginDb, &s.tiltLow, &s.tiltHigh, &s.brightTolerance, &s.sustainRatio })
        *v = finiteOr (*v, 0.0f);
    // One NaN here would spread through the sums of every cosine that uses it.
    for (auto& w : s.weights)
        w = finiteOr (w, 0.0f);
    for (auto& t : s.templates)
        for (auto& v : t)
            v = finiteOr (v, 0.0f);
    for (auto& v : s.shape)
        v = finiteOr (v, 0.0f);
    return s;
}
} // namespace glimmerkey::voice
