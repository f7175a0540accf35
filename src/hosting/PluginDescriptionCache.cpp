#include "hosting/PluginDescriptionCache.h"

#include "model/XmlInput.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"

#include <sys/utsname.h>

namespace glimmerkey::hosting
{
namespace
{
/** The low 32 bits of the binary's size, as a signed number (what the entry has always held). */
int truncatedSize (const juce::File& binary)
{
    return (int) (juce::uint32) (juce::uint64) juce::jmax ((juce::int64) 0, binary.getSize());
}

juce::String machineName()
{
    struct utsname name {};
    return uname (&name) == 0 ? juce::String (name.machine) : juce::String();
}

/** Entries are small; a file far larger than any description is not read. */
constexpr juce::int64 maxEntryBytes = 256 * 1024;
} // namespace

juce::File PluginDescriptionCache::folder()
{
    return platform::AppFolders::userData().getChildFile ("plugin_cache");
}

juce::File PluginDescriptionCache::fileFor (const juce::String& pluginPath)
{
    return folder().getChildFile (juce::String (pluginPath.hashCode64()) + ".xml");
}

juce::File PluginDescriptionCache::binaryOf (const juce::String& pluginPath)
{
    const juce::File path (pluginPath);
    if (! path.isDirectory())
        return path;
    return path.getChildFile ("Contents")
        .getChildFile (machineName() + "-linux")
        .getChildFile (path.getFileNameWithoutExtension() + ".so");
}

void PluginDescriptionCache::write (const juce::String& pluginPath, const juce::PluginDescription& description)
{
    if (! folder().createDirectory().wasOk())
        return;
    auto xml = description.createXml();
    if (xml == nullptr)
        return;
    const auto binary = binaryOf (pluginPath);
    xml->setAttribute ("_cachedFileSize", truncatedSize (binary));
    xml->setAttribute ("_cachedFilePath", pluginPath);
    xml->setAttribute ("_cachedFileTime", juce::String (binary.getLastModificationTime().toMilliseconds()));
    platform::AtomicFileWriter::writeText (fileFor (pluginPath), xml->toString());
}

std::optional<juce::PluginDescription> PluginDescriptionCache::read (const juce::String& pluginPath)
{
    const auto entry = fileFor (pluginPath);
    if (! entry.existsAsFile() || entry.getSize() > maxEntryBytes)
        return std::nullopt;

    juce::MemoryBlock bytes;
    if (! entry.loadFileAsData (bytes))
        return std::nullopt;
    const auto xml = model::xml::XmlInput::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (xml == nullptr)
        return std::nullopt;

    // Two paths with the same hash share a file: the other path's entry is a miss, not stale.
    if (xml->getStringAttribute ("_cachedFilePath") != pluginPath)
        return std::nullopt;

    const auto binary = binaryOf (pluginPath);
    // Compared as text: a number too large for an int in a damaged entry must not overflow a reading.
    const auto storedSize = xml->getStringAttribute ("_cachedFileSize", "-");
    const auto storedTime = xml->getStringAttribute ("_cachedFileTime");
    if (! binary.exists() || storedSize != juce::String (truncatedSize (binary))
        || storedTime != juce::String (binary.getLastModificationTime().toMilliseconds()))
    {
        entry.deleteFile();
        return std::nullopt;
    }

    juce::PluginDescription description;
    if (! description.loadFromXml (*xml))
        return std::nullopt;
    // The entry answers for this path only: whatever file it names, this is the one to open.
    description.fileOrIdentifier = pluginPath;
    return description;
}
} // namespace glimmerkey::hosting
