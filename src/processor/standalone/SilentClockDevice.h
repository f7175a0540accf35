// An audio device without hardware for the stand-alone app. The plug-in is a MIDI effect: its
// audio is always silence, and what the device really gives it is a clock that calls the
// processor block after block. A machine with no sound card (or whose card will not open) has no
// such clock, so playback, the playhead and live takes would stand still; this device keeps time
// with a thread of its own instead, at the rate of its sample rate and block size. JUCE 7 ships no
// device of this kind on Linux, hence this one.
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace glimmerkey::processor
{
/** The one device type offering the silent clock; it also appears in the app's audio settings. */
class SilentClockDeviceType final : public juce::AudioIODeviceType
{
public:
    /** The type's and its one device's names, as the audio settings list them. */
    static constexpr const char* typeName = "No sound card";
    static constexpr const char* deviceName = "Silent clock (MIDI only)";

    SilentClockDeviceType();

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;
};

namespace silentclock
{
/** Gives the manager the silent clock and opens it, when the manager opened no device (no sound
    card, or none that would open) or when the saved setup chose the silent clock. Returns whether
    the silent clock is now the open device. */
bool openWhenNeeded (juce::AudioDeviceManager& manager, const juce::XmlElement* savedSetup);
} // namespace silentclock
} // namespace glimmerkey::processor
