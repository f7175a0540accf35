/*
 * Tells a load that died from one still running, using a mark file together with a set of tokens
 * kept in memory. A load puts its token in the set and arms the file; afterwards either disarm
 * removes both or keepAsCrashMark turns the file into a crash mark. checkBeforeRestore reads the
 * file back and weighs token, owner process and instrument, in that order. The mutex guards the
 * token set only, not the file.
 */
#include "hosting/LoadDeadman.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedNumbers.h"
#include "platform/ProcessLiveness.h"

#include <mutex>
#include <set>

namespace glimmerkey::hosting
{
namespace
{
std::mutex& inFlightLoadLock()
{
    static std::mutex m;
    return m;
}

std::set<juce::String>& inFlightLoadTokens()
{
    static std::set<juce::String> tokens;
    return tokens;
}

juce::StringArray readLines (const juce::File& f)
{
    juce::StringArray lines;
    // A file of 64 KiB or more yields no lines, so it matches no token and no instrument.
    if (f.existsAsFile() && f.getSize() < 65536)
        lines.addLines (f.loadFileAsString());
    return lines;
}

void writeMark (const juce::String& name, const juce::String& pluginFile, const juce::String& token, bool withOwner)
{
    juce::StringArray lines { name, pluginFile, juce::Time::getCurrentTime().toISO8601 (true), token };
    if (withOwner)
        lines.add (juce::String (platform::ProcessLiveness::currentId()));
    platform::AtomicFileWriter::writeText (LoadDeadman::file(), lines.joinIntoString ("\r\n"));
}

void forgetToken (const juce::String& token)
{
    const std::lock_guard<std::mutex> lock (inFlightLoadLock());
    inFlightLoadTokens().erase (token);
}
} // namespace

juce::File LoadDeadman::file()
{
    return platform::AppFolders::userData().getChildFile ("plugin_load_inflight.deadman");
}

juce::String LoadDeadman::newToken()
{
    return juce::Uuid().toString();
}

void LoadDeadman::addTokenInFlight (const juce::String& token)
{
    const std::lock_guard<std::mutex> lock (inFlightLoadLock());
    inFlightLoadTokens().insert (token);
}

bool LoadDeadman::isTokenInFlight (const juce::String& token)
{
    if (token.isEmpty())
        return false;
    const std::lock_guard<std::mutex> lock (inFlightLoadLock());
    return inFlightLoadTokens().count (token) != 0;
}

// The token is not added to the set here. Unless addTokenInFlight has run too, a check in this
// process takes the file for a crash mark.
void LoadDeadman::arm (const juce::String& name, const juce::String& pluginFile, const juce::String& token)
{
    writeMark (name, pluginFile, token, true);
}

void LoadDeadman::disarm (const juce::String& token)
{
    forgetToken (token);
    const auto lines = readLines (file());
    // Another load may have overwritten the file since; its mark must stay.
    if (lines.size() > 3 && lines[3] == token)
        file().deleteFile();
}

void LoadDeadman::keepAsCrashMark (const juce::String& token)
{
    forgetToken (token);
    const auto lines = readLines (file());
    // Rewritten without the owner line, since other processes would take the mark for a running
    // load as long as this process lives.
    if (lines.size() > 3 && lines[3] == token)
        writeMark (lines[0], lines[1], token, false);
}

void LoadDeadman::recordCrash (const juce::String& name, const juce::String& pluginFile)
{
    writeMark (name, pluginFile, newToken(), false);
}

LoadDeadman::RestoreVerdict LoadDeadman::checkBeforeRestore (const juce::String& name, const juce::String& pluginFile)
{
    const auto f = file();
    if (! f.existsAsFile())
        return RestoreVerdict::proceed;

    const auto lines = readLines (f);
    if (lines.size() >= 4 && isTokenInFlight (lines[3]))
        return RestoreVerdict::proceed;
    if (lines.size() >= 5)
    {
        const int owner = platform::CheckedNumbers::leadingInt (lines[4].trim());
        // This process's own id does not count as a running load: its token was not in the set
        // above, so the file is left over, for instance from an earlier process that had the same
        // id.
        if (owner != platform::ProcessLiveness::currentId() && platform::ProcessLiveness::isRunning (owner))
            return RestoreVerdict::proceed;
    }
    // Deleted before the verdict, so a crash mark refuses one restore and the next one goes ahead.
    f.deleteFile();
    if (lines.size() >= 2 && (lines[0] == name || lines[1] == pluginFile))
        return RestoreVerdict::refuse;
    return RestoreVerdict::proceed;
}
} // namespace glimmerkey::hosting
