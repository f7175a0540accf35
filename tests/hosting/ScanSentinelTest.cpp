#include "HostingSandbox.h"

#include "hosting/ScanSentinel.h"

using namespace glimmerkey;
using hosting::ScanSentinel;

TEST (ScanSentinel, NamedAfterThePathsHashInHex)
{
    test::HostingSandbox sandbox;
    // h = h x 101 + c over "abc": ((97 x 101) + 98) x 101 + 99 = 999494 = 0xf4046
    EXPECT_EQ (ScanSentinel::fileFor ("abc").getFileName(), "scan_f4046.inflight");
    EXPECT_EQ (ScanSentinel::fileFor ("abc").getParentDirectory(), platform::AppFolders::userData());
}

TEST (ScanSentinel, OnlyASentinelNoLiveScanOwnsIsACrashMark)
{
    test::HostingSandbox sandbox;
    const juce::String path ("/vst3/Synth.vst3");
    const auto sentinel = ScanSentinel::fileFor (path);

    // A scan holds it; a second scan of the file in this process is not mistaken for a crash.
    ASSERT_EQ (ScanSentinel::begin (path), ScanSentinel::Start::scanning);
    EXPECT_TRUE (sentinel.existsAsFile());
    EXPECT_EQ (ScanSentinel::begin (path), ScanSentinel::Start::scanning);
    ScanSentinel::end (path);
    EXPECT_TRUE (sentinel.existsAsFile());
    ScanSentinel::end (path);
    EXPECT_FALSE (sentinel.exists());

    // Held by another process that is still running (process 1 always is): left alone.
    sentinel.replaceWithText ("1");
    EXPECT_EQ (ScanSentinel::begin (path), ScanSentinel::Start::scanning);
    ScanSentinel::end (path);
    EXPECT_TRUE (sentinel.existsAsFile());

    // Left behind by a scan that died (empty, as older versions wrote it): one attempt skipped.
    sentinel.replaceWithText ("");
    EXPECT_EQ (ScanSentinel::begin (path), ScanSentinel::Start::crashedBefore);
    EXPECT_FALSE (sentinel.exists());
    EXPECT_EQ (ScanSentinel::begin (path), ScanSentinel::Start::scanning);
    ScanSentinel::end (path);
}
