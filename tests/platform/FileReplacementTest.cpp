// Putting a finished file in place through a temporary sibling.
#include "platform/FileReplacement.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using glimmerkey::platform::temporarySiblingName;
using glimmerkey::platform::writeFileViaTemp;

TEST (FileReplacement, ReplacesOrCreatesTheTargetAndLeavesNoTemporaryFile)
{
    glimmerkey::test::TempFolder tmp;
    const auto source = tmp / "new.txt";
    ASSERT_TRUE (source.replaceWithText ("new content"));

    const auto existing = tmp / "report.txt";
    ASSERT_TRUE (existing.replaceWithText ("old"));
    EXPECT_TRUE (writeFileViaTemp (source, existing));
    EXPECT_EQ (existing.loadFileAsString(), "new content");
    EXPECT_TRUE (source.existsAsFile()); // the source is copied, not moved

    const auto inNewFolder = tmp.get().getChildFile ("a/b/report.txt");
    EXPECT_TRUE (writeFileViaTemp (source, inNewFolder));
    EXPECT_EQ (inNewFolder.loadFileAsString(), "new content");

    juce::Array<juce::File> left;
    tmp.get().findChildFiles (left, juce::File::findFiles, true, "*.tmp-*");
    EXPECT_TRUE (left.isEmpty());
    EXPECT_EQ (temporarySiblingName (existing, "0123"), "report.txt.tmp-0123");
}

TEST (FileReplacement, FailsWithoutHarmWhenItCannotReplace)
{
    glimmerkey::test::TempFolder tmp;
    const auto target = tmp / "kept.txt";
    ASSERT_TRUE (target.replaceWithText ("kept"));

    // A missing source.
    EXPECT_FALSE (writeFileViaTemp (tmp / "missing.txt", target));
    EXPECT_EQ (target.loadFileAsString(), "kept");

    // A read-only target.
    const auto source = tmp / "src.txt";
    ASSERT_TRUE (source.replaceWithText ("new"));
    ASSERT_TRUE (target.setReadOnly (true));
    EXPECT_FALSE (writeFileViaTemp (source, target));
    target.setReadOnly (false);
    EXPECT_EQ (target.loadFileAsString(), "kept");

    // A file where the folder should be.
    const auto blocker = tmp / "blocker";
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (writeFileViaTemp (source, blocker.getChildFile ("t.txt")));

    juce::Array<juce::File> left;
    tmp.get().findChildFiles (left, juce::File::findFiles, true, "*.tmp-*");
    EXPECT_TRUE (left.isEmpty());
}
