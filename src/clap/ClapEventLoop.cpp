/*
 * Lets a host's main loop drive JUCE's messages. Attached hosts are kept in a list, and the first
 * with usable fd support gets JUCE's descriptors, which it reports back through onFd. When JUCE's
 * descriptors or the list change, the registration is dropped and built again from scratch. Timers
 * are registered per attached plug-in, and pump drains the queue.
 */
#include "clap/ClapEventLoop.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>

namespace juce
{
// JUCE's Linux message loop: runs what is pending on its file descriptors and message queue.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// A timer at this period ticks about 50 times a second.
constexpr uint32_t pumpPeriodMs = 20;

template <typename Extension>
const Extension* hostExtension (const clapabi::Host* host, const char* id)
{
    if (host == nullptr || host->getExtension == nullptr)
        return nullptr;
    return static_cast<const Extension*> (host->getExtension (host, id));
}
} // namespace

// JUCE announces new or removed file descriptors (a window opens the X11 connection, a hosted
// plug-in adds its own) through this listener.
class ClapEventLoop::FdListener : public juce::LinuxEventLoopInternal::Listener
{
public:
    explicit FdListener (ClapEventLoop& o) : owner (o) { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
    ~FdListener() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this); }
    void fdCallbacksChanged() override { owner.refreshFdRegistration(); }

private:
    ClapEventLoop& owner;
};

ClapEventLoop::ClapEventLoop()
{
    // Whichever thread constructs this object becomes the message thread.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    listener = std::make_unique<FdListener> (*this);
}

ClapEventLoop::~ClapEventLoop()
{
    // The listener goes first, so that no late change of descriptors can register them again after
    // unregisterFds.
    listener.reset();
    unregisterFds();
}

void ClapEventLoop::attach (const clapabi::Plugin* plugin, const clapabi::Host* host)
{
    Attached entry { plugin, host,
                     hostExtension<clapabi::HostPosixFdSupport> (host, clapabi::extPosixFdSupport),
                     hostExtension<clapabi::HostTimerSupport> (host, clapabi::extTimerSupport),
                     clapabi::invalidId };

    // Half an extension counts as none: a descriptor that could not be unregistered must not be
    // registered.
    if (entry.fdSupport != nullptr
        && (entry.fdSupport->registerFd == nullptr || entry.fdSupport->unregisterFd == nullptr))
        entry.fdSupport = nullptr;

    if (entry.timerSupport != nullptr && entry.timerSupport->registerTimer != nullptr
        && entry.timerSupport->unregisterTimer != nullptr)
    {
        uint32_t id = clapabi::invalidId;
        // The id is kept only on success, so a valid timerId also tells detach that timerSupport
        // is usable.
        if (entry.timerSupport->registerTimer (host, pumpPeriodMs, &id))
            entry.timerId = id;
    }

    // Registration of the fds goes through a pointer into the list: re-register after growing it.
    unregisterFds();
    attached.push_back (entry);
    refreshFdRegistration();
}

void ClapEventLoop::detach (const clapabi::Plugin* plugin)
{
    const auto it = std::find_if (attached.begin(), attached.end(), [plugin] (const Attached& a) { return a.plugin == plugin; });
    if (it == attached.end())
        return;

    if (it->timerId != clapabi::invalidId)
        it->timerSupport->unregisterTimer (it->host, it->timerId);

    // Must come before the erase, which moves or removes the entry fdHost points to. The refresh
    // then picks the next host with fd support, if one is left.
    unregisterFds();
    attached.erase (it);
    refreshFdRegistration();
}

void ClapEventLoop::unregisterFds()
{
    if (fdHost != nullptr)
        for (const int fd : registeredFds)
            fdHost->fdSupport->unregisterFd (fdHost->host, fd);
    registeredFds.clear();
    fdHost = nullptr;
}

void ClapEventLoop::refreshFdRegistration()
{
    unregisterFds();

    const auto it = std::find_if (attached.begin(), attached.end(), [] (const Attached& a) { return a.fdSupport != nullptr; });
    if (it == attached.end())
        return;

    fdHost = &*it;
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (fdHost->fdSupport->registerFd (fdHost->host, fd, clapabi::fdRead | clapabi::fdError))
            registeredFds.push_back (fd);
}

void ClapEventLoop::onFd (int fd)
{
    // A descriptor that is no longer registered is ignored. The search is over before the callback
    // runs, so the callback may change the list.
    if (std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

// Stops at the first call that finds nothing pending, or after 256 messages; the rest wait for the
// next call.
void ClapEventLoop::pump()
{
    // Bounded, so that a message that keeps re-posting itself cannot hold the host's thread.
    for (int i = 0; i < 256; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}
