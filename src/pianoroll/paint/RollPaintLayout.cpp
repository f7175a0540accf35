#include "pianoroll/paint/RollPaintLayout.h"

#include "pianoroll/core/RollLayout.h"

namespace glimmerkey::pianoroll
{
void registerRollPaintLayout (RollLayoutSteps& steps)
{
    juce::ignoreUnused (steps);
}
} // namespace glimmerkey::pianoroll
