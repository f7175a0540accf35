// The window's part of the online services: the what's-new dialog it opens by itself (once per
// version, on News when news is unseen) and the update banner, over a server on this machine.
#include "../bench/EditorBench.h"
#include "../services/ServiceTestSupport.h"

#include "editor/core/EditorParts.h"
#include "editor/news/WhatsNewDialog.h"
#include "prefs/ThemeStore.h"
#include "processor/state/ProcessorStateStore.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace glimmerkey;
using test::EditorBench;
using test::HttpTestServer;

namespace
{
const std::string oneItem = R"({"entries": [{"id": "launch", "title": "Something new"}]})";

/** The server's replies, changeable while a window runs; a held path answers only once it is
    let go. */
struct Replies
{
    // Guards byPath and held, which a test may change while the server is answering. letGo is
    // atomic instead, so the waiting loop can read it without the lock.
    std::mutex lock;
    std::map<std::string, HttpTestServer::Reply> byPath;
    std::string held;
    std::atomic<bool> letGo { false };

    void set (const std::string& path, HttpTestServer::Reply reply)
    {
        const std::lock_guard<std::mutex> guard (lock);
        byPath[path] = std::move (reply);
    }
    // Holds one path at a time: a second call replaces the first. A request compares its path
    // once, on arrival, so hold() has to come before the request.
    void hold (const std::string& path)
    {
        const std::lock_guard<std::mutex> guard (lock);
        held = path;
    }
    // Decides under the lock whether to wait, waits without it, then locks again to look up the
    // reply. The late lookup means that a reply set during the wait is the one sent; a path with
    // no reply gets a 404.
    HttpTestServer::Reply operator() (const HttpTestServer::Request& r)
    {
        bool isHeld;
        {
            const std::lock_guard<std::mutex> guard (lock);
            isHeld = r.path == held;
        }
        // Sleeps in steps of 5 ms, at most 6000 of them, so a path that is never let go is
        // answered after about 30 s. The lock is free meanwhile, or set() and other requests would
        // block.
        if (isHeld)
            for (int waited = 0; ! letGo && waited < 30000; waited += 5)
                juce::Thread::sleep (5);
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = byPath.find (r.path);
        return found != byPath.end() ? found->second : test::json ("gone", 404);
    }
};

// One test's server and window. Members are destroyed in reverse order: the window first, then the
// server that answers it, then the replies the server's handler reads.
struct OnlineWindow
{
    Replies replies;
    HttpTestServer server { [this] (const HttpTestServer::Request& r) { return replies (r); } };
    std::unique_ptr<EditorBench> bench;

    // Runs before the members are destroyed, so a request still held can finish soon instead of
    // sitting out its 30 s.
    ~OnlineWindow() { replies.letGo = true; }

    /** Opens the window; `lastSeen` is the version the user saw the notes of in an earlier
        session (empty: the plug-in's first run). */
    void open (const juce::String& lastSeen)
    {
        EditorBench::Options options;
        options.onlineServices = test::loopbackSettings (server);
        bench = std::make_unique<EditorBench> (options);
        bench->processor().stateStore().onboardingChoiceReceived.store (true);
        // Written after the window exists but before the test ticks it; the dialog decides on
        // later ticks, so these values still count. open ({}) gives firstRun true, open ("0.9.9")
        // gives false.
        auto& p = prefs::Preferences::instance();
        p.firstRun = lastSeen.isEmpty();
        p.lastSeenWhatsNewVersion = lastSeen;
    }

    /** Ticks until the news and update fetches ended, then through the 1400 ms the dialog waits. */
    void settle()
    {
        bench->tick();
        EXPECT_TRUE (bench->newsFeed().jobs().waitUntilIdle (30000));
        EXPECT_TRUE (bench->serviceClient().jobs().waitUntilIdle (30000));
        // At 33 ms a tick this adds 1650 ms of the window's clock, past the dialog's 1400 ms. The
        // waits above run in real time, so the fetches are done before these ticks begin.
        bench->tick (50);
    }

    editor::WhatsNewDialog* dialog() { return bench->parts().startup.whatsNewDialog(); }
};
} // namespace

TEST (WhatsNewAtStart, TheFirstRunIsQuietButRecordsTheVersion)
{
    OnlineWindow w;
    w.replies.set ("/news", test::json (oneItem));
    w.open ({});
    w.settle();
    EXPECT_EQ (w.dialog(), nullptr);
    EXPECT_EQ (prefs::Preferences::instance().lastSeenWhatsNewVersion, "0.9.10.1");
    EXPECT_TRUE (prefs::settingsFile().loadFileAsString().contains ("\"lastSeenWhatsNewVersion\": \"0.9.10.1\""));
}

TEST (WhatsNewAtStart, ANewVersionOpensReleaseNotesOnceAndClosingRemembersIt)
{
    OnlineWindow w;
    // No /news reply is set, so the feed gets a 404 and the newer version alone opens the dialog,
    // on tab 1.
    w.open ("0.9.9");
    w.settle();
    ASSERT_NE (w.dialog(), nullptr);
    EXPECT_EQ (w.dialog()->getActiveTab(), 1);
    EXPECT_EQ (w.dialog()->getBounds(), w.bench->editor().getLocalBounds()); // it covers the window

    w.bench->input().pressKey (juce::KeyPress (juce::KeyPress::escapeKey), w.dialog());
    w.bench->runPostedMessages();
    EXPECT_EQ (w.dialog(), nullptr);
    EXPECT_EQ (prefs::Preferences::instance().lastSeenWhatsNewVersion, "0.9.10.1");

    w.bench->reopenWindow();
    w.bench->tick (50);
    EXPECT_EQ (w.dialog(), nullptr);
}

TEST (WhatsNewAtStart, NewsThatArrivesLaterOpensTheDialogOnNews)
{
    OnlineWindow w;
    w.replies.set ("/news", test::json (oneItem));
    w.replies.hold ("/news");
    // The last seen version is the running one, so release notes give no reason to open and only
    // news can.
    w.open ("0.9.10.1");
    w.bench->tick (50); // 1650 ms of the window's clock: nothing unseen yet
    EXPECT_EQ (w.dialog(), nullptr);

    w.replies.letGo = true;
    ASSERT_TRUE (w.bench->newsFeed().jobs().waitUntilIdle (30000));
    // One tick is enough now, since the 1400 ms already passed while the reply was held.
    w.bench->tick();
    ASSERT_NE (w.dialog(), nullptr);
    EXPECT_EQ (w.dialog()->getActiveTab(), 0);
    EXPECT_EQ (w.bench->newsFeed().unseenCount(), 0); // opening on News marked it seen
}

TEST (WhatsNewAtStart, SwitchedOffItNeverOpensByItselfButTheWindowCanStillOpenIt)
{
    OnlineWindow w;
    w.replies.set ("/news", test::json (oneItem));
    w.open ("0.9.9");
    prefs::Preferences::instance().showWhatsNewOnStartup = false;
    w.settle();
    EXPECT_EQ (w.dialog(), nullptr);

    w.bench->editor().showWhatsNew (true); // the File menu's item
    ASSERT_NE (w.dialog(), nullptr);
    EXPECT_EQ (w.dialog()->getActiveTab(), 0);
}

//==============================================================================
TEST (UpdateBannerInWindow, ANewerVersionShowsTheBannerInEveryWindowAndAClickOpensTheDownloadPage)
{
    OnlineWindow w;
    w.replies.set ("/update", test::json (R"({"latest": "1.0", "url": "https://glimmerkey.example/get/1.0"})"));
    w.open ("0.9.10.1");
    w.settle();
    auto& banner = w.bench->views().updateBanner;
    ASSERT_TRUE (banner.isVisible());
    EXPECT_EQ (w.bench->serviceClient().jobs().waitUntilIdle (0), true);
    EXPECT_EQ (banner.titleText(), "Update available: v1.0");
    const auto strip = banner.getBounds();
    EXPECT_EQ (strip.getWidth(), w.bench->editor().getWidth());
    EXPECT_EQ (strip.getHeight(), (int) (26.0f * prefs::currentUiScale()));
    EXPECT_GE (w.bench->views().roll.getY(), strip.getBottom() + 4); // the body moved down below it

    const auto image = w.bench->render();
    const auto accent = prefs::ThemeStore::instance().accent();
    // Row 13 is the middle of the 26 px strip. Its left edge carries the accent; getTopRight()
    // lies one past the last column, so -3 reads the third column from the right, in the plain
    // background.
    EXPECT_EQ (test::ComponentBench::pixel (image, strip.getTopLeft().translated (1, 13)), accent);
    EXPECT_EQ (test::ComponentBench::pixel (image, strip.getTopRight().translated (-3, 13)), juce::Colour (0xff0f172a));

    w.bench->input().click (strip.getCentre());
    EXPECT_EQ (w.bench->openedLinks(), juce::StringArray ("https://glimmerkey.example/get/1.0"));

    w.bench->reopenWindow();
    w.bench->tick();
    EXPECT_TRUE (w.bench->views().updateBanner.isVisible());
    EXPECT_EQ (w.server.count ("/update"), 1); // asked once per process
}

TEST (UpdateBannerInWindow, AnOlderOrUnreachableAnswerShowsNothing)
{
    for (const auto& reply : { test::json (R"({"latest": "0.9.9"})"), test::json ("gone", 404) })
    {
        OnlineWindow w;
        w.replies.set ("/update", reply);
        w.open ("0.9.10.1");
        w.settle();
        EXPECT_FALSE (w.bench->views().updateBanner.isVisible());
    }
}

TEST (UpdateBannerInWindow, ANarrowBannerDropsTheSubtitleAndKeepsTheButtonInside)
{
    OnlineWindow w;
    // The reply has no url, so the click at the end leads to the general download page.
    w.replies.set ("/update", test::json (R"({"latest": "1.0"})"));
    w.open ("0.9.10.1");
    w.settle();
    auto& banner = w.bench->views().updateBanner;
    const float s = prefs::currentUiScale();

    banner.setSize (1000, 26);
    test::ComponentBench wide (banner);
    wide.render();
    const float wideButton = banner.buttonBounds().getX();

    banner.setSize (200, 26);
    test::ComponentBench narrow (banner);
    const auto image = narrow.render();
    // At 100 % scale this is 200 - 96 = 104, which also leaves the click at x 5 well outside the
    // button.
    EXPECT_FLOAT_EQ (banner.buttonBounds().getX(), 200.0f - 96.0f * s);
    EXPECT_LT (banner.buttonBounds().getX(), wideButton); // the wide one has room for the subtitle before it

    EXPECT_FALSE (banner.isButtonHovered());
    narrow.mouseMove (banner.buttonBounds().getCentre().toInt());
    EXPECT_TRUE (banner.isButtonHovered());
    const auto hovered = narrow.render();
    const auto top = banner.buttonBounds().getCentre().toInt().withY ((int) banner.buttonBounds().getY() + 3);
    EXPECT_NE (test::ComponentBench::pixel (image, top), test::ComponentBench::pixel (hovered, top)); // lit in the accent
    narrow.click ({ 5, 5 }); // anywhere on the banner
    EXPECT_EQ (w.bench->openedLinks(), juce::StringArray ("https://glimmerkey.example/download"));
}
