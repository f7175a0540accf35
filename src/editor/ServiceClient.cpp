/*
 * Runs the update check and the usage ping as jobs on jobList and keeps what the check learned for
 * the windows to read. The reply's version and address are guarded by stateMutex, while updateFlag
 * and usageAllowed are atomics. Each save of the preferences refreshes usageAllowed, and a waiting
 * ping reads that copy before it sends.
 */
#include "editor/ServiceClient.h"

#include "editor/services/DottedVersion.h"
#include "editor/services/LinkRules.h"
#include "editor/services/ServiceReplies.h"
#include "editor/services/ServiceShutdown.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::editor
{
ServiceClient& ServiceClient::instance()
{
    static ServiceClient client (ServiceSettings::builtIn());
    // A static initialiser runs once, so the job list is handed to ServiceShutdown a single time,
    // after the client exists.
    static const bool watched = [] {
        ServiceShutdown::watch (client.jobList);
        return true;
    }();
    juce::ignoreUnused (watched);
    return client;
}

ServiceClient::ServiceClient (ServiceSettings settings, std::shared_ptr<ServiceTransport> t, prefs::Preferences& p)
    : config (std::move (settings)),
      transport (t != nullptr ? std::move (t) : std::make_shared<ServiceTransport>()),
      preferences (p)
{
    usageAllowed.store (preferences.usageTelemetryEnabled);
    preferences.addListener (this);
}

ServiceClient::~ServiceClient()
{
    preferences.removeListener (this);
    ServiceShutdown::unwatch (jobList);
    // Jobs capture this, so they are stopped here, while the members they use still exist.
    jobList.stop (false);
}

bool ServiceClient::post (ServiceJobs::Job job)
{
    ServiceShutdown::arm();
    return jobList.post (std::move (job));
}

void ServiceClient::preferencesSaved()
{
    // The preferences panel saves as soon as the user switches usage statistics on: the ping is
    // posted then (once per process, as ever).
    const bool allowed = preferences.usageTelemetryEnabled;
    // exchange returns the previous value, so only a change from off to on posts: saves of off,
    // on, on call postUsagePingOnce once, at the second.
    if (allowed && ! usageAllowed.exchange (allowed))
        postUsagePingOnce();
    usageAllowed.store (allowed);
}

//==============================================================================
void ServiceClient::postUpdateCheckOnce()
{
    std::call_once (updateCheckOnce, [this] { postUpdateCheck(); });
}

void ServiceClient::postUpdateCheck()
{
    post ([this] { checkForUpdate(); });
}

void ServiceClient::checkForUpdate()
{
    ServiceRequest request;
    request.url = config.updateEndpoint.reveal();
    request.connectionTimeoutMs = updateTimeoutMs;
    request.maxBytes = maxUpdateReplyBytes;
    const auto reply = transport->send (request, jobList.requests());
    if (! reply.ok)
        return;

    const auto answer = parseUpdateReply (reply.text());
    const bool goodUrl = isAllowedLinkUrl (answer.url);
    {
        const std::lock_guard<std::mutex> guard (stateMutex);
        // A refused address empties the stored one, so downloadPageUrl falls back to the default
        // page, even when the reply names no version.
        downloadUrl = goodUrl ? answer.url : juce::String();
    }
    if (answer.latest.isEmpty())
        return;

    juce::String stored;
    {
        const std::lock_guard<std::mutex> guard (stateMutex);
        latest = answer.latest;
        // The copy lets the comparison below run without the lock.
        stored = latest;
    }
    if (isNewerVersion (stored, config.runningVersion))
        updateFlag.store (true);
}

juce::String ServiceClient::latestVersion() const
{
    const std::lock_guard<std::mutex> guard (stateMutex);
    return latest;
}

juce::String ServiceClient::downloadPageUrl() const
{
    const std::lock_guard<std::mutex> guard (stateMutex);
    return downloadUrl.isNotEmpty() ? downloadUrl : config.defaultDownloadPage;
}

//==============================================================================
void ServiceClient::postUsagePingOnce()
{
    const bool allowed = preferences.usageTelemetryEnabled;
    usageAllowed.store (allowed);
    // Returning before call_once leaves its flag unused, so a later call can still post.
    if (! allowed)
        return;
    std::call_once (usagePingOnce, [this] { post ([this] { sendUsagePing(); }); });
}

void ServiceClient::sendUsagePing()
{
    // The wait is cut into steps so that a stopping client need not sit out the whole delay.
    for (int step = 0; step < config.pingWaitSteps; ++step)
        if (! jobList.sleepUnlessStopping (config.pingStepMs))
            return;
    // Statistics may have been switched off during the wait, so the copy is read again just before
    // sending.
    if (jobList.isStopping() || ! usageAllowed.load())
        return;

    const auto body = usagePingBody (preferences.sessionId, config.runningVersion, juce::PluginHostType().getHostDescription());
    ServiceRequest request;
    request.url = config.usageEndpoint.reveal();
    request.postData.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
    request.extraHeaders = "Content-Type: application/json";
    request.connectionTimeoutMs = pingTimeoutMs;
    request.maxBytes = 0; // the reply is not read
    transport->send (request, jobList.requests());
}
} // namespace glimmerkey::editor
