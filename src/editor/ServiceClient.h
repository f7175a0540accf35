#pragma once

#include "editor/services/ServiceJobs.h"
#include "editor/services/ServiceSettings.h"
#include "editor/services/ServiceTransport.h"
#include "prefs/Preferences.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace glimmerkey::editor
{
/** The process-wide client of the maker's online services: the update check and the usage ping,
    each on a thread of its own (never the message thread or the audio thread), and the state the
    update check leaves for the windows. Tests build their own clients over a server on this
    machine. */
class ServiceClient : private prefs::Preferences::Listener
{
public:
    /** The client of the process over the build's endpoints, created on first use. */
    static ServiceClient& instance();

    explicit ServiceClient (ServiceSettings settings, std::shared_ptr<ServiceTransport> transport = nullptr,
                            prefs::Preferences& preferences = prefs::Preferences::instance());
    /** Stops: cuts the open requests and joins every thread. */
    ~ServiceClient() override;

    static constexpr int updateTimeoutMs = 5000;
    static constexpr int pingTimeoutMs = 5000;
    /** An update reply is a few dozen bytes; a longer one is refused whole. */
    static constexpr juce::int64 maxUpdateReplyBytes = 64 * 1024;

    /** Runs the job on a thread of its own; false when it was dropped (stopping, no thread). */
    bool post (ServiceJobs::Job job);

    //==============================================================================
    /** The window calls this when it opens: the first call of the process posts the check. */
    void postUpdateCheckOnce();
    void postUpdateCheck();
    /** The check itself (on a client thread): asks the update endpoint for the latest version
        and its download page. Nothing changes when no reply arrives. */
    void checkForUpdate();

    juce::String latestVersion() const;
    /** Set once a reply named a newer version than the running one; never cleared. */
    bool updateAvailable() const noexcept { return updateFlag.load(); }
    /** The checked download address of the last reply, else the default download page. */
    juce::String downloadPageUrl() const;

    //==============================================================================
    /** Posts the usage ping once per process, and only while the user allows usage statistics; a
        call while they are off leaves the ping for a later call. The processor calls it for every
        new instance; a save of the settings that switches usage statistics on calls it too (the
        preferences panel saves the switch at once). */
    void postUsagePingOnce();
    /** The ping itself (on a client thread): waits ten seconds, then sends the four fields unless
        the client is stopping or the user switched usage statistics off meanwhile. */
    void sendUsagePing();

    const ServiceSettings& settings() const noexcept { return config; }
    ServiceJobs& jobs() noexcept { return jobList; }

private:
    void preferencesSaved() override;

    const ServiceSettings config;
    std::shared_ptr<ServiceTransport> transport;
    prefs::Preferences& preferences;

    std::atomic<bool> updateFlag { false };
    mutable std::mutex stateMutex;
    juce::String latest;
    juce::String downloadUrl;
    std::once_flag updateCheckOnce;
    std::once_flag usagePingOnce;
    /** The usage preference as the message thread last saved it, for the ping's thread. */
    std::atomic<bool> usageAllowed { false };

    ServiceJobs jobList;

    JUCE_DECLARE_NON_COPYABLE (ServiceClient)
};
} // namespace glimmerkey::editor
