#include "views/instruments/BuiltInSynthShell.h"
#include "prefs/ThemeStore.h"

#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;

namespace
{
/** The shell at UI scale 1 in a 1200 x 900 area, over three plain panels. */
struct ShellFixture : ::testing::Test
{
    ShellFixture()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        shell.setSize (1200, 900);
        shell.onFloat = [this] { ++floats; };
        shell.onClose = [this] { ++closes; };
        shell.onRedock = [this] { ++redocks; };
        shell.showSynthTab();
    }
    ~ShellFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    test::TempFolder root;
    juce::Component synth, sampler, soundFont;
    BuiltInSynthShell shell { synth, sampler, soundFont, glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    ComponentBench bench { shell };
    int floats = 0, closes = 0, redocks = 0;
};
} // namespace

TEST_F (ShellFixture, TheDefaultCardAndThePanelsArea)
{
    ASSERT_FLOAT_EQ (prefs::Preferences::instance().uiScaleFactor(), 1.0f);
    EXPECT_EQ (shell.cardBounds(), juce::Rectangle<float> (98, 42, 1004, 816));
    EXPECT_EQ (synth.getBounds(), juce::Rectangle<int> (103, 74, 994, 779));
    EXPECT_TRUE (synth.isVisible());
    EXPECT_FALSE (sampler.isVisible());

    shell.showSoundFontTab();
    EXPECT_EQ (shell.currentTab, 2);
    EXPECT_TRUE (shell.builtInViewActive);
    EXPECT_TRUE (soundFont.isVisible());
    EXPECT_FALSE (synth.isVisible());

    shell.setSize (600, 900); // narrower than the card's 648 minimum: 8 less than the shell, 4 from the left
    EXPECT_EQ (shell.cardBounds(), juce::Rectangle<float> (4, 42, 592, 816));
}

TEST_F (ShellFixture, TitleBarMovesTheCardAndTheGripResizesIt)
{
    // Far to the right: the card stops 4 from the edge while the offset keeps the whole travel.
    bench.drag ({ 300, 58 }, { 2300, 58 });
    EXPECT_FLOAT_EQ (shell.cardBounds().getRight(), 1196.0f);
    // Back by 100: the stored offset (2000) is still far outside, so the card has not moved.
    bench.drag ({ 900, 58 }, { 800, 58 });
    EXPECT_FLOAT_EQ (shell.cardBounds().getRight(), 1196.0f);
    // Back past the visible range: it moves once the offset is inside it again.
    bench.drag ({ 900, 58 }, { -1050, 58 });
    EXPECT_FLOAT_EQ (shell.cardBounds().getX(), 98.0f - 50.0f);

    // Resize from the grip, pressed in the card's margin beside the panel: the top-left corner
    // stays, the size follows the pointer.
    const auto before = shell.cardBounds();
    const juce::Point<int> grip { (int) before.getRight() - 3, (int) before.getBottom() - 3 };
    bench.drag (grip, grip + juce::Point<int> (-200, -100));
    const auto after = shell.cardBounds();
    EXPECT_FLOAT_EQ (after.getX(), before.getX());
    EXPECT_FLOAT_EQ (after.getY(), before.getY());
    EXPECT_FLOAT_EQ (after.getWidth(), before.getWidth() - 200.0f);
    EXPECT_FLOAT_EQ (after.getHeight(), before.getHeight() - 100.0f);
    EXPECT_EQ (synth.getWidth(), (int) after.getWidth() - 10);
    // It never shrinks below 640 x 420.
    bench.drag (grip + juce::Point<int> (-200, -100), { 0, 0 });
    EXPECT_FLOAT_EQ (shell.cardBounds().getWidth(), 640.0f);
    EXPECT_FLOAT_EQ (shell.cardBounds().getHeight(), 420.0f);
}

TEST_F (ShellFixture, ButtonsAskTheEditorAndFloatingShowsOnlyThePlaceholder)
{
    const auto card = shell.cardBounds();
    const juce::Point<int> close { (int) (card.getRight() - 8 - 15), (int) card.getY() + 16 };
    const juce::Point<int> popOut { close.x - 34, close.y };
    bench.click (popOut);
    bench.click (close);
    EXPECT_EQ (floats, 1);
    EXPECT_EQ (closes, 1);

    // The editor moves the panel into its window, then tells the shell.
    juce::Component window;
    window.addChildComponent (synth);
    shell.setFloating (true);
    EXPECT_EQ (synth.getParentComponent(), &window);
    bench.click (popOut);
    bench.click (close);
    bench.click ({ 10, 10 });
    EXPECT_EQ (floats + closes + redocks, 2); // nothing but Re-dock answers while floating
    shell.showSamplerTab();                   // changes the tab, not what floats
    EXPECT_EQ (synth.getParentComponent(), &window);
    bench.click ({ 600, 450 + 55 - 14 - 13 }); // the Re-dock button, at the foot of the centred box
    EXPECT_EQ (redocks, 1);

    shell.setFloating (false);
    EXPECT_EQ (synth.getParentComponent(), &shell);
    EXPECT_TRUE (sampler.isVisible());
    EXPECT_FALSE (synth.isVisible());
}

TEST_F (ShellFixture, PaintsTheCardDockedAndThePlaceholderFloating)
{
    const auto isCardFill = [] (juce::Colour c) { return c.getBlue() > 0x14 && c.getBlue() < 0x40; };
    auto image = bench.render();
    // Inside the card's title bar (no panel paints there) the card's gradient shows; outside it,
    // the shell's near-black.
    EXPECT_TRUE (isCardFill (ComponentBench::pixel (image, { 400, 50 })));
    EXPECT_EQ (ComponentBench::pixel (image, { 20, 450 }), juce::Colour (0xff080b14));

    // The close button turns red under the pointer.
    const auto card = shell.cardBounds();
    const juce::Point<int> close { (int) (card.getRight() - 8 - 15), (int) card.getY() + 16 };
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 80; };
    EXPECT_EQ (ComponentBench::countPixels (bench.render(), { close.x - 14, close.y - 9, 28, 18 }, isRed), 0);
    bench.mouseMove (close);
    EXPECT_GT (ComponentBench::countPixels (bench.render(), { close.x - 14, close.y - 9, 28, 18 }, isRed), 100);

    shell.setFloating (true);
    image = bench.render();
    EXPECT_FALSE (isCardFill (ComponentBench::pixel (image, { 400, 50 })));
    EXPECT_NE (ComponentBench::pixel (image, { 600, 400 }), juce::Colour (0xff080b14)); // the placeholder box
}
