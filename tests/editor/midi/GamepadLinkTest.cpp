// The window connects the game controller to the roll in the stand-alone app only, starts it
// when the preference asks, and lets it go when it closes.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/midi/GamepadLink.h"
#include "pianoroll/core/RollState.h"
#include "platform/GamepadManager.h"
#include "platform/GamepadSignal.h"
#include "platform/support/VirtualGamepad.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

namespace gamepadlink
{
using glimmerkey::platform::GamepadManager;
using glimmerkey::test::EditorBench;

// Turns the process-wide gamepadEnabled preference on for one scope. The destructor sets it to
// false whatever it held before, so a test that follows in the same process finds it off.
struct PreferenceOn
{
    PreferenceOn() { glimmerkey::prefs::Preferences::instance().gamepadEnabled = true; }
    ~PreferenceOn() { glimmerkey::prefs::Preferences::instance().gamepadEnabled = false; }
};

TEST (GamepadLink, TheStandaloneWindowForwardsTheControllerToTheRollAndLetsGoWhenItCloses)
{
    EditorBench::Options options;
    options.standalone = true;
    EditorBench bench (options);
    PreferenceOn on;
    // The bench opened its window while the preference was still off, so the window is closed and
    // opened again to make it start under the new setting.
    bench.closeWindow();
    auto& manager = GamepadManager::instance();
    EXPECT_FALSE (manager.listener);
    bench.reopenWindow();
    ASSERT_TRUE (manager.listener);
    ASSERT_TRUE (manager.isRunning());

    glimmerkey::test::VirtualGamepad pad;
    // The bound is inclusive, so this runs calibrationPolls + 1 polls with the controller
    // untouched before the button goes down.
    for (int i = 0; i <= glimmerkey::platform::gamepadsignal::calibrationPolls; ++i)
        manager.poll();
    // The press only changes the virtual pad; the manager sees it at the next poll.
    pad.setButton (SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    manager.poll();
    EXPECT_TRUE (bench.views().roll.state.overlays.gamepad.cursor.active) << "the roll's cursor shows";

    bench.closeWindow();
    EXPECT_FALSE (manager.listener);
    EXPECT_FALSE (manager.isRunning());
}

TEST (GamepadLink, InsideAHostTheWindowLeavesTheControllerAlone)
{
    EditorBench bench;
    PreferenceOn on;
    bench.closeWindow();
    bench.reopenWindow();
    auto& manager = GamepadManager::instance();
    EXPECT_FALSE (manager.listener);
    EXPECT_FALSE (manager.isRunning());
}

TEST (GamepadLink, WithThePreferenceOffTheStandaloneWindowDoesNotStartIt)
{
    EditorBench::Options options;
    options.standalone = true;
    EditorBench bench (options);
    EXPECT_FALSE (GamepadManager::instance().isRunning());
}

// Bundles the parts of the window the bench has open, in the order EditorContext takes them. The
// tests call it afresh for each setEnabled.
glimmerkey::editor::EditorContext windowContext (EditorBench& bench)
{
    return { bench.editor().getServices(), bench.state(), bench.views(), bench.editor(), bench.parts() };
}

TEST (GamepadLink, TheGameControllerSwitchStartsAndStopsTheManagerAndTakesTheCursorAway)
{
    EditorBench::Options options;
    options.standalone = true;
    EditorBench bench (options);
    auto& manager = GamepadManager::instance();
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    auto& pad = bench.views().roll.state.overlays.gamepad;
    glimmerkey::editor::gamepadlink::setEnabled (windowContext (bench), true);
    EXPECT_TRUE (prefs.gamepadEnabled);
    EXPECT_TRUE (manager.isRunning());

    // Both flags are set by hand, without a pad or a poll, so that switching off has something to
    // clear; the last check needs both to be false.
    pad.cursor.active = pad.drivesRoll = true;
    glimmerkey::editor::gamepadlink::setEnabled (windowContext (bench), false);
    EXPECT_FALSE (prefs.gamepadEnabled);
    EXPECT_FALSE (manager.isRunning());
    EXPECT_FALSE (pad.cursor.active || pad.drivesRoll);
}

TEST (GamepadLink, InsideAHostTheSwitchOnlyStoresTheChoice)
{
    EditorBench bench;
    glimmerkey::editor::gamepadlink::setEnabled (windowContext (bench), true);
    EXPECT_TRUE (glimmerkey::prefs::Preferences::instance().gamepadEnabled);
    EXPECT_FALSE (GamepadManager::instance().isRunning());
    // Puts the shared preference back to false for later tests. EXPECT lets the test run on after
    // a failed check, so this line is reached then too.
    glimmerkey::editor::gamepadlink::setEnabled (windowContext (bench), false);
}
} // namespace gamepadlink
