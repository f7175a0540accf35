#pragma once

#include <array>

namespace glimmerkey::voice
{
/** One drum pad that percussive mouth sounds can fire, taught from example takes. */
struct TriggerSlot
{
    static constexpr int maxTemplates = 12;
    static constexpr int featureSize = 33;

    std::array<float, featureSize> weights {};
    std::array<std::array<float, featureSize>, maxTemplates> templates {};
    int templateCount = 0;           ///< 0 compares the shape, negative never matches
    std::array<float, 16> shape {};
    float levelDb = -30.0f;
    float levelTopDb = -6.0f;
    float velocityHeadroomDb = 6.0f;
    float brightLow = 0.0f, brightHigh = 1.0f;
    float similarityFloor = 0.7f;
    int guardFrames = 5;
    int minFrames = 2;
    float pitchedVeto = 0.8f;
    float quietMarginDb = 20.0f;
    float tiltLow = -2.0f, tiltHigh = 2.0f;
    float brightTolerance = 0.08f;
    bool cutSelf = false;
    float sustainRatio = 0.0f;
    bool holdBack = false;
    int note = 36;
    bool velocityFromHit = true;
    bool enabled = false;

    /** The same slot with every value a file could carry out of range brought back into it. */
    TriggerSlot sanitised() const noexcept;
};
} // namespace glimmerkey::voice
