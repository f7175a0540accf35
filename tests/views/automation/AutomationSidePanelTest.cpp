// The automation side panel as a user meets it: collapsed it is one button, open it shows the
// mapping strip's learn controls laid out under its title.
#include "views/automation/AutomationSidePanel.h"
#include "prefs/ThemeStore.h"

#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct SidePanel : ::testing::Test
{
    SidePanel()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        panel.setSize (196, 500);
        panel.onToggled = [this] { ++toggles; };
    }
    ~SidePanel() override { platform::AppFolders::overrideRootForTesting ({}); }

    test::TempFolder root;
    juce::TextButton help { "?" }, clear { "x" }, learn { "Learn" };
    juce::ComboBox selector;
    AutomationSidePanel panel { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench bench { panel };
    int toggles = 0;
};
} // namespace

TEST_F (SidePanel, OpeningLaysOutTheLentControlsAndCollapsingHidesThem)
{
    auto& prefs = prefs::Preferences::instance();
    EXPECT_FALSE (prefs.automationPanelOpen); // collapsed at first
    panel.lendControls (&help, &selector, &clear, &learn);
    EXPECT_TRUE (selector.getBounds().isEmpty());
    EXPECT_EQ (panel.toggleArea(), panel.getLocalBounds().toFloat());

    // Collapsed, a click anywhere opens it.
    bench.click ({ 100, 400 });
    EXPECT_TRUE (prefs.automationPanelOpen);
    EXPECT_EQ (toggles, 1);
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (12, 66, 172, 28));
    EXPECT_EQ (learn.getBounds(), juce::Rectangle<int> (12, 102, 108, 28));
    EXPECT_EQ (clear.getBounds(), juce::Rectangle<int> (124, 102, 28, 28));
    EXPECT_EQ (help.getBounds(), juce::Rectangle<int> (156, 102, 28, 28));

    // Open, only the tab at the top right collapses it.
    bench.click ({ 100, 400 });
    EXPECT_TRUE (prefs.automationPanelOpen);
    bench.mouseMove (panel.toggleArea().getCentre().toInt());
    EXPECT_TRUE (panel.isHoveringToggle());
    bench.click (panel.toggleArea().getCentre().toInt());
    EXPECT_FALSE (prefs.automationPanelOpen);
    EXPECT_EQ (toggles, 2);
    EXPECT_TRUE (learn.getBounds().isEmpty());
    EXPECT_EQ (AutomationSidePanel::widthFor (true, 1.0f), 196);
    EXPECT_EQ (AutomationSidePanel::widthFor (false, 1.5f), 45);
    panel.clearBorrowedControls();
}

TEST_F (SidePanel, TheLearnGlowIsDrawnAroundLearnWhileTheStripLearns)
{
    prefs::Preferences::instance().automationPanelOpen = true;
    panel.lendControls (&help, &selector, &clear, &learn);
    learn.setVisible (false); // only the glow around its place is looked at
    selector.setVisible (true);
    float level = -1.0f;
    panel.glowStrength = [&level] { return level; };
    const auto greenAround = [this] {
        const auto image = bench.render();
        const auto ring = learn.getBounds().expanded (3);
        return test::ComponentBench::countPixels (image, ring.withHeight (2), [] (juce::Colour c) {
            return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 20;
        });
    };
    EXPECT_EQ (greenAround(), 0);
    level = 0.9f;
    EXPECT_GT (greenAround(), 20);
    panel.clearBorrowedControls();
}

TEST_F (SidePanel, APanelGivenItsOwnPreferencesOpensAndScalesByThem)
{
    // Open at 150 % in a store apart from the process's (collapsed at 100 %): the lent controls
    // are laid out open and half as large again, and collapsing changes that store alone.
    prefs::Preferences own;
    own.uiScale = 150;
    own.automationPanelOpen = true;
    AutomationSidePanel mine { own, prefs::ThemeStore::instance() };
    mine.setSize (294, 750);
    test::ComponentBench ownBench { mine };
    mine.lendControls (&help, &selector, &clear, &learn);
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (18, 99, 258, 42));
    ownBench.click (mine.toggleArea().getCentre().toInt());
    EXPECT_FALSE (own.automationPanelOpen);
    EXPECT_TRUE (learn.getBounds().isEmpty());
    EXPECT_FALSE (prefs::Preferences::instance().automationPanelOpen);
    mine.clearBorrowedControls();
}
