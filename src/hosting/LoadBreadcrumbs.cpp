/*
 * Appends time-stamped lines to one log, with a single mutex held around each write. Both writers
 * end in appendLine, which fixes the line endings; only append looks at the size first, once per
 * log path. The remembered path is shared state and may be touched only under that mutex.
 */
#include "hosting/LoadBreadcrumbs.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedFileOutput.h"

#include <mutex>

namespace glimmerkey::hosting
{
namespace
{
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

/** The log the load writer last checked for rotation (the folder can move under tests). */
juce::String& rotationCheckedFor()
{
    static juce::String path;
    return path;
}

juce::String withCrLf (const juce::String& line)
{
    // Existing pairs are reduced first, otherwise "a\r\n" would come out as "a\r\r\n".
    return line.replace ("\r\n", "\n").replace ("\n", "\r\n");
}

void appendLine (const juce::File& file, const juce::String& line)
{
    platform::CheckedFileOutput::appendText (file, withCrLf (line));
}
} // namespace

juce::File LoadBreadcrumbs::logFile()
{
    return platform::AppFolders::userData().getChildFile ("plugin_load_breadcrumbs.log");
}

void LoadBreadcrumbs::append (const juce::String& text)
{
    const auto file = logFile();
    const auto now = juce::Time::getCurrentTime();
    const auto stamp = now.formatted ("%H:%M:%S.") + juce::String (now.getMilliseconds()).paddedLeft ('0', 3);

    const std::lock_guard<std::mutex> lock (logMutex());
    if (rotationCheckedFor() != file.getFullPathName())
    {
        // Noted before the size test, so a rotation that fails is not tried again for the same
        // path.
        rotationCheckedFor() = file.getFullPathName();
        if (file.existsAsFile() && file.getSize() > rotationSize)
            platform::AtomicFileWriter::writeText (file, "(rotated - older breadcrumbs discarded)\r\n");
    }
    appendLine (file, stamp + "  " + text + "\n");
}

void LoadBreadcrumbs::appendTimed (const juce::String& text)
{
    appendTimed (text, juce::Time::getCurrentTime());
}

void LoadBreadcrumbs::appendTimed (const juce::String& text, juce::Time at)
{
    const auto file = logFile();
    // No separator is added: the text brings its own leading spaces, as in "  [host] ...".
    const auto line = at.formatted ("%H:%M:%S") + text + "\n";
    const std::lock_guard<std::mutex> lock (logMutex());
    appendLine (file, line);
}
} // namespace glimmerkey::hosting
