#include "pianoroll/paint/PaintUpkeep.h"

#include "pianoroll/core/RollContext.h"

namespace glimmerkey::pianoroll
{
void paintUpkeep (const RollContext& context)
{
    // Nothing drawn yet animates; the painters add their upkeep here as they land.
    juce::ignoreUnused (context);
}
} // namespace glimmerkey::pianoroll
