/*
 * Checks retagging and renaming of library patterns, both in memory and in the file behind them.
 * Each test starts from two pattern files in a temporary folder and calls retagPattern or
 * renamePattern with a library index and the typed text. The library is a process-wide singleton,
 * so the fixture redirects it on entry and empties it on exit.
 */
#include "pianoroll/stamps/PatternListActions.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace pr = glimmerkey::pianoroll;

namespace
{
// After construction index 0 is the user's "Mine" and index 1 the factory pattern "Stock"; the
// tests rely on these positions.
struct TwoPatterns
{
    glimmerkey::test::TempFolder folder;
    pr::StampLibrary& library = pr::StampLibrary::instance();

    TwoPatterns()
    {
        // The redirection and both files must be in place before the rescan, which is what fills
        // the library.
        pr::StampLibrary::setUserFolderForTesting (folder.get());
        (folder / "Factory").createDirectory();
        (folder / "Factory").getChildFile ("stock.gkystamp").replaceWithText (R"({"name": "Stock", "tags": ["Keys"], "notes": [{}]})");
        (folder / "mine.gkystamp").replaceWithText (R"({"name": "Mine", "tags": ["Lead"], "notes": [{"pitchOffset": 3}]})");
        library.rescan();
    }
    ~TwoPatterns()
    {
        pr::StampLibrary::setUserFolderForTesting ({});
        library.stamps.clear();
        library.tags.clear();
    }
};
} // namespace

TEST (PatternPrompts, TagsAreSplitAndTrimmedAndKeepTheirCase)
{
    struct Case
    {
        const char* text;
        juce::StringArray tags;
    };
    // The blank piece between two commas is dropped, and "bass" stays beside "Bass": tags that
    // differ in case are not merged.
    const Case cases[] = {
        { " Bass , , LEAD,bass ", { "Bass", "LEAD", "bass" } },
        { "", {} },
        { "solo,", { "solo" } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.text);
        TwoPatterns t;
        juce::String error;
        ASSERT_TRUE (pr::retagPattern (t.library, 0, k.text, error));
        EXPECT_EQ (t.library.stamps[0].tags, k.tags);
        EXPECT_EQ (pr::StampLibrary::readStampFile (t.library.stamps[0].file, false).tags, k.tags) << "the file follows";
    }
    TwoPatterns t;
    juce::String error;
    pr::retagPattern (t.library, 0, "Warm", error);
    EXPECT_EQ (t.library.stamps[0].tags, juce::StringArray ({ "Warm" }));
    // "keys" comes from the factory pattern, and "lead" is gone because the pattern that carried
    // it now has "Warm".
    EXPECT_EQ (t.library.tags, juce::StringArray ({ "keys", "warm" })) << "the tag index is rebuilt, lower-cased";
}

TEST (PatternPrompts, RenameRewritesTheFileInPlaceAndRefusesBlanksAndFactoryPatterns)
{
    TwoPatterns t;
    juce::String error;
    const auto file = t.library.stamps[0].file;
    EXPECT_FALSE (pr::renamePattern (t.library, 0, "   ", error));
    EXPECT_EQ (t.library.stamps[0].name, juce::String ("Mine"));
    // The slash may stay because the file name is not derived from the new name.
    ASSERT_TRUE (pr::renamePattern (t.library, 0, "  New / Name ", error));
    EXPECT_EQ (t.library.stamps[0].file, file) << "renaming never renames the file";
    EXPECT_EQ (pr::StampLibrary::readStampFile (file, false).name, juce::String ("New / Name"));

    ASSERT_TRUE (t.library.stamps[1].isFactory);
    const auto factoryText = t.library.stamps[1].file.loadFileAsString();
    EXPECT_FALSE (pr::renamePattern (t.library, 1, "Changed", error));
    EXPECT_FALSE (pr::retagPattern (t.library, 1, "changed", error));
    EXPECT_EQ (t.library.stamps[1].file.loadFileAsString(), factoryText);
    EXPECT_FALSE (pr::renamePattern (t.library, 7, "Gone", error)) << "an index no longer in the library";

    // A file that cannot be rewritten keeps the old name and says so.
    t.library.stamps[0].file = (t.folder / "mine.gkystamp").getChildFile ("x.gkystamp"); // a file's child: never writable
    // The name in memory may change only once the write has succeeded, or list and disk would
    // disagree.
    EXPECT_FALSE (pr::renamePattern (t.library, 0, "Other", error));
    EXPECT_EQ (t.library.stamps[0].name, juce::String ("New / Name"));
    EXPECT_TRUE (error.contains ("Couldn't save pattern"));
}
