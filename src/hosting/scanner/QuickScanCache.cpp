/*
 * Keeps the quick scan's list as text: a header line, the signature in Base64, then one line per
 * entry with five fields parted by '|'. Names, paths and notes are in Base64, whose alphabet has
 * neither '|' nor line ends, so splitting needs no escapes. write() and read() must agree on the
 * field order; a change of layout needs a new header so that old files are refused.
 */
#include "hosting/scanner/QuickScanCache.h"

#include "hosting/scanner/ScanFiles.h"

namespace glimmerkey::hosting
{
namespace
{
juce::String toBase64 (const juce::String& text)
{
    return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** Outside Base64 back to text; not Base64 (or not UTF-8 inside) gives an empty text. */
juce::String fromBase64 (const juce::String& field)
{
    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, field))
        return {};
    const auto* data = static_cast<const char*> (decoded.getData());
    // The bytes come from a file, so they are checked before fromUTF8, which expects valid UTF-8.
    if (! juce::CharPointer_UTF8::isValidString (data, (int) decoded.getDataSize()))
        return {};
    return juce::String::fromUTF8 (data, (int) decoded.getDataSize());
}
} // namespace

juce::String QuickScanCache::signature (const juce::Array<juce::File>& folders)
{
    juce::String text ("quick-v2");
    for (const auto& folder : folders)
    {
        // A missing folder counts as time 0, for instance "/usr/lib/vst3@0", so creating it later
        // changes the signature and makes the cache stale.
        const auto time = folder.exists() ? folder.getLastModificationTime().toMilliseconds() : (juce::int64) 0;
        text << "\n" << folder.getFullPathName().toLowerCase() << "@" << juce::String (time);
    }
    return text;
}

bool QuickScanCache::read (const juce::String& signature, PluginEntryList& out, bool checkSignature)
{
    const auto file = ScanFiles::quickScanCache();
    if (! file.existsAsFile())
    {
        if (checkSignature)
            ScanFiles::log ("no cache file yet");
        return false;
    }
    const auto lines = ScanFiles::readLines (file, ScanFiles::maxCacheBytes);
    if (lines.size() < 2 || lines[0] != header)
    {
        ScanFiles::log ("cache file unreadable / old format");
        return false;
    }
    // The stored signature is compared in its encoded form, so it never has to be decoded.
    if (checkSignature && lines[1] != toBase64 (signature))
    {
        ScanFiles::log ("cache signature differs (a scan folder changed since it was written)");
        return false;
    }

    // Entries gather here first, so `out` stays untouched on every path that returns false.
    PluginEntryList kept;
    int dropped = 0;
    for (int i = 2; i < lines.size(); ++i)
    {
        juce::StringArray fields;
        // Empty tokens are kept: an entry without a note has "||" in its line and still splits
        // into five fields.
        fields.addTokens (lines[i], "|", {});
        if (fields.size() < 5)
            continue;
        PluginEntry entry;
        entry.tier = PluginEntries::readTier (fields[0]);
        entry.name = fromBase64 (fields[1]);
        const auto path = fromBase64 (fields[2]);
        entry.note = fromBase64 (fields[3]);
        entry.audioUnit = fields[4] == "AU";
        // The absolute-path test comes before a juce::File is built, since that class expects
        // absolute paths.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).exists())
        {
            ++dropped;
            continue;
        }
        entry.path = juce::File (path).getFullPathName();
        kept.add (entry);
    }

    if (kept.isEmpty())
    {
        ScanFiles::log ("cache listed no plugin that still exists");
        return false;
    }
    if (checkSignature && dropped > 0)
        ScanFiles::log (juce::String (dropped) + " cached entries dropped: their files no longer exist");
    out.addArray (kept);
    return true;
}

bool QuickScanCache::write (const juce::String& signature, const PluginEntryList& entries)
{
    juce::MemoryOutputStream text;
    text << header << "\n" << toBase64 (signature) << "\n";
    for (const auto& entry : entries)
        text << juce::String (entry.tier) << "|" << toBase64 (entry.name) << "|" << toBase64 (entry.path) << "|"
             << toBase64 (entry.note) << "|" << PluginEntries::formatName (entry.audioUnit) << "\n";
    return ScanFiles::replaceWithText (ScanFiles::quickScanCache(), text.toString());
}
} // namespace glimmerkey::hosting
