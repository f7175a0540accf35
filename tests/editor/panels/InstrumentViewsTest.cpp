// The synth tab and the mixer button of the header as a user presses them in the window: the tab
// shows the synth view with the automation side panel at its left and brings the roll back, held
// computer keys play on through the synth view, a right press opens the tab's menu; the mixer
// opens where it was left, moves by its title bar, closes and is remembered. With GK_SCREENSHOTS
// set, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "views/synth/DetachedSynthWindow.h"
#include "support/HostXErrorHandler.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;

namespace
{
/** The window's picture, kept in GK_SCREENSHOTS for a person reviewing the change. */
juce::Image picture (EditorBench& bench, const char* name)
{
    auto image = bench.render();
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        const auto file = juce::File (folder).getChildFile (juce::String (name) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    return image;
}

juce::Point<int> centreOf (EditorBench& bench, juce::Component& c)
{
    return bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre();
}

/** Pixels of the area in the theme's accent colour (the synth tab's label), give or take. */
int accentPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto accent = prefs::ThemeStore::instance().accent();
    return test::ComponentBench::countPixels (image, area, [accent] (juce::Colour c) {
        return std::abs (c.getRed() - accent.getRed()) + std::abs (c.getGreen() - accent.getGreen()) + std::abs (c.getBlue() - accent.getBlue()) < 60;
    });
}
} // namespace

TEST (InstrumentViews, TheSynthTabShowsTheSynthViewWithItsSidePanelAndBringsTheRollBack)
{
    EditorBench::Options size;
    size.width = 1000;
    size.height = 700;
    EditorBench bench (size);
    auto& v = bench.views();
    auto& prefs = prefs::Preferences::instance();
    prefs.automationPanelOpen = false;
    bench.tick (2);

    // On screen, inside the header's own rectangles, named after the instrument.
    const auto& header = bench.layout().header;
    EXPECT_EQ (v.synthTab.getParentComponent(), &bench.editor());
    EXPECT_TRUE (v.synthTab.isVisible());
    EXPECT_EQ (v.synthTab.getBounds(), header.synthTab);
    EXPECT_EQ (v.mixerButton.getBounds(), header.mixerNav);
    EXPECT_FALSE (header.synthTab.intersects (header.playlistNav) || header.mixerNav.intersects (header.playlistNav)
                  || header.mixerNav.intersects (header.file) || header.synthTab.intersects (header.settings));
    EXPECT_EQ (v.synthTab.getLabel(), "Synth");
    const auto onRoll = picture (bench, "instrument-views-roll");
    EXPECT_GT (accentPixels (onRoll, header.synthTab.reduced (6, 4)), 20); // its label is drawn

    bench.input().click (centreOf (bench, v.synthTab));
    EXPECT_EQ (bench.state().tab, editor::Tab::synth);
    EXPECT_FALSE (v.roll.isVisible());
    EXPECT_TRUE (v.synthView.isVisible());
    EXPECT_TRUE (v.paramStrip.isVisible());
    EXPECT_EQ (v.synthTab.getLabel(), "Piano Roll");
    EXPECT_FALSE (v.statusBar.isVisible()); // the roll's hints go with the roll
    // The side panel, collapsed, at the synth view's left; the browser to its right.
    ASSERT_TRUE (v.automationPanel.isVisible());
    EXPECT_EQ (v.automationPanel.getWidth(), 30);
    EXPECT_EQ (v.automationPanel.getX(), 0);
    EXPECT_EQ (v.synthView.getX(), 30);
    EXPECT_EQ (v.automationPanel.getY(), v.paramStrip.getBottom());
    // Without a synth the learn row stays hidden in the strip, which holds it.
    EXPECT_EQ (v.paramStrip.getLearnButton().getParentComponent(), &v.paramStrip);
    picture (bench, "instrument-views-synth-view");

    // A click on the collapsed panel opens it (remembered), and the learn controls move in.
    bench.input().click (centreOf (bench, v.automationPanel));
    EXPECT_TRUE (prefs.automationPanelOpen);
    EXPECT_EQ (v.automationPanel.getWidth(), 196);
    EXPECT_EQ (v.synthView.getX(), 196);
    EXPECT_EQ (v.paramStrip.getLearnButton().getParentComponent(), &v.automationPanel);
    picture (bench, "instrument-views-side-panel-open");

    // Computer-keyboard notes: held keys go on playing through the roll while the synth view shows.
    auto& keyboardMidi = v.roll.state.audition.keyboardMidiOn;
    keyboardMidi = true;
    EXPECT_EQ (bench.editor().keyStateChanged (true), v.roll.keyStateChanged (true));

    // The tab brings the roll back and names the instrument again; the side panel goes with the synth view.
    bench.input().click (centreOf (bench, v.synthTab));
    EXPECT_EQ (bench.state().tab, editor::Tab::roll);
    EXPECT_TRUE (v.roll.isVisible());
    EXPECT_FALSE (v.synthView.isVisible());
    EXPECT_FALSE (v.automationPanel.isVisible());
    EXPECT_EQ (v.synthTab.getLabel(), "Synth");
    EXPECT_FALSE (bench.editor().keyStateChanged (true));
    keyboardMidi = false;

    // A right press opens the tab's menu, whose choice of the SoundFont player shows its panel.
    std::vector<int> ids;
    std::function<void (int)> choose;
    bench.parts().menus.presentMenu = [&] (const juce::PopupMenu& menu, juce::Component& target, std::function<void (int)> result) {
        EXPECT_EQ (&target, &v.synthTab);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.push_back (it.getItem().itemID);
        choose = std::move (result);
    };
    bench.input().rightClick (centreOf (bench, v.synthTab));
    ASSERT_TRUE (choose);
    EXPECT_NE (std::find (ids.begin(), ids.end(), 1052), ids.end());
    choose (1052);
    EXPECT_EQ (bench.processor().instrumentMode(), 3);
    EXPECT_TRUE (v.instrumentShell.isVisible());
    EXPECT_TRUE (v.automationPanel.isVisible());
    EXPECT_EQ (v.instrumentShell.getX(), v.automationPanel.getRight());
    picture (bench, "instrument-views-soundfont-panel");
}

TEST (InstrumentViews, TheMixerOpensWhereItWasLeftMovesClosesAndIsRemembered)
{
    EditorBench::Options size;
    size.width = 1000;
    size.height = 700;
    EditorBench bench (size);
    auto& v = bench.views();
    auto& prefs = prefs::Preferences::instance();
    prefs.mixerPanelOpen = false;
    prefs.mixerPanelX = prefs.mixerPanelY = -1;
    bench.tick();
    ASSERT_FALSE (v.fxMixer.isVisible());

    // Never placed: near the top right.
    bench.input().click (centreOf (bench, v.mixerButton));
    ASSERT_TRUE (v.fxMixer.isVisible());
    EXPECT_TRUE (prefs.mixerPanelOpen);
    EXPECT_TRUE (v.mixerButton.isActive());
    EXPECT_EQ (v.fxMixer.getPosition(), juce::Point<int> (1000 - (330 + 56), 60 + 40));
    EXPECT_EQ (v.fxMixer.getWidth(), 330);
    // It floats over the roll, and the learn controls sit in its automation row.
    EXPECT_GT (bench.editor().getIndexOfChildComponent (&v.fxMixer), bench.editor().getIndexOfChildComponent (&v.roll));
    EXPECT_EQ (v.paramStrip.getLearnButton().getParentComponent(), &v.fxMixer);
    picture (bench, "instrument-views-mixer");

    // Dragged by its title bar, it stays where it is dropped.
    const auto title = v.fxMixer.getPosition() + juce::Point<int> (100, 12);
    bench.input().drag (title, title + juce::Point<int> (-300, 150), 6);
    EXPECT_EQ (prefs.mixerPanelX, 1000 - (330 + 56) - 300);
    EXPECT_EQ (prefs.mixerPanelY, 100 + 150);
    EXPECT_EQ (v.fxMixer.getPosition(), juce::Point<int> (prefs.mixerPanelX, prefs.mixerPanelY));

    // The synth view keeps it up, over the synth view.
    bench.input().click (centreOf (bench, v.synthTab));
    EXPECT_TRUE (v.fxMixer.isVisible());
    EXPECT_GT (bench.editor().getIndexOfChildComponent (&v.fxMixer), bench.editor().getIndexOfChildComponent (&v.synthView));
    bench.input().click (centreOf (bench, v.synthTab));

    // A new window shows it again where it was; its close cross hides it and that is kept too.
    bench.closeWindow();
    bench.reopenWindow();
    auto& mixer = bench.views().fxMixer;
    EXPECT_TRUE (mixer.isVisible());
    EXPECT_EQ (mixer.getPosition(), juce::Point<int> (1000 - (330 + 56) - 300, 250));
    const auto& areas = mixer.updateLayout();
    bench.input().click (bench.editor().getLocalPoint (&mixer, areas.closeButtonArea.getCentre()).roundToInt());
    EXPECT_FALSE (mixer.isVisible());
    EXPECT_FALSE (prefs.mixerPanelOpen);
    bench.closeWindow();
    bench.reopenWindow();
    EXPECT_FALSE (bench.views().fxMixer.isVisible());
}

TEST (InstrumentViews, TheFloatedPanelsWindowNamesItsInstrumentAndFloatsOnce)
{
    test::installHostXErrorHandler(); // the floating window is a real window under a bare X server
    EditorBench bench;
    auto& v = bench.views();
    struct Case
    {
        int kind; // 0 synth, 1 sampler, 2 SoundFont player
        const char* title;
    };
    for (const auto& c : { Case { 0, "Glimmerkey Synth" }, Case { 1, "Glimmerkey Sampler" }, Case { 2, "Glimmerkey Sampler" } })
    {
        SCOPED_TRACE (c.title);
        bench.parts().panels.showBuiltInInstrument (c.kind, true);
        ASSERT_TRUE (v.instrumentShell.onFloat);
        v.instrumentShell.onFloat();
        v.instrumentShell.onFloat(); // a second press finds it floating already
        juce::StringArray titles;
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* w = dynamic_cast<::DetachedSynthWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                titles.add (w->getName());
        EXPECT_EQ (titles.joinIntoString ("|"), juce::String (c.title) + " - Glimmerkey");
        EXPECT_TRUE (bench.parts().panels.isBuiltInPanelFloating());
        bench.parts().panels.dockBuiltInPanel();
        EXPECT_FALSE (bench.parts().panels.isBuiltInPanelFloating());
        bench.parts().panels.dockBuiltInPanel(); // nothing left to dock
    }
}
