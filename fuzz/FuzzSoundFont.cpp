// A SoundFont as the player loads it from a file, then played: every preset's low, middle and
// top keys with the wheel bent both ways, rendered in blocks, and the voices flushed as an offline
// render's start does. A font must load or be refused, and its notes must render in bounded time.
#include "support/FuzzJuce.h"

#include "instruments/SoundFontPlayer.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey;
    const auto file = fuzz::scratchFile ("font.sf2", data, size);
    SoundFontPlayer player;
    player.prepare (44100.0, 256);
    if (! player.loadFile (file))
        return 0;

    juce::AudioBuffer<float> audio (2, 256);
    const int presets = juce::jmin (player.presetCount(), 4);
    for (int preset = 0; preset < presets; ++preset)
    {
        player.selectPreset (preset);
        juce::MidiBuffer midi;
        int at = 0;
        for (int key : { 0, 60, 127 })
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), at++);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), at++);
        player.renderBlock (audio, midi);
        midi.clear();
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
        for (int block = 0; block < 4; ++block)
        {
            player.renderBlock (audio, midi);
            midi.clear();
        }
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (channel, i)))
                    std::abort();
        player.flushForRender();
    }
    return 0;
}
