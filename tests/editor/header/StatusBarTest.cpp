#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/header/StatusBar.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "editor/files/EditorFileCommands.h"
#include "support/ComponentBench.h"
#include "support/FreshPreferences.h"
#include "support/HeldJobs.h"
#include "support/HostXErrorHandler.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::StatusBar;
using test::ComponentBench;

TEST (StatusBar, NewContentShowsAtOnceClearedContentFadesAndReturnsGently)
{
    const test::FreshPreferences preferences; // at the scale a process meets first
    StatusBar bar (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    bar.setStatus ({}, "hint", -1);
    EXPECT_FLOAT_EQ (bar.getFade(), 1.0f);
    bar.clearStatus();
    for (int i = 0; i < 5; ++i)
        bar.tick();
    EXPECT_NEAR (bar.getFade(), 0.7f, 1.0e-5f);
    EXPECT_EQ (bar.getText(), "hint"); // still fading
    bar.setStatus ({}, "hint", -1); // asked again while fading: it fades back in
    bar.tick();
    EXPECT_NEAR (bar.getFade(), 0.8f, 1.0e-5f);
    bar.clearStatus();
    for (int i = 0; i < 17; ++i)
        bar.tick();
    EXPECT_EQ (bar.getFade(), 0.0f);
    EXPECT_TRUE (bar.getText().isEmpty());
}

TEST (StatusBar, ChordReadoutsSplitTheKeyOntoTheSecondLine)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Chord: Cmaj7  |  Key: C major", "Chord: Cmaj7", "Key: C major" },
        { "Key: A minor", "\xe2\x80\x94", "Key: A minor" },
        { "Note: C4", "Note: C4", "" },
        { " | Chord: G | | Root: G |Key: G", "Chord: G   Root: G", "Key: G" },
    };
    for (const auto& [text, first, second] : cases)
    {
        SCOPED_TRACE (text);
        const auto lines = StatusBar::chordLines (text);
        EXPECT_EQ (lines.first, juce::String::fromUTF8 (first));
        EXPECT_EQ (lines.second, juce::String::fromUTF8 (second));
    }
}

TEST (StatusBar, TheChordBoxOnlyWidensAndIsFullyOpaqueUnderTheMouse)
{
    const test::FreshPreferences preferences; // at the scale a process meets first
    StatusBar bar (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    bar.setSize (600, 42);
    ComponentBench bench (bar);
    bar.setStatus (StatusBar::chordMarker(), "Chord: Cmaj7add9(#11)  |  Key: C lydian", -1);
    bench.render();
    const float wide = bar.getChordBoxWidth();
    bar.setStatus (StatusBar::chordMarker(), "Chord: C", -1);
    bench.render();
    EXPECT_FLOAT_EQ (bar.getChordBoxWidth(), wide);

    const auto centre = bar.getBoxBounds().getCentre().toInt().withY ((int) bar.getBoxBounds().getY() + 2);
    const auto half = ComponentBench::pixel (bench.render(), centre);
    bar.mouseOverBox = true;
    for (int i = 0; i < 40; ++i)
        bar.tick();
    EXPECT_FLOAT_EQ (bar.getEmphasis(), 1.0f);
    const auto full = ComponentBench::pixel (bench.render(), centre);
    EXPECT_GT (full.getAlpha(), half.getAlpha()); // the black box is denser
    bar.clearStatus();
    for (int i = 0; i < 20; ++i)
        bar.tick();
    bench.render();
    EXPECT_EQ (bar.getChordBoxWidth(), 0.0f);
    EXPECT_TRUE (bar.getBoxBounds().isEmpty());
}

// A hint too long for the bar keeps the parts that fit whole and leaves out the rest (with their
// separators), rather than ending in a part cut short with "..." (the pencil's "Hold X+Drag: Era...").
TEST (StatusBar, AToolHintTooLongForTheBarKeepsOnlyWholeParts)
{
    const test::FreshPreferences preferences; // at the scale a process meets first
    StatusBar bar (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    bar.setSize (900, 42);
    const juce::String hint ("(V) Pencil  |  LClick: Draw  |  DblClick note: Pitch pt  |  Shift+Click: Place pts  |  Space: Play  |  Esc: Stop all notes");
    bar.setStatus ({}, hint, -1);
    ComponentBench (bar).render();
    const float fullWidth = bar.getBoxBounds().getWidth();
    EXPECT_GT (fullWidth, 300.0f);
    for (const int width : { 200, 330, 520 })
    {
        SCOPED_TRACE (width);
        bar.setSize (width, 42);
        const auto seen = test::renderWithTexts (bar);
        EXPECT_LE (bar.getBoxBounds().getWidth(), (float) width); // never wider than the bar
        EXPECT_LT (bar.getBoxBounds().getWidth(), fullWidth);
        ASSERT_NE (seen.find ("(V) Pencil:"), nullptr);
        ASSERT_NE (seen.find ("LClick: Draw"), nullptr);
        for (const auto& line : seen.lines)
            EXPECT_FALSE (line.cutShort) << "\"" << line.asked << "\" is cut to \"" << line.text << "\"";
        EXPECT_EQ (seen.find ("Esc: Stop all notes"), nullptr) << "the last part has no room here";
    }
    bool self = true, children = true;
    bar.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

// The tool hint carries its tool's picture before the text (the Pencil is tool 0); a hint without
// a tool (-1: hover help, a message) has no icon slot at all.
TEST (StatusBar, AToolHintShowsItsToolsPictureAndOtherHintsNone)
{
    const test::FreshPreferences preferences; // at the scale a process meets first
    StatusBar bar (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    bar.setSize (600, 42);
    ComponentBench bench (bar);
    const float s = prefs::Preferences::instance().uiScaleFactor();
    const auto iconInk = [&] (const juce::Image& image) {
        const auto box = bar.getBoxBounds();
        const juce::Rectangle<int> square ((int) (box.getX() + 4.0f * s + 6.0f), (int) (box.getCentreY() - 8.0f * s), (int) (16.0f * s), (int) (16.0f * s));
        return ComponentBench::countPixels (image, square, [] (juce::Colour c) { return c.getBrightness() > 0.6f && c.getAlpha() > 160; });
    };

    // A blank text keeps the square free of letters: only an icon can ink it.
    bar.setStatus ({}, " ", -1);
    auto image = bench.render();
    const float plain = bar.getBoxBounds().getWidth();
    EXPECT_EQ (iconInk (image), 0);

    bar.setStatus ({}, " ", 0);
    image = bench.render();
    EXPECT_NEAR (bar.getBoxBounds().getWidth(), plain + 16.0f * s + 10.0f, 0.5f);
    EXPECT_GT (iconInk (image), 10) << "the pencil is drawn";

    bar.setStatus ({}, "(V) Pencil  |  LClick: Draw  |  Space: Play", 0);
    test::writeReviewPicture (bench.render(), "status-bar-pencil-hint.png");
}

TEST (StatusBar, TheWindowPinsAHoverTextAndHidesTheBarOffTheRoll)
{
    test::EditorBench bench;
    auto& bar = bench.views().statusBar;
    bench.state().pinnedStatus = "Undo last action (Ctrl+Z)";
    bench.tick();
    EXPECT_EQ (bar.getText(), "Undo last action (Ctrl+Z)");
    bench.state().pinnedStatus = {};
    bench.tick();
    EXPECT_EQ (bar.getPrefix(), juce::String());
    EXPECT_EQ (bar.getText(), bench.views().roll.statusLine().text);

    prefs::Preferences::instance().showStatusHints = false;
    bench.tick();
    EXPECT_FALSE (bar.isVisible());
    prefs::Preferences::instance().showStatusHints = true;
}

TEST (StatusBar, ASketchBeingReadIsToldOnceTheReadHasLastedAMomentEvenWithTheHintsOff)
{
    test::HeldJobs jobs;
    test::EditorBench::Options options;
    options.jobs = &jobs;
    test::EditorBench bench (options);
    auto& bar = bench.views().statusBar;
    auto& files = bench.parts().files;
    const auto sketch = bench.folder().getChildFile ("Big tune.gk");
    juce::MemoryBlock state;
    bench.processor().getStateInformation (state);
    ASSERT_TRUE (sketch.replaceWithData (state.getData(), state.getSize()));
    prefs::Preferences::instance().showStatusHints = false;
    bench.tick();
    ASSERT_FALSE (bar.isVisible());

    jobs.holding = true;
    files.sketches.openSketchFile (sketch);
    const auto reading = "Reading Big tune.gk" + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    bench.tick(); // 33 ms: a quick read shows nothing
    EXPECT_FALSE (bar.getText().startsWith (reading));
    EXPECT_FALSE (bar.isVisible());
    bench.tick (4); // 165 ms
    EXPECT_TRUE (bar.getText().startsWith (reading)) << bar.getText();
    EXPECT_TRUE (bar.isVisible());

    // Read: the dialog asks, and "Everything" reads the chosen state in turn.
    jobs.runAndDeliver();
    bench.tick();
    ASSERT_NE (files.openDialog(), nullptr);
    files.openDialog()->onChoice (1);
    bench.tick (6);
    EXPECT_TRUE (bar.getText().startsWith ("Opening Big tune.gk")) << bar.getText();
    jobs.runAndDeliver();
    bench.tick();
    EXPECT_FALSE (bar.getText().contains ("Big tune.gk")) << bar.getText();
    EXPECT_FALSE (bar.isVisible());
    EXPECT_FALSE (files.sketches.isOpening());
    EXPECT_EQ (files.sketches.boundSketchPath(), sketch.getFullPathName());
    prefs::Preferences::instance().showStatusHints = true;
}

TEST (StatusBar, HidesWhileACardOrAMenuOfTheWindowIsUp)
{
    test::EditorBench bench;
    bench.processor().stateStore().onboardingChoiceReceived.store (true);
    auto& bar = bench.views().statusBar;
    auto& parts = bench.parts();
    bench.resize (1200, 800); // the roll reports where the bar goes when it is laid out
    bench.tick();
    ASSERT_TRUE (bar.isVisible());

    parts.menus.showGuide ("MPE", "How to set up your synth");
    bench.tick();
    EXPECT_FALSE (bar.isVisible()) << "the guide over the window";
    parts.menus.closeGuide();
    bench.runPostedMessages();
    bench.tick();
    EXPECT_TRUE (bar.isVisible());

    parts.files.audio.exportAudioFile();
    ASSERT_NE (parts.files.audio.settingsModal(), nullptr);
    bench.tick();
    EXPECT_FALSE (bar.isVisible()) << "the Export Audio card";
    EXPECT_TRUE (parts.isAnyOverlayOpen());
    parts.files.audio.settingsModal()->setVisible (false);
    bench.tick();
    EXPECT_TRUE (bar.isVisible());

    // A menu or call-out is a window of its own, in the modal state while it is up; one left
    // off the screen does not count.
    juce::Component menu;
    menu.setBounds (100, 100, 160, 120);
    menu.enterModalState (false);
    bench.tick();
    EXPECT_TRUE (bar.isVisible()) << "a modal component that is not shown";
    test::installHostXErrorHandler(); // a bare X server has no window manager
    menu.addToDesktop (0);
    menu.setVisible (true);
    if (! menu.isShowing())
        GTEST_SKIP() << "no X display";
    bench.tick();
    EXPECT_FALSE (bar.isVisible()) << "a menu";
    EXPECT_FALSE (parts.isAnyOverlayOpen()) << "a menu is not one of the window's overlays";
    menu.exitModalState (0);
    bench.tick();
    EXPECT_TRUE (bar.isVisible());
}

TEST (StatusBar, TheStripKeepsToTheGridWhileTheExpressionPanelSlides)
{
    // The panel slides on the roll's own timer, which is run here by hand: between two of its
    // ticks the window's timer may not run at all, so the strip must follow in the roll's tick.
    test::EditorBench bench;
    bench.processor().stateStore().onboardingChoiceReceived.store (true);
    bench.runPostedMessages();
    bench.tick();
    auto& bar = bench.views().statusBar;
    auto& roll = bench.views().roll;
    auto& panel = const_cast<pianoroll::RollState&> (roll.context().state).panels.expression;
    const auto rollTick = [&] {
        bench.clock().advance (33);
        roll.registries().timerSteps.run (roll.context());
    };
    const auto closedAt = bar.getBounds();
    for (const bool open : { true, false })
    {
        SCOPED_TRACE (open ? "opening" : "closing");
        panel.open = open;
        int ticks = 0;
        for (; ticks < 30 && ! panel.isSettled(); ++ticks)
        {
            rollTick();
            const auto grid = roll.surface().geometry().noteGridArea();
            const auto strip = bar.getBounds() - roll.getPosition();
            SCOPED_TRACE ("progress " + juce::String (panel.progress) + ", grid " + grid.toString() + ", strip " + strip.toString());
            EXPECT_LE ((float) strip.getBottom(), grid.getBottom()) << "the strip lies over the panel below the grid";
            // Where the window's own timer would put it: the strip went there in the roll's tick.
            const auto placed = bar.getBounds();
            bench.tick();
            EXPECT_EQ (bar.getBounds(), placed);
        }
        ASSERT_TRUE (panel.isSettled());
        EXPECT_GT (ticks, 2) << "the panel slides over a few ticks";
        if (open)
            EXPECT_LT (bar.getY(), closedAt.getY() - 100) << "the strip rose with the grid's foot";
        else
            EXPECT_EQ (bar.getBounds(), closedAt);
    }
}
