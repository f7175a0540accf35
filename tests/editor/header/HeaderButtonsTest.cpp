/*
 * Exercises the header's controls one at a time, without an editor window: gestures go in through
 * a component bench, and the results are read from counted callbacks, rendered pixels or the
 * controls' own timing functions. The first test runs a table of controls through the same three
 * gestures, using the templates above it to build each control and hook up its callbacks. The
 * later tests set a control's public fields directly and then render or query it, so each field
 * has to be set before the render that should show it.
 */
#include "editor/header/FileButton.h"
#include "editor/header/MetronomeButton.h"
#include "editor/header/NavButtons.h"
#include "editor/header/PressButtons.h"
#include "editor/header/SynthTabButton.h"
#include "editor/header/TransportButtons.h"
#include "editor/header/UndoRedoButton.h"
#include "editor/header/ViewSwitchTip.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace glimmerkey;
using test::ComponentBench;

namespace
{
/** What a control did with one gesture: its click and its right-click callbacks, counted. */
struct GestureCounts
{
    int click = 0, right = 0;
};

enum class HeaderGesture
{
    leftClick,
    rightClick,
    pressThenLeaveBeforeRelease,
};

// The control gets its size before the bench is used, since the points depend on it: (20, 14) is
// the middle of 40 by 28, and (60, 40) lies outside in both directions.
void performGesture (juce::Component& control, HeaderGesture gesture)
{
    control.setSize (40, 28);
    ComponentBench bench (control);
    const juce::Point<int> inside { 20, 14 };
    switch (gesture)
    {
        case HeaderGesture::leftClick: bench.click (inside); break;
        case HeaderGesture::rightClick: bench.rightClick (inside); break;
        case HeaderGesture::pressThenLeaveBeforeRelease:
            bench.mouseDown (inside);
            bench.mouseUp ({ 60, 40 });
            break;
    }
}

/** A control made as the window makes it, over the process's stores. */
template <typename Control>
std::unique_ptr<Control> makeControl()
{
    // The widest constructor is tried first, then themes alone; a control that takes neither form
    // must accept the preferences alone or the build fails. The branches not chosen are discarded
    // at compile time, so they need not be valid for that control. Both stores are process-wide
    // instances.
    auto& themes = prefs::ThemeStore::instance();
    auto& preferences = prefs::Preferences::instance();
    if constexpr (std::is_constructible_v<Control, const prefs::ThemeStore&, const prefs::Preferences&>)
        return std::make_unique<Control> (themes, preferences);
    else if constexpr (std::is_constructible_v<Control, const prefs::ThemeStore&>)
        return std::make_unique<Control> (themes);
    else
        return std::make_unique<Control> (preferences);
}

// withRight is a template argument, not a run-time flag, so that the onRightClick line is
// discarded for a control without that member. Set it for a control whose right button has an
// action of its own; left false, the right count stays 0.
template <typename Control, bool withRight = false>
GestureCounts runGesture (HeaderGesture gesture)
{
    const auto control = makeControl<Control>();
    GestureCounts counts;
    control->onClick = [&counts] { ++counts.click; };
    if constexpr (withRight)
        control->onRightClick = [&counts] { ++counts.right; };
    performGesture (*control, gesture);
    return counts;
}
} // namespace

TEST (HeaderButtons, EachControlActsOnPressOrOnAReleaseInsideAsItsKindDoes)
{
    struct Case
    {
        const char* name;
        std::function<GestureCounts (HeaderGesture)> run;
        GestureCounts left, right, leftEarly;
    };
    // Press controls act even when the mouse leaves before the release; release controls only on a
    // release inside; controls with a right-click action take the right button there.
    const Case cases[] = {
        { "file", [] (HeaderGesture g) { return runGesture<editor::FileButton> (g); }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
        { "settings", [] (HeaderGesture g) { return runGesture<editor::SettingsButton> (g); }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
        { "fullscreen", [] (HeaderGesture g) { return runGesture<editor::FullscreenButton> (g); }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
        { "follow", [] (HeaderGesture g) { return runGesture<editor::FollowButton> (g); }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
        { "reveal", [] (HeaderGesture g) { return runGesture<editor::RevealButton> (g); }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
        { "loop", [] (HeaderGesture g) { return runGesture<editor::LoopButton> (g); }, { 1, 0 }, { 1, 0 }, { 1, 0 } },
        { "undo", [] (HeaderGesture g) { return runGesture<editor::UndoRedoButton> (g); }, { 1, 0 }, { 1, 0 }, { 0, 0 } },
        { "mixer", [] (HeaderGesture g) { return runGesture<editor::MixerNavButton> (g); }, { 1, 0 }, { 1, 0 }, { 0, 0 } },
        { "playlist", [] (HeaderGesture g) { return runGesture<editor::PlaylistNavButton> (g); }, { 1, 0 }, { 1, 0 }, { 0, 0 } },
        { "play", [] (HeaderGesture g) { return runGesture<editor::PlayButton> (g); }, { 1, 0 }, { 1, 0 }, { 0, 0 } },
        { "sound", [] (HeaderGesture g) { return runGesture<editor::SoundButton> (g); }, { 1, 0 }, { 1, 0 }, { 0, 0 } },
        { "record", [] (HeaderGesture g) { return runGesture<editor::RecordButton, true> (g); }, { 1, 0 }, { 0, 1 }, { 0, 0 } },
        { "mic", [] (HeaderGesture g) { return runGesture<editor::MicButton, true> (g); }, { 1, 0 }, { 0, 1 }, { 0, 0 } },
        { "metronome", [] (HeaderGesture g) { return runGesture<editor::MetronomeButton, true> (g); }, { 1, 0 }, { 0, 1 }, { 0, 0 } },
        { "synth tab", [] (HeaderGesture g) { return runGesture<editor::SynthTabButton, true> (g); }, { 1, 0 }, { 0, 1 }, { 0, 0 } },
    };
    // Each run builds a new control with new counts, so one gesture cannot leave a pressed state
    // or a count behind for the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto left = c.run (HeaderGesture::leftClick);
        EXPECT_EQ (left.click, c.left.click);
        EXPECT_EQ (left.right, c.left.right);
        const auto right = c.run (HeaderGesture::rightClick);
        EXPECT_EQ (right.click, c.right.click);
        EXPECT_EQ (right.right, c.right.right);
        EXPECT_EQ (c.run (HeaderGesture::pressThenLeaveBeforeRelease).click, c.leftEarly.click);
    }
}

TEST (HeaderButtons, ADisabledUndoIgnoresClicksAndLooksGreyedOut)
{
    editor::UndoRedoButton undo (prefs::ThemeStore::instance());
    int clicks = 0;
    undo.onClick = [&clicks] { ++clicks; };
    undo.setSize (36, 28);
    const auto enabledLook = ComponentBench (undo).render();
    undo.enabled = false;
    ComponentBench (undo).click ({ 18, 14 });
    EXPECT_EQ (clicks, 0);
    const auto disabledLook = ComponentBench (undo).render();
    // The arrow turns from the light grey of an enabled button to the dim slate of a disabled one.
    const auto light = [] (juce::Colour c) { return c.getBrightness() > 0.7f; };
    // The enabled look must show light pixels first; otherwise the zero below would also be met by
    // a button that draws no arrow at all.
    EXPECT_GT (ComponentBench::countPixels (enabledLook, { 8, 6, 20, 16 }, light), 0);
    EXPECT_EQ (ComponentBench::countPixels (disabledLook, { 8, 6, 20, 16 }, light), 0);
}

TEST (HeaderButtons, TheFullscreenTooltipChangesWhenTheMouseEnters)
{
    editor::FullscreenButton button (prefs::ThemeStore::instance());
    bool full = false;
    button.isFullscreen = [&full] { return full; };
    EXPECT_EQ (button.getTooltip(), "Fullscreen (F11)");
    full = true;
    EXPECT_EQ (button.getTooltip(), "Fullscreen (F11)"); // not before the mouse comes
    button.setSize (30, 28);
    // The handler is called directly with a hand-made event, so no real pointer has to move. The
    // tooltip text is refreshed here from isFullscreen, not each time getTooltip() is asked.
    button.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         &button, &button, juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_EQ (button.getTooltip(), "Exit fullscreen (F11)");
}

TEST (HeaderButtons, AClickOnTheTipsStemReachesWhatLiesBelowAndTheCrossDismisses)
{
    editor::ViewSwitchTip tip (prefs::ThemeStore::instance());
    tip.stemOffset = 12.0f;
    tip.setSize (320, 52);
    // With a stem offset of 12 the limit is 19: row 18 falls through to what lies below, row 19
    // belongs to the tip.
    EXPECT_FALSE (tip.hitTest (50, 18)); // y < stemOffset + 7
    EXPECT_TRUE (tip.hitTest (50, 19));

    int clicks = 0, dismissals = 0;
    tip.onClick = [&clicks] { ++clicks; };
    tip.onDismiss = [&dismissals] { ++dismissals; };
    ComponentBench bench (tip);
    // The cross's place is read from the tip, so the click follows its layout. Together the two
    // clicks must give one dismissal and one click, which shows that pressing the cross does not
    // also fire onClick.
    bench.click (tip.closeBounds.getCentre().toInt());
    bench.click ({ 40, 40 });
    EXPECT_EQ (dismissals, 1);
    EXPECT_EQ (clicks, 1);
}

TEST (HeaderButtons, TheSoundLampHasHysteresisAndTheRecordPulseWraps)
{
    struct Step
    {
        float level;
        bool lit;
    };
    // Dark at 0.003; lit from 0.005; stays lit at 0.001; dark at 0.0008.
    const Step steps[] = { { 0.003f, false }, { 0.005f, true }, { 0.001f, true }, { 0.0008f, false }, { 0.001f, false } };
    bool lit = false;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.level);
        // The previous answer goes back in as the state, so the order of the steps matters: 0.001
        // keeps a lit lamp lit in the third step, but leaves a dark one dark in the fifth.
        lit = editor::SoundButton::nextSignalLit (lit, s.level);
        EXPECT_EQ (lit, s.lit);
    }
    // A step adds 0.25. From 6.2 that gives 6.45, past a full turn of about 6.2832, so the turn is
    // taken off and about 0.1668 remains; from 1.0 there is nothing to take off.
    EXPECT_NEAR (editor::RecordButton::advancePulse (6.2f), 6.45f - 6.2831855f, 1.0e-5f);
    EXPECT_FLOAT_EQ (editor::RecordButton::advancePulse (1.0f), 1.25f);
}

TEST (HeaderButtons, TheMetronomeFlashFadesByBeatKind)
{
    editor::MetronomeButton m (prefs::ThemeStore::instance());
    m.metronomeOn = true;
    m.lastBeatMs = 1000.0;
    struct Case
    {
        bool downbeat;
        double at;
        float alpha;
    };
    // With the beat at 1000, the time 1090 is 90 ms into the fade, where a downbeat is about twice
    // as strong as another beat. By 1180 the downbeat's flash is gone, and a time before the beat,
    // 999, gives zero rather than a value above the peak.
    const Case cases[] = { { true, 1090.0, 0.275f }, { false, 1090.0, 0.14f }, { true, 1180.0, 0.0f }, { false, 999.0, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at);
        m.downbeat = c.downbeat;
        EXPECT_NEAR (m.flashAlpha (c.at), c.alpha, 1.0e-4f);
    }
    m.metronomeOn = false;
    // Ten milliseconds after the beat a flash would still be showing, so the zero here comes from
    // the metronome being off.
    EXPECT_EQ (m.flashAlpha (1010.0), 0.0f);
}

TEST (HeaderButtons, WithTheHostsLoopInChargeTheAmberOfferDotIsNotDrawn)
{
    editor::LoopButton loop (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    loop.setSize (30, 28);
    loop.selectionLoopAvailable = true;
    // Amber is matched by range, strong red and fair green with little blue, so blended edge
    // pixels can count too. The searched area is the top right corner of the 30 pixel wide button.
    const auto amber = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 130 && c.getBlue() < 60; };
    EXPECT_GT (ComponentBench::countPixels (ComponentBench (loop).render(), { 20, 0, 10, 8 }, amber), 0);
    // The selection loop stays available, so the dot's absence is due to the host's loop taking
    // precedence.
    loop.hostLoopInCharge = true;
    EXPECT_EQ (ComponentBench::countPixels (ComponentBench (loop).render(), { 20, 0, 10, 8 }, amber), 0);
}
