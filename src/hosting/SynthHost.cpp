#include "hosting/SynthHost.h"

void SynthHost::prepareToPlay (double rate, int block)
{
    sampleRate = rate;
    blockSize = block;
    prepared.store (true);
}

void SynthHost::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

void SynthHost::unload()
{
    ++loadGeneration;
    pluginPath = {};
    removePlugin();
}

void SynthHost::removePlugin()
{
    waitForAudioThread (500);
    loaded.store (false);
}

void SynthHost::waitForAudioThread (int)
{
}

void SynthHost::releaseGraph()
{
    prepared.store (false);
}
