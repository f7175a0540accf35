/*
 * Checks how the folder for scan renders is prepared, which files are purged from it and how new
 * renders are named. The purge takes the folder and the current time as arguments, so the tests
 * run it on temporary folders with file times set back by a chosen age.
 */
#include "spectral/ScanRenderFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

using namespace glimmerkey::spectral;

TEST (ScanRenderFiles, folderIsPrivateAndNeverALink)
{
    glimmerkey::test::TempFolder root;
    const auto folder = root / "scan-renders";
    ASSERT_TRUE (prepareScanRenderFolder (folder));
    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: the owner may do everything,
    // group and others nothing.
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    const auto elsewhere = root / "elsewhere";
    elsewhere.createDirectory();
    const auto planted = root / "planted";
    ASSERT_TRUE (elsewhere.createSymbolicLink (planted, true));
    EXPECT_FALSE (prepareScanRenderFolder (planted));
    elsewhere.getChildFile ("scan-render-old.wav").replaceWithText ("x");
    // Five days is well past the age at which renders are purged, so it is the link, not the
    // file's age, that keeps this file.
    elsewhere.getChildFile ("scan-render-old.wav").setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (5));
    EXPECT_EQ (removeOldScanRenders (planted, juce::Time::getCurrentTime()), 0);
    EXPECT_TRUE (elsewhere.getChildFile ("scan-render-old.wav").existsAsFile());

    // Under this user's own runtime or cache folder, never in the shared temp folder (the test's
    // home may itself lie below /tmp).
    const auto rendersFolder = scanRenderFolder();
    // One match is enough: the home folder, or a folder that either variable names by an absolute
    // path.
    bool own = rendersFolder.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    for (const char* variable : { "XDG_RUNTIME_DIR", "XDG_CACHE_HOME" })
        if (const char* value = std::getenv (variable); value != nullptr && juce::File::isAbsolutePath (value))
            own = own || rendersFolder.isAChildOf (juce::File (value));
    EXPECT_TRUE (own) << rendersFolder.getFullPathName();
}

TEST (ScanRenderFiles, onlyOldRendersArePurged)
{
    glimmerkey::test::TempFolder root;
    const auto now = juce::Time::getCurrentTime();
    struct Case
    {
        const char* name;
        double hoursOld;
        bool kept;
    };
    // The first two put the age limit between 47 and 49 hours. The others are older but lack the
    // prefix or the .wav ending, so one file is removed.
    const Case cases[] = {
        { "scan-render-20260101-010101-abcdef01.wav", 49.0, false },
        { "scan-render-20260101-010101-abcdef02.wav", 47.0, true },
        { "mine.wav", 100.0, true },
        { "scan-render-notes.txt", 100.0, true },
    };
    for (const auto& c : cases)
    {
        const auto file = root / c.name;
        file.replaceWithText ("x");
        file.setLastModificationTime (now - juce::RelativeTime::hours (c.hoursOld));
    }
    EXPECT_EQ (removeOldScanRenders (root.get(), now), 1);
    for (const auto& c : cases)
        EXPECT_EQ ((root / c.name).existsAsFile(), c.kept) << c.name;
    // juce::Time counts months from 0, so month 0 appears as 01 in the name.
    const auto name = newScanRenderName (juce::Time (2026, 0, 2, 3, 4, 5));
    EXPECT_TRUE (name.startsWith ("scan-render-20260102-030405-")) << name;
    // After the time come eight more characters, as in the names above, and the four of ".wav".
    EXPECT_EQ (name.length(), juce::String ("scan-render-20260102-030405-").length() + 8 + 4);
}
