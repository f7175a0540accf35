#pragma once

#include "engines/equation/CompiledEquation.h"

namespace glimmerkey::engines
{
namespace EquationGen
{
struct Settings;
}

/** The point an equation is evaluated at: x and the four slider values. */
struct EquationPoint
{
    double x = 0.0, a = 1.0, b = 1.0, c = 1.0, d = 1.0;
};

/** Nodes one sample may visit before every further visit yields NaN. */
constexpr std::int32_t maxEquationVisitsPerSample = 200000;
/** References (variables, user functions, list items) one evaluation may pass through. */
constexpr std::int32_t maxEquationReferenceDepth = 64;

/** The value of a node (NaN = no value). `parameters` is null or the four inputs of the user
    function being evaluated. Changes only the record's visit counter. */
double equationEvaluate (CompiledEquation& eq, std::int32_t node, const EquationPoint& point, const double* parameters,
                         std::int32_t depth);

/** y at a beat of the settings' range, the condition applied; NaN where there is no value. */
double equationSampleAt (CompiledEquation& eq, const EquationGen::Settings& settings, double beat);

/** Modulo with the sign of the divisor; NaN when the divisor is exactly 0. */
double flooredMod (double a, double b) noexcept;
/** The C remainder (`std::fmod`), bit for bit, with quick exact paths for whole numbers and for
    powers of two as divisor, the operands formulas mostly give it. */
double equationRemainder (double a, double b) noexcept;
/** The item a list index picks: floored, wrapped into `count` items (count >= 1); the index must
    be finite. */
std::size_t equationListItem (double at, double count) noexcept;
} // namespace glimmerkey::engines
