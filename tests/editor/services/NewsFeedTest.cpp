/*
 * Runs NewsFeed against a local HTTP server whose replies are set per path, and checks what the
 * feed keeps in memory, in its data folder and in the settings store. Tests script their paths
 * with serve(), then fetchedFeed() starts a feed and waits for its jobs. Picture addresses have to
 * be https on an allowed host to survive parsing, so a transport reroutes them to the server. Some
 * tests build a second feed over the same folder and store to act as the program's next start.
 */
#include "ServiceTestSupport.h"

#include "editor/services/NewsFeed.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::NewsFeed;
using test::HttpTestServer;

namespace
{
const juce::String pictureHost = "https://img.glimmerkey-cloud.example";

/** Sends the pictures of the backend's subdomain to the test's server (which speaks plain HTTP),
    everything else as it is. */
struct PicturesToTheTestServer : editor::ServiceTransport
{
    // Keeps only a reference, so the server must outlive each feed that holds this transport.
    explicit PicturesToTheTestServer (const HttpTestServer& s) : server (s) {}
    editor::ServiceReply send (const editor::ServiceRequest& request, editor::OpenRequests& open) override
    {
        auto routed = request;
        if (routed.url.startsWith (pictureHost))
            routed.url = server.url (routed.url.substring (pictureHost.length()));
        return ServiceTransport::send (routed, open);
    }
    const HttpTestServer& server;
};

std::string pngBytes (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    // The length is passed along because PNG data holds zero bytes, at which a plain C string
    // would end.
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

std::string entry (const std::string& id, const std::string& picture = {})
{
    // Nothing is escaped, so ids and addresses must not contain quotes or backslashes. Without a
    // picture the "image_url" field is left out altogether.
    return "{\"id\": \"" + id + "\", \"title\": \"Title " + id + "\"" + (picture.empty() ? "" : ", \"image_url\": \"" + picture + "\"") + "}";
}

std::string entries (const std::vector<std::string>& items)
{
    std::string s = "{\"entries\": [";
    for (size_t i = 0; i < items.size(); ++i)
        s += (i > 0 ? ", " : "") + items[i];
    return s + "]}";
}

// The line break between the two versions is part of the raw string; the cache test relies on it
// to see how line feeds are written to disk.
const std::string goodNotes = R"({"versions": [{"version": "0.9.11", "released_on": "June 2", "body": "## New\n- One\n- Two\n## Fixed\n- Three"},
{"version": "0.9.10.1", "body": "- Older"}]})";

/** The test's settings store, a server the test scripts per path, and feeds over both. */
struct NewsFeedTest : ::testing::Test
{
    test::PrivatePreferences preferences;
    test::TempFolder data;
    std::mutex lock;
    std::map<std::string, HttpTestServer::Reply> replies;
    // Declared after the lock and the replies because its handler uses both: members are destroyed
    // in reverse order, so the server goes first.
    HttpTestServer server { [this] (const HttpTestServer::Request& r) {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = replies.find (r.path);
        return found != replies.end() ? found->second : test::json ("gone", 404);
    } };

    void serve (const std::string& path, HttpTestServer::Reply reply)
    {
        // The handler may be reading the replies while a test replaces one, so both sides take the
        // lock.
        const std::lock_guard<std::mutex> guard (lock);
        replies[path] = std::move (reply);
    }

    std::unique_ptr<NewsFeed> fetchedFeed()
    {
        auto feed = std::make_unique<NewsFeed> (test::loopbackSettings (server), data.get(), preferences.store(),
                                                std::make_shared<PicturesToTheTestServer> (server));
        feed->start();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE (feed->jobs().waitUntilIdle (30000));
        return feed;
    }

    juce::Array<juce::File> pictureFiles() const { return data.get().findChildFiles (juce::File::findFiles, false, "news_img_*.bin"); }
};
} // namespace

TEST_F (NewsFeedTest, FetchesNewsAndReleaseNotesOnceAndCachesTheNotes)
{
    serve ("/news", test::json (entries ({ entry ("a"), entry ("b") })));
    serve ("/notes", test::json (goodNotes));
    auto feed = fetchedFeed();
    // A second start on the same feed must not fetch again; the counts of 1 below prove it.
    feed->start();
    ASSERT_TRUE (feed->jobs().waitUntilIdle (5000));
    EXPECT_EQ (server.count ("/news"), 1);
    EXPECT_EQ (server.count ("/notes"), 1);

    ASSERT_EQ (feed->entries().size(), 2u);
    EXPECT_EQ (feed->entries()[1].title, "Title b");
    EXPECT_TRUE (feed->hasReleaseNotes());
    const auto notes = feed->releaseNotes ("0.9.10.1");
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].releasedOn, "June 2");
    EXPECT_EQ (notes[0].sections[1].items[0], "Three");

    // Read as raw bytes, since JUCE's loadFileAsString would strip a byte-order mark and hide it
    // from the check below.
    juce::MemoryBlock cached;
    ASSERT_TRUE (feed->releaseNotesCacheFile().loadFileAsData (cached));
    const auto text = cached.toString();
    EXPECT_TRUE (text.startsWith ("{\"versions\""));                     // no byte-order mark
    EXPECT_TRUE (text.contains ("},\r\n{\"version\": \"0.9.10.1\"")); // line feeds as CR LF
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
}

TEST_F (NewsFeedTest, CachedNotesShowAtTheNextStartWithoutAConnectionAndABadReplyLeavesThem)
{
    serve ("/notes", test::json (goodNotes));
    auto first = fetchedFeed();
    const auto cacheText = first->releaseNotesCacheFile().loadFileAsString();
    // The first feed is gone before the second opens the same folder, as with two runs of the
    // program.
    first.reset();

    // The next process: the server answers release notes without a usable version.
    serve ("/notes", test::json (R"({"versions": [{"version": "", "body": "- x"}, {"version": "2.0", "body": ""}]})"));
    // This feed does without the rerouting transport, as no news item with a picture is served.
    auto second = std::make_unique<NewsFeed> (test::loopbackSettings (server), data.get(), preferences.store());
    second->start();
    EXPECT_TRUE (second->hasReleaseNotes()); // from the cache, before any reply
    ASSERT_TRUE (second->jobs().waitUntilIdle (30000));
    EXPECT_EQ (second->releaseNotes ("0.9.10.1")[0].version, "0.9.11");
    // Neither version in the second reply is usable, one lacking its number and the other its
    // text, so the cache file must stay as the first feed wrote it.
    EXPECT_EQ (second->releaseNotesCacheFile().loadFileAsString(), cacheText);
}

TEST_F (NewsFeedTest, WithoutReleaseNotesTheRunningVersionsHighlightsShow)
{
    auto feed = fetchedFeed(); // the server has nothing: 404 for both
    EXPECT_FALSE (feed->hasReleaseNotes());
    EXPECT_TRUE (feed->entries().empty());
    // The fallback carries the version passed in, no date and the three built-in sections. It
    // isn't written to the cache file, which would make it look like fetched notes at the next
    // start.
    const auto notes = feed->releaseNotes ("0.9.10.1");
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].version, "0.9.10.1");
    EXPECT_EQ (notes[0].releasedOn, "");
    EXPECT_EQ (notes[0].sections.size(), 3u);
    EXPECT_FALSE (feed->releaseNotesCacheFile().exists());
}

TEST_F (NewsFeedTest, RepliesPastTheirLimitsOrOfTheWrongShapeAreIgnored)
{
    const auto atLimit = [] (int chars) {
        auto text = entries ({ entry ("a") });
        // Pads with spaces before the closing brace, so the JSON stays valid and only its length
        // decides. The text for "a" has 46 characters, so 63954 spaces bring it to 64000.
        text.insert (text.size() - 1, std::string ((size_t) chars - text.size(), ' '));
        return text;
    };
    const struct
    {
        const char* name;
        std::string body;
        long long streamed;
        size_t expected;
    } cases[] = {
        { "exactly 64000 characters", atLimit (64000), 0, 1 },
        { "64001 characters", atLimit (64001), 0, 0 },
        { "100 MB", {}, 100LL * 1024 * 1024, 0 },
        { "cut off", R"({"entries": [{"id": "a", "title": "A"})", 0, 0 },
        { "nested too deep", std::string (5000, '[') + std::string (5000, ']'), 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto reply = test::json (c.body);
        reply.streamedBytes = c.streamed;
        serve ("/news", reply);
        // The same reply goes to both paths. None of the bodies has a "versions" array, so release
        // notes stay absent even in the row whose news is accepted.
        serve ("/notes", reply);
        auto feed = fetchedFeed();
        EXPECT_EQ (feed->entries().size(), c.expected);
        EXPECT_FALSE (feed->hasReleaseNotes());
    }
}

TEST_F (NewsFeedTest, PicturesAreDecodedCachedReusedAndPrunedWithTheirItems)
{
    serve ("/a.png", test::json (pngBytes (64, 32)));
    serve ("/b.png", test::json (pngBytes (16, 16)));
    serve ("/bad.png", test::json ("<html>not a picture</html>"));
    auto big = test::json ({});
    // 3 MiB, past the 2 MiB allowed for a picture.
    big.streamedBytes = 3 * 1024 * 1024;
    serve ("/big.png", big);
    serve ("/news", test::json (entries ({ entry ("a", pictureHost.toStdString() + "/a.png"), entry ("b", pictureHost.toStdString() + "/b.png"),
                                           entry ("bad", pictureHost.toStdString() + "/bad.png"), entry ("big", pictureHost.toStdString() + "/big.png"),
                                           entry ("plain") })));
    // Stands beside the picture files without their name pattern, to show at the end that pruning
    // leaves other files alone.
    data.get().getChildFile ("unrelated.bin").replaceWithText ("keep");
    {
        auto feed = fetchedFeed();
        const auto items = feed->entries();
        ASSERT_EQ (items.size(), 5u);
        ASSERT_TRUE (items[0].hasPicture());
        EXPECT_EQ (items[0].image->getWidth(), 64);
        EXPECT_TRUE (items[1].hasPicture());
        EXPECT_FALSE (items[2].hasPicture()); // shown without a picture
        EXPECT_FALSE (items[3].hasPicture());
        EXPECT_FALSE (feed->pictureCacheFile (items[3]).exists()); // over 2 MiB: nothing kept of it
        EXPECT_TRUE (feed->pictureCacheFile (items[0]).existsAsFile());
        // The name is a hash of the id and the address together, so an item whose picture moves to
        // another address gets a new cache file.
        const auto expectedName = "news_img_" + juce::String (juce::String ("a|" + pictureHost + "/a.png").hashCode64()) + ".bin";
        EXPECT_EQ (feed->pictureCacheFile (items[0]).getFileName(), expectedName);
    }
    EXPECT_EQ (server.count ("/a.png"), 1);

    // The next update keeps only "a": its picture comes from the cache, b's file goes.
    serve ("/news", test::json (entries ({ entry ("a", pictureHost.toStdString() + "/a.png") })));
    {
        auto feed = fetchedFeed();
        ASSERT_EQ (feed->entries().size(), 1u);
        EXPECT_TRUE (feed->entries()[0].hasPicture());
    }
    // Still the one request from the first feed: the second took the picture from disk.
    EXPECT_EQ (server.count ("/a.png"), 1);
    EXPECT_EQ (pictureFiles().size(), 1);

    // An empty list empties the picture cache.
    serve ("/news", test::json (entries ({})));
    // The returned feed is dropped at once; only what its update did to the folder matters.
    fetchedFeed();
    EXPECT_EQ (pictureFiles().size(), 0);
    EXPECT_TRUE (data.get().getChildFile ("unrelated.bin").existsAsFile());
}

TEST_F (NewsFeedTest, MarkingSeenKeepsTheNewest200Ids)
{
    std::vector<std::string> items;
    for (int i = 0; i < 15; ++i)
        items.push_back (entry ("new" + std::to_string (i)));
    serve ("/news", test::json (entries (items)));
    auto& store = preferences.store();
    for (int i = 0; i < 190; ++i)
        store.seenNewsIds.add ("old" + juce::String (i));
    // One of the fifteen served ids is already known, which leaves 14 unseen. It sits at index
    // 190, behind old0 to old189.
    store.seenNewsIds.add ("new3");
    auto feed = fetchedFeed();
    EXPECT_EQ (feed->unseenCount(), 14);

    feed->markAllSeen();
    EXPECT_EQ (feed->unseenCount(), 0);
    ASSERT_EQ (store.seenNewsIds.size(), 200);
    EXPECT_EQ (store.seenNewsIds[0], "old5"); // 191 + 14 = 205: the five oldest went
    // Dropping the five oldest moves it from 190 to 185. It keeps its old place and isn't added
    // again, though it is in the list being marked.
    EXPECT_EQ (store.seenNewsIds[185], "new3");
    EXPECT_EQ (store.seenNewsIds[199], "new14");
    // Read from the settings file, so marking has to save and not just change the store in memory.
    EXPECT_TRUE (prefs::settingsFile().loadFileAsString().contains ("\"new14\""));
}

TEST_F (NewsFeedTest, RememberingTheVersionSavesIt)
{
    editor::rememberWhatsNewVersion ("0.9.10.1", preferences.store());
    EXPECT_EQ (preferences.store().lastSeenWhatsNewVersion, "0.9.10.1");
    EXPECT_TRUE (prefs::settingsFile().loadFileAsString().contains ("\"lastSeenWhatsNewVersion\": \"0.9.10.1\""));
}

TEST_F (NewsFeedTest, EndingTheFeedCutsItsStalledFetches)
{
    auto stalled = test::json (entries ({ entry ("a") }));
    stalled.stallMs = 10000;
    serve ("/news", stalled);
    serve ("/notes", stalled);
    auto feed = std::make_unique<NewsFeed> (test::loopbackSettings (server), data.get(), preferences.store());
    feed->start();
    // Both fetches must have reached the server before the feed ends; otherwise there would be no
    // stalled request to cut and the time limit would prove nothing.
    ASSERT_TRUE (server.waitForRequests (2, 5000));
    const auto start = std::chrono::steady_clock::now();
    feed.reset();
    // Well below the 10 seconds each reply stalls, so a destructor that waited for the replies
    // would fail here.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (3));
}
