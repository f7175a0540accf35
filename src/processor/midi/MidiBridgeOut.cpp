#include "processor/midi/MidiBridgeOut.h"

#include "platform/Clock.h"

#include <thread>

namespace glimmerkey::processor
{
MidiBridgeOut::MidiBridgeOut() : juce::Thread ("Glimmerkey MIDI out") {}

MidiBridgeOut::~MidiBridgeOut()
{
    closeDevice();
}

bool MidiBridgeOut::openDevice (const juce::String& identifier)
{
    closeDevice();
    if (identifier.isEmpty())
        return true;

    for (const auto& device : devices->outputs())
    {
        if (device.identifier != identifier)
            continue;

        output = devices->openOutput (identifier);
        if (output == nullptr)
            return false;

        auto* port = output.get();
        return startWith ([port] (const juce::MidiMessage& m) { port->sendNow (m); }, identifier);
    }
    return false;
}

bool MidiBridgeOut::openSender (Sender newSender, const juce::String& identifier)
{
    closeDevice();
    if (newSender == nullptr)
        return false;
    return startWith (std::move (newSender), identifier);
}

bool MidiBridgeOut::startWith (Sender newSender, const juce::String& identifier)
{
    // The thread is stopped here, so its thinning state can be reset safely.
    sender = std::move (newSender);
    thinner.clear();
    {
        const juce::ScopedLock lock (idLock);
        outputId = identifier;
    }
    portOpen.store (true);
    if (! isThreadRunning())
        startThread();
    return true;
}

void MidiBridgeOut::closeDevice()
{
    portOpen.store (false);

    // A push that saw the port open may still be copying: let it finish before the queue is reset.
    while (pushesInFlight.load() != 0)
        std::this_thread::yield();

    if (isThreadRunning())
    {
        signalThreadShouldExit();
        wakeUp.signal();
        // Waited for, never killed: JUCE kills a thread that outlasts stopThread's timeout, and a
        // killed sender would still hold the port and the queue freed below. The loop checks for
        // the exit request after every wake-up, so the wait is one send at most.
        stopThread (-1);
    }

    // Only now, with the thread stopped, are the port and the queue torn down.
    sender = nullptr;
    output.reset();
    queue.reset();
    thinner.clear();
    const juce::ScopedLock lock (idLock);
    outputId.clear();
}

juce::String MidiBridgeOut::getOutputId() const
{
    const juce::ScopedLock lock (idLock);
    return outputId;
}

void MidiBridgeOut::push (const juce::MidiBuffer& blockMidi, const juce::MidiBuffer& incomingMidi) noexcept
{
    pushesInFlight.fetch_add (1);
    if (portOpen.load() && ! blockMidi.isEmpty())
    {
        const bool passEchoes = passthrough.load();
        bool overflowed = false;
        for (const auto metadata : blockMidi)
        {
            if (! passEchoes)
            {
                bool isEcho = false;
                for (const auto in : incomingMidi)
                {
                    if (in.numBytes == metadata.numBytes
                        && std::memcmp (in.data, metadata.data, (size_t) in.numBytes) == 0)
                    {
                        isEcho = true;
                        break;
                    }
                }
                if (isEcho)
                {
                    dedupedCount.fetch_add (1);
                    continue;
                }
            }

            RawMidiEvent event;
            if (! RawMidiEvent::fromBytes (metadata.data, metadata.numBytes, metadata.samplePosition, 0.0, event))
            {
                oversizeCount.fetch_add (1);
                continue;
            }
            // Once the queue is full only note-offs and resets are still tried: they have room
            // kept for them, so a full queue never leaves a note hanging on the port.
            if (overflowed && ! event.mustNotBeDropped())
                continue;
            if (! queue.push (event) && ! overflowed)
            {
                overflowed = true;
                overflowCount.fetch_add (1);
            }
        }
        // No wake-up here: signalling an event takes its mutex. The bridge thread polls the queue.
    }
    pushesInFlight.fetch_sub (1);
}

void MidiBridgeOut::sendNow (const RawMidiEvent& event)
{
    if (sender != nullptr)
        sender (event.toMessage());
}

void MidiBridgeOut::run()
{
    while (! threadShouldExit())
    {
        wakeUp.wait (pollIntervalMs); // only closing the port signals it

        const auto now = glimmerkey::platform::Clock::nowMs();
        thinner.setRate (rate.load());
        const bool open = portOpen.load();

        queue.popAll ([&] (const RawMidiEvent& event) {
            if (open)
                thinner.process (event, now, [this] (const RawMidiEvent& e) { sendNow (e); });
        });

        if (open)
            thinner.flushDue (now, [this] (const RawMidiEvent& e) { sendNow (e); });
    }
}
} // namespace glimmerkey::processor
