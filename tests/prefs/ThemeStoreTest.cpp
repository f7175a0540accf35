/*
 * Exercises the process-wide theme store: built-in skins, selection by index, grid tone, colours
 * derived from the selected skin, and the XML element that carries the selection and the custom
 * colours. Tests select a skin by index and then query the store, so a colour expectation belongs
 * to the latest setCurrentIndex call. The element tests write, reset and read back, or hand-build
 * elements with missing and malformed attributes. The last test saves on a second thread while the
 * custom skin is being replaced.
 */
#include "PrefsTestFixture.h"

#include "prefs/ThemeStore.h"

#include <atomic>
#include <thread>

namespace glimmerkey::test
{
using prefs::Theme;
using prefs::ThemeStore;

// The store is one shared instance, so a selection or custom colour left by one test would be seen
// by the next. Resetting both before and after keeps tests independent of their order; the base
// fixture is set up first and torn down last, so both resets run inside it.
class ThemeStoreTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        themes().resetForTesting();
    }
    void TearDown() override
    {
        themes().resetForTesting();
        PrefsTest::TearDown();
    }
    static ThemeStore& themes() { return ThemeStore::instance(); }
};

TEST_F (ThemeStoreTest, ThirteenSkinsWithTheirLightness)
{
    const auto& all = themes().themes();
    ASSERT_EQ (all.size(), 13u);
    // Index 12 is the last of the thirteen, so valid selections run from 0 to 12.
    EXPECT_EQ (ThemeStore::customThemeIndex, 12);
    EXPECT_EQ (all.back().name, "Custom");
    EXPECT_EQ (themes().currentTheme().name, "Midnight");

    juce::StringArray light;
    for (const auto& t : all)
        if (t.isLight())
            light.add (t.name);
    EXPECT_EQ (light, juce::StringArray ({ "Verdant", "Paper", "Cloudscape" }));

    // The boundary lies between grey 127 and grey 128: 0x80 counts as light, 0x7f as dark.
    EXPECT_TRUE (prefs::isLightColour (juce::Colour (0xff808080)));
    EXPECT_FALSE (prefs::isLightColour (juce::Colour (0xff7f7f7f)));
    EXPECT_EQ (all[6].name, "Fennowick");
    EXPECT_EQ (all[6].rulerBg, 0xff181e2au);
    EXPECT_EQ (all[11].topBarBg, 0xff2d4a61u);
}

TEST_F (ThemeStoreTest, SelectionAndGridTone)
{
    // Both indices lie just outside 0 to 12, and the selection from the reset, 0, is in force
    // after them.
    themes().setCurrentIndex (13);
    themes().setCurrentIndex (-1);
    EXPECT_EQ (themes().currentIndex(), 0);
    themes().setCurrentIndex (12);
    EXPECT_EQ (themes().currentTheme().name, "Custom");

    // The setter returns the value it kept, limited to -1 to 1. 0.25 has an exact binary form, so
    // exact comparison holds.
    EXPECT_EQ (themes().setGridTone (1.7f), 1.0f);
    EXPECT_EQ (themes().setGridTone (-3.0f), -1.0f);
    EXPECT_EQ (themes().setGridTone (0.25f), 0.25f);
    EXPECT_EQ (themes().gridTone(), 0.25f);
}

TEST_F (ThemeStoreTest, DerivedColours)
{
    const juce::Colour fallback (0xff123456);
    themes().setCurrentIndex (0); // Midnight: no button colour of its own
    // Without a button colour the caller's colour comes back untouched, even with the flag that
    // brightens a skin's own colour.
    EXPECT_EQ (themes().buttonFill (fallback, true), fallback);
    EXPECT_EQ (themes().buttonEdge (fallback), fallback);
    EXPECT_EQ (themes().buttonHighlight (fallback), fallback);
    EXPECT_EQ (themes().buttonOverlay (fallback), fallback);
    EXPECT_EQ (themes().currentTheme().buttonBackground(), juce::Colour (0xff0a0e18));
    EXPECT_EQ (themes().currentTheme().topBarBackground(), juce::Colour (0xff060b11).darker (0.05f));
    EXPECT_EQ (themes().textPrimary(), juce::Colour (0xfff1f5f9));
    EXPECT_EQ (themes().surface(), juce::Colour (0xff11151f).brighter (0.08f));
    // darker(k) is c / (1 + k) per channel, truncated: 0x11 / 1.15 = 14.78 -> 14, 0x1f / 1.15 = 26.96 -> 26.
    EXPECT_EQ (themes().panelShade(), juce::Colour (0xff0e121a));
    EXPECT_EQ (themes().contrastText(), juce::Colour (0xffd6dde8));

    themes().setCurrentIndex (5); // Slate
    EXPECT_EQ (themes().currentTheme().topBarBackground(), juce::Colour (0xff1e1e2e).darker (0.05f));
    EXPECT_EQ (themes().buttonFill (fallback, false), juce::Colour (0xff262638));
    // brighter shrinks the distance to white: red 0x26 (38) becomes 255 - 217 / 1.12 = 61.25, cut
    // to 61.
    EXPECT_EQ (themes().buttonFill (fallback, true), juce::Colour (0xff262638).brighter (0.12f));
    EXPECT_EQ (themes().buttonEdge (fallback), juce::Colour (0xff262638).darker (0.35f));
    EXPECT_EQ (themes().buttonOverlay (fallback), juce::Colour (0x15ffffff));

    themes().setCurrentIndex (1); // Verdant: light
    EXPECT_EQ (themes().currentTheme().topBarBackground(), juce::Colour (0xffffffff));
    EXPECT_EQ (themes().textPrimary(), juce::Colour (0xff111111));
    // White cannot be raised by brightening, so on a light skin the raised surface is darker: 255
    // / 1.12 = 227.
    EXPECT_EQ (themes().surfaceRaised(), juce::Colour (0xffffffff).darker (0.12f));
    EXPECT_EQ (themes().panelShadeDeep(), juce::Colour (0xff0a0d13));

    themes().setCurrentIndex (8); // Paper: ruler black, so light text on it
    EXPECT_EQ (themes().contrastText(), juce::Colour (0xffd6dde8));
    // The same white overlay as on dark Slate, although Paper is a light skin.
    EXPECT_EQ (themes().buttonOverlay (fallback), juce::Colour (0x15ffffff));
}

TEST_F (ThemeStoreTest, StateElementRoundTripsEveryCustomColour)
{
    auto custom = themes().customTheme();
    // Slots get distinct values, 0x80020304 for i = 0 and 0x82040608 for i = 1, so colours swapped
    // between slots would show up.
    for (int i = 0; i < Theme::numColours; ++i)
        custom.colourAt (i) = 0x01020304u * (juce::uint32) (i + 1) + (i % 2 == 0 ? 0x7f000000u : 0x80000000u);
    custom.colourAt (3) = 0x00000001;  // alpha 0
    custom.colourAt (4) = 0x80000000;  // the most negative decimal
    custom.colourAt (5) = 0xffffffff;  // -1
    themes().setCustomTheme (custom);
    const auto written = custom;
    // A built-in skin is selected on purpose: the custom colours must be saved even while Custom
    // is not in use.
    themes().setCurrentIndex (7);

    const auto element = themes().writeStateElement();
    EXPECT_EQ (element->getTagName(), "Theme");
    // Attribute order matters here: the index comes first, then the colours. The threaded test
    // below reads the colours by position, starting at 1.
    EXPECT_EQ (element->getAttributeName (0), "skinIndex");
    EXPECT_EQ (element->getAttributeName (1), "customBg");
    EXPECT_EQ (element->getAttributeName (15), "customTopBarBg");
    EXPECT_EQ (element->getStringAttribute ("customAccent2"), "1");
    // Colours are written as signed 32-bit decimals, so an alpha of 0x80 or more gives a negative
    // number.
    EXPECT_EQ (element->getStringAttribute ("customNote"), "-2147483648");
    EXPECT_EQ (element->getStringAttribute ("customGrid"), "-1");

    // The reset wipes selection and custom colours, so whatever matches afterwards came from the
    // element.
    themes().resetForTesting();
    themes().readStateElement (*element);
    EXPECT_EQ (themes().currentIndex(), 7);
    for (int i = 0; i < Theme::numColours; ++i)
        EXPECT_EQ (themes().customTheme().colourAt (i), written.colourAt (i)) << Theme::colourName (i);

    juce::XmlElement builtIn ("Theme");
    // 0xff0f172a as a signed number: 0x100000000 - 0xff0f172a = 15788246, hence the minus sign.
    builtIn.setAttribute ("customBg", "-15788246");
    themes().readStateElement (builtIn);
    EXPECT_EQ (themes().customTheme().background, 0xff0f172au);
}

TEST_F (ThemeStoreTest, StateElementEdgeCases)
{
    const auto customBefore = themes().customTheme().background;
    juce::XmlElement ember ("Theme");
    ember.setAttribute ("skinIndex", "4");
    themes().readStateElement (ember);
    EXPECT_EQ (themes().currentTheme().name, "Ember");
    EXPECT_EQ (themes().customTheme().background, customBefore);

    // An index out of range keeps the current skin, whereas a missing index, further down, selects
    // skin 0.
    juce::XmlElement outOfRange ("Theme");
    outOfRange.setAttribute ("skinIndex", "99");
    themes().readStateElement (outOfRange);
    EXPECT_EQ (themes().currentIndex(), 4);

    juce::XmlElement wrongTag ("Skin");
    wrongTag.setAttribute ("skinIndex", "2");
    themes().readStateElement (wrongTag);
    EXPECT_EQ (themes().currentIndex(), 4);

    // Text that is no number reads as 0, transparent black, while an absent colour keeps its
    // value.
    juce::XmlElement noIndex ("Theme");
    noIndex.setAttribute ("customBg", "junk");
    noIndex.setAttribute ("customAccent", "-1");
    themes().readStateElement (noIndex);
    EXPECT_EQ (themes().currentIndex(), 0);
    EXPECT_EQ (themes().customTheme().background, 0u);
    EXPECT_EQ (themes().customTheme().accent, 0xffffffffu);
    EXPECT_EQ (themes().customTheme().headerBg, 0xff0a0f1au); // absent: unchanged
}

// A host may save the state on its own thread while the user applies a theme: every saved
// element holds the colours of one Custom skin, never a mix of two.
TEST_F (ThemeStoreTest, StateElementSavedDuringThemeChangesIsNeverTorn)
{
    // The low byte holds the slot number and the upper 24 bits tell the two skins apart, so
    // masking off the low byte must give one value across a whole element.
    Theme dark = themes().customTheme(), bright = dark;
    for (int i = 0; i < Theme::numColours; ++i)
    {
        dark.colourAt (i) = 0xff000000u + (juce::uint32) i;
        bright.colourAt (i) = 0xffffff00u + (juce::uint32) i;
    }
    // Set before the thread starts: the default custom colours differ in their upper bits and
    // would be counted as torn.
    themes().setCustomTheme (dark);

    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, saves { 0 };
    std::thread host ([&] {
        while (! done.load())
        {
            const auto element = themes().writeStateElement();
            // The 64-bit mask also drops the sign extension: 0xff000005 is stored as -16777211 and
            // masks to 0xff000000.
            const auto first = element->getStringAttribute ("customBg").getLargeIntValue() & 0xffffff00;
            for (int i = 1; i <= Theme::numColours; ++i)
                if ((element->getStringAttribute (element->getAttributeName (i)).getLargeIntValue() & 0xffffff00) != first)
                    ++torn;
            ++saves;
        }
    });
    // Going on until 200 saves are done guarantees overlap even when the host thread starts late.
    for (int round = 0; round < 20000 || saves.load() < 200; ++round)
        themes().setCustomTheme (round % 2 == 0 ? bright : dark);
    done = true;
    host.join();
    EXPECT_EQ (torn.load(), 0);
}
} // namespace glimmerkey::test
