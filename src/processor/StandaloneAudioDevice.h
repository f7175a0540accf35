#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace glimmerkey::processor
{
/** What the stand-alone app's own audio device offers the windows: the name of the device when
    it has an input open, and its settings dialog. The app fills both when it starts and clears
    them when it quits; in a plug-in they stay empty (the host owns the device). */
struct StandaloneAudioDevice
{
    /** The open device's name when it records from at least one input, else empty. */
    std::function<juce::String()> inputName;
    std::function<void()> showSettings;

    static StandaloneAudioDevice& instance()
    {
        static StandaloneAudioDevice device;
        return device;
    }
};
} // namespace glimmerkey::processor
