#pragma once

#include "voice/common/DoubleBufferedCurve.h"

#include <atomic>

namespace glimmerkey::voice
{
/** The input conditioning settings and meters of the voice recorder. Settings are written by the
    message thread and read once per block; meters are written by the audio thread. */
struct InputChainSettings
{
    std::atomic<float> inputGainDb { 0.0f };  ///< fixed gain while `autoGain` is off
    std::atomic<float> lpfHz { 0.0f };        ///< low-pass cut-off; active from 1000 Hz
    std::atomic<float> hpfHz { 55.0f };       ///< high-pass cut-off; active from 30 Hz
    std::atomic<bool> autoGain { false };
    std::atomic<bool> curveEnabled { true };
    std::atomic<bool> monitorInput { false };
    std::atomic<bool> silentPlayback { false };
    /** Output level 0..1 per input level 0..1 (point i at -60 + 60 i / 64 dB). */
    DoubleBufferedCurve<65> inputCurve;

    std::atomic<float> inputLevel { 0.0f };   ///< meter: the curve follower, linear
    std::atomic<float> autoGainDb { 0.0f };   ///< meter: the automatic gain, 0 while off
};
} // namespace glimmerkey::voice
