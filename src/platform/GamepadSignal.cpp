/*
 * Stateless helpers for the dead zone and the button edges, and a calibration that counts down a
 * fixed number of polls. restart() arms it, each addPoll() uses up one poll, and the last one
 * stores the average as the centre.
 */
#include "platform/GamepadSignal.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::platform::gamepadsignal
{
void applyRadialDeadZone (float& x, float& y, float deadZone) noexcept
{
    // A NaN would pass the comparisons below and spread to the result.
    if (! std::isfinite (x) || ! std::isfinite (y))
    {
        x = y = 0.0f;
        return;
    }
    const float m = std::sqrt (x * x + y * y);
    // The second test prevents a division by zero when the dead zone is 0.
    if (m < deadZone || m <= 0.0f)
    {
        x = y = 0.0f;
        return;
    }
    // With a zone of 0.15, (0.3, 0.4) has length 0.5 and is rescaled to 0.35 / 0.85, about 0.41.
    // The cap brings a corner reading of (1, 1) to about (0.71, 0.71).
    const float s = std::min ((m - deadZone) / (1.0f - deadZone), 1.0f);
    x = x / m * s;
    y = y / m * s;
}

void StickCalibration::restart() noexcept
{
    countdown = calibrationPolls;
    samples = 0;
    sums = {};
}

void StickCalibration::addPoll (const std::array<float, 4>& raw) noexcept
{
    if (countdown <= 0)
        return;
    const auto magnitude = [] (float a, float b) { return std::sqrt (a * a + b * b); };
    // One held stick discards the sample for both, yet the poll still counts down, so calibration
    // always ends.
    if (magnitude (raw[0], raw[1]) < restingMagnitude && magnitude (raw[2], raw[3]) < restingMagnitude)
    {
        for (size_t i = 0; i < 4; ++i)
            sums[i] += raw[i];
        ++samples;
    }
    // Without a single resting sample the earlier centre stays. An average of 0.4 is stored as
    // 0.35.
    if (--countdown == 0 && samples > 0)
        for (size_t i = 0; i < 4; ++i)
            centre[i] = std::clamp ((float) (sums[i] / samples), -maxCentreOffset, maxCentreOffset);
}

ButtonEdges edgesBetween (const GamepadState& before, const GamepadState& now) noexcept
{
    const auto pressed = [] (bool was, bool is) { return is && ! was; };
    const auto released = [] (bool was, bool is) { return was && ! is; };
    ButtonEdges e;
    e.aPressed = pressed (before.a, now.a);
    e.aReleased = released (before.a, now.a);
    e.bPressed = pressed (before.b, now.b);
    e.bReleased = released (before.b, now.b);
    e.xPressed = pressed (before.x, now.x);
    e.xReleased = released (before.x, now.x);
    e.yPressed = pressed (before.y, now.y);
    e.yReleased = released (before.y, now.y);
    e.dpadUpPressed = pressed (before.dpadUp, now.dpadUp);
    e.dpadDownPressed = pressed (before.dpadDown, now.dpadDown);
    e.dpadLeftPressed = pressed (before.dpadLeft, now.dpadLeft);
    e.dpadRightPressed = pressed (before.dpadRight, now.dpadRight);
    e.leftShoulderPressed = pressed (before.leftShoulder, now.leftShoulder);
    e.rightShoulderPressed = pressed (before.rightShoulder, now.rightShoulder);
    e.leftStickPressed = pressed (before.leftStick, now.leftStick);
    e.rightStickPressed = pressed (before.rightStick, now.rightStick);
    e.startPressed = pressed (before.start, now.start);
    e.backPressed = pressed (before.back, now.back);
    e.touchpadPressed = pressed (before.touchpadButton, now.touchpadButton);
    return e;
}
} // namespace glimmerkey::platform::gamepadsignal
