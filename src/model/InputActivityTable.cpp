/*
 * Records arrival times per device and turns them into ages. A device's index in deviceNames is
 * also its index in both stamp arrays. stamp and msSinceInputActivity hold namesLock just long
 * enough to find that index, then use the atomic stamps without it.
 */
#include "model/InputActivityTable.h"

namespace glimmerkey::model
{
void InputActivityTable::setDevices (const juce::StringArray& names)
{
    const std::lock_guard<std::mutex> guard (namesLock);
    deviceNames.clear();
    for (int i = 0; i < juce::jmin (names.size(), maxDevices); ++i)
        deviceNames.add (names[i]);

    for (int i = 0; i < maxDevices; ++i)
    {
        anyStamps[(size_t) i].store (0);
        musicalStamps[(size_t) i].store (0);
    }
}

// Takes no lock: both callers already hold namesLock, and a std::mutex must not be locked twice by
// one thread. Of duplicate names the first wins.
int InputActivityTable::indexOf (const juce::String& deviceName) const noexcept
{
    for (int i = 0; i < deviceNames.size(); ++i)
        if (deviceNames[i] == deviceName)
            return i;
    return -1;
}

void InputActivityTable::stamp (const juce::String& deviceName, const juce::MidiMessage& message, std::uint32_t nowMs) noexcept
{
    int index = -1;
    {
        const std::lock_guard<std::mutex> guard (namesLock);
        index = indexOf (deviceName);
    }
    if (index < 0)
        return;

    anyStamps[(size_t) index].store (nowMs);

    // Status bytes from 0xf0 up are system messages, so a steady MIDI clock refreshes only
    // anyStamps.
    const bool musical = ! (message.isPitchWheel() || message.isChannelPressure() || message.isSysEx()
                            || (message.getRawDataSize() > 0 && message.getRawData()[0] >= 0xf0));
    if (musical)
        musicalStamps[(size_t) index].store (nowMs);
}

int InputActivityTable::msSinceInputActivity (const juce::String& deviceName, Table table, std::uint32_t nowMs) const
{
    int index = -1;
    {
        const std::lock_guard<std::mutex> guard (namesLock);
        index = indexOf (deviceName);
    }
    if (index < 0)
        return -1;

    const auto stampMs = (table == Table::anyMessage ? anyStamps : musicalStamps)[(size_t) index].load();
    if (stampMs == 0)
        return -1;

    // Unsigned subtraction survives the counter's wrap: stamp 0xfffffff0 and now 0x10 give 32 ms.
    return (int) (std::uint32_t) (nowMs - stampMs);
}

int InputActivityTable::msSinceInputActivity (const juce::String& deviceName, Table table) const
{
    return msSinceInputActivity (deviceName, table, juce::Time::getMillisecondCounter());
}
} // namespace glimmerkey::model
