#include "theory/EdoGrid.h"

#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
int EdoGrid::degreeOfPitchClass (int pitchClass) const noexcept
{
    if (divisions < 1)
        return 0;
    const int p = pitchClassOf (pitchClass);
    return wrapMod (roundToInt32 (p / stepSemitones()), divisions);
}
} // namespace glimmerkey::theory
