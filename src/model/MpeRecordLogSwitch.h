#pragma once

#include "platform/CheckedFileOutput.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::model
{
/** Where the MPE record log switch looks for its markers and writes its log. */
struct MpeRecordLogPlaces
{
    juce::File desktop; ///< may not exist: then no marker is ever seen
    juce::File logFile;

    /** The user's desktop folder and "mpe_record.log" in the user's Glimmerkey data folder. */
    static MpeRecordLogPlaces standard();
};

/** The developer's switch for the engine's diagnostic trace log, without any user interface: a
    file "MPE_RECORD_LOG" on the desktop starts a fresh log while it is off, a file
    "MPE_RECORD_STOP" stops it while it is on; each marker is deleted when it is acted on.

    `Log` is the processor's trace log: isEnabled(), write (text) (queues "<ms>ms  <text>"),
    open (file, firstLine) (replaces the file with one that begins with the plain first line,
    takes the start time, switches on; false when the file cannot be written), close() (switches
    off, writes what is queued, closes) and drain() (writes what is queued). The start banner is
    the file's plain first line, not a stamped one; the stop banner is appended after close. */
struct MpeRecordLogSwitch
{
    static constexpr const char* startMarker = "MPE_RECORD_LOG";
    static constexpr const char* stopMarker = "MPE_RECORD_STOP";
    static constexpr const char* startBanner = "=== MPE Record Log Started ===";
    static constexpr const char* stopBanner = "=== STOPPED ===";

    /** Creates the log's folder, opens the log file afresh and writes the start banner. */
    template <typename Log>
    static void startMpeRecordLog (Log& log, const MpeRecordLogPlaces& places)
    {
        places.logFile.getParentDirectory().createDirectory();
        if (places.logFile.existsAsFile())
            places.logFile.deleteFile();
        log.open (places.logFile, startBanner);
    }

    /** Polled by the editor's timer (about every 33 ms); also writes what was queued since. */
    template <typename Log>
    static void pollMpeRecordMarkers (Log& log, const MpeRecordLogPlaces& places)
    {
        if (places.desktop.isDirectory())
        {
            const auto start = places.desktop.getChildFile (startMarker);
            if (! log.isEnabled() && start.existsAsFile())
            {
                start.deleteFile();
                startMpeRecordLog (log, places);
            }

            const auto stop = places.desktop.getChildFile (stopMarker);
            if (log.isEnabled() && stop.existsAsFile())
            {
                stop.deleteFile();
                log.close();
                if (places.logFile.existsAsFile())
                    platform::CheckedFileOutput::appendText (places.logFile, juce::String (stopBanner) + "\n");
                return;
            }
        }

        if (log.isEnabled())
            log.drain();
    }
};
} // namespace glimmerkey::model
