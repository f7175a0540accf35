/*
 * Checks that breadcrumbs reach the log only while the preference is on, and how a line is laid
 * out and the log rotated.
 */
#include "files/log/RecordDrainBreadcrumbs.h"
#include "files/sketch/SketchFixture.h"

using namespace glimmerkey;
using files::RecordDrainBreadcrumbs;

TEST (RecordDrainBreadcrumbs, WrittenOnlyWhileTheOptionIsOn)
{
    test::TempFolder temp;
    testsupport::FolderScope folders { temp.get() };
    auto& prefs = prefs::Preferences::instance();

    prefs.recordRawAndSimplified = false;
    RecordDrainBreadcrumbs::write ("ignored");
    EXPECT_FALSE (RecordDrainBreadcrumbs::logFile().exists());

    prefs.recordRawAndSimplified = true;
    RecordDrainBreadcrumbs::write ("take 1 drained");
    RecordDrainBreadcrumbs::write ("ends with a break\n");
    const auto text = RecordDrainBreadcrumbs::logFile().loadFileAsString();
    const auto lines = juce::StringArray::fromTokens (text, "\r\n", "");
    // A message with its own line break still gets the closing CR LF, so both appear.
    EXPECT_TRUE (text.endsWith ("ends with a break\n\r\n"));
    EXPECT_TRUE (lines[0].endsWith (" take 1 drained"));
    EXPECT_EQ (lines[0].indexOfChar (' '), 8); // "HH:MM:SS "
    // The preferences object is shared, so the option is switched off again for later tests.
    prefs.recordRawAndSimplified = false;
}

TEST (RecordDrainBreadcrumbs, RotatesOnlyOnceTheLogHasGrownPastItsLimit)
{
    test::TempFolder temp;
    const auto log = temp / "log.txt";
    juce::MemoryBlock full ((size_t) RecordDrainBreadcrumbs::maxBytes, true);
    full.fillWith ('x');
    ASSERT_TRUE (log.replaceWithData (full.getData(), full.getSize()));
    const juce::Time at (2026, 0, 1, 10, 11, 12);

    RecordDrainBreadcrumbs::writeTo (log, "first", at); // exactly at the limit: appended
    // The 16 bytes are "10:11:12 " (9), "first" (5) and CR LF (2).
    EXPECT_EQ (log.getSize(), RecordDrainBreadcrumbs::maxBytes + 16);
    // The size is tested before writing, so the line above could pass the limit; now the old
    // content gives way to a marker.
    RecordDrainBreadcrumbs::writeTo (log, "second", at); // past it: rotated first
    EXPECT_EQ (log.loadFileAsString(), "(rotated)\r\n10:11:12 second\r\n");
}
