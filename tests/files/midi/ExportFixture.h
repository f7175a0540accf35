/*
 * Gives the export tests a common round trip: write a file into the test's own folder, read it
 * back, and fail if the readers disagree. note and withFormat build the input, and hasRpn searches
 * the events that come back.
 */
#pragma once

#include "MidiReadBack.h"
#include "files/midi/MidiExportFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
/** Whether the events hold the RPN group setting `rpn` to `value`. */
inline bool hasRpn (const std::vector<ReadEvent>& events, int rpn, int value)
{
    // Looks for three neighbouring events: controller 101 at 0, 100 at rpn, then 6 at value.
    // Writing i + 2 < size() avoids the unsigned wrap that size() - 2 would have on a short list.
    for (size_t i = 0; i + 2 < events.size(); ++i)
        if (events[i].kind == "cc" && events[i].dataA() == 101 && events[i].dataB() == 0 && events[i + 1].dataA() == 100
            && events[i + 1].dataB() == rpn && events[i + 2].dataA() == 6 && events[i + 2].dataB() == value)
            return true;
    return false;
}

/** Writes exports into a fresh folder and reads every file back with both independent readers;
    the tests are skipped where the readers are not installed. */
class ExportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static local, so the shell is started once per process and not for every test.
        static const bool readersInstalled = []
        {
            juce::ChildProcess p;
            return p.start (juce::StringArray { "sh", "-c", "/usr/bin/python3 -c 'import mido' && command -v midicsv" })
                   && p.waitForProcessToFinish (20000) && p.getExitCode() == 0;
        }();
        if (! readersInstalled)
            GTEST_SKIP() << "python3-mido or midicsv is not installed";
    }

    MidiReadBack exportAndRead (const std::vector<model::NoteData>& notes, const files::MidiExportOptions& options,
                                const std::vector<model::CCAutomationLane>& lanes = {})
    {
        const auto target = folder / ("export" + juce::String (++count) + ".mid");
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE (files::MidiExportFile::write (target, notes, lanes, options));
        // Set to keep the exports for a look with scripts/midi-readback.py.
        const auto keep = juce::SystemStats::getEnvironmentVariable ("GK_KEEP_MIDI_EXPORTS", {});
        if (keep.isNotEmpty() && juce::File::isAbsolutePath (keep))
            target.copyFileTo (juce::File (keep).getChildFile (
                juce::String (::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + target.getFileName()));
        auto read = MidiReadBack::of (target);
        // A disagreement fails the test, but the events are still returned and the caller's checks
        // run too.
        EXPECT_TRUE (read.agree) << read.differences;
        return read;
    }

    static model::NoteData note (int number, double start, double length, int velocity = 100)
    {
        model::NoteData n;
        n.noteNumber = number;
        n.startBeat = start;
        n.lengthBeats = length;
        n.velocity = velocity;
        return n;
    }

    static files::MidiExportOptions withFormat (int format)
    {
        files::MidiExportOptions o;
        o.format = format;
        return o;
    }

    TempFolder folder;
    int count = 0;
};
} // namespace glimmerkey::test
