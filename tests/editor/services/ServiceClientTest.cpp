#include "ServiceTestSupport.h"

#include "editor/ServiceClient.h"
#include "editor/services/ServiceReplies.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace glimmerkey;
using editor::ServiceClient;
using test::HttpTestServer;

namespace
{
using Clock = std::chrono::steady_clock;

int msSince (Clock::time_point start)
{
    return (int) std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
}

/** A client over the server that has run its one update check. */
std::unique_ptr<ServiceClient> afterUpdateCheck (const HttpTestServer& server)
{
    auto client = std::make_unique<ServiceClient> (test::loopbackSettings (server));
    client->postUpdateCheckOnce();
    EXPECT_TRUE (client->jobs().waitUntilIdle (20000));
    return client;
}

struct UpdateCheck : ::testing::Test
{
    test::PrivatePreferences preferences;
};

struct UsagePing : UpdateCheck
{
    HttpTestServer server { [] (const HttpTestServer::Request&) { return test::json ("{}"); } };

    ~UsagePing() override { allowUsageStatistics (false); }

    /** The user's choice in the preferences panel (saved at once, as the panel does). */
    void allowUsageStatistics (bool allowed)
    {
        preferences.store().usageTelemetryEnabled = allowed;
        preferences.store().save();
    }
};
} // namespace

TEST_F (UpdateCheck, ANewerLatestVersionRaisesTheFlagAndAnyOtherLeavesIt)
{
    const struct
    {
        const char* latest;
        bool newer;
    } cases[] = { { "\"0.9.10.2\"", true }, { "\"0.9.11\"", true },    { "\"0.10\"", true },       { "\"1.0\"", true },
                  { "1", true },            { "\"0.9.10.1\"", false }, { "\"0.9.9\"", false },     { "\"v1.0\"", false },
                  { "\"0.9.10.1.7\"", false }, { "\"\"", false },      { "null", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.latest);
        HttpTestServer server ([&] (const HttpTestServer::Request&) {
            return test::json (std::string ("{\"latest\": ") + c.latest + ", \"url\": \"https://glimmerkey.example/get\"}");
        });
        auto client = afterUpdateCheck (server);
        EXPECT_EQ (server.count ("/update"), 1);
        EXPECT_EQ (server.requests().front().method, "GET");
        EXPECT_EQ (client->updateAvailable(), c.newer);
    }
}

TEST_F (UpdateCheck, TheDownloadAddressIsKeptOnlyOnTheMakersHttpsDomains)
{
    const struct
    {
        const char* url;
        const char* opened;
    } cases[] = { { "https://Downloads.Glimmerkey.example/Get?v=1", "https://Downloads.Glimmerkey.example/Get?v=1" },
                  { "https://evil.test/get", "https://glimmerkey.example/download" },
                  { "http://glimmerkey.example/get", "https://glimmerkey.example/download" },
                  { "https://evil.test#@glimmerkey.example/", "https://glimmerkey.example/download" },
                  { "", "https://glimmerkey.example/download" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.url);
        HttpTestServer server ([&] (const HttpTestServer::Request&) {
            return test::json (std::string ("{\"latest\": \"2.0\", \"url\": \"") + c.url + "\"}");
        });
        auto client = afterUpdateCheck (server);
        EXPECT_TRUE (client->updateAvailable()); // the version decides whether the banner shows
        EXPECT_EQ (client->latestVersion(), "2.0");
        EXPECT_EQ (client->downloadPageUrl(), c.opened);
    }
}

TEST_F (UpdateCheck, ALaterReplyWithoutAGoodUrlClearsTheStoredOneAndAnEmptyLatestKeepsTheVersion)
{
    std::atomic<int> replies { 0 };
    HttpTestServer server ([&] (const HttpTestServer::Request&) {
        return ++replies == 1 ? test::json (R"({"latest": "1.2", "url": "https://glimmerkey.example/one"})")
                              : test::json (R"({"latest": "", "url": "https://evil.test/two"})");
    });
    ServiceClient client (test::loopbackSettings (server));
    client.postUpdateCheckOnce();
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));
    EXPECT_EQ (client.downloadPageUrl(), "https://glimmerkey.example/one");

    client.postUpdateCheckOnce(); // once per process: nothing more is asked
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));
    EXPECT_EQ (server.count ("/update"), 1);

    client.postUpdateCheck();
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));
    EXPECT_EQ (client.downloadPageUrl(), "https://glimmerkey.example/download");
    EXPECT_EQ (client.latestVersion(), "1.2");
    EXPECT_TRUE (client.updateAvailable()); // never cleared
}

TEST_F (UpdateCheck, AStatusIsNotExaminedButABodyThatIsNoObjectCountsAsNoAnswer)
{
    {
        HttpTestServer server ([] (const HttpTestServer::Request&) { return test::json (R"({"latest": "3.0"})", 404); });
        EXPECT_TRUE (afterUpdateCheck (server)->updateAvailable());
    }
    {
        HttpTestServer server ([] (const HttpTestServer::Request&) { return test::json ("Not Found", 404); });
        auto client = afterUpdateCheck (server);
        EXPECT_FALSE (client->updateAvailable());
        EXPECT_EQ (client->latestVersion(), "");
    }
}

TEST_F (UpdateCheck, MalformedCutAndOversizedRepliesChangeNothing)
{
    const std::string padded = R"({"latest": "9.0", "pad": ")" + std::string (70000, ' ') + "\"}";
    const struct
    {
        const char* name;
        std::string body;
        long long streamed;
    } cases[] = {
        { "half an object", R"({"latest": "9.0", )", 0 },
        { "an array", R"(["latest", "9.0"])", 0 },
        { "deep nesting", std::string (20000, '[') + std::string (20000, ']'), 0 },
        { "bytes that are not UTF-8 between the values", "{\"latest\": \"9.0\"\xff\xfe}", 0 },
        { "a sign without digits", R"({"latest": -})", 0 },
        { "past the cap", padded, 0 },
        { "100 MB", {}, 100LL * 1024 * 1024 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HttpTestServer server ([&] (const HttpTestServer::Request&) {
            auto r = test::json (c.body);
            r.streamedBytes = c.streamed;
            return r;
        });
        auto client = afterUpdateCheck (server);
        EXPECT_FALSE (client->updateAvailable());
        EXPECT_EQ (client->latestVersion(), "");
        EXPECT_EQ (client->downloadPageUrl(), "https://glimmerkey.example/download");
    }
}

TEST_F (UpdateCheck, AStalledServerTimesOutOnTheClientsThreadWhileTheMessageThreadRuns)
{
    HttpTestServer server ([] (const HttpTestServer::Request&) {
        auto r = test::json (R"({"latest": "9.0"})");
        r.stallMs = 10000;
        return r;
    });
    ServiceClient client (test::loopbackSettings (server));
    const auto start = Clock::now();
    client.postUpdateCheckOnce();
    ASSERT_TRUE (server.waitForRequests (1, 5000));

    // The message thread goes on handling messages while the request hangs.
    bool handled = false;
    juce::MessageManager::callAsync ([&] { handled = true; });
    EXPECT_TRUE (test::runMessagesUntil ([&] { return handled; }));
    EXPECT_FALSE (client.jobs().waitUntilIdle (0));

    // The request gives up after its five-second time-out, well before the server would answer.
    EXPECT_TRUE (client.jobs().waitUntilIdle (9000));
    EXPECT_LT (msSince (start), 10000);
    EXPECT_FALSE (client.updateAvailable());
    EXPECT_EQ (client.latestVersion(), "");
}

TEST_F (UpdateCheck, DestroyingTheClientCutsARequestInProgress)
{
    HttpTestServer server ([] (const HttpTestServer::Request&) {
        auto r = test::json (R"({"latest": "9.0"})");
        r.stallMs = 10000;
        return r;
    });
    auto client = std::make_unique<ServiceClient> (test::loopbackSettings (server));
    client->postUpdateCheckOnce();
    ASSERT_TRUE (server.waitForRequests (1, 5000));
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT (msSince (start), 4000); // not the request's five-second time-out, nor the stall
}

TEST (ServiceJobs, AJobPostedOnceStoppingBeganNeverRuns)
{
    editor::ServiceJobs jobs;
    std::atomic<int> ran { 0 };
    jobs.stop (false);
    EXPECT_FALSE (jobs.post ([&] { ++ran; }));

    editor::ServiceJobs reopened;
    reopened.stop (true); // JUCE shut down, and may start again
    EXPECT_TRUE (reopened.post ([&] { ++ran; }));
    EXPECT_TRUE (reopened.waitUntilIdle (5000));
    EXPECT_EQ (ran.load(), 1);
}

//==============================================================================
TEST_F (UsagePing, SendsExactlyTheFourFieldsAsJsonOncePerProcess)
{
    allowUsageStatistics (true);
    ServiceClient client (test::loopbackSettings (server));
    client.postUsagePingOnce();
    client.postUsagePingOnce(); // a second plug-in instance
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));

    ASSERT_EQ (server.count ("/usage"), 1);
    const auto request = server.requests().front();
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.header ("Content-Type"), "application/json");

    const auto& p = preferences.store();
    EXPECT_TRUE (p.sessionId.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (p.sessionId.length(), 32);
    const juce::String expected = "{\"session_id\": \"" + p.sessionId + "\", \"version\": \"0.9.10.1\", \"os\": \"Linux\", \"daw\": \"Unknown\"}";
    EXPECT_EQ (juce::String (request.body), expected);

    const auto parsed = juce::JSON::parse (juce::String (request.body));
    const auto& properties = parsed.getDynamicObject()->getProperties();
    ASSERT_EQ (properties.size(), 4);
    const char* keys[] = { "session_id", "version", "os", "daw" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (properties.getName (i).toString(), keys[i]);
}

TEST_F (UsagePing, NothingLeavesWhileTheUserHasNotAllowedIt)
{
    ASSERT_FALSE (preferences.store().usageTelemetryEnabled); // off until the user switches it on
    ServiceClient client (test::loopbackSettings (server));
    client.postUsagePingOnce();
    ASSERT_TRUE (client.jobs().waitUntilIdle (0));

    // Switched on later in the preferences panel, which saves at once: the ping is posted then.
    allowUsageStatistics (true);
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));
    EXPECT_EQ (server.count ("/usage"), 1);
}

TEST_F (UsagePing, SwitchedOffDuringItsWaitItIsNotSentNorPostedAgain)
{
    allowUsageStatistics (true);
    auto settings = test::loopbackSettings (server);
    settings.pingWaitSteps = 100; // one second
    ServiceClient client (settings);
    client.postUsagePingOnce();
    allowUsageStatistics (false);
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));

    allowUsageStatistics (true);
    client.postUsagePingOnce();
    ASSERT_TRUE (client.jobs().waitUntilIdle (20000));
    EXPECT_EQ (server.count ("/usage"), 0);
}

TEST_F (UsagePing, EndingTheClientDuringTheTenSecondWaitDropsItAtOnce)
{
    allowUsageStatistics (true);
    auto settings = test::loopbackSettings (server);
    settings.pingWaitSteps = 100;
    settings.pingStepMs = 100;
    auto client = std::make_unique<ServiceClient> (settings);
    client->postUsagePingOnce();
    juce::Thread::sleep (50);
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT (msSince (start), 1000);
    EXPECT_EQ (server.count ("/usage"), 0);
}

TEST (UsagePingBody, AnEmptyHostDescriptionIsSentAsUnknownDaw)
{
    EXPECT_EQ (editor::usagePingBody ("ab", "1", ""), "{\"session_id\": \"ab\", \"version\": \"1\", \"os\": \"Linux\", \"daw\": \"Unknown DAW\"}");
}
