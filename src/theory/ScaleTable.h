#pragma once

#include "theory/KeySpelling.h"

#include <array>
#include <cstdint>

namespace glimmerkey::theory
{
/** The twelve scale types the scale highlight offers, in the order the saved state numbers them
    (0 Major (Ionian) .. 11 Blues). */
const std::array<ScaleDefinition, 12>& scaleTable();

/** The pitch-class mask of the scale type, the type clamped to the table. */
uint16_t scaleTableMask (int scaleType);
} // namespace glimmerkey::theory
