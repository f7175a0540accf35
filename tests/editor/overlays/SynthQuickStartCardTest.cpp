// The "Synth Section" card comes up over the first hosted plug-in the user sees in the synth tab
// of a window, while the settings say to show it: its text and the roll behind it take no
// clicks, its button or a click outside closes it, and "Don't show again" keeps it away from
// every later window.
#include "../bench/EditorBench.h"

#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/overlays/QuickStartCard.h"
#include "prefs/Preferences.h"
#include "support/ReviewPicture.h"
#include "views/synth/HostedPluginEditor.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;

namespace
{
class SynthQuickStartCard : public ::testing::Test
{
protected:
    editor::QuickStartCard& card() { return bench.parts().quickStart; }
    HostedPluginEditor& synthView() { return bench.views().synthView; }
    editor::QuickStartCard::Geometry geometry()
    {
        return editor::QuickStartCard::geometry (bench.editor().getWidth(), bench.editor().getHeight(),
                                                 prefs::Preferences::instance().uiScaleFactor());
    }
    /** The synth tab with a plug-in's view in it, as a load leaves it. */
    void showPluginInSynthTab()
    {
        bench.parts().panels.showSynthView();
        synthView().setEditor (std::make_unique<juce::Component>(), "Pad");
    }
    void clickAt (juce::Point<float> p)
    {
        // The card's catcher covers the window while the card is up and takes the click.
        bench.input().click (p.roundToInt());
    }

    EditorBench bench;
};
} // namespace

TEST_F (SynthQuickStartCard, ComesUpOverTheFirstPluginShownInTheSynthTabOncePerWindow)
{
    ASSERT_TRUE (prefs::Preferences::instance().showSynthQuickStart);
    // A plug-in loaded while the roll shows: nothing covers the roll.
    synthView().setEditor (std::make_unique<juce::Component>(), "Pad");
    bench.parts().panels.showRollIfHidden();
    EXPECT_FALSE (card().isShowing());

    // The synth tab shows it: the card comes up, hiding the plug-in's own view.
    bench.parts().panels.showSynthView();
    ASSERT_TRUE (card().isShowing());
    EXPECT_TRUE (synthView().isPluginViewHidden());
    ASSERT_NE (card().catcher(), nullptr);
    EXPECT_EQ (card().catcher()->getBounds(), bench.editor().getLocalBounds());
    bench.tick (9);
    EXPECT_FLOAT_EQ (bench.state().overlays.quickStartProgress, 1.0f);
    test::writeReviewPicture (bench.render(), "synth-quick-start-card.png");
    EXPECT_TRUE (bench.paintReport().contains ("quickStartCard"));

    // "Got it" closes it, the plug-in shows again, and the box was not ticked: the setting stays.
    clickAt (geometry().button.getCentre());
    EXPECT_FALSE (card().isShowing());
    EXPECT_FALSE (synthView().isPluginViewHidden());
    EXPECT_EQ (card().catcher(), nullptr);
    EXPECT_TRUE (prefs::Preferences::instance().showSynthQuickStart);

    // Back and forth between the tabs, or another plug-in, in the same window: no second card.
    bench.parts().panels.showRollIfHidden();
    bench.parts().panels.showSynthView();
    synthView().setEditor (std::make_unique<juce::Component>(), "Lead");
    EXPECT_FALSE (card().isShowing());

    // The next window shows it again, since the user did not say otherwise.
    bench.closeWindow();
    bench.reopenWindow();
    showPluginInSynthTab();
    EXPECT_TRUE (card().isShowing());
}

TEST_F (SynthQuickStartCard, ItsTextTakesNoClickAndDontShowAgainKeepsItAwayFromLaterWindows)
{
    showPluginInSynthTab();
    ASSERT_TRUE (card().isShowing());
    const auto g = geometry();

    // A click on the card's text does nothing; the box ticks and unticks.
    clickAt ({ g.card.getCentreX(), g.card.getY() + 60.0f });
    EXPECT_TRUE (card().isShowing());
    clickAt (g.checkHitArea.getCentre());
    EXPECT_TRUE (bench.state().overlays.quickStartDontShow);
    clickAt (g.checkHitArea.getCentre());
    EXPECT_FALSE (bench.state().overlays.quickStartDontShow);
    clickAt (g.checkHitArea.getCentre());
    ASSERT_TRUE (bench.state().overlays.quickStartDontShow);
    bench.tick (9);
    test::writeReviewPicture (bench.render(), "synth-quick-start-card-ticked.png");

    // A click outside the card closes it, and the ticked box turns the card off for good.
    clickAt ({ 10.0f, (float) bench.editor().getHeight() - 10.0f });
    EXPECT_FALSE (card().isShowing());
    EXPECT_FALSE (synthView().isPluginViewHidden());
    EXPECT_FALSE (prefs::Preferences::instance().showSynthQuickStart);
    const auto saved = juce::JSON::parse (prefs::Preferences::settingsFile());
    EXPECT_FALSE ((bool) saved.getProperty ("showSynthQuickStart", true)) << "written to the settings file";

    bench.closeWindow();
    bench.reopenWindow();
    showPluginInSynthTab();
    EXPECT_FALSE (card().isShowing());
    EXPECT_FALSE (synthView().isPluginViewHidden());
}
