#pragma once

#include "../services/ServiceTestSupport.h"

#include "editor/ServiceClient.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

namespace glimmerkey::test
{
/** Online services for one window's parts: a news store filled from the test's server, an update
    client that asks nothing, and links recorded instead of opened. */
struct OnlineFixture : ::testing::Test
{
    PrivatePreferences preferences;
    TempFolder data;
    std::mutex lock;
    std::map<std::string, HttpTestServer::Reply> replies;
    HttpTestServer server { [this] (const HttpTestServer::Request& r) {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = replies.find (r.path);
        return found != replies.end() ? found->second : json ("gone", 404);
    } };
    editor::ServiceClient client { editor::ServiceSettings::offline() };
    std::unique_ptr<editor::NewsFeed> feed;
    juce::StringArray opened;
    std::unique_ptr<editor::OnlineServices> online;

    OnlineFixture() { useFeed ({}, {}); }

    /** A fresh store that fetched these replies (empty: the server has nothing). */
    void useFeed (const std::string& news, const std::string& notes)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            replies.clear();
            if (! news.empty())
                replies["/news"] = json (news);
            if (! notes.empty())
                replies["/notes"] = json (notes);
        }
        online.reset();
        feed.reset();
        data.get().getChildFile ("release_notes_cache.json").deleteFile(); // each store starts as on a first run
        feed = std::make_unique<editor::NewsFeed> (loopbackSettings (server), data.get(), preferences.store());
        feed->start();
        EXPECT_TRUE (feed->jobs().waitUntilIdle (30000));
        online = std::make_unique<editor::OnlineServices> (editor::OnlineServices { client, *feed, [this] (const juce::String& address) {
                                                                                       opened.add (address);
                                                                                       return true;
                                                                                   } });
    }
};
} // namespace glimmerkey::test
