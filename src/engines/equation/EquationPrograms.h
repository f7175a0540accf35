#pragma once

#include "engines/equation/CompiledEquation.h"

namespace glimmerkey::engines
{
/** Turns every plain subtree (numbers, x, sliders, inputs, arithmetic, comparisons and the
    built-in functions that always read all their operands) into a flat program, folding its
    constant parts, and points the tree at it. Values, visit counts and the NaN a budget gives stay
    exactly what the tree walk gives: a program only runs when no budget can run out inside it. */
void equationBuildPrograms (CompiledEquation& eq);
} // namespace glimmerkey::engines
