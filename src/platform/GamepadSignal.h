#pragma once

#include "platform/GamepadState.h"

#include <array>

namespace glimmerkey::platform
{
/** The arithmetic between a controller's raw readings and what the roll is handed: the sticks'
    rest position, the radial dead zone and the button edges. Pure, so it is tested without SDL. */
namespace gamepadsignal
{
inline constexpr int calibrationPolls = 30;
inline constexpr float maxCentreOffset = 0.35f;
/** A stick further out than this during calibration is being held, not resting. */
inline constexpr float restingMagnitude = 0.5f;

/** Both axes of one stick through a radial dead zone: 0 inside it, then rescaled so that the
    edge of the zone reads 0 and full deflection reads 1. */
void applyRadialDeadZone (float& x, float& y, float deadZone) noexcept;

/** Averages the sticks' rest positions over a number of polls after a controller opens. */
struct StickCalibration
{
    std::array<float, 4> centre {}; ///< left x, left y, right x, right y
    std::array<double, 4> sums {};
    int samples = 0;
    int countdown = 0; ///< polls left; 0 = not calibrating

    void restart() noexcept;
    bool calibrating() const noexcept { return countdown > 0; }
    /** One poll's raw values (left x, left y, right x, right y). */
    void addPoll (const std::array<float, 4>& raw) noexcept;
};

/** Press and release edges of `now` against `before`. */
ButtonEdges edgesBetween (const GamepadState& before, const GamepadState& now) noexcept;
} // namespace gamepadsignal
} // namespace glimmerkey::platform
