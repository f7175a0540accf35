/*
 * Exercises saving, listing, reading and applying theme files, with the folders pointed at the
 * fixture's temporary root. Saving goes from a ThemeStore through SavedThemeList to a one-line
 * JSON file; reading turns such a file back into a theme, and apply() puts it into the custom slot
 * of the store it is given. The process-wide ThemeStore is shared state, so the fixture resets it
 * on both sides of a test.
 */
#include "PrefsTestFixture.h"

#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::test
{
using prefs::SavedThemeList;
using prefs::Theme;
using prefs::ThemeStore;

// The base class redirects the folders before the theme store is reset, and teardown runs in the
// opposite order, so both resets of the store happen while the temporary root is in force.
class SavedThemeListTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        ThemeStore::instance().resetForTesting();
    }
    void TearDown() override
    {
        ThemeStore::instance().resetForTesting();
        PrefsTest::TearDown();
    }
    static juce::File themeFile (const juce::String& name) { return prefs::themeFolder().getChildFile (name); }
    // Writes the text to a real file and parses it from there, because the file name matters too:
    // its stem can become the theme's name. The folder has to be created first, as a fresh root
    // may not contain it and replaceWithText() does not create parents.
    static prefs::SavedTheme read (const juce::String& fileName, const juce::String& content)
    {
        prefs::themeFolder().createDirectory();
        themeFile (fileName).replaceWithText (content);
        return prefs::readThemeFile (themeFile (fileName));
    }
};

TEST_F (SavedThemeListTest, SavedFileNamesAreSanitisedAndUnique)
{
    SavedThemeList list;
    list.reload();
    EXPECT_TRUE (prefs::themeFolder().isDirectory());

    const auto unicode = juce::String::fromUTF8 ("Ünïcode");
    // Covers the distinct naming cases: spaces and punctuation become underscores, non-ASCII
    // letters are dropped ("Ünïcode" gives "ncode"), a name with nothing usable falls back to
    // "theme", and repeats count up from _2.
    for (auto name : { juce::String ("My Theme: b?"), unicode, juce::String ("..."), juce::String ("x"),
                       juce::String ("x"), juce::String ("x") })
        list.saveCurrent (name, ThemeStore::instance());

    juce::StringArray files;
    for (const auto& e : list.entries())
        files.add (e.file.getFileName());
    EXPECT_EQ (files, juce::StringArray ({ "My_Theme__b_.gkytheme", "ncode.gkytheme", "theme.gkytheme", "x.gkytheme",
                                           "x_2.gkytheme", "x_3.gkytheme" }));
    // The clean-up applies to the file name alone; the name stored inside the JSON keeps its
    // original characters.
    EXPECT_EQ (list.entries()[0].theme.name, "My Theme: b?");
    EXPECT_EQ (prefs::readThemeFile (themeFile ("ncode.gkytheme")).theme.name, unicode);
}

TEST_F (SavedThemeListTest, FileFormatIsOneLineWithHexColours)
{
    ThemeStore::instance().setCurrentIndex (1); // Verdant, any skin can be saved
    SavedThemeList list;
    list.saveCurrent ("Green", ThemeStore::instance());
    const auto text = themeFile ("Green.gkytheme").loadFileAsString();

    // Pins key order as well as format. Colours are lowercase hex with alpha first and no zero
    // padding, so a zero colour is written as "0".
    EXPECT_TRUE (text.startsWith (R"({"name": "Green", "version": 1, "background": "ffffffff", "headerBg": "ff111811", )"));
    EXPECT_TRUE (text.contains (R"("buttonBg": "ff0a0e18", "noteTop": "ff4deb66", "navBar": "ffe4ebe5", "laneBg": "0", )"));
    EXPECT_TRUE (text.contains (R"("topBarBg": "ffffffff", "createdDate": ")"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    // Local time with milliseconds and the UTC offset (or Z).
    const auto date = list.entries()[0].createdDate;
    // The date part, such as 2000-01-31, fills indexes 0 to 9, which puts T at 10 and the
    // fraction's dot at 19. After that dot come three digits plus a six-character offset like
    // +01:00, hence 9.
    EXPECT_EQ (date[10], 'T');
    EXPECT_EQ (date[19], '.');
    EXPECT_TRUE (date.endsWith ("Z") || date.fromLastOccurrenceOf (".", false, false).length() == 9) << date;
}

TEST_F (SavedThemeListTest, ReadingIsTolerant)
{
    // 4279179050 is 0xff0f172a in decimal, so the first two colours must agree. Six digits get no
    // implied opaque alpha, and characters that are not hex digits are skipped, which leaves 0x12
    // from "zz12".
    auto t = read ("a.gkytheme", R"({"name": "A", "background": 4279179050, "headerBg": "#FF0F172A",)"
                                  R"( "accent": "0f172a", "accent2": true, "noteTop": "zz12"})");
    EXPECT_EQ (t.theme.name, "A");
    EXPECT_EQ (t.theme.background, 0xff0f172au);
    EXPECT_EQ (t.theme.headerBg, 0xff0f172au);
    EXPECT_EQ (t.theme.accent, 0x000f172au);
    EXPECT_EQ (t.theme.accent2, 0xff3b82f6u);  // not text or integer: default
    EXPECT_EQ (t.theme.noteTop, 0x12u);
    EXPECT_EQ (t.theme.gridLine, 0xff1e293bu);
    EXPECT_EQ (t.theme.buttonBg, 0u);

    auto onlyName = read ("b.gkytheme", R"({"name": "B"})");
    // The last built-in theme supplies the fallback for the first eight colours; the later ones
    // fall back to 0.
    const auto custom = ThemeStore::builtInThemes().back();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (onlyName.theme.colourAt (i), custom.colourAt (i)) << Theme::colourName (i);
    for (int i = 8; i < Theme::numColours; ++i)
        EXPECT_EQ (onlyName.theme.colourAt (i), 0u) << Theme::colourName (i);

    // Valid JSON without a name takes the file's stem. Broken text and a bare scalar give an empty
    // name, and reload() leaves such files out of the list below.
    EXPECT_EQ (read ("Array Stem.gkytheme", "[]").theme.name, "Array Stem");
    EXPECT_TRUE (read ("broken.gkytheme", "{not json").theme.name.isEmpty());
    EXPECT_TRUE (read ("scalar.gkytheme", "42").theme.name.isEmpty());

    SavedThemeList list;
    list.reload();
    juce::StringArray names;
    for (const auto& e : list.entries())
        names.add (e.theme.name);
    EXPECT_EQ (names, juce::StringArray ({ "A", "Array Stem", "B" }));
}

TEST_F (SavedThemeListTest, ApplyCopiesIntoCustomAndRoundTripsLowAlpha)
{
    auto custom = ThemeStore::instance().customTheme();
    // The alpha byte 0x0a starts with a zero digit, so this value shows that unpadded hex still
    // reads back to the same colour.
    custom.background = 0x0a112233; // nearly transparent
    custom.accent = 0x7fffffff;
    ThemeStore::instance().setCustomTheme (custom);
    ThemeStore::instance().setCurrentIndex (ThemeStore::customThemeIndex);

    SavedThemeList list;
    list.saveCurrent ("Faint", ThemeStore::instance());
    ThemeStore::instance().resetForTesting();
    auto faded = ThemeStore::instance().customTheme();
    // The opacity is changed after saving, so the 0.4 expected at the end can only come from the
    // store: apply() replaces name and colours but keeps the custom theme's own opacity.
    faded.gridOpacity = 0.4f;
    ThemeStore::instance().setCustomTheme (faded);

    SavedThemeList reloaded;
    reloaded.reload();
    ASSERT_EQ (reloaded.entries().size(), 1u);
    // With one entry, index 5 is out of range and must leave the selection at 0.
    reloaded.apply (5, ThemeStore::instance());
    EXPECT_EQ (ThemeStore::instance().currentIndex(), 0);

    reloaded.apply (0, ThemeStore::instance());
    const auto& applied = ThemeStore::instance().currentTheme();
    EXPECT_EQ (ThemeStore::instance().currentIndex(), ThemeStore::customThemeIndex);
    EXPECT_EQ (applied.name, "Faint");
    EXPECT_EQ (applied.background, 0x0a112233u);
    EXPECT_EQ (applied.accent, 0x7fffffffu);
    EXPECT_EQ (applied.buttonBg, 0xff0a0e18u);
    EXPECT_EQ (applied.gridOpacity, 0.4f);

    // Into the store it is handed: the window's own, whatever the process-wide one holds.
    ThemeStore::instance().resetForTesting();
    ThemeStore windows;
    reloaded.apply (0, windows);
    EXPECT_EQ (windows.currentIndex(), ThemeStore::customThemeIndex);
    EXPECT_EQ (windows.currentTheme().name, "Faint");
    EXPECT_EQ (ThemeStore::instance().currentIndex(), 0);
}

TEST_F (SavedThemeListTest, EverySkinRoundTripsThroughAFile)
{
    for (int index = 0; index < ThemeStore::numThemes; ++index)
    {
        ThemeStore::instance().setCurrentIndex (index);
        // Taken as a copy, so the expected values do not depend on what the store does during the
        // save.
        const auto expected = ThemeStore::instance().currentTheme();
        SCOPED_TRACE (expected.name);

        SavedThemeList list;
        list.saveCurrent (expected.name, ThemeStore::instance());
        // Relies on the theme just saved being the last entry of the list.
        const auto back = prefs::readThemeFile (list.entries().back().file);
        EXPECT_EQ (back.theme.name, expected.name);
        for (int i = 0; i < Theme::numColours; ++i)
            EXPECT_EQ (back.theme.colourAt (i), expected.colourAt (i)) << Theme::colourName (i);
    }
}
} // namespace glimmerkey::test
