#pragma once

namespace glimmerkey::voice
{
class NsdfPitchSearch;

/** Sub-harmonic roughness (growl): how much stronger the period twice as long, or half as long, is
    than the chosen one, median-filtered over three frames and held with a slow decay. */
class RoughnessFollower
{
public:
    /** A frame with a period: returns the held growl value 0..1. */
    float update (const NsdfPitchSearch& search, int lag) noexcept;
    /** A silent frame: the held value decays faster. */
    void decay() noexcept { hold *= 0.9f; }
    float held() const noexcept { return hold; }

private:
    float previous1 = 0.0f, previous2 = 0.0f;
    float hold = 0.0f;
};
} // namespace glimmerkey::voice
