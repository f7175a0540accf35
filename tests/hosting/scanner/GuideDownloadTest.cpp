/*
 * Checks which addresses guides may be fetched from, and what a reply does to the stored guide
 * file and to a scanner's list. The replies come from a loopback server inside the test, and the
 * scanners get an empty folder list, so guides are the one thing they load. A download ends in the
 * background, so a test pumps messages until a change or a request shows up before it checks
 * anything.
 */
#include "LoopbackHttpServer.h"
#include "ScannerSandbox.h"

#include "hosting/scanner/GuideDownload.h"
#include "hosting/scanner/RemoteGuides.h"

using namespace glimmerkey;
using hosting::PluginScanner;
using hosting::RemoteGuides;

namespace
{
const char* guideJson = R"({"entries": [{"name": "Homebrew", "tier": "verified", "steps": ["Turn MPE on"]}]})";

std::unique_ptr<PluginScanner> scannerFetching (const juce::String& address)
{
    return std::make_unique<PluginScanner> (glimmerkey::prefs::Preferences::instance(), [] { return juce::Array<juce::File>(); }, address);
}
} // namespace

TEST (GuideDownload, OnlyHttpsOrThisMachine)
{
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = { { "https://guides.example/x.json", true }, { "http://127.0.0.1:8080/x", true },
                  { "http://localhost/x", true },             { "http://guides.example/x.json", false },
                  { "file:///etc/passwd", false },            { "", false },
                  { "ftp://127.0.0.1/x", false } };
    for (const auto& c : cases)
        EXPECT_EQ (hosting::GuideDownload::isAllowedAddress (c.address), c.allowed) << c.address;
}

TEST (GuideDownload, AGoodReplyIsStoredAndReclassifiesTheList)
{
    test::ScannerSandbox box;
    test::LoopbackHttpServer server ({ 200, guideJson });
    auto scanner = scannerFetching (server.address());
    scanner->mergeEntries (test::ScannerSandbox::list ({ { "Homebrew", "/opt/Homebrew.vst3", 3, "", false } }));
    int changes = 0;
    scanner->setOnChange ([&] { ++changes; });

    scanner->ensureGuidesLoaded();
    ASSERT_TRUE (test::pumpUntil ([&] { return changes > 0; }, 10000));
    EXPECT_EQ (scanner->entriesInColumn (0).size(), 1);
    // A step is followed by the character 0x1f, the last one included, so a single step still ends
    // with it.
    EXPECT_EQ (scanner->guideTextFor ("homebrew"), juce::String ("Turn MPE on") + juce::String::charToString (0x1f));
    EXPECT_EQ (RemoteGuides::file().loadFileAsString(), guideJson);

    // The next scanner starts from the stored table even when its own download fails.
    auto offline = scannerFetching ("");
    offline->ensureGuidesLoaded();
    EXPECT_EQ (offline->remoteGuides().size(), 1u);
    EXPECT_EQ (server.requests(), 1);
}

TEST (GuideDownload, BadRepliesLeaveTheStoredGuides)
{
    // Whole entries are added until the text is longer than maxBytes, and the closing {}] takes up
    // the last comma. The reply is valid JSON, so its size is the one ground for refusing it.
    std::string built ("[");
    while (built.size() <= (size_t) RemoteGuides::maxBytes)
        built += "{\"name\": \"filler\", \"notes\": \"" + std::string (1000, 'x') + "\"},";
    const juce::String oversized (built + "{}]");

    const struct
    {
        const char* what;
        test::LoopbackHttpServer::Reply reply;
    } cases[] = { { "status 500", { 500, guideJson } },
                  { "truncated body", { 200, guideJson, 0, true } },
                  { "oversized", { 200, oversized } },
                  { "not json", { 200, "<html>maintenance</html>" } },
                  { "empty", { 200, "" } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::ScannerSandbox box;
        RemoteGuides::file().replaceWithText (R"([{"name": "stored", "tier": "compatible"}])");
        test::LoopbackHttpServer server (c.reply);
        {
            auto scanner = scannerFetching (server.address());
            scanner->ensureGuidesLoaded();
            ASSERT_TRUE (test::pumpUntil ([&] { return server.requests() > 0; }, 10000));
            // A refused reply gives no signal to wait for. The server counts a request before it
            // answers, so the count above does not mean that the reply has arrived; this pause
            // gives it time to.
            test::pumpFor (300);
            EXPECT_EQ (scanner->remoteGuides().size(), 1u);
            EXPECT_EQ (scanner->remoteGuides().count ("stored"), 1u);
        }
        EXPECT_EQ (RemoteGuides::file().loadFileAsString(), R"([{"name": "stored", "tier": "compatible"}])");
    }
}

TEST (GuideDownload, ClosingTheScannerCancelsASlowReply)
{
    test::ScannerSandbox box;
    // The reply is held back for 20 seconds, far beyond the 5 allowed for closing the scanner. The
    // server's own wait checks its stop flag every 10 ms, so the test does not sit out the rest.
    test::LoopbackHttpServer server ({ 200, guideJson, 20000 });
    auto scanner = scannerFetching (server.address());
    scanner->ensureGuidesLoaded();
    ASSERT_TRUE (test::pumpUntil ([&] { return server.requests() > 0; }, 10000));

    const auto start = juce::Time::getMillisecondCounter();
    scanner.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u);
    test::pumpFor (100); // a late callback finds the scanner gone
    EXPECT_FALSE (RemoteGuides::file().exists());
}
