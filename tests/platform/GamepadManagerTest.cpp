// The game controller as the roll receives it: the sticks' rest position and dead zone, the
// button edges, and controllers coming and going, read from an SDL virtual controller.
#include "platform/GamepadManager.h"
#include "platform/GamepadSignal.h"
#include "platform/support/VirtualGamepad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace gamepadmanager
{
using glimmerkey::platform::ButtonEdges;
using glimmerkey::platform::GamepadManager;
using glimmerkey::platform::GamepadState;
using glimmerkey::test::VirtualGamepad;
namespace signal = glimmerkey::platform::gamepadsignal;

// One stick position and the length it should have after the zone of 0.15 that the test's loop
// passes in.
struct DeadZoneCase
{
    float x, y;
    float magnitude; ///< expected after the dead zone
};

TEST (GamepadDeadZone, RescalesTheStickPastTheRadialZoneKeepingItsDirection)
{
    // Past the zone the length is rescaled as (length - 0.15) / 0.85, so 0.575 gives 0.425 / 0.85
    // = 0.5. The corner's length is about 1.13, which would come out above 1 without the cap.
    const DeadZoneCase cases[] = {
        { 0.0f, 0.0f, 0.0f },     { 0.1f, 0.1f, 0.0f },   // inside (0.141)
        { 0.15f, 0.0f, 0.0f },    { 0.0f, -0.15f, 0.0f }, // the edge of the zone
        { 1.0f, 0.0f, 1.0f },     { 0.0f, -1.0f, 1.0f },  // full deflection
        { 0.8f, 0.8f, 1.0f },                             // a corner beyond 1 stays at 1
        { 0.575f, 0.0f, 0.5f },                           // halfway between the zone and the edge
    };
    for (const auto& c : cases)
    {
        // The dead zone rewrites both arguments in place, so it works on copies and the case keeps
        // the input for the direction check.
        float x = c.x, y = c.y;
        signal::applyRadialDeadZone (x, y, 0.15f);
        EXPECT_NEAR (std::sqrt (x * x + y * y), c.magnitude, 1e-4f) << c.x << ", " << c.y;
        // A stick inside the zone comes out as 0, 0 and has no direction left to compare.
        if (c.magnitude > 0.0f)
        {
            EXPECT_NEAR (std::atan2 (y, x), std::atan2 (c.y, c.x), 1e-4f);
        }
    }
    // One unreadable axis zeroes the pair: the 0.5 on the other axis lies outside the zone, yet it
    // is dropped too.
    float nx = std::nanf (""), ny = 0.5f;
    signal::applyRadialDeadZone (nx, ny, 0.15f);
    EXPECT_EQ (nx, 0.0f);
    EXPECT_EQ (ny, 0.0f);
}

TEST (GamepadCalibration, AveragesRestingPollsLeavesHeldOnesOutAndClampsTheCentre)
{
    signal::StickCalibration c;
    c.restart();
    // Every second poll has a stick pushed to 0.9 and must be left out whole. Averaged in, it
    // would pull the first centre to about 0.5, and its zeros would halve the -0.2 and the 0.3.
    for (int i = 0; i < signal::calibrationPolls; ++i)
        c.addPoll (i % 2 == 0 ? std::array<float, 4> { 0.1f, -0.2f, 0.3f, 0.0f } : std::array<float, 4> { 0.9f, 0.0f, 0.0f, 0.0f });
    // Polls that are left out still count towards the end of the calibration; otherwise half of
    // these being held would leave it running.
    EXPECT_FALSE (c.calibrating());
    EXPECT_NEAR (c.centre[0], 0.1f, 1e-6f);
    EXPECT_NEAR (c.centre[1], -0.2f, 1e-6f);
    EXPECT_NEAR (c.centre[2], 0.3f, 1e-6f);

    // A stick held away for the whole time leaves the centre as it was.
    c.restart();
    // No poll here is at rest, so there is nothing to average. The 0.1 from the first run survives
    // both the restart and the zeros these polls carry on that axis.
    for (int i = 0; i < signal::calibrationPolls; ++i)
        c.addPoll ({ 0.0f, 0.0f, 0.0f, 0.7f });
    EXPECT_NEAR (c.centre[0], 0.1f, 1e-6f);

    // A worn stick resting far off centre is corrected by 0.35 at most.
    c.restart();
    // A reading of 0.45 still counts as resting, unlike the 0.7 above. Were it left out, the first
    // centre would stay at 0.1 instead of reaching the limit.
    for (int i = 0; i < signal::calibrationPolls; ++i)
        c.addPoll ({ 0.45f, 0.0f, 0.0f, -0.45f });
    EXPECT_FLOAT_EQ (c.centre[0], signal::maxCentreOffset);
    EXPECT_FLOAT_EQ (c.centre[3], -signal::maxCentreOffset);
}

TEST (GamepadEdges, APressIsReportedOncePerChange)
{
    // The first argument of edgesBetween is the earlier state and the second the later one;
    // swapping them turns a press into a release.
    GamepadState up, down;
    down.a = down.dpadUp = down.touchpadButton = true;
    const auto pressed = signal::edgesBetween (up, down);
    EXPECT_TRUE (pressed.aPressed && pressed.dpadUpPressed && pressed.touchpadPressed);
    EXPECT_FALSE (pressed.aReleased);
    const auto held = signal::edgesBetween (down, down);
    EXPECT_FALSE (held.aPressed || held.aReleased || held.dpadUpPressed || held.touchpadPressed);
    const auto released = signal::edgesBetween (down, up);
    EXPECT_TRUE (released.aReleased);
    EXPECT_FALSE (released.aPressed || released.dpadUpPressed);
}

/** A manager of the test's own, its listener recording every call. */
struct Polled
{
    struct Call
    {
        GamepadState state;
        ButtonEdges edges;
    };
    GamepadManager manager;
    std::vector<Call> calls;

    Polled()
    {
        // The listener captures this, so a Polled must stay where it was built: a copy's manager
        // would still record into the first one's calls.
        manager.listener = [this] (const GamepadState& s, const ButtonEdges& e) { calls.push_back ({ s, e }); };
    }
    // The manager stops while the listener and the recorded calls still exist, since members are
    // destroyed only after this body has run.
    ~Polled() { manager.stop(); }

    void poll (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            manager.poll();
    }
    /** Past the sticks' calibration of a newly opened controller. */
    void settle() { poll (signal::calibrationPolls + 1); }
};

TEST (GamepadManagerSdl, AControllerPluggedInAfterStartIsOpenedAndCalibratedBeforeItsSticksCount)
{
    Polled p;
    ASSERT_TRUE (p.manager.start());
    p.poll (3);
    EXPECT_TRUE (p.calls.empty()) << "no controller, no calls";

    VirtualGamepad pad ("Virtual Pad One");
    // Fully deflected before the first poll, so a reading of 0 can only come from the calibration
    // holding the stick back.
    pad.setAxis (SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    p.poll();
    ASSERT_EQ (p.calls.size(), 1u);
    EXPECT_TRUE (p.calls.back().state.connected);
    EXPECT_EQ (p.calls.back().state.name, "Virtual Pad One");
    EXPECT_EQ (p.calls.back().state.leftX, 0.0f) << "sticks read 0 while they calibrate";

    pad.setAxis (SDL_CONTROLLER_AXIS_LEFTX, 0.1f); // resting slightly off centre
    p.settle();
    EXPECT_NEAR (p.manager.stickCentre()[0], 0.1f, 0.01f);
    EXPECT_EQ (p.calls.back().state.leftX, 0.0f);

    pad.setAxis (SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    pad.setAxis (SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    pad.setAxis (SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
    p.poll();
    const auto& s = p.calls.back().state;
    // The centre is subtracted before the dead zone: 1.0 - 0.1 = 0.9, then 0.75 / 0.85, about
    // 0.88. Full deflection away from an off-centre rest therefore does not quite reach 1.
    EXPECT_NEAR (s.leftX, (0.9f - 0.15f) / 0.85f, 0.01f);
    EXPECT_EQ (s.leftTrigger, 0.0f);
    EXPECT_NEAR (s.rightTrigger, 0.5f, 0.01f);
}

TEST (GamepadManagerSdl, ButtonsGiveOneEdgeWhenPressedAndOneWhenLetGo)
{
    Polled p;
    VirtualGamepad pad;
    ASSERT_TRUE (p.manager.start());
    p.settle();
    pad.setButton (SDL_CONTROLLER_BUTTON_A, true);
    pad.setButton (SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    p.poll (3);
    // Each poll of a connected controller makes one call, so the last three entries are the three
    // polls since the press: n - 3 carries the edges, and the later two only the held state.
    const auto n = p.calls.size();
    EXPECT_TRUE (p.calls[n - 3].edges.aPressed && p.calls[n - 3].edges.dpadUpPressed);
    EXPECT_TRUE (p.calls[n - 1].state.a && p.calls[n - 1].state.dpadUp);
    EXPECT_FALSE (p.calls[n - 1].edges.aPressed || p.calls[n - 2].edges.dpadUpPressed);
    pad.setButton (SDL_CONTROLLER_BUTTON_A, false);
    p.poll();
    EXPECT_TRUE (p.calls.back().edges.aReleased);
    EXPECT_FALSE (p.calls.back().state.a);
}

TEST (GamepadManagerSdl, UnpluggingTheOpenControllerTellsTheListenerOnceWithEverythingLetGo)
{
    Polled p;
    auto pad = std::make_unique<VirtualGamepad>();
    ASSERT_TRUE (p.manager.start());
    p.settle();
    pad->setButton (SDL_CONTROLLER_BUTTON_A, true); // mid-gesture
    p.poll();
    ASSERT_TRUE (p.calls.back().state.a);

    pad->unplug();
    p.calls.clear();
    p.poll (5);
    // Five polls after the unplugging make a single call, so a listener cannot count on being told
    // again.
    ASSERT_EQ (p.calls.size(), 1u);
    const auto& last = p.calls.back();
    EXPECT_FALSE (last.state.connected);
    EXPECT_FALSE (last.state.a);
    EXPECT_TRUE (last.state.name.isEmpty());
    // The button goes from down to up here without a release edge. A listener in the middle of a
    // gesture has to end it on connected being false, not wait for aReleased.
    EXPECT_FALSE (last.edges.aPressed || last.edges.aReleased || last.edges.bPressed);
    pad.reset();
    p.poll();
    EXPECT_EQ (p.calls.size(), 1u);
}

TEST (GamepadManagerSdl, OnlyTheFirstControllerIsUsedAndTheNextIsTakenWhenItGoes)
{
    Polled p;
    auto first = std::make_unique<VirtualGamepad> ("First");
    ASSERT_TRUE (p.manager.start());
    p.poll();
    VirtualGamepad second ("Second");
    // Held on the second controller only, so state.b would show it if the manager mixed in
    // readings from a controller it has not opened.
    second.setButton (SDL_CONTROLLER_BUTTON_B, true);
    p.poll (2);
    EXPECT_EQ (p.calls.back().state.name, "First") << "a controller plugged in later does not take over";
    EXPECT_FALSE (p.calls.back().state.b);

    auto third = std::make_unique<VirtualGamepad> ("Third");
    p.poll();
    third->unplug(); // not the open one: nothing changes
    p.poll();
    EXPECT_EQ (p.calls.back().state.name, "First");
    EXPECT_TRUE (p.calls.back().state.connected);

    first->unplug();
    p.calls.clear();
    p.poll (2);
    // Two polls are allowed for the change-over; only the last call is checked, so a disconnected
    // call in between would be accepted.
    ASSERT_FALSE (p.calls.empty());
    EXPECT_TRUE (p.calls.back().state.connected);
    EXPECT_EQ (p.calls.back().state.name, "Second");
}

TEST (GamepadManagerSdl, StartingTwiceInitialisesSdlOnceAndStopShutsItDown)
{
    GamepadManager manager;
    ASSERT_TRUE (manager.start());
    EXPECT_TRUE (manager.start());
    EXPECT_TRUE (manager.isRunning());
    manager.stop();
    EXPECT_FALSE (manager.isRunning());
    // SDL counts initialisations of a subsystem, so a second one made by the repeated start would
    // leave it running after this single stop.
    EXPECT_EQ (SDL_WasInit (SDL_INIT_GAMECONTROLLER), 0u) << "one stop undoes the one initialisation";
    // A stop without a start before it must do nothing that keeps the next start from working.
    manager.stop();
    ASSERT_TRUE (manager.start()) << "it starts again after a stop";
    manager.stop();
}

TEST (GamepadManagerSdl, TouchpadFingersAndClickComeFromTheTouchpadReading)
{
    // SDL's virtual controller has no touchpad: the reading stands in for one, finger and click.
    Polled p;
    bool clicked = false;
    // Runs during each poll and reads clicked by reference, so the test changes the button between
    // polls. The edge further down shows that edges are worked out after this reading has filled
    // the state.
    p.manager.touchpadSource = [&clicked] (void* controller, GamepadState& s) {
        ASSERT_NE (controller, nullptr);
        s.touchpadCount = 1;
        s.touch0Down = true;
        s.touch0X = 0.25f;
        s.touch0Y = 0.75f;
        s.touch1Down = false;
        s.touchpadButton = clicked;
    };
    VirtualGamepad pad;
    ASSERT_TRUE (p.manager.start());
    p.poll();
    clicked = true;
    p.poll();
    // This refers into the recorded calls, which the next poll may reallocate, so it is read only
    // before that poll.
    const auto& s = p.calls.back().state;
    EXPECT_EQ (s.touchpadCount, 1);
    EXPECT_TRUE (s.touch0Down);
    EXPECT_FLOAT_EQ (s.touch0X, 0.25f);
    EXPECT_FLOAT_EQ (s.touch0Y, 0.75f);
    EXPECT_FALSE (s.touch1Down);
    EXPECT_TRUE (p.calls.back().edges.touchpadPressed);
    p.poll();
    EXPECT_FALSE (p.calls.back().edges.touchpadPressed);
}

TEST (GamepadManagerSdl, AVirtualControllerHasNoTouchpadSoItsFingersReadUp)
{
    Polled p;
    VirtualGamepad pad;
    ASSERT_TRUE (p.manager.start());
    p.poll();
    const auto& s = p.calls.back().state;
    EXPECT_EQ (s.touchpadCount, 0);
    EXPECT_FALSE (s.touch0Down || s.touch1Down);
}
} // namespace gamepadmanager
