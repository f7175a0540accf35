/*
 * Checks that marker files dropped in a desktop folder switch the trace log on and off. The
 * fixture points the desktop and the log file into a temporary folder, and the tests call the poll
 * by hand, so each marker is seen at a known moment. A marker that is acted on is deleted; one
 * that asks for the state the log is already in stays.
 */
#include "model/EngineTraceLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
struct TraceLogFixture : ::testing::Test
{
    glimmerkey::test::TempFolder tmp;
    MpeRecordLogPlaces places;
    EngineTraceLog log;

    void SetUp() override
    {
        places.desktop = tmp / "Desktop";
        places.desktop.createDirectory();
        places.logFile = tmp.get().getChildFile ("data/Glimmerkey/mpe_record.log");
    }

    juce::File marker (const char* name) const { return places.desktop.getChildFile (name); }
};
} // namespace

TEST_F (TraceLogFixture, MarkersStartAndStopTheLog)
{
    places.logFile.getParentDirectory().createDirectory();
    // Earlier content lets the last check prove that a start replaces the file instead of
    // appending.
    places.logFile.replaceWithText ("old log");

    log.write ("before start"); // inactive: nothing
    marker ("MPE_RECORD_STOP").create();
    pollMpeRecordMarkers (log, places);
    EXPECT_TRUE (marker ("MPE_RECORD_STOP").existsAsFile()); // not logging: left alone

    marker ("MPE_RECORD_LOG").create();
    marker ("MPE_RECORD_STOP").deleteFile();
    pollMpeRecordMarkers (log, places);
    EXPECT_TRUE (log.isActive());
    EXPECT_FALSE (marker ("MPE_RECORD_LOG").exists());

    log.write ("voice 3 on");
    marker ("MPE_RECORD_LOG").create();
    pollMpeRecordMarkers (log, places);
    EXPECT_TRUE (marker ("MPE_RECORD_LOG").existsAsFile()); // already logging: left in place

    // The start marker kept by the previous poll is still there, so this poll meets both and must
    // end stopped, not restarted.
    marker ("MPE_RECORD_STOP").create();
    pollMpeRecordMarkers (log, places);
    EXPECT_FALSE (log.isActive());
    EXPECT_FALSE (marker ("MPE_RECORD_STOP").exists());

    // An index past the end of a StringArray gives an empty string, so a missing line fails its
    // check without crashing.
    const auto lines = juce::StringArray::fromLines (places.logFile.loadFileAsString());
    EXPECT_EQ (lines[0], "=== MPE Record Log Started ===");
    EXPECT_TRUE (lines[1].endsWith ("ms  voice 3 on"));
    EXPECT_TRUE (lines[1].upToFirstOccurrenceOf ("ms", false, false).containsOnly ("0123456789"));
    EXPECT_EQ (lines[2], "=== STOPPED ===");
    EXPECT_FALSE (places.logFile.loadFileAsString().contains ("old log"));
}

TEST_F (TraceLogFixture, AFolderIsNotAMarkerAndAMissingDesktopSeesNothing)
{
    marker ("MPE_RECORD_LOG").createDirectory();
    pollMpeRecordMarkers (log, places);
    EXPECT_FALSE (log.isActive());

    places.desktop = tmp / "NoDesktop";
    pollMpeRecordMarkers (log, places);
    EXPECT_FALSE (log.isActive());
}

TEST_F (TraceLogFixture, AnUnopenableFileStillActivatesTheLog)
{
    // The parent is a plain file, so no log file can be created beneath it.
    places.logFile = (tmp / "blocked").getChildFile ("mpe_record.log");
    (tmp / "blocked").replaceWithText ("a file where the folder should be");
    startMpeRecordLog (log, places);
    EXPECT_TRUE (log.isActive());
    log.write ("dropped quietly");
    log.stop();
    EXPECT_FALSE (log.isActive());
}
