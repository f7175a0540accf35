/*
 * Loads a plug-in library and plays the host's side of its C interface, mostly by recording what
 * the plug-in asks for. The C callbacks carry no C++ object, so each one that needs state gets it
 * back from the context or hostData pointer, and that object must stay at one address while the
 * plug-in can call it. Descriptors the plug-in registers collect in a set that pumpFds later
 * polls, which is how their events get back to the plug-in.
 */
#include "ClapTestHost.h"

#include <cstring>
#include <dlfcn.h>
#include <poll.h>

ClapLibrary::ClapLibrary (const std::string& p) : path (p)
{
    // RTLD_NOW resolves undefined functions here, so a missing one fails the load and not a later
    // call. RTLD_LOCAL keeps the plug-in's symbols from resolving those of libraries loaded later.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return;
    entry = static_cast<const clapabi::PluginEntry*> (dlsym (handle, "clap_entry"));
    // The entry has to initialise before it is asked for a factory. If any step fails, factory
    // stays null, which is what callers test.
    if (entry != nullptr && entry->init (path.c_str()))
        factory = static_cast<const clapabi::PluginFactory*> (entry->getFactory (clapabi::pluginFactoryId));
}

ClapLibrary::~ClapLibrary()
{
    if (entry != nullptr)
        entry->deinit();
    // The library stays mapped: JUCE's static objects may outlive an early unload.
}

bool EventList::push (const clapabi::OutputEvents* q, const clapabi::EventHeader* h)
{
    // size counts the whole event, header included, and sets how many bytes are copied below. Less
    // than a header could not be read back through at().
    if (h == nullptr || h->size < sizeof (clapabi::EventHeader))
        return false;
    auto& self = *static_cast<EventList*> (q->context);
    const auto* p = reinterpret_cast<const uint8_t*> (h);
    self.events.emplace_back (p, p + h->size);
    return true;
}

uint32_t InputList::size (const clapabi::InputEvents* l)
{
    return (uint32_t) static_cast<InputList*> (l->context)->events.size();
}

const clapabi::EventHeader* InputList::get (const clapabi::InputEvents* l, uint32_t i)
{
    auto& self = *static_cast<InputList*> (l->context);
    // An index past the end gives null.
    return i < self.events.size() ? reinterpret_cast<const clapabi::EventHeader*> (self.events[i].data()) : nullptr;
}

namespace
{
bool registerFd (const clapabi::Host* h, int fd, uint32_t)
{
    // The set refuses duplicates, so registering the same fd twice returns false the second time.
    // The flags are ignored, as pumpFds polls for reading whatever was asked.
    return static_cast<ClapTestHost*> (h->hostData)->fds.insert (fd).second;
}

bool modifyFd (const clapabi::Host* h, int fd, uint32_t)
{
    return static_cast<ClapTestHost*> (h->hostData)->fds.count (fd) > 0;
}

bool unregisterFd (const clapabi::Host* h, int fd)
{
    return static_cast<ClapTestHost*> (h->hostData)->fds.erase (fd) > 0;
}

const clapabi::HostPosixFdSupport fdSupport { registerFd, modifyFd, unregisterFd };
} // namespace

ClapTestHost& ClapTestHost::of (const clapabi::Host* h)
{
    return *static_cast<ClapTestHost*> (h->hostData);
}

ClapTestHost::ClapTestHost (const char* name) : hostName (name)
{
    hostStruct.clapVersion = clapabi::abiVersion;
    hostStruct.hostData = this;
    // Points into this object's own string, as hostData points to the object itself, so a copied
    // host would still refer to the first one.
    hostStruct.name = hostName.c_str();
    hostStruct.vendor = "Tests";
    hostStruct.url = "";
    hostStruct.version = "1.0";
    hostStruct.getExtension = getExtension;
    hostStruct.requestRestart = [] (const clapabi::Host* h) { ++of (h).restartRequests; };
    hostStruct.requestProcess = [] (const clapabi::Host*) {};
    hostStruct.requestCallback = [] (const clapabi::Host* h) { ++of (h).callbackRequests; };
}

const void* ClapTestHost::getExtension (const clapabi::Host* h, const char* id)
{
    // The extension tables are static, so the pointers handed out outlive this call. Every host
    // shares them, so the callbacks find their own host through of().
    static const clapabi::HostTimerSupport timerSupport {
        [] (const clapabi::Host* host, uint32_t period, uint32_t* id) {
            // Ids count up from 1 and are not reused after a timer is removed. The period is just
            // recorded; nothing here fires the timer.
            auto& self = of (host);
            *id = self.nextTimer++;
            self.timers[*id] = period;
            return true;
        },
        [] (const clapabi::Host* host, uint32_t id) { return of (host).timers.erase (id) > 0; },
    };
    // Rescan flags are merged over all calls, so they tell what was asked for but not how often.
    // Note-port rescans below keep one entry per call.
    static const clapabi::HostParams params {
        [] (const clapabi::Host* host, uint32_t flags) { of (host).rescanFlags |= flags; },
        [] (const clapabi::Host*, uint32_t, uint32_t) {},
        [] (const clapabi::Host* host) { ++of (host).flushRequests; },
    };
    static const clapabi::HostNotePorts notePorts {
        [] (const clapabi::Host*) -> uint32_t { return clapabi::dialectClap | clapabi::dialectMidi | clapabi::dialectMidiMpe; },
        [] (const clapabi::Host* host, uint32_t flags) { of (host).notePortRescans.push_back (flags); },
    };
    static const clapabi::HostLatency latency { [] (const clapabi::Host* host) { ++of (host).latencyChanges; } };
    static const clapabi::HostState state { [] (const clapabi::Host* host) { ++of (host).dirtyMarks; } };
    static const clapabi::HostGui gui {
        [] (const clapabi::Host*) {},
        [] (const clapabi::Host* host, uint32_t, uint32_t) { ++of (host).resizeRequests; return true; },
        [] (const clapabi::Host*) { return true; },
        [] (const clapabi::Host*) { return true; },
        [] (const clapabi::Host*, bool) {},
    };

    // audioThread starts as the id of no thread, so the audio check is false on every thread until
    // a test stores an id there.
    static const clapabi::HostThreadCheck threadCheck {
        [] (const clapabi::Host* host) { return std::this_thread::get_id() == of (host).mainThread; },
        [] (const clapabi::Host* host) { return std::this_thread::get_id() == of (host).audioThread.load(); },
    };

    auto& self = of (h);
    if (std::strcmp (id, clapabi::extThreadCheck) == 0)
        return &threadCheck;
    // The offer flags are read at each query, so a test has to clear one before the plug-in asks
    // for that extension.
    if (std::strcmp (id, clapabi::extPosixFdSupport) == 0)
        return self.offerFdSupport ? &fdSupport : nullptr;
    if (std::strcmp (id, clapabi::extTimerSupport) == 0)
        return self.offerTimerSupport ? &timerSupport : nullptr;
    if (std::strcmp (id, clapabi::extParams) == 0)
        return &params;
    if (std::strcmp (id, clapabi::extNotePorts) == 0)
        return &notePorts;
    if (std::strcmp (id, clapabi::extLatency) == 0)
        return &latency;
    if (std::strcmp (id, clapabi::extState) == 0)
        return &state;
    if (std::strcmp (id, clapabi::extGui) == 0)
        return &gui;
    return nullptr;
}

void ClapTestHost::pumpFds (const clapabi::Plugin* plugin)
{
    const auto* fdExt = static_cast<const clapabi::PluginPosixFdSupport*> (plugin->getExtension (plugin, clapabi::extPosixFdSupport));
    if (fdExt == nullptr)
        return;
    // Polling works on a snapshot, so onFd may register or unregister descriptors without
    // disturbing the loop below.
    std::vector<pollfd> polled;
    for (const int fd : fds)
        polled.push_back ({ fd, POLLIN, 0 });
    // A timeout of 0 returns at once, so work that becomes ready later needs another call.
    if (polled.empty() || poll (polled.data(), polled.size(), 0) <= 0)
        return;
    // poll reports errors and hang-ups even though just POLLIN was requested. They are passed on
    // as readable too.
    for (const auto& p : polled)
        if ((p.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
            fdExt->onFd (plugin, p.fd, clapabi::fdRead);
}
