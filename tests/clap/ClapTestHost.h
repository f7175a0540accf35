#pragma once

// A small CLAP host for the tests: loads the built plug-in with dlopen and offers the host
// extensions the plug-in uses (posix fds, timers, params, state, latency, gui), recording calls.
#include "clap/ClapPluginTypes.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <map>
#include <set>
#include <string>
#include <vector>

/** The loaded plug-in library and its entry; unloads on destruction. */
class ClapLibrary
{
public:
    explicit ClapLibrary (const std::string& path);
    ~ClapLibrary();

    const clapabi::PluginEntry* entry = nullptr;
    const clapabi::PluginFactory* factory = nullptr;
    void* handle = nullptr;
    std::string path;
};

/** Events the plug-in pushed, copied whole. */
struct EventList
{
    std::vector<std::vector<uint8_t>> events;
    clapabi::OutputEvents queue { this, push };

    static bool push (const clapabi::OutputEvents*, const clapabi::EventHeader*);
    const clapabi::EventHeader& at (size_t i) const { return *reinterpret_cast<const clapabi::EventHeader*> (events[i].data()); }
    template <typename Event>
    const Event& as (size_t i) const { return *reinterpret_cast<const Event*> (events[i].data()); }
};

/** Events for the plug-in, kept in order. */
struct InputList
{
    std::vector<std::vector<uint8_t>> events;
    clapabi::InputEvents list { this, size, get };

    template <typename Event>
    void add (const Event& e)
    {
        const auto* p = reinterpret_cast<const uint8_t*> (&e);
        events.emplace_back (p, p + sizeof (Event));
    }
    static uint32_t size (const clapabi::InputEvents*);
    static const clapabi::EventHeader* get (const clapabi::InputEvents*, uint32_t);
};

class ClapTestHost
{
public:
    explicit ClapTestHost (const char* name = "Glimmerkey Test Host");

    const clapabi::Host* host() const { return &hostStruct; }

    /** Polls the registered fds once and hands ready ones to their plug-in. */
    void pumpFds (const clapabi::Plugin* plugin);

    std::set<int> fds;
    std::map<uint32_t, uint32_t> timers; // id -> period
    uint32_t rescanFlags = 0;
    std::vector<uint32_t> notePortRescans; // the flags of each note-port rescan, in order
    int restartRequests = 0, callbackRequests = 0, flushRequests = 0, latencyChanges = 0, dirtyMarks = 0, resizeRequests = 0;
    bool offerFdSupport = true, offerTimerSupport = true;
    // The host's threads as its thread-check extension reports them: the main thread is the one
    // that made the host.
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<std::thread::id> audioThread {};

private:
    static ClapTestHost& of (const clapabi::Host*);
    static const void* getExtension (const clapabi::Host*, const char*);

    clapabi::Host hostStruct {};
    std::string hostName;
    uint32_t nextTimer = 1;
};
