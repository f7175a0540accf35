/*
 * Checks how a CustomChordList loads and saves its JSON file, and that building a PianoRollEditor
 * picks up the user's chords, themes and gradients. The loading tests write text into a temporary
 * folder, load it over a list that already holds something, and compare the outcome as one flat
 * string, so a refused file shows up as the old content. The last test works on process-wide
 * state, the app folder root and the shared theme list, and has to put both back before its
 * temporary folder goes away.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/stamps/CustomChords.h"
#include "pianoroll/stamps/StampState.h"
#include "platform/AppFolders.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"
#include "model/NoteSequence.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::CustomChord;
using pianoroll::CustomChordList;

namespace
{
// Flattens a list into one string so that a single comparison covers name, family, inversion flag
// and intervals, in order. The chord { "Old", { 0, 4 }, "Custom", true } becomes
// "Old/Custom/inv/0,4", chords are joined with " | ", and an empty list gives an empty string.
juce::String describe (const CustomChordList& list)
{
    juce::StringArray parts;
    for (const auto& c : list.chords)
    {
        juce::StringArray intervals;
        for (int i : c.intervals)
            intervals.add (juce::String (i));
        parts.add (c.name + "/" + c.family + "/" + (c.allowInversions ? "inv" : "fixed") + "/"
                   + intervals.joinIntoString (","));
    }
    return parts.joinIntoString (" | ");
}
} // namespace

TEST (CustomChords, ReadingKeepsWhatIsValidAndFillsDefaults)
{
    test::TempFolder folder;
    const auto file = folder / "custom_chords.json";
    struct Case
    {
        const char* name;
        const char* text;
        bool loads;
        // For a row that loads this is the new content; for a refused row it is the seeded "Old"
        // chord, which must survive.
        const char* expected;
    };
    // Bad parts cost as little as possible: [0, "4", 7.9, null, -3] becomes 0,7,-3, since the
    // string is dropped even though it spells a number and 7.9 loses its fraction. A chord left
    // without intervals gets the single interval 0. The empty array is a valid list and clears the
    // chords, unlike an object or broken text, which return false.
    const Case cases[] = {
        { "a full record", R"([{"name": "Sus", "family": "Custom", "allowInversions": false, "intervals": [0, 5, 7]}])", true,
          "Sus/Custom/fixed/0,5,7" },
        { "missing keys take defaults", R"([{"intervals": []}, {}])", true, "Custom/Custom/inv/0 | Custom/Custom/inv/0" },
        { "an element that is no object is kept with defaults", R"([3, "x", {"name": "A"}])", true,
          "Custom/Custom/inv/0 | Custom/Custom/inv/0 | A/Custom/inv/0" },
        { "intervals that are no number are dropped", R"([{"intervals": [0, "4", 7.9, null, -3]}])", true,
          "Custom/Custom/inv/0,7,-3" },
        { "intervals far off the keyboard are held to it", R"([{"intervals": [0, 99999999999, -5000]}])", true,
          "Custom/Custom/inv/0,127,-127" },
        { "an empty array empties the list", "[]", true, "" },
        { "an object is no list", R"({"name": "x"})", false, "Old/Custom/inv/0,4" },
        { "text that is no JSON", "[{", false, "Old/Custom/inv/0,4" },
        { "a deep nesting is refused", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", false,
          "Old/Custom/inv/0,4" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        ASSERT_TRUE (file.replaceWithText (k.text));
        // Seeding the list with one chord tells three outcomes apart: a good file must replace it
        // rather than append to it, and a refused file must leave it untouched.
        CustomChordList list;
        list.chords.push_back ({ "Old", { 0, 4 }, "Custom", true });
        EXPECT_EQ (list.load (file), k.loads);
        EXPECT_EQ (describe (list), juce::String (k.expected));
    }

    CustomChordList list;
    list.chords.push_back ({ "Old", { 0, 4 }, "Custom", true });
    EXPECT_FALSE (list.load (folder / "missing.json"));
    EXPECT_EQ (list.chords.size(), 1u) << "a missing file leaves the list as it was";
}

TEST (CustomChords, HugeFilesAndCountsAreCapped)
{
    test::TempFolder folder;
    const auto file = folder / "custom_chords.json";
    juce::String many = "[";
    // Each record lists 131 intervals, 0 to 127 and then 1, 2 and 3 again, and there are 50
    // records more than allowed. Both caps cut the surplus off and still report success; the size
    // check on the front chord needs maxIntervals to stay at or below 131.
    for (int i = 0; i < CustomChordList::maxChords + 50; ++i)
        many << (i > 0 ? ", " : "") << R"({"intervals": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 1, 2, 3]})";
    many << "]";
    ASSERT_TRUE (file.replaceWithText (many));
    CustomChordList list;
    ASSERT_TRUE (list.load (file));
    EXPECT_EQ ((int) list.chords.size(), CustomChordList::maxChords);
    EXPECT_EQ ((int) list.chords.front().intervals.size(), CustomChordList::maxIntervals);

    // Well-formed JSON that is just too big: maxFileBytes characters plus two brackets and two
    // quotes, so four bytes over the limit. If it were parsed, its one string element would load
    // as a default chord and the count below would drop to 1.
    juce::String big = "[\"" + juce::String::repeatedString ("x", (int) CustomChordList::maxFileBytes) + "\"]";
    ASSERT_TRUE (file.replaceWithText (big));
    EXPECT_FALSE (list.load (file));
    EXPECT_EQ ((int) list.chords.size(), CustomChordList::maxChords) << "kept as it was";
}

TEST (CustomChords, SavedFileIsOneLineAnotherReaderUnderstands)
{
    test::TempFolder folder;
    const auto file = folder / "custom_chords.json";
    CustomChordList list;
    // The bytes c3 a4 are one UTF-8 letter, and CharPointer_UTF8 is needed because a plain char
    // literal is taken as ASCII by juce::String. The hex escape ends here because "j" is no hex
    // digit; a following letter from a to f would be swallowed into it.
    list.chords.push_back ({ juce::CharPointer_UTF8 ("M\xc3\xa4jor add9"), { 0, 4, 7, 14 }, "Custom", false });
    // A chord of pure defaults goes through the same round trip as the filled one.
    list.chords.push_back ({});
    ASSERT_TRUE (list.save (file));

    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // The exact spacing after colons and commas is part of what is checked, so a change of JSON
    // writer or of key order fails here.
    EXPECT_TRUE (text.startsWith (R"([{"name": )")) << text;
    EXPECT_TRUE (text.contains (R"("family": "Custom", "allowInversions": false, "intervals": [0, 4, 7, 14]})")) << text;

    // Parsing with JUCE directly, without load(), shows that the file is ordinary JSON and that
    // the non-ASCII name survives for a reader that knows nothing of this class.
    const auto parsed = juce::JSON::parse (text);
    ASSERT_TRUE (parsed.isArray());
    EXPECT_EQ (parsed[0]["name"].toString(), list.chords[0].name);

    CustomChordList back;
    ASSERT_TRUE (back.load (file));
    EXPECT_EQ (describe (back), describe (list));
}

TEST (CustomChords, TheRollReadsTheUsersChordsThemesAndGradientsWhenBuilt)
{
    test::TempFolder folder;
    // The root has to be redirected before any path is asked for, as the chord file and both theme
    // saves below are meant to land in the temporary folder.
    platform::AppFolders::overrideRootForTesting (folder.get());
    const auto userData = platform::AppFolders::userData();
    ASSERT_TRUE (userData.getChildFile ("custom_chords.json")
                     .replaceWithText (R"([{"name": "Quartal", "family": "Custom", "allowInversions": true, "intervals": [0, 5, 10]}])"));
    prefs::SavedThemeList::shared().saveCurrent ("Night Shift", prefs::ThemeStore::instance());
    // Another instance saved a second theme meanwhile: the next roll shows both.
    prefs::SavedThemeList other;
    // A separate list object stands for the other instance. This test does not reload the shared
    // list by hand before the roll is built.
    other.saveCurrent ("Day Shift", prefs::ThemeStore::instance());
    {
        // The roll is given a raw pointer to the sequence, so the sequence is declared first and
        // destroyed last. The enclosing block ends the roll's life before the folders are cleaned
        // up.
        model::NoteSequence sequence;
        PianoRollEditor roll (&sequence);
        EXPECT_EQ (describe (pianoroll::stampStateOf (roll.context()).customChords), "Quartal/Custom/inv/0,5,10");

        juce::StringArray themes;
        for (const auto& t : prefs::SavedThemeList::shared().entries())
            themes.add (t.theme.name);
        // "Night Shift" was saved first, so the expected order is not the order of saving.
        EXPECT_EQ (themes.joinIntoString ("|"), "Day Shift|Night Shift");

        juce::StringArray gradients;
        for (const auto& g : roll.state.look.expressionGradients)
            gradients.add (g.name);
        // The bytes e2 86 92 are the arrow U+2192 in UTF-8. Names and their order are both fixed
        // by this comparison.
        EXPECT_EQ (gradients.joinIntoString ("|"),
                   juce::String (juce::CharPointer_UTF8 ("Cool \xe2\x86\x92 Hot|Ice \xe2\x86\x92 Fire|Neon Pulse|Sunset|Ocean|"
                                                         "Mono Fade|Rainbow|Thermal")));
        for (const auto& g : roll.state.look.expressionGradients)
            EXPECT_GE (g.stops.size(), 2u) << g.name;
    }
    // Leave the shared list without entries of the temporary folder.
    prefs::themeFolder().deleteRecursively();
    // The delete and this reload run while the root is still redirected. Lifting the redirection
    // first would aim the delete at the user's real theme folder.
    prefs::SavedThemeList::shared().reload();
    platform::AppFolders::overrideRootForTesting ({});
}
