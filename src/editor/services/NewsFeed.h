#pragma once

#include "editor/services/NewsItems.h"
#include "editor/services/ServiceJobs.h"
#include "editor/services/ServiceSettings.h"
#include "editor/services/ServiceTransport.h"
#include "prefs/Preferences.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace glimmerkey::editor
{
/** The process-wide store behind the what's-new dialog: the maker's news items with their
    pictures and the release notes per version, fetched once per process on two threads of its
    own. The release notes are cached in a file for the next start without a connection, the
    pictures in files beside it. Readers take copies under the store's lock. */
class NewsFeed
{
public:
    /** The store of the process over the build's endpoints and the user's data folder. */
    static NewsFeed& instance();

    /** A store over the given endpoints and data folder (tests: a server on this machine and a
        temporary folder). */
    NewsFeed (ServiceSettings settings, juce::File dataFolder, prefs::Preferences& preferences,
              std::shared_ptr<ServiceTransport> transport = nullptr);
    /** Stops: cuts the open requests and joins the fetch threads. */
    ~NewsFeed();

    static constexpr int fetchTimeoutMs = 4000;
    static constexpr int pictureTimeoutMs = 6000;
    static constexpr int maxSeenIds = 200;

    /** The window calls this on every tick; the first call loads the cached release notes and
        starts both fetches, every later call does nothing. Message thread. */
    void start();

    std::vector<NewsEntry> entries() const;
    /** The release notes, or when none were loaded one record of the running version with the
        built-in highlights. */
    std::vector<ReleaseNote> releaseNotes (const juce::String& runningVersion) const;
    /** Whether release notes came from the cache file or the endpoint. */
    bool hasReleaseNotes() const;

    /** How many items the user has not seen (ids not in the seen-news setting). Message thread. */
    int unseenCount() const;
    /** Adds every item's id to the seen-news setting (the oldest dropped past 200) and saves.
        Message thread. */
    void markAllSeen();

    /** Takes a release-notes reply: true (and the notes replaced) when it held usable versions;
        otherwise the notes stay as they were. */
    bool parseReleaseNotes (const juce::String& text);

    /** The release-notes cache file and the picture cache file of an item. */
    juce::File releaseNotesCacheFile() const;
    juce::File pictureCacheFile (const NewsEntry& entry) const;

    ServiceJobs& jobs() noexcept { return jobList; }

private:
    void fetchNews();
    void fetchReleaseNotes();
    void loadEntryImage (NewsEntry& entry);
    void prunePictureCache (const std::vector<NewsEntry>& kept) const;
    void writeReleaseNotesCache (const juce::String& text) const;
    /** GET `url` for a reply of at most `maxChars` characters; nothing on any failure. */
    std::optional<juce::String> fetchText (const juce::String& url, int maxChars);

    const ServiceSettings config;
    const juce::File folder;
    prefs::Preferences& preferences;
    std::shared_ptr<ServiceTransport> transport;

    mutable std::mutex dataMutex;
    std::vector<NewsEntry> entryList;
    std::vector<ReleaseNote> noteList;
    std::atomic<bool> started { false };

    ServiceJobs jobList;

    JUCE_DECLARE_NON_COPYABLE (NewsFeed)
};

/** Stores the version whose notes the user has seen and saves the settings. Message thread. */
void rememberWhatsNewVersion (const juce::String& version, prefs::Preferences& preferences);
} // namespace glimmerkey::editor
