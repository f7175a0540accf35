// The framework's message queue cannot serve (it runs what is posted during a round within that
// round), so this keeps a descriptor of its own on the event loop: its callback is called at most
// once per round, which is what tells one round from the next.
#include "platform/LaterLoopRound.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

 #include <fcntl.h>
 #include <sys/socket.h>
 #include <unistd.h>
#endif

namespace glimmerkey::platform
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
class LoopRounds : public juce::DeletedAtShutdown
{
public:
    static LoopRounds* instance()
    {
        if (current == nullptr)
            current = new LoopRounds();
        return current->ends[0] >= 0 ? current : nullptr;
    }

    ~LoopRounds() override
    {
        if (current == this)
            current = nullptr;
        if (ends[0] >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
            ::close (ends[0]);
            ::close (ends[1]);
        }
        // Jobs still waiting are dropped: the loop runs no more rounds.
    }

    void add (std::function<void()> job)
    {
        jobs.push_back ({ wakes, std::move (job) });
        wake();
    }

private:
    struct Waiting
    {
        std::uint64_t askedAtWake;
        std::function<void()> job;
    };

    LoopRounds()
    {
        if (::socketpair (AF_LOCAL, SOCK_STREAM, 0, ends) != 0)
        {
            ends[0] = ends[1] = -1;
            return;
        }
        for (const int end : ends)
            ::fcntl (end, F_SETFL, ::fcntl (end, F_GETFL) | O_NONBLOCK);
        juce::LinuxEventLoop::registerFdCallback (ends[0], [this] (int) { woken(); });
        // Without the framework's event loop nothing would ever call it.
        const auto registered = juce::LinuxEventLoopInternal::getRegisteredFds();
        if (std::find (registered.begin(), registered.end(), ends[0]) == registered.end())
        {
            ::close (ends[0]);
            ::close (ends[1]);
            ends[0] = ends[1] = -1;
        }
    }

    void wake()
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (ends[1], &byte, 1); // a full socket is awake already
    }

    /** A job asked before the previous wake-up was asked in an earlier round than this one: two
        calls of this callback are never in the same round. The others wait for the next. */
    void woken()
    {
        char bytes[64];
        while (::read (ends[0], bytes, sizeof (bytes)) > 0)
        {
        }
        std::vector<std::function<void()>> due;
        std::vector<Waiting> later;
        for (auto& w : jobs)
        {
            if (w.askedAtWake < wakes)
                due.push_back (std::move (w.job));
            else
                later.push_back (std::move (w));
        }
        jobs = std::move (later);
        ++wakes;
        if (! jobs.empty())
            wake();
        for (auto& job : due)
            job();
    }

    int ends[2] { -1, -1 };
    std::uint64_t wakes = 0;
    std::vector<Waiting> jobs;
    static inline LoopRounds* current = nullptr;
};
#endif
} // namespace

void runInALaterLoopRound (std::function<void()> job)
{
    if (job == nullptr)
        return;
   #if JUCE_LINUX || JUCE_BSD
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        if (auto* rounds = LoopRounds::instance())
        {
            rounds->add (std::move (job));
            return;
        }
   #endif
    if (! juce::MessageManager::callAsync (job))
        job();
}
} // namespace glimmerkey::platform
