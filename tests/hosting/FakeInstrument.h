#pragma once

#include "support/SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

namespace glimmerkey::test
{
/** A processor with named float parameters (0..1, all at 0) and nothing else: what learn, the
    preset quirks and the audio gate see of an instrument. */
struct FakeInstrument : SilentProcessor<>
{
    explicit FakeInstrument (std::initializer_list<const char*> parameterNames = {})
    {
        int index = 0;
        for (auto* name : parameterNames)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID ("p" + juce::String (index++), 1), name,
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
    }

    /** Sets parameter `index` as the instrument's own engine would (not a host automation). */
    void move (int index, float value) { getParameters()[index]->setValue (value); }
    float value (int index) const { return getParameters()[index]->getValue(); }

    const juce::String getName() const override { return "fake"; }
};
} // namespace glimmerkey::test
