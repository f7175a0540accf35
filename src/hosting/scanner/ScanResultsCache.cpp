#include "hosting/scanner/ScanResultsCache.h"

#include "hosting/scanner/ScanFiles.h"

namespace glimmerkey::hosting
{
juce::String ScanResultsCache::escapeField (const juce::String& text)
{
    if (! text.containsAnyOf ("%|\r\n"))
        return text;
    return text.replace ("%", "%25").replace ("|", "%7C").replace ("\r", "%0D").replace ("\n", "%0A");
}

juce::String ScanResultsCache::unescapeField (const juce::String& text)
{
    if (! text.containsChar ('%'))
        return text;
    juce::String out;
    out.preallocateBytes (text.getNumBytesAsUTF8());
    for (int i = 0; i < text.length(); ++i)
    {
        const auto code = text.substring (i + 1, i + 3).toUpperCase();
        const juce::juce_wchar decoded = text[i] != '%' ? 0
                                         : code == "25" ? '%'
                                         : code == "7C" ? '|'
                                         : code == "0D" ? '\r'
                                         : code == "0A" ? '\n'
                                                        : 0;
        if (decoded != 0)
        {
            out << juce::String::charToString (decoded);
            i += 2;
        }
        else
        {
            out << juce::String::charToString (text[i]);
        }
    }
    return out;
}

PluginEntryList ScanResultsCache::read()
{
    PluginEntryList entries;
    for (const auto& line : ScanFiles::readLines (ScanFiles::scanResultsCache(), ScanFiles::maxCacheBytes))
    {
        if (line.isEmpty())
            continue;
        juce::StringArray fields;
        fields.addTokens (line, "|", {});
        if (fields.size() < 3)
            continue;
        const auto path = unescapeField (fields[2]);
        if (! juce::File::isAbsolutePath (path))
            continue;
        PluginEntry entry;
        entry.tier = PluginEntries::readTier (fields[0]);
        entry.name = unescapeField (fields[1]);
        entry.path = juce::File (path).getFullPathName();
        entry.note = fields.size() > 3 ? unescapeField (fields[3]) : juce::String();
        entry.audioUnit = fields.size() > 4 && fields[4] == "AU";
        entries.add (entry);
    }
    return entries;
}

bool ScanResultsCache::write (const PluginEntryList& entries)
{
    // A stream grows its buffer geometrically; a String appended line by line copies itself each time.
    juce::MemoryOutputStream text;
    for (const auto& entry : entries)
        text << juce::String (entry.tier) << "|" << escapeField (entry.name) << "|" << escapeField (entry.path) << "|"
             << escapeField (entry.note) << "|" << PluginEntries::formatName (entry.audioUnit) << "\n";
    return ScanFiles::replaceWithText (ScanFiles::scanResultsCache(), text.toString());
}
} // namespace glimmerkey::hosting
