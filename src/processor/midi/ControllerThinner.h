#pragma once

#include "processor/midi/RawMidiEvent.h"

#include <array>
#include <cstdint>

namespace glimmerkey::processor
{
/** Limits how often each continuous controller of each channel goes out to a slow MIDI port.

    Every channel has 131 controller slots: control changes 0..127, then pitch bend, channel
    pressure and one spare. At a rate of r updates a second a channel's bend leaves at most r
    times a second, its pressure and CC74 r/2 times and the other thinned controllers r/4 times;
    a value that arrives too soon waits in its slot (the newest wins) and goes out when its
    interval has passed, so the port always ends on the latest value. Notes, sustain-like switches,
    data entry, RPN/NRPN selection and channel-mode messages are never delayed. */
class ControllerThinner
{
public:
    static constexpr int slotsPerChannel = 131;
    static constexpr int numSlots = 16 * slotsPerChannel;

    /** The slot of a message, or -1 when it has none. */
    static int slotIndex (const RawMidiEvent& event) noexcept;

    /** True for messages that always go out at once. */
    static bool sendsImmediately (const RawMidiEvent& event) noexcept;

    /** Updates per second per controller; 0 sends everything at once. */
    void setRate (int updatesPerSecond) noexcept { rate = updatesPerSecond < 0 ? 0 : updatesPerSecond; }
    int getRate() const noexcept { return rate; }

    /** Forgets every pending value and send time. */
    void clear() noexcept;

    /** Sends `event` through `send` now, or keeps it pending in its slot. */
    template <typename Send>
    void process (const RawMidiEvent& event, std::uint32_t nowMs, Send&& send)
    {
        const auto spacing = spacingMs();
        const auto slot = slotIndex (event);
        if (spacing == 0 || slot < 0 || sendsImmediately (event))
        {
            send (event);
            return;
        }

        auto& s = slots[(size_t) slot];
        if (s.everSent && nowMs - s.lastSentTime < intervalMs (slot, spacing))
        {
            s.pending = event;
            s.pendingSet = true;
            return;
        }

        send (event);
        s.lastSentTime = nowMs;
        s.everSent = true;
        s.pendingSet = false;
    }

    /** Sends, in slot order, every pending value whose interval has passed. */
    template <typename Send>
    void flushDue (std::uint32_t nowMs, Send&& send)
    {
        const auto spacing = spacingMs();
        if (spacing == 0)
            return;

        for (int i = 0; i < numSlots; ++i)
        {
            auto& s = slots[(size_t) i];
            if (s.pendingSet && nowMs - s.lastSentTime >= intervalMs (i, spacing))
            {
                send (s.pending);
                s.lastSentTime = nowMs;
                s.everSent = true;
                s.pendingSet = false;
            }
        }
    }

    bool hasPending() const noexcept;

private:
    struct Slot
    {
        RawMidiEvent pending;
        bool pendingSet = false;
        bool everSent = false;
        std::uint32_t lastSentTime = 0;
    };

    std::uint32_t spacingMs() const noexcept { return rate > 0 ? (std::uint32_t) (1000 / rate) : 0u; }
    static std::uint32_t intervalMs (int slot, std::uint32_t spacing) noexcept;

    int rate = 0;
    std::array<Slot, numSlots> slots {};
};
} // namespace glimmerkey::processor
