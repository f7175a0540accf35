// Runs the hosted plug-in's audio blocks.
#pragma once

#include "HostTransport.h"
#include "MidiLog.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace glimmerkey::testhost
{
/** The device callback that plays the plug-in as a DAW's engine does: block after block with the
    host's play head, its audio cleared (nothing is heard) and every MIDI event it puts out handed
    to the log. */
class BlockPlayer final : public juce::AudioIODeviceCallback
{
public:
    BlockPlayer (juce::AudioPluginInstance& plugin, HostTransport& transport, MidiLog& log);

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceStopped() override;

    /** Blocks the plug-in ran (any thread). */
    std::int64_t blocksRun() const noexcept { return blocks.load(); }

private:
    juce::AudioPluginInstance& plugin;
    HostTransport& transport;
    MidiLog& log;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    double sampleRate = 48000.0;
    int preparedBlockSize = 0;
    std::atomic<std::int64_t> blocks { 0 };
};
} // namespace glimmerkey::testhost
