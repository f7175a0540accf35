#pragma once

#include "voice/analysis/LpcEnvelope.h"
#include "voice/analysis/TemplateMatcher.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/analysis/VowelAxes.h"

namespace glimmerkey::voice
{
struct TrackerSettings;

/** The vowel stage of the pitch tracker: spectral envelope, timbre vectors, template matching and
    the vowel axes of voiced frames. Quiet frames are only counted; more than 8 in a row start the
    axes afresh. */
class FormantAnalyser
{
public:
    /** A frame that failed the formant gate (silence included). */
    void countQuietFrame() noexcept;
    /** After silence the smoothed envelope starts again. */
    void invalidateSmoothing() noexcept { envelope.invalidateSmoothing(); }

    /** A voiced frame: fills the vowel fields of `frame` (its rms, noise, brightness and pitch set). */
    void analyse (const float* window, double sampleRate, float levelHold, const TrackerSettings& settings,
                  TrackerFrame& frame) noexcept;

private:
    LpcEnvelope envelope;
    TemplateMatcher matcher;
    /** The settings' template bank as last copied, and the publication it was copied from. */
    TemplateBank bank;
    uint32_t bankVersion = ~0u;
    VowelAxes axes;
    int quietFrames = 999;
    int voicedFrames = 999;
};
} // namespace glimmerkey::voice
