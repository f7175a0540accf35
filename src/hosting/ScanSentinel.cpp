/*
 * Tells a crashed scan from a running one by a count per path in this process and a file that
 * names the scanning process. begin raises the count and writes the file; the last end deletes it.
 * One mutex covers both, so among this process's threads the check for the file and its creation
 * are a single step.
 */
#include "hosting/ScanSentinel.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedNumbers.h"
#include "platform/ProcessLiveness.h"

#include <map>
#include <mutex>

namespace glimmerkey::hosting
{
namespace
{
struct RunningScan
{
    int count = 0;
    // False while another process's file stands for the path; end then leaves that file in place.
    bool ownsSentinel = false;
};

std::mutex& scansMutex()
{
    static std::mutex m;
    return m;
}

std::map<juce::String, RunningScan>& runningScans()
{
    static std::map<juce::String, RunningScan> scans;
    return scans;
}
} // namespace

juce::File ScanSentinel::fileFor (const juce::String& pluginPath)
{
    const auto hash = (juce::uint64) pluginPath.hashCode64();
    return platform::AppFolders::userData().getChildFile ("scan_" + juce::String::toHexString ((juce::int64) hash)
                                                          + ".inflight");
}

ScanSentinel::Start ScanSentinel::begin (const juce::String& pluginPath)
{
    const std::lock_guard<std::mutex> lock (scansMutex());
    auto& scan = runningScans()[pluginPath];
    if (scan.count > 0)
    {
        ++scan.count;
        return Start::scanning;
    }

    const auto sentinel = fileFor (pluginPath);
    if (sentinel.existsAsFile())
    {
        const int owner = sentinel.getSize() < 64 ? platform::CheckedNumbers::leadingInt (sentinel.loadFileAsString().trim()) : 0;
        // The count was 0, so no scan of this path runs here: a file with this process's own id is
        // a leftover, like one whose owner is no longer running.
        if (owner == platform::ProcessLiveness::currentId() || ! platform::ProcessLiveness::isRunning (owner))
        {
            sentinel.deleteFile();
            // The lookup above created an entry with count 0; it is removed because no end has to
            // follow this result.
            runningScans().erase (pluginPath);
            return Start::crashedBefore;
        }
        scan.count = 1; // another live process scans it now
        scan.ownsSentinel = false;
        return Start::scanning;
    }

    platform::AtomicFileWriter::writeText (sentinel, juce::String (platform::ProcessLiveness::currentId()));
    scan.count = 1;
    scan.ownsSentinel = true;
    return Start::scanning;
}

void ScanSentinel::end (const juce::String& pluginPath)
{
    const std::lock_guard<std::mutex> lock (scansMutex());
    auto it = runningScans().find (pluginPath);
    // Two overlapping scans count 2: the first end lowers it to 1 and returns here, the second
    // reaches 0 and cleans up. An end with no entry does nothing.
    if (it == runningScans().end() || --it->second.count > 0)
        return;
    if (it->second.ownsSentinel)
        fileFor (pluginPath).deleteFile();
    runningScans().erase (it);
}
} // namespace glimmerkey::hosting
