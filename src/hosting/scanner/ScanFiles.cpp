/*
 * Gives the scanner's caches their places in the user data folder and does their text input and
 * output. Replacing a file converts the line ends once, then tries the atomic write until it
 * succeeds or the attempts run out. Reading splits at any line end, so callers see lines without
 * CR or LF.
 */
#include "hosting/scanner/ScanFiles.h"

#include "hosting/LoadBreadcrumbs.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Utf8Text.h"

namespace glimmerkey::hosting
{
juce::File ScanFiles::quickScanCache()
{
    return platform::AppFolders::userData().getChildFile ("quick_scan.cache");
}

juce::File ScanFiles::scanResultsCache()
{
    return platform::AppFolders::userData().getChildFile ("scan_results.cache");
}

juce::File ScanFiles::fxCache()
{
    return platform::AppFolders::userData().getChildFile ("fx_cache.txt");
}

juce::String ScanFiles::withCrLf (const juce::String& text)
{
    // One pass over the bytes: String::replace copies the whole text once per line.
    const std::string in (text.toRawUTF8(), text.getNumBytesAsUTF8());
    std::string out;
    // The spare sixteenth leaves room for added CRs: 1600 bytes reserve 1700, enough for 100 bare
    // LFs.
    out.reserve (in.size() + in.size() / 16);
    for (size_t i = 0; i < in.size(); ++i)
    {
        const char c = in[i];
        if (c == '\r' || c == '\n')
        {
            out += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise count as a second line end.
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        }
        else
        {
            out += c;
        }
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

bool ScanFiles::replaceWithText (const juce::File& target, const juce::String& text)
{
    const auto crlf = withCrLf (text);
    // When every attempt fails, the calling thread has slept four times, 400 ms in all.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (attempt > 0)
            juce::Thread::sleep (100);
        if (target.getParentDirectory().createDirectory().wasOk() && platform::AtomicFileWriter::writeText (target, crlf))
            return true;
    }
    return false;
}

void ScanFiles::log (const juce::String& message)
{
    LoadBreadcrumbs::appendTimed ("  [scan] " + message);
}

juce::StringArray ScanFiles::readLines (const juce::File& file, juce::int64 maxBytes)
{
    juce::StringArray lines;
    if (file.existsAsFile())
        lines.addLines (platform::Utf8Text::loadFile (file, maxBytes));
    return lines;
}
} // namespace glimmerkey::hosting
