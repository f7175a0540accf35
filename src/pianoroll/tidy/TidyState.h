#pragma once

#include "engines/QuantizeEngine.h"

namespace glimmerkey::pianoroll
{
/** What the tidy-up tools keep between their dialogs, for as long as the roll lives (not saved):
    the settings of the last quantize Apply, which seed the next dialog and the repeat command. */
struct TidyState
{
    engines::QuantizeSettings lastQuantize;
    bool hasLastQuantize = false;
};
} // namespace glimmerkey::pianoroll
