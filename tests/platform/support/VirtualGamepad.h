#pragma once

// Nothing here uses the processor's vector instructions: without this, SDL.h brings in every
// intrinsics header the compiler has, one of the costliest parts of compiling a test that plugs
// in a pad.
#ifndef SDL_DISABLE_IMMINTRIN_H
#define SDL_DISABLE_IMMINTRIN_H
#endif
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace glimmerkey::test
{
/** A game controller that exists only in SDL: the tests plug it in, push its sticks and buttons,
    and pull it out. Needs no display and no device. SDL's controller input is initialised for as
    long as one lives; button and axis numbers are SDL's controller numbers. */
class VirtualGamepad
{
public:
    explicit VirtualGamepad (const char* name = "Test Pad")
    {
        SDL_SetHint (SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) < 0)
            throw std::runtime_error (std::string ("SDL: ") + SDL_GetError());
        SDL_VirtualJoystickDesc desc {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx (&desc);
        if (index < 0 || (joystick = SDL_JoystickOpen (index)) == nullptr)
        {
            SDL_QuitSubSystem (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
            throw std::runtime_error (std::string ("SDL virtual pad: ") + SDL_GetError());
        }
        id = SDL_JoystickInstanceID (joystick);
    }

    ~VirtualGamepad()
    {
        unplug();
        SDL_QuitSubSystem (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    VirtualGamepad (const VirtualGamepad&) = delete;
    VirtualGamepad& operator= (const VirtualGamepad&) = delete;

    /** Sticks -1..1 (y positive down), triggers 0..1 as the controller reports them. */
    void setAxis (SDL_GameControllerAxis axis, float value)
    {
        // SDL spreads a controller's trigger over the device axis's whole range.
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
            value = 2.0f * value - 1.0f;
        if (joystick != nullptr)
            SDL_JoystickSetVirtualAxis (joystick, axis, (Sint16) (value >= 0.0f ? value * 32767.0f : value * 32768.0f));
    }

    void setButton (SDL_GameControllerButton button, bool down)
    {
        if (joystick != nullptr)
            SDL_JoystickSetVirtualButton (joystick, button, down ? 1 : 0);
    }

    /** Detaches the device: SDL reports its removal at the next event poll. */
    void unplug()
    {
        if (joystick == nullptr)
            return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID (i) == id)
            {
                SDL_JoystickDetachVirtual (i);
                break;
            }
        SDL_JoystickClose (joystick);
        joystick = nullptr;
    }

    bool pluggedIn() const noexcept { return joystick != nullptr; }

private:
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};
} // namespace glimmerkey::test
