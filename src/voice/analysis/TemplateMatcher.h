#pragma once

#include "voice/analysis/TrackerFrame.h"

namespace glimmerkey::voice
{
/** Matches a frame's timbre vector against calibrated templates: the best class, its coordinates on
    the vowel axes (blended with the runner-up), its lead over other classes weighted by level, and
    how many frames in a row it has held. */
class TemplateMatcher
{
public:
    /** Fills the class fields of `frame` from `bank`; `levelHold` is the tracker's level hold. */
    void match (const TemplateBank& bank, float levelHold, TrackerFrame& frame) noexcept;

private:
    int lastClass = -1;
    int classRun = 0;
};
} // namespace glimmerkey::voice
