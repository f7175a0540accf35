/*
 * Runs the plug-in from the device callbacks: preparation when the device starts, one processBlock
 * per callback, release when it stops. The transport's beginBlock and endBlock frame each block,
 * so the play head's answers and the beats logged with MIDI events belong to the same block.
 */
#include "BlockPlayer.h"

namespace glimmerkey::testhost
{
BlockPlayer::BlockPlayer (juce::AudioPluginInstance& p, HostTransport& t, MidiLog& l) : plugin (p), transport (t), log (l)
{
}

void BlockPlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    sampleRate = device->getCurrentSampleRate();
    preparedBlockSize = device->getCurrentBufferSizeSamples();
    plugin.setPlayHead (&transport);
    plugin.setRateAndBufferSizeDetails (sampleRate, preparedBlockSize);
    plugin.prepareToPlay (sampleRate, preparedBlockSize);
    // processBlock works in place, so one buffer has to hold the larger of the input and output
    // counts, and at least two channels.
    buffer.setSize (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), preparedBlockSize);
    midi.ensureSize (8192);
}

void BlockPlayer::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                                    const juce::AudioIODeviceCallbackContext&)
{
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
    // A block longer than the prepared size would overrun the buffer; it leaves before the
    // transport moves.
    if (numSamples > preparedBlockSize)
        return;

    transport.beginBlock (sampleRate);
    {
        // The plug-in's lock is held while it is suspended or its state changes: a block that
        // finds it taken passes by, as a DAW's engine lets it.
        const juce::ScopedTryLock lock (plugin.getCallbackLock());
        if (lock.isLocked() && ! plugin.isSuspended())
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
            block.clear();
            midi.clear();
            plugin.processBlock (block, midi);
            for (const auto event : midi)
                log.add (event.data, event.numBytes, transport.beatAt (event.samplePosition));
        }
    }
    // Outside the lock's scope: host time moves on even when the plug-in's block was passed over.
    transport.endBlock (numSamples);
    blocks.fetch_add (1);
}

void BlockPlayer::audioDeviceStopped()
{
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
}
} // namespace glimmerkey::testhost
