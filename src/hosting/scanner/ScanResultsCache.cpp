#include "hosting/scanner/ScanResultsCache.h"

#include "hosting/scanner/ScanFiles.h"

#include <string>

namespace glimmerkey::hosting
{
juce::String ScanResultsCache::escapeField (const juce::String& text)
{
    if (! text.containsAnyOf ("%|\r\n"))
        return text;
    // One walk over the UTF-8 bytes, as in the decoding: the library's replace searches from the
    // start again and copies the whole text for every sign it replaces.
    const auto* in = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    std::string out;
    out.reserve (size + size / 4);
    for (size_t i = 0; i < size; ++i)
    {
        switch (in[i])
        {
            case '%': out += "%25"; break;
            case '|': out += "%7C"; break;
            case '\r': out += "%0D"; break;
            case '\n': out += "%0A"; break;
            default: out += in[i]; break;
        }
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

juce::String ScanResultsCache::unescapeField (const juce::String& text)
{
    if (! text.containsChar ('%'))
        return text;
    // One walk over the UTF-8 bytes: a juce::String finds its i-th character by walking from the
    // start, so decoding by index took a long field quadratic time. The four codes are ASCII, so
    // a '%' followed by one of them in bytes is the same as in characters.
    const auto* in = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    const auto upper = [] (char c) { return c >= 'a' && c <= 'z' ? (char) (c - 'a' + 'A') : c; };
    std::string out;
    out.reserve (size);
    for (size_t i = 0; i < size; ++i)
    {
        char decoded = 0;
        if (in[i] == '%' && i + 2 < size)
        {
            const char a = upper (in[i + 1]), b = upper (in[i + 2]);
            decoded = a == '2' && b == '5'   ? '%'
                      : a == '7' && b == 'C' ? '|'
                      : a == '0' && b == 'D' ? '\r'
                      : a == '0' && b == 'A' ? '\n'
                                             : 0;
        }
        if (decoded != 0)
        {
            out += decoded;
            i += 2;
        }
        else
        {
            out += in[i];
        }
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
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
