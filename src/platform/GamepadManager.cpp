/*
 * Keeps at most one SDL controller open and turns it into a GamepadState on each timer tick. A
 * poll first drains SDL's events, which may open or close the controller, then reads axes, buttons
 * and touchpad into the shared state, derives the edges from the state before, and hands both to
 * the listener. The sticks read zero while their rest position is being measured. start() must
 * succeed before poll() does anything, and stop() undoes it.
 */
#include "platform/GamepadManager.h"

#include <SDL.h>

#include <algorithm>

namespace glimmerkey::platform
{
namespace
{
constexpr Uint32 controllerSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

SDL_GameController* asController (void* c) noexcept
{
    return static_cast<SDL_GameController*> (c);
}

void readTouchpadFromSdl (void* c, GamepadState& s)
{
    auto* pad = asController (c);
    s.touchpadCount = SDL_GameControllerGetNumTouchpads (pad);
    // The state lives on from poll to poll, so a finger that cannot be read is set to up at 0, 0;
    // otherwise its last position would linger. With no touchpad both fingers take this path.
    const auto finger = [&] (int index, bool& down, float& x, float& y) {
        Uint8 fingerState = 0;
        float pressure = 0.0f;
        if (s.touchpadCount > 0 && SDL_GameControllerGetTouchpadFinger (pad, 0, index, &fingerState, &x, &y, &pressure) == 0)
        {
            down = fingerState != 0;
            return;
        }
        down = false;
        x = y = 0.0f;
    };
    finger (0, s.touch0Down, s.touch0X, s.touch0Y);
    finger (1, s.touch1Down, s.touch1X, s.touch1Y);
}
} // namespace

GamepadManager& GamepadManager::instance()
{
    // Never destroyed: SDL may still be up when static destructors run in any order.
    static auto* manager = new GamepadManager();
    return *manager;
}

GamepadManager::GamepadManager() : touchpadSource (readTouchpadFromSdl) {}

GamepadManager::~GamepadManager()
{
    stop();
}

bool GamepadManager::start()
{
    if (running)
        return true;
    // Without this SDL turns SIGINT and SIGTERM into quit events that nobody reads, and the
    // process would stop reacting to them.
    SDL_SetHint (SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Controllers are read in the background too, when the window is not in front.
    SDL_SetHint (SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem (controllerSubsystems) < 0)
        return false;
    // With controller events enabled, SDL refreshes the controller as its events are pumped, so
    // poll() needs no separate update call.
    SDL_GameControllerEventState (SDL_ENABLE);
    running = true;
    // Picks up a controller that is already plugged in, without waiting for an added event.
    openFirstController();
    startTimer (16);
    return true;
}

void GamepadManager::stop()
{
    if (! running)
        return;
    stopTimer();
    // The handle belongs to SDL's controller subsystem, so it is closed and cleared before that
    // shuts down.
    closeController();
    SDL_QuitSubSystem (controllerSubsystems);
    running = false;
    state.connected = false;
    releasePending = false;
}

void GamepadManager::openFirstController()
{
    // Another controller plugged in while one is open changes nothing: the open one stays in use
    // until it is removed.
    if (controller != nullptr)
        return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        if (! SDL_IsGameController (i))
            continue;
        if (auto* opened = SDL_GameControllerOpen (i))
        {
            controller = opened;
            state.connected = true;
            const char* name = SDL_GameControllerName (opened);
            state.name = name != nullptr ? juce::String::fromUTF8 (name) : juce::String();
            // Rest positions differ between controllers, so each newly opened one is measured
            // again.
            calibration.restart();
            return;
        }
    }
}

void GamepadManager::closeController()
{
    if (controller != nullptr)
        SDL_GameControllerClose (asController (controller));
    controller = nullptr;
}

void GamepadManager::poll()
{
    if (! running)
        return;
    SDL_Event event;
    // Polling also pumps SDL's input, so the values readController() fetches below are fresh.
    while (SDL_PollEvent (&event) != 0)
    {
        if (event.type == SDL_CONTROLLERDEVICEADDED)
        {
            openFirstController();
        }
        else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller != nullptr)
        {
            auto* joystick = SDL_GameControllerGetJoystick (asController (controller));
            // A removal event carries an instance id, not a device index. The removal of a
            // controller other than the open one is skipped here.
            if (joystick == nullptr || SDL_JoystickInstanceID (joystick) != event.cdevice.which)
                continue;
            closeController();
            // Cleared before the next controller is opened, because openFirstController() writes
            // the connection flag and the name into this same state.
            state = {};
            releasePending = true;
            openFirstController();
        }
    }

    if (controller != nullptr)
    {
        readController();
        if (listener)
            listener (state, edges);
    }
    else if (releasePending)
    {
        // The listener hears of the removal once, with everything let go, so nothing it holds
        // (a note being placed or moved) stays held.
        releasePending = false;
        // No release edges are made here: an A button held at the removal reaches the listener as
        // state.a being false, without aReleased.
        edges = {};
        if (listener)
            listener (state, edges);
    }
}

void GamepadManager::readController()
{
    auto* pad = asController (controller);
    // A full copy, because the fields are overwritten one by one below and the edges need the old
    // values.
    const GamepadState before = state;
    // SDL's axes run from -32768 to 32767, so full negative deflection reads slightly past -1; the
    // dead zone step limits a stick's length to 1 again.
    const auto axis = [pad] (SDL_GameControllerAxis a) { return (float) SDL_GameControllerGetAxis (pad, a) / 32767.0f; };
    const std::array<float, 4> raw { axis (SDL_CONTROLLER_AXIS_LEFTX), axis (SDL_CONTROLLER_AXIS_LEFTY),
                                     axis (SDL_CONTROLLER_AXIS_RIGHTX), axis (SDL_CONTROLLER_AXIS_RIGHTY) };
    // At 30 polls of 16 ms the sticks stay at zero for about half a second, while triggers and
    // buttons already work.
    if (calibration.calibrating())
    {
        calibration.addPoll (raw);
        state.leftX = state.leftY = state.rightX = state.rightY = 0.0f;
    }
    else
    {
        const auto& c = calibration.centre;
        // With a rest position of 0.1, a raw 0.6 becomes 0.5; if the other axis is at rest, a dead
        // zone of 0.15 then turns it into about 0.41.
        state.leftX = raw[0] - c[0];
        state.leftY = raw[1] - c[1];
        state.rightX = raw[2] - c[2];
        state.rightY = raw[3] - c[3];
        gamepadsignal::applyRadialDeadZone (state.leftX, state.leftY, deadZone);
        gamepadsignal::applyRadialDeadZone (state.rightX, state.rightY, deadZone);
    }
    // A reading below zero counts as a released trigger, which keeps the range at 0..1.
    state.leftTrigger = std::max (0.0f, axis (SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = std::max (0.0f, axis (SDL_CONTROLLER_AXIS_TRIGGERRIGHT));

    const auto button = [pad] (SDL_GameControllerButton b) { return SDL_GameControllerGetButton (pad, b) != 0; };
    state.a = button (SDL_CONTROLLER_BUTTON_A);
    state.b = button (SDL_CONTROLLER_BUTTON_B);
    state.x = button (SDL_CONTROLLER_BUTTON_X);
    state.y = button (SDL_CONTROLLER_BUTTON_Y);
    state.dpadUp = button (SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.dpadDown = button (SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.dpadLeft = button (SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.dpadRight = button (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    state.leftShoulder = button (SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    state.rightShoulder = button (SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    state.leftStick = button (SDL_CONTROLLER_BUTTON_LEFTSTICK);
    state.rightStick = button (SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    state.start = button (SDL_CONTROLLER_BUTTON_START);
    state.back = button (SDL_CONTROLLER_BUTTON_BACK);
    state.guide = button (SDL_CONTROLLER_BUTTON_GUIDE);
    state.touchpadButton = button (SDL_CONTROLLER_BUTTON_TOUCHPAD);

    if (touchpadSource)
        touchpadSource (controller, state);
    // Comes last because touchpadSource may also change touchpadButton, whose press edge is taken
    // here.
    edges = gamepadsignal::edgesBetween (before, state);
}
} // namespace glimmerkey::platform
