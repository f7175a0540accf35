/*
 * Keeps the list of saved patterns in step with the files in the user folder and its factory
 * sub-folder. A rescan rebuilds the list from disk, while saving and removing change the file and
 * the list together. Those three then rebuild the tag list and raise the change counter, which
 * tells holders of an index that it may now point at another pattern.
 */
#include "pianoroll/stamps/StampLibrary.h"

#include "pianoroll/stamps/StampFile.h"
#include "platform/AppFolders.h"

#include <algorithm>
#include <set>

namespace glimmerkey::pianoroll
{
namespace
{
// An empty file means no override. The static is local, so it is built on first use and does not
// depend on start-up order.
juce::File& folderOverride()
{
    static juce::File folder;
    return folder;
}

/** The stem's length limit keeps a whole file name (stem, counter, extension) far inside the 255
    bytes a Linux file name may hold. */
constexpr int maxStemCharacters = 80;
} // namespace

StampLibrary& StampLibrary::instance()
{
    static StampLibrary library;
    return library;
}

juce::File StampLibrary::userFolder()
{
    if (folderOverride() != juce::File())
        return folderOverride();
    return platform::AppFolders::userData().getChildFile ("Stamps");
}

void StampLibrary::setUserFolderForTesting (const juce::File& folder)
{
    folderOverride() = folder;
}

void StampLibrary::rescan()
{
    stamps.clear();
    tags.clear();
    const auto folder = userFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
    // The scan does not descend into sub-folders, so factory files are not picked up here as user
    // patterns.
    scanFolder (folder, false);
    const auto factory = folder.getChildFile ("Factory");
    if (factory.isDirectory())
        scanFolder (factory, true);
    collectTags();
    ++changes;
}

void StampLibrary::scanFolder (const juce::File& folder, bool isFactory)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    // Linux lists a folder in no particular order; the list is shown and chosen from, so sort it.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural (b.getFileName()) < 0;
    });
    for (const auto& file : files)
    {
        if (! file.getFileExtension().equalsIgnoreCase (StampFile::extension))
            continue;
        auto stamp = StampFile::read (file, isFactory);
        // This also drops files that could not be read, as those come back without notes.
        if (! stamp.notes.empty())
            stamps.push_back (std::move (stamp));
    }
}

juce::String StampLibrary::fileStem (const juce::String& name)
{
    juce::String stem;
    // The limit counts kept characters, so dropped ones use up none of it. "C#m / G?" gives
    // "Cm___G_": the # is dropped, while the spaces, the slash and the question mark become
    // underscores.
    for (auto p = name.getCharPointer(); ! p.isEmpty() && stem.length() < maxStemCharacters; ++p)
    {
        auto c = *p;
        if (c == ' ' || juce::String ("/\\:*?\"<>|").containsChar (c))
            c = '_';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            stem += juce::String::charToString (c);
    }
    return stem.isEmpty() ? juce::String ("stamp") : stem;
}

bool StampLibrary::saveStamp (Stamp& stamp)
{
    const auto folder = userFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
    const auto stem = fileStem (stamp.name);
    // Any entry of that name is taken: writing over a folder (or a link) would fail or go astray.
    auto candidate = folder.getChildFile (stem + StampFile::extension);
    // Tries "Riff", then "Riff_2", "Riff_3" and so on. The link test catches a link whose target
    // is gone, which exists() reports as absent.
    for (int counter = 2; candidate.exists() || candidate.isSymbolicLink(); ++counter)
        candidate = folder.getChildFile (stem + "_" + juce::String (counter) + StampFile::extension);

    // Works on a copy so that a failed write leaves the caller's record as it was. Clearing
    // isFactory lets a factory pattern be saved as a user one, since writing refuses factory
    // records.
    Stamp saved = stamp;
    saved.file = candidate;
    saved.isFactory = false;
    saved.createdDate = juce::Time::getCurrentTime().toISO8601 (true);
    saved.updateStats();
    if (! StampFile::write (saved))
        return false;
    stamp = saved;
    stamps.push_back (saved);
    collectTags();
    ++changes;
    return true;
}

// Leaves the list, the tags and the change counter alone; a caller that edited tags must call
// collectTags itself.
bool StampLibrary::writeStampFile (const Stamp& stamp)
{
    return StampFile::write (stamp);
}

Stamp StampLibrary::readStampFile (const juce::File& file, bool isFactory)
{
    return StampFile::read (file, isFactory);
}

// Both conditions must hold. The query matches part of a name or tag, the filter a whole tag:
// "jazz" as a query finds "jazzy", as a filter it does not.
std::vector<int> StampLibrary::search (const juce::String& query, const juce::String& tagFilter) const
{
    std::vector<int> result;
    const auto q = query.toLowerCase();
    for (int i = 0; i < (int) stamps.size(); ++i)
    {
        const auto& s = stamps[(size_t) i];
        if (q.isNotEmpty() && ! s.name.toLowerCase().contains (q)
            && std::none_of (s.tags.begin(), s.tags.end(), [&q] (const juce::String& t) { return t.toLowerCase().contains (q); }))
            continue;
        if (tagFilter.isNotEmpty()
            && std::none_of (s.tags.begin(), s.tags.end(), [&tagFilter] (const juce::String& t) { return t.equalsIgnoreCase (tagFilter); }))
            continue;
        result.push_back (i);
    }
    return result;
}

void StampLibrary::collectTags()
{
    std::set<juce::String> all;
    for (const auto& s : stamps)
        for (const auto& t : s.tags)
            all.insert (t.toLowerCase());
    tags.clear();
    for (const auto& t : all)
        tags.add (t);
}

int StampLibrary::indexOfFile (const juce::File& file) const noexcept
{
    // Records without a file would otherwise match an empty argument.
    if (file == juce::File())
        return -1;
    for (int i = 0; i < (int) stamps.size(); ++i)
        if (stamps[(size_t) i].file == file)
            return i;
    return -1;
}

// An index out of range is ignored. The file is dealt with before the erase, because s refers into
// the vector. Later patterns move down by one, and a removed factory pattern returns with the next
// rescan.
void StampLibrary::remove (int index)
{
    if (index < 0 || index >= (int) stamps.size())
        return;
    const auto& s = stamps[(size_t) index];
    if (! s.isFactory && s.file.existsAsFile())
        s.file.deleteFile();
    stamps.erase (stamps.begin() + index);
    collectTags();
    ++changes;
}
} // namespace glimmerkey::pianoroll
