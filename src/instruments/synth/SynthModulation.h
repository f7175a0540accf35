#pragma once

#include "instruments/synth/ModRoute.h"

#include <array>

namespace glimmerkey::instruments
{
/** What the voices read of the synthesiser's modulation in one render: the routes and the
    pre-sampled curve tables. Built whole on the message thread and handed over as an immutable
    record, so a render sees the old set or the new one, never a mixture. */
struct SynthModulation
{
    static constexpr int maxRoutes = 16;
    static constexpr int tableSize = 512;
    using Table = std::array<float, tableSize>;

    std::array<ModRoute, maxRoutes> routes {};
    int routeCount = 0;
    /** A route reads the filter envelope, so it must run even without an envelope amount. */
    bool routesUseFilterEnvelope = false;

    /** Velocity, pressure, slide and pan expression curves (values 0..1), when set. */
    std::array<Table, 4> expression {};
    std::array<bool, 4> hasExpression {};
    /** The four LFOs' drawn shapes (values 0..1), when set. */
    std::array<Table, 4> lfoShape {};
    std::array<bool, 4> hasLfoShape {};

    /** Linear read of a table at x in 0..1 (x is clamped). */
    static float lookup (const Table& table, double x) noexcept;
};
} // namespace glimmerkey::instruments
