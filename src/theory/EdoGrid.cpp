#include "theory/EdoGrid.h"

#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
int EdoGrid::degreeOfPitchClass (int pitchClass) const noexcept
{
    if (divisions < 1)
        return 0;
    const int p = pitchClassOf (pitchClass);
    // p x n / 12 keeps an exact half exact (12 / n first would land a tie just under it).
    return wrapMod (roundToInt32 ((double) p * divisions / 12.0), divisions);
}
} // namespace glimmerkey::theory
