#pragma once

#include "theory/TuningDefinition.h"

#include <cstddef>

namespace glimmerkey::test
{
/** The place of the built-in tuning of that name in the built-in list (what a roll's tuning index
    holds), or -1. */
inline int builtInTuningIndex (const char* name)
{
    const auto list = theory::builtInTunings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return (int) i;
    return -1;
}
} // namespace glimmerkey::test
