#include "files/log/RecordDrainBreadcrumbs.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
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
    juce::FileOutputStream out (log, 16384);
    if (out.openedOk())
        out.writeText (now.formatted ("%H:%M:%S ") + text + "\r\n", false, false, nullptr);
}
} // namespace glimmerkey::files
