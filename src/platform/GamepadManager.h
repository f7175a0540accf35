#pragma once

#include "platform/GamepadSignal.h"
#include "platform/GamepadState.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace glimmerkey::platform
{
/** Reads the first game controller through SDL every 16 ms on the message thread and hands its
    state and button edges to one listener. The stand-alone window connects it to the roll; a
    plug-in inside a host never starts it (SDL would poll inside the host's process for nobody). */
class GamepadManager : private juce::Timer
{
public:
    using Listener = std::function<void (const GamepadState&, const ButtonEdges&)>;
    /** Fills the touchpad fields of the state from the open controller, after the buttons are
        read (SDL cannot fake a touchpad, so tests replace it, finger and click). */
    using TouchpadSource = std::function<void (void* controller, GamepadState& state)>;

    /** The process-wide manager, made on first use and never destroyed. */
    static GamepadManager& instance();

    GamepadManager();
    ~GamepadManager() override;

    /** Initialises SDL's controller input and starts polling; false (nothing changed) when SDL
        cannot be initialised. A second call while running does nothing and returns true. */
    bool start();
    /** Closes the controller, shuts SDL's controller input down and stops polling. */
    void stop();
    bool isRunning() const noexcept { return running; }

    /** One poll: drains SDL's events (controllers added and removed), reads the open controller
        and calls the listener. The timer calls it; tests call it directly. */
    void poll();

    /** The sticks' rest positions are averaged afresh over the next polls. */
    void recentreSticks() noexcept { calibration.restart(); }

    const GamepadState& currentState() const noexcept { return state; }
    const ButtonEdges& currentEdges() const noexcept { return edges; }
    const std::array<float, 4>& stickCentre() const noexcept { return calibration.centre; }

    /** Set and cleared by the window that owns the connection. */
    Listener listener;
    TouchpadSource touchpadSource;
    float deadZone = 0.15f;
    /** The roll's cursor multiplies its stick movement by this. */
    float cursorSpeed = 1.0f;

private:
    void timerCallback() override { poll(); }
    void openFirstController();
    void closeController();
    void readController();

    void* controller = nullptr; // SDL_GameController*, kept out of this header
    bool running = false;
    bool releasePending = false;
    GamepadState state;
    ButtonEdges edges;
    gamepadsignal::StickCalibration calibration;
};
} // namespace glimmerkey::platform
