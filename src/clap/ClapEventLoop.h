#pragma once

#include "clap/ClapPluginTypes.h"

#include <juce_events/juce_events.h>

#include <vector>

/** JUCE's message system inside a CLAP host on Linux. The host's main thread becomes JUCE's
    message thread; JUCE's file descriptors (its message queue, the X11 connection) are
    registered with the first attached host that offers posix-fd support, and each plug-in's
    timer (when the host offers timers) pumps whatever is pending. A host with neither gets its
    messages pumped whenever it calls the plug-in on the main thread. One per process, shared by
    every plug-in instance; lives on the main thread only. */
class ClapEventLoop
{
public:
    ClapEventLoop();
    ~ClapEventLoop();

    /** Connects a plug-in instance's host; returns the timer id or invalidId. */
    void attach (const clapabi::Plugin* plugin, const clapabi::Host* host);
    void detach (const clapabi::Plugin* plugin);

    /** The host reports a JUCE file descriptor ready. */
    void onFd (int fd);

    /** Runs every pending message and event (timer ticks and hosts without fd support). */
    void pump();

    /** Whether some attached host delivers JUCE's file descriptors. */
    bool hasFdHost() const noexcept { return fdHost != nullptr; }

private:
    struct Attached
    {
        const clapabi::Plugin* plugin;
        const clapabi::Host* host;
        const clapabi::HostPosixFdSupport* fdSupport;
        const clapabi::HostTimerSupport* timerSupport;
        uint32_t timerId;
    };

    class FdListener;

    void refreshFdRegistration();
    void unregisterFds();

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<FdListener> listener;
    std::vector<Attached> attached;
    const Attached* fdHost = nullptr;
    std::vector<int> registeredFds;

    JUCE_DECLARE_NON_COPYABLE (ClapEventLoop)
};
