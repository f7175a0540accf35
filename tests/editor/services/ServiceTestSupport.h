#pragma once

#include "editor/services/ServiceSettings.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

namespace glimmerkey::test
{
/** The process's settings store in a folder of the test's own, as on a first start. */
struct PrivatePreferences
{
    TempFolder folder;

    PrivatePreferences()
    {
        platform::AppFolders::overrideRootForTesting (folder.get());
        prefs::Preferences::resetForTesting();
    }
    ~PrivatePreferences() { platform::AppFolders::overrideRootForTesting ({}); }

    prefs::Preferences& store() { return prefs::Preferences::instance(); }
};

/** Service settings whose endpoints are on the test's server: /update, /usage, /news and
    /notes. The usage ping waits 2 x 10 ms instead of ten seconds. */
inline editor::ServiceSettings loopbackSettings (const HttpTestServer& server)
{
    auto s = editor::ServiceSettings::offline();
    s.updateEndpoint = editor::ScrambledText::of (server.url ("/update"));
    s.usageEndpoint = editor::ScrambledText::of (server.url ("/usage"));
    s.newsEndpoint = editor::ScrambledText::of (server.url ("/news"));
    s.releaseNotesEndpoint = editor::ScrambledText::of (server.url ("/notes"));
    s.pingWaitSteps = 2;
    s.pingStepMs = 10;
    return s;
}

/** A reply with this JSON text. */
inline HttpTestServer::Reply json (std::string body, int status = 200)
{
    HttpTestServer::Reply r;
    r.status = status;
    r.body = std::move (body);
    return r;
}
} // namespace glimmerkey::test
