#include "editor/ServiceClient.h"

#include "prefs/Preferences.h"

ServiceClient& ServiceClient::instance()
{
    static ServiceClient client;
    return client;
}

void ServiceClient::postUsagePingOnce()
{
    if (! glimmerkey::prefs::Preferences::instance().usageTelemetryEnabled)
        return;
    if (pingTaken.exchange (true))
        return;
    // Nothing leaves the machine until the online services exist; the ping only counts.
    pingsPosted.fetch_add (1);
}
