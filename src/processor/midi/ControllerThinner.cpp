/*
 * Gives each thinned message a slot, names the messages that bypass thinning and sets the shortest
 * gap between two sends of one slot. The class's process and flushDue combine these to send a
 * value or hold it.
 */
#include "processor/midi/ControllerThinner.h"

namespace glimmerkey::processor
{
int ControllerThinner::slotIndex (const RawMidiEvent& event) noexcept
{
    if (event.size == 0)
        return -1;
    const auto status = event.bytes[0] & 0xF0;
    const auto channel = event.bytes[0] & 0x0F;
    // Controller 74 with channel nibble 1 lands in 1 * 131 + 74 = 205; that channel's bend lands
    // in 131 + 128 = 259.
    if (status == 0xB0 && event.size >= 2)
        return channel * slotsPerChannel + (event.bytes[1] & 0x7F);
    if (status == 0xE0)
        return channel * slotsPerChannel + 128;
    if (status == 0xD0)
        return channel * slotsPerChannel + 129;
    return -1;
}

bool ControllerThinner::sendsImmediately (const RawMidiEvent& event) noexcept
{
    if (event.size == 0)
        return true;
    const auto status = event.bytes[0] & 0xF0;
    if (status == 0xB0 && event.size >= 2)
    {
        const auto cc = event.bytes[1] & 0x7F;
        // Held back, a parameter selection could arrive after the data entry that relies on it.
        return cc == 6 || (cc >= 32 && cc <= 69) || (cc >= 98 && cc <= 101) || cc >= 120;
    }
    return status != 0xE0 && status != 0xD0;
}

std::uint32_t ControllerThinner::intervalMs (int slot, std::uint32_t spacing) noexcept
{
    // Slot 205 gives 205 % 131 = 74, so a spacing of 10 ms becomes 20 ms.
    const auto controller = slot % slotsPerChannel;
    if (controller == 128)
        return spacing;
    if (controller == 129 || controller == 74)
        return 2 * spacing;
    return 4 * spacing;
}

void ControllerThinner::clear() noexcept
{
    for (auto& s : slots)
        s = Slot {};
}

bool ControllerThinner::hasPending() const noexcept
{
    for (const auto& s : slots)
        if (s.pendingSet)
            return true;
    return false;
}
} // namespace glimmerkey::processor
