#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
/** The settings a layer's analysis run started with, filled further by the run (its mono audio and
    rate), then frozen and shared by the snapshot and by extraction requests. */
struct SpectralSourceContext
{
    std::shared_ptr<const std::vector<float>> audio;
    double sampleRate = 48000.0;
    std::int32_t sampleCount = 0;
    std::int32_t fftSize = 1024;
    std::uint8_t fftOrder = 10;
    std::int32_t fftMode = 0;
    std::int32_t hop = 256;
    std::int32_t blendMode = 0;
    std::int32_t channelMode = 0;
    bool blend = false;
    double tempo = 120.0;
    double anchorBeat = 0.0;
    double fileTempo = -1.0;
    double userOffsetBeats = 0.0;
    double mp3DelayBeats = 0.0;
    float referencePitch = 440.0f;
    bool stretched = false; ///< the playback was stretched to the file tempo

    /** Beats per minute of the audio on the timeline: the file tempo when the playback was
        stretched to it (its beats then fall on the host's), else the run's tempo. */
    double timelineTempo() const noexcept { return stretched && fileTempo > 0.0 ? fileTempo : (tempo > 0.0 ? tempo : 120.0); }

    /** The beat on the timeline at which the first sample of `audio` lies. */
    double firstSampleBeat() const noexcept { return userOffsetBeats + anchorBeat - mp3DelayBeats; }
};
} // namespace glimmerkey::spectral
