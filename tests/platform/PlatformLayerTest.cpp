/*
 * Exercises the platform helpers against the real file system, clock and process launcher. Each
 * test stands alone. Those that write files do so below a TempFolder, and FolderOverride redirects
 * the AppFolders root for a single scope. The failure cases need no special permissions: they put
 * a plain file where a folder is expected, or pass arguments that must be refused before anything
 * is launched.
 */
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/ExternalOpener.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::platform;

namespace
{
// Redirects AppFolders for one scope. The root is static state shared by all tests in the process,
// so the destructor passes an empty File even when a fatal assertion leaves the test early.
struct FolderOverride
{
    explicit FolderOverride (const juce::File& root) { AppFolders::overrideRootForTesting (root); }
    ~FolderOverride() { AppFolders::overrideRootForTesting ({}); }
};
} // namespace

TEST (AppFolders, DefaultFoldersFollowTheDesktopConventions)
{
    // No FolderOverride here: the conventions can only be checked against the real per-user
    // folder.
    const auto data = AppFolders::userData();
    EXPECT_EQ (data.getFileName(), "Glimmerkey");
    EXPECT_EQ (data.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
    EXPECT_TRUE (data.isDirectory());

    EXPECT_EQ (AppFolders::documents().getFileName(), "Glimmerkey");
}

TEST (AppFolders, SubFoldersAreCreatedOnDemand)
{
    glimmerkey::test::TempFolder tmp;
    // Declared after tmp and so destroyed first: the override never outlives the folder it points
    // to.
    FolderOverride scope (tmp.get());

    const auto themes = AppFolders::userDataSub ("Themes");
    EXPECT_TRUE (themes.isDirectory());
    EXPECT_TRUE (themes.isAChildOf (tmp.get()));
    // isAChildOf accepts any depth, so the parent's name is checked to show that the application
    // folder still lies between root and Themes.
    EXPECT_EQ (themes.getParentDirectory().getFileName(), "Glimmerkey");

    const auto sketches = AppFolders::documentsSub ("Sketches");
    EXPECT_TRUE (sketches.isDirectory());
}

TEST (AppFolders, AFolderThatCannotBeCreatedFallsBackToTheTemporaryFolder)
{
    glimmerkey::test::TempFolder tmp;
    // A plain file where the folder should be makes creation fail.
    const auto blocker = tmp / "blocker";
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    const auto result = AppFolders::ensureFolder (blocker.getChildFile ("inside"), "fallback-test");
    EXPECT_TRUE (result.isDirectory());
    EXPECT_TRUE (result.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)));
    // The fallback lies outside tmp, so the test has to remove it itself.
    result.deleteRecursively();
}

TEST (AtomicFileWriter, ReplacesWholeFileAndLeavesNoTemporaryBehind)
{
    glimmerkey::test::TempFolder tmp;
    const auto target = (tmp / "sub").getChildFile ("settings.json");

    ASSERT_TRUE (AtomicFileWriter::writeText (target, "{\"a\":1}"));
    EXPECT_EQ (target.loadFileAsString(), "{\"a\":1}");

    ASSERT_TRUE (AtomicFileWriter::writeText (target, "{}"));
    EXPECT_EQ (target.loadFileAsString(), "{}");

    // Two writes have gone through by now; a single file in the folder means that neither left a
    // second one beside the target.
    juce::Array<juce::File> leftovers;
    target.getParentDirectory().findChildFiles (leftovers, juce::File::findFiles, false, "*");
    EXPECT_EQ (leftovers.size(), 1);
}

TEST (AtomicFileWriter, FailureKeepsTheOldFile)
{
    glimmerkey::test::TempFolder tmp;
    const auto blocker = tmp / "file";
    ASSERT_TRUE (blocker.replaceWithText ("keep"));
    // The parent of the target is a plain file, so nothing can be written there.
    EXPECT_FALSE (AtomicFileWriter::writeText (blocker.getChildFile ("x.json"), "data"));
    EXPECT_EQ (blocker.loadFileAsString(), "keep");
}

TEST (Clock, ElapsedIsWrapSafe)
{
    // Unsigned subtraction wraps modulo 2^32: 0x10 steps up to the wrap and 0x10 after it give
    // 0x20.
    EXPECT_EQ (Clock::elapsedMs (0xFFFFFFF0u, 0x10u), 0x20u);
    EXPECT_EQ (Clock::elapsedMs (100u, 150u), 50u);

    const auto a = Clock::ticks();
    const auto b = Clock::ticks();
    // Two reads in a row may fall on the same tick, so equality is allowed.
    EXPECT_GE (b, a);
    EXPECT_GT (Clock::ticksPerSecond(), 0);
}

TEST (ExternalOpener, RefusesWhatIsNotAWebAddressOrAnExistingFolder)
{
    EXPECT_FALSE (ExternalOpener::openUrl ("file:///etc/passwd"));
    EXPECT_FALSE (ExternalOpener::openUrl ("; rm -rf ~"));
    EXPECT_FALSE (ExternalOpener::openFolder (juce::File ("/no/such/folder/here")));
    EXPECT_FALSE (ExternalOpener::spawnDetached ({}));
}

TEST (ExternalOpener, PassesArgumentsWithoutAShell)
{
    glimmerkey::test::TempFolder tmp;
    const auto marker = tmp / "created by touch; echo injected";
    // A shell would split this name at the semicolon; an argument vector keeps it whole.
    ASSERT_TRUE (ExternalOpener::spawnDetached ({ "touch", marker.getFullPathName() }));
    // The child runs detached, so the marker may appear after the call returns; the loop allows
    // about 200 x 10 ms, or two seconds.
    for (int i = 0; i < 200 && ! marker.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (marker.existsAsFile());
}
