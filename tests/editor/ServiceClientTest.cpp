#include "editor/ServiceClient.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

TEST (ServiceClient, UsagePingGoesOutOncePerProcessAndOnlyWhenAllowed)
{
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    auto& client = ServiceClient::instance();
    const bool allowed = prefs.usageTelemetryEnabled;

    prefs.usageTelemetryEnabled = false;
    client.postUsagePingOnce();
    EXPECT_EQ (client.usagePingsPosted(), 0);

    prefs.usageTelemetryEnabled = true; // switched on later: the ping follows
    client.postUsagePingOnce();
    client.postUsagePingOnce();
    EXPECT_EQ (client.usagePingsPosted(), 1);

    prefs.usageTelemetryEnabled = allowed;
}
