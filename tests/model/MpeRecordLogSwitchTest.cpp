/*
 * Checks how marker files in a desktop folder switch a record log on and off. Each poll looks at
 * the folder, opens or closes the log and deletes the marker it acted on. A fake log stands behind
 * the switch and a temporary folder holds the files, so the tests can compare the markers, the
 * log's state and the text written.
 */
#include "model/MpeRecordLogSwitch.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
/** The trace log's interface as the switch uses it, writing straight to the file. */
struct FakeTraceLog
{
    bool enabled = false;
    bool failOpen = false;
    juce::File file;
    // Lines wait here until drain() appends them to the file.
    juce::StringArray queued;

    bool isEnabled() const { return enabled; }
    // Lines written while the log is off are dropped. The fixed time prefix keeps the text
    // predictable.
    void write (const char* text)
    {
        if (enabled)
            queued.add (juce::String ("0ms  ") + text);
    }
    bool open (const juce::File& f, const char* firstLine)
    {
        // A refused open leaves the file and the enabled flag as they were.
        if (failOpen)
            return false;
        file = f;
        file.replaceWithText (juce::String (firstLine) + "\n");
        enabled = true;
        return true;
    }
    void drain()
    {
        for (const auto& line : queued)
            file.appendText (line + "\n", false, false, "\n");
        // Clearing the queue keeps a second drain from writing the same lines again.
        queued.clear();
    }
    void close()
    {
        drain();
        enabled = false;
    }
};

struct SwitchFixture : ::testing::Test
{
    glimmerkey::test::TempFolder tmp;
    MpeRecordLogPlaces places;
    FakeTraceLog log;

    void SetUp() override
    {
        places.desktop = tmp / "Desktop";
        places.desktop.createDirectory();
        // Only the desktop folder is created beforehand. The log's own folder does not exist yet.
        places.logFile = tmp.get().getChildFile ("data/Glimmerkey/mpe_record.log");
    }

    juce::File marker (const char* name) const { return places.desktop.getChildFile (name); }
    void poll() { MpeRecordLogSwitch::pollMpeRecordMarkers (log, places); }
};
} // namespace

TEST_F (SwitchFixture, MarkersStartAndStopTheLog)
{
    marker ("MPE_RECORD_STOP").create();
    poll();
    EXPECT_TRUE (marker ("MPE_RECORD_STOP").existsAsFile()); // not logging: left alone
    marker ("MPE_RECORD_STOP").deleteFile();

    places.logFile.create();
    places.logFile.replaceWithText ("old log");
    marker ("MPE_RECORD_LOG").create();
    poll();
    EXPECT_TRUE (log.isEnabled());
    EXPECT_FALSE (marker ("MPE_RECORD_LOG").exists());

    log.write ("voice 3 on");
    marker ("MPE_RECORD_LOG").create();
    poll();
    EXPECT_TRUE (marker ("MPE_RECORD_LOG").existsAsFile()); // already logging: left in place

    marker ("MPE_RECORD_STOP").create();
    poll();
    EXPECT_FALSE (log.isEnabled());
    EXPECT_FALSE (marker ("MPE_RECORD_STOP").exists());

    // Three lines also prove that "old log" was replaced and not appended to.
    const auto lines = juce::StringArray::fromLines (places.logFile.loadFileAsString().trimEnd());
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "=== MPE Record Log Started ===");
    EXPECT_EQ (lines[1], "0ms  voice 3 on");
    EXPECT_EQ (lines[2], "=== STOPPED ===");
}

TEST_F (SwitchFixture, AFolderIsNotAMarkerAndAMissingDesktopSeesNothing)
{
    // A directory with the marker's name must not start the log.
    marker ("MPE_RECORD_LOG").createDirectory();
    poll();
    EXPECT_FALSE (log.isEnabled());

    places.desktop = tmp / "NoDesktop";
    poll();
    EXPECT_FALSE (log.isEnabled());
}

TEST_F (SwitchFixture, AnUnwritableLogFileLeavesTheLogOff)
{
    log.failOpen = true;
    marker ("MPE_RECORD_LOG").create();
    poll();
    EXPECT_FALSE (log.isEnabled());
    // The marker is used up even though opening failed, so the next poll does not try again.
    EXPECT_FALSE (marker ("MPE_RECORD_LOG").exists());
    EXPECT_EQ (MpeRecordLogPlaces::standard().logFile.getFileName(), "mpe_record.log");
}
