// The Quick Start / Help card as a user meets it: the "?" button and the File menu's way in, its
// pages, its buttons and footer settings (read back from settings.json in a temporary folder),
// its once-per-process opening, and presses beside it reaching the roll.
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/RollLinks.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;
namespace hc = glimmerkey::pianoroll::helpcard;

namespace
{
/** With GK_SCREENSHOTS set to a folder, the picture is written there for a reviewer. */
void writeHelpCardPicture (const juce::Image& image, const char* file)
{
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile (file));
        if (out.openedOk())
        {
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
}

struct HelpCard : ::testing::Test
{
    test::TempFolder folder;
    std::unique_ptr<test::RollBench> bench;
    juce::StringArray opened;

    HelpCard()
    {
        platform::AppFolders::overrideRootForTesting (folder.get());
        prefs::Preferences::resetForTesting();
        prefs::ThemeStore::instance().resetForTesting();
        hc::resetProcessForTesting();
        bench = makeBench();
    }
    ~HelpCard() override
    {
        bench.reset();
        hc::resetProcessForTesting();
        prefs::ThemeStore::instance().resetForTesting();
        platform::AppFolders::overrideRootForTesting ({});
        prefs::Preferences::resetForTesting();
    }

    std::unique_ptr<test::RollBench> makeBench()
    {
        auto b = std::make_unique<test::RollBench> (test::RollBench::Options { 1000, 700 });
        b->roll().registries().folderStates.get<pianoroll::RollLinks>().openAddress = [this] (const juce::String& a) {
            opened.add (a);
            return true;
        };
        return b;
    }
    const pianoroll::RollContext& context() { return bench->roll().context(); }
    bool isOpen() { return bench->state().panels.quickStartShown; }
    pianoroll::HelpCardBoxes boxes() { return hc::currentBoxes (context()); }
    void click (juce::Rectangle<float> box)
    {
        ASSERT_FALSE (box.isEmpty());
        bench->pressAt (box.getCentre().roundToInt());
        bench->release();
    }
    void openFromButton()
    {
        click (bench->roll().surface().layout().boundsOf ("helpButton"));
        ASSERT_TRUE (isOpen());
        bench->clock().ms += 200; // past the fade-in
    }
    prefs::Preferences& preferences() { return prefs::Preferences::instance(); }
    juce::var savedSetting (const char* key) { return juce::JSON::parse (prefs::settingsFile()).getProperty (key, {}); }
};
} // namespace

TEST_F (HelpCard, PagesNameTheCurrentKeysAndFollowTheRightClickSetting)
{
    auto& shortcuts = prefs::ShortcutRegistry::instance();
    const auto notes = hc::pageLines (0, shortcuts, 0);
    ASSERT_EQ (notes.size(), 9);
    EXPECT_EQ (notes[2], "Right-click = context menu");
    EXPECT_EQ (notes[3], "Ctrl+drag to highlight");
    EXPECT_EQ (hc::pageLines (0, shortcuts, 1)[2], "Right-click drag = erase");
    EXPECT_EQ (hc::pageLines (1, shortcuts, 0).size(), 8);

    const auto more = hc::pageLines (5, shortcuts, 0);
    EXPECT_TRUE (more.contains ("//? = shortcuts reference"));
    EXPECT_TRUE (more.contains ("V=Pencil P=Point E=Select"));
    EXPECT_TRUE (more.contains ("C=Cut B=Brush S=Stamp"));

    // A rebinding shows at once; an action without a key leaves its letter empty.
    shortcuts.rebind (prefs::asInt (prefs::ShortcutAction::quickJoin), 'k', 0);
    EXPECT_EQ (hc::pageLines (1, shortcuts, 0)[3], "K = join notes/points");
    shortcuts.rebind (prefs::asInt (prefs::ShortcutAction::quickJoin), 0, 0);
    EXPECT_EQ (hc::pageLines (1, shortcuts, 0)[3], " = join notes/points");
    // The shortcuts are the program's: the tests after this one find the join key where it was.
    shortcuts.resetToDefault (prefs::asInt (prefs::ShortcutAction::quickJoin));

    // Five rows for nine lines, four for eight: the card's height follows.
    const auto nine = hc::boxesFor (bench->geometry(), 9, false), eight = hc::boxesFor (bench->geometry(), 8, false);
    EXPECT_FLOAT_EQ (nine.card.getHeight() - eight.card.getHeight(), 30.0f);
}

TEST_F (HelpCard, TheHelpButtonOpensItAndItsCloseButtonClosesIt)
{
    const auto closedFrame = bench->render();
    openFromButton();
    const auto b = boxes();
    EXPECT_EQ (b.card.getRight(), bench->roll().surface().layout().boundsOf ("helpButton").getRight());
    // The card is drawn where it is laid out.
    const auto openFrame = bench->render();
    writeHelpCardPicture (openFrame, "help-card.png");
    const auto inside = b.lines[0].getCentre().roundToInt();
    EXPECT_NE (closedFrame.getPixelAt (inside.x, inside.y), openFrame.getPixelAt (inside.x, inside.y));

    click (b.close);
    EXPECT_FALSE (isOpen());
}

TEST_F (HelpCard, ItFadesInAtEveryOpening)
{
    openFromButton();
    bench->clock().ms -= 200;
    const auto b = boxes();
    const auto at = b.card.getCentre().roundToInt();
    const auto first = bench->render().getPixelAt (at.x, at.y);
    bench->clock().ms += 75;
    bench->tick(); // the roll keeps repainting while it fades
    const auto half = bench->render().getPixelAt (at.x, at.y);
    bench->clock().ms += 200;
    const auto full = bench->render().getPixelAt (at.x, at.y);
    EXPECT_NE (first, full);
    EXPECT_NE (half, full);
    EXPECT_FLOAT_EQ (hc::fadeOpacity (1000, 1000), 0.0f);
    EXPECT_FLOAT_EQ (hc::fadeOpacity (1000, 1150), 1.0f);
}

TEST_F (HelpCard, PagesAreSharedByEveryRollAndAllShortcutsOpensTheReference)
{
    openFromButton();
    click (boxes().tabs[3]);
    EXPECT_EQ (hc::currentPage(), 3);
    auto other = makeBench();
    hc::open (other->roll().context());
    EXPECT_EQ (hc::currentBoxes (other->roll().context()).lineCount, 9); // "Navigate" has nine lines
    other.reset();

    bench->state().help.editorMode = true; // left in the editor last time
    click (boxes().allShortcuts);
    EXPECT_FALSE (isOpen());
    EXPECT_TRUE (bench->state().panels.helpShown);
    EXPECT_FALSE (bench->state().help.editorMode);
    EXPECT_TRUE (bench->state().help.search.isEmpty());

    click (bench->roll().surface().layout().boundsOf ("helpButton"));
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (HelpCard, FooterSettingsAreStoredAtOnce)
{
    openFromButton();
    click (boxes().showOnStartup);
    EXPECT_FALSE (preferences().showQuickStartOnOpen);
    EXPECT_FALSE ((bool) savedSetting ("showQuickStartOnOpen"));

    // The renderer row shows only once "Laggy or glitchy?" is pressed.
    EXPECT_TRUE (boxes().compatibility.isEmpty());
    const float closedHeight = boxes().card.getHeight();
    click (boxes().laggy);
    EXPECT_FLOAT_EQ (boxes().card.getHeight() - closedHeight, 30.0f);
    click (boxes().compatibility);
    EXPECT_TRUE (preferences().useSoftwareRenderer);
    EXPECT_TRUE ((bool) savedSetting ("useSoftwareRenderer"));

    click (boxes().askDocs);
    EXPECT_EQ (opened, juce::StringArray ("https://glimmerkey.example/docs"));
    EXPECT_TRUE (isOpen());
}

TEST_F (HelpCard, DarkAndLightPickTheOtherBuiltInThemeAndCopyItIntoCustom)
{
    auto& themes = prefs::ThemeStore::instance();
    const auto sameColours = [&] (int builtIn) {
        const auto custom = themes.customTheme();
        const auto& source = themes.themes()[(size_t) builtIn];
        for (int i = 0; i < prefs::Theme::numColours; ++i)
            if (custom.colourAt (i) != source.colourAt (i))
                return false;
        return true;
    };
    openFromButton();
    ASSERT_LT (themes.background().getBrightness(), 0.5f);
    ASSERT_FALSE (sameColours (1));
    click (boxes().dark);
    EXPECT_EQ (themes.currentIndex(), 1);
    EXPECT_GE (themes.background().getBrightness(), 0.5f);
    EXPECT_TRUE (sameColours (1)) << "Custom holds the light theme's colours";
    click (boxes().light); // either half switches
    EXPECT_EQ (themes.currentIndex(), 0);
    EXPECT_TRUE (sameColours (0)) << "Custom holds the dark theme's colours";
}

TEST_F (HelpCard, ScaleChipsRescaleTheRollAndTheCurrentOneChangesNothing)
{
    openFromButton();
    click (boxes().scales[1]); // 100 %, already in use
    EXPECT_EQ (preferences().uiScalePercent(), 100);
    EXPECT_FALSE (savedSetting ("uiScaleChosen"));
    click (boxes().scales[3]);
    EXPECT_EQ (preferences().uiScalePercent(), 150);
    EXPECT_EQ ((int) savedSetting ("uiScale"), 150);
    EXPECT_FLOAT_EQ (bench->roll().surface().uiScale(), 1.5f);
}

TEST_F (HelpCard, APressBesideTheCardReachesTheRollAndTheCardStays)
{
    openFromButton();
    bench->showAround (0.0, 60.0);
    const auto card = boxes().card;
    const auto beside = bench->pointAt (1.0, 60.0);
    ASSERT_FALSE (card.contains (beside.toFloat()));
    bench->pressAt (beside);
    bench->release();
    EXPECT_EQ (bench->sequence().noteCount(), 1);
    EXPECT_TRUE (isOpen());

    // A press on the card's empty parts stays on it.
    bench->pressAt ({ (int) card.getX() + 4, (int) card.getBottom() - 4 });
    bench->release();
    EXPECT_EQ (bench->sequence().noteCount(), 1);
}

TEST_F (HelpCard, OpensByItselfOncePerProcessWhileTheUserWantsIt)
{
    EXPECT_TRUE (hc::openIfPending (context()));
    EXPECT_TRUE (isOpen());
    EXPECT_FALSE (hc::openIfPending (context()));
    auto second = makeBench();
    EXPECT_FALSE (hc::openIfPending (second->roll().context()));
    EXPECT_FALSE (second->state().panels.quickStartShown);
    second.reset();

    hc::resetProcessForTesting();
    preferences().showQuickStartOnOpen = false;
    auto unwanted = makeBench();
    EXPECT_FALSE (hc::openIfPending (unwanted->roll().context()));
}
