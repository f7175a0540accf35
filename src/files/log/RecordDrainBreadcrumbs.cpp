#include "files/log/RecordDrainBreadcrumbs.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedFileOutput.h"
#include "prefs/Preferences.h"

namespace glimmerkey::files
{
juce::File RecordDrainBreadcrumbs::logFile()
{
    return platform::AppFolders::userData().getChildFile ("record_drain_breadcrumbs.log");
}

void RecordDrainBreadcrumbs::write (const juce::String& text)
{
    if (! prefs::Preferences::instance().recordRawAndSimplified)
        return;
    writeTo (logFile(), text, juce::Time::getCurrentTime());
}

void RecordDrainBreadcrumbs::writeTo (const juce::File& log, const juce::String& text, juce::Time now)
{
    log.getParentDirectory().createDirectory();
    if (log.getSize() > maxBytes)
        platform::AtomicFileWriter::writeText (log, "(rotated)\r\n");
    // A line the disk has no room for is lost to the log alone: nothing else depends on it.
    platform::CheckedFileOutput::appendText (log, now.formatted ("%H:%M:%S ") + text + "\r\n");
}
} // namespace glimmerkey::files
