#include "editor/services/NewsFeed.h"

#include "editor/services/NewsPictureDecoder.h"
#include "editor/services/ServiceShutdown.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Utf8Text.h"

#include <set>

namespace glimmerkey::editor
{
NewsFeed& NewsFeed::instance()
{
    static NewsFeed feed (ServiceSettings::builtIn(), prefs::appDataFolder(), prefs::Preferences::instance());
    static const bool watched = [] {
        ServiceShutdown::watch (feed.jobList);
        return true;
    }();
    juce::ignoreUnused (watched);
    return feed;
}

NewsFeed::NewsFeed (ServiceSettings settings, juce::File dataFolder, prefs::Preferences& p, std::shared_ptr<ServiceTransport> t)
    : config (std::move (settings)),
      folder (std::move (dataFolder)),
      preferences (p),
      transport (t != nullptr ? std::move (t) : std::make_shared<ServiceTransport>())
{
}

NewsFeed::~NewsFeed()
{
    ServiceShutdown::unwatch (jobList);
    jobList.stop (false);
}

juce::File NewsFeed::releaseNotesCacheFile() const
{
    return folder.getChildFile ("release_notes_cache.json");
}

juce::File NewsFeed::pictureCacheFile (const NewsEntry& entry) const
{
    return folder.getChildFile ("news_img_" + juce::String ((entry.id + "|" + entry.imageUrl).hashCode64()) + ".bin");
}

//==============================================================================
void NewsFeed::start()
{
    if (started.exchange (true))
        return;

    const auto cache = releaseNotesCacheFile();
    if (cache.existsAsFile() && cache.getSize() <= NewsLimits::maxCacheFileBytes)
        parseReleaseNotes (platform::Utf8Text::loadFile (cache, NewsLimits::maxCacheFileBytes));

    ServiceShutdown::arm();
    jobList.post ([this] { fetchNews(); });
    jobList.post ([this] { fetchReleaseNotes(); });
}

std::optional<juce::String> NewsFeed::fetchText (const juce::String& url, int maxChars)
{
    ServiceRequest request;
    request.url = url;
    request.connectionTimeoutMs = fetchTimeoutMs;
    // A character takes up to four bytes; the text is measured in characters afterwards.
    request.maxBytes = (juce::int64) maxChars * 4;
    const auto reply = transport->send (request, jobList.requests());
    if (! reply.ok)
        return std::nullopt;
    auto text = reply.text();
    if (text.length() > maxChars)
        return std::nullopt;
    return text;
}

void NewsFeed::fetchNews()
{
    const auto text = fetchText (config.newsEndpoint.reveal(), NewsLimits::maxNewsChars);
    if (! text.has_value())
        return;
    auto parsed = parseNewsEntries (*text);
    if (! parsed.has_value())
        return;

    for (auto& entry : *parsed)
        loadEntryImage (entry);
    if (jobList.isStopping())
        return;
    prunePictureCache (*parsed);

    const std::lock_guard<std::mutex> guard (dataMutex);
    entryList.swap (*parsed);
}

void NewsFeed::loadEntryImage (NewsEntry& entry)
{
    if (entry.imageUrl.isEmpty())
        return;

    juce::MemoryBlock bytes;
    const auto cached = pictureCacheFile (entry);
    if (cached.existsAsFile() && cached.getSize() > 0 && cached.getSize() <= NewsLimits::maxPictureBytes)
        cached.loadFileAsData (bytes);

    if (bytes.isEmpty())
    {
        if (jobList.isStopping())
            return;
        ServiceRequest request;
        request.url = entry.imageUrl;
        request.connectionTimeoutMs = pictureTimeoutMs;
        request.maxBytes = NewsLimits::maxPictureBytes;
        auto reply = transport->send (request, jobList.requests());
        if (! reply.ok || reply.body.isEmpty())
            return;
        bytes.swapWith (reply.body);
        if (folder.createDirectory().wasOk())
            platform::AtomicFileWriter::writeBytes (cached, bytes.getData(), bytes.getSize());
    }

    auto picture = decodeNewsPicture (bytes.getData(), bytes.getSize());
    if (picture.isValid())
        entry.image = std::make_shared<juce::Image> (std::move (picture));
}

void NewsFeed::prunePictureCache (const std::vector<NewsEntry>& kept) const
{
    std::set<juce::String> used;
    for (const auto& e : kept)
        if (e.imageUrl.isNotEmpty())
            used.insert (pictureCacheFile (e).getFileName());
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "news_img_*.bin"))
        if (used.count (file.getFileName()) == 0)
            file.deleteFile();
}

void NewsFeed::fetchReleaseNotes()
{
    const auto text = fetchText (config.releaseNotesEndpoint.reveal(), NewsLimits::maxReleaseNotesChars);
    if (text.has_value() && parseReleaseNotes (*text))
        writeReleaseNotesCache (*text);
}

bool NewsFeed::parseReleaseNotes (const juce::String& text)
{
    auto notes = parseReleaseNoteList (text);
    if (! notes.has_value())
        return false;
    const std::lock_guard<std::mutex> guard (dataMutex);
    noteList.swap (*notes);
    return true;
}

void NewsFeed::writeReleaseNotesCache (const juce::String& text) const
{
    if (folder.createDirectory().failed())
        return;
    const auto crlf = text.replace ("\r\n", "\n").replace ("\n", "\r\n");
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (platform::AtomicFileWriter::writeText (releaseNotesCacheFile(), crlf))
            return;
        if (! jobList.sleepUnlessStopping (100))
            return;
    }
}

//==============================================================================
std::vector<NewsEntry> NewsFeed::entries() const
{
    const std::lock_guard<std::mutex> guard (dataMutex);
    return entryList;
}

std::vector<ReleaseNote> NewsFeed::releaseNotes (const juce::String& runningVersion) const
{
    {
        const std::lock_guard<std::mutex> guard (dataMutex);
        if (! noteList.empty())
            return noteList;
    }
    return { ReleaseNote { runningVersion, {}, builtInHighlights() } };
}

bool NewsFeed::hasReleaseNotes() const
{
    const std::lock_guard<std::mutex> guard (dataMutex);
    return ! noteList.empty();
}

int NewsFeed::unseenCount() const
{
    int unseen = 0;
    for (const auto& e : entries())
        if (! preferences.seenNewsIds.contains (e.id))
            ++unseen;
    return unseen;
}

void NewsFeed::markAllSeen()
{
    const auto items = entries();
    if (items.empty())
        return;
    auto seen = preferences.seenNewsIds;
    for (const auto& e : items)
        if (! seen.contains (e.id))
            seen.add (e.id);
    if (seen.size() > maxSeenIds)
        seen.removeRange (0, seen.size() - maxSeenIds);
    preferences.seenNewsIds = seen;
    preferences.save();
}

void rememberWhatsNewVersion (const juce::String& version, prefs::Preferences& preferences)
{
    preferences.lastSeenWhatsNewVersion = version;
    preferences.save();
}
} // namespace glimmerkey::editor
