#pragma once

#include <atomic>

/** The process-wide client of the maker's online services.

    Stand-in until the online services are built: it keeps the usage ping's rules (once per
    process, only while the user allows it in the preferences) but sends nothing over the
    network. */
class ServiceClient
{
public:
    /** The one client of the process, created on first use. */
    static ServiceClient& instance();

    /** Sends the usage ping once per process, and only while "Share Basic Usage Data" is on;
        a call while it is off leaves the ping for a later call. */
    void postUsagePingOnce();

    /** How many usage pings this process has posted (0 or 1). */
    int usagePingsPosted() const noexcept { return pingsPosted.load(); }

private:
    ServiceClient() = default;

    std::atomic<bool> pingTaken { false };
    std::atomic<int> pingsPosted { 0 };
};
