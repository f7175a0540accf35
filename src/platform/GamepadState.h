#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** One game controller as the roll reads it: sticks re-centred and past the dead zone (-1..1,
    positive y down, as SDL reports it), triggers 0..1, the buttons, two touchpad fingers. */
struct GamepadState
{
    float leftX = 0.0f, leftY = 0.0f;
    float rightX = 0.0f, rightY = 0.0f;
    float leftTrigger = 0.0f, rightTrigger = 0.0f;
    bool a = false, b = false, x = false, y = false;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
    bool leftShoulder = false, rightShoulder = false;
    bool leftStick = false, rightStick = false;
    bool start = false, back = false, guide = false;
    bool touchpadButton = false;
    bool touch0Down = false;
    float touch0X = 0.0f, touch0Y = 0.0f;
    bool touch1Down = false;
    float touch1X = 0.0f, touch1Y = 0.0f;
    int touchpadCount = 0;
    bool connected = false;
    juce::String name;
};

/** Buttons that went down (or up) since the previous poll. The guide button has none. */
struct ButtonEdges
{
    bool aPressed = false, aReleased = false;
    bool bPressed = false, bReleased = false;
    bool xPressed = false, xReleased = false;
    bool yPressed = false, yReleased = false;
    bool dpadUpPressed = false, dpadDownPressed = false, dpadLeftPressed = false, dpadRightPressed = false;
    bool leftShoulderPressed = false, rightShoulderPressed = false;
    bool leftStickPressed = false, rightStickPressed = false;
    bool startPressed = false, backPressed = false;
    bool touchpadPressed = false;
};
} // namespace glimmerkey::platform
