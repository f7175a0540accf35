/*
 * Decides whether the view must follow a transposed selection. It works out the highest and lowest
 * shown pitch, from folded or plain rows, and compares the old and new pitch ranges with them.
 * Nothing is scrolled here.
 */
#include "pianoroll/core/TransposeFollow.h"

#include "pianoroll/core/FoldedRows.h"
#include "pianoroll/core/RollGeometry.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Holds the value in a range an int can take, since casting a larger one is undefined. NaN fails
// the first test and becomes the lower limit.
int transposeFollowRows (double v) noexcept
{
    if (! (v > -100000.0))
        return -100000;
    return v < 100000.0 ? (int) v : 100000;
}
} // namespace

bool transposeNeedsScroll (const RollGeometry& g, int followMode, int oldLow, int oldHigh, int newLow, int newHigh) noexcept
{
    if (followMode == 0)
        return false;
    if (followMode == 2)
        return true;
    const int shown = juce::jmax (0, transposeFollowRows (std::ceil ((double) g.visibleRowCount())));
    int top, bottom;
    if (g.isFolded())
    {
        const int first = transposeFollowRows (std::ceil ((double) g.scrollRows()));
        top = g.foldedRows().pitchAtRow (first);
        bottom = g.foldedRows().pitchAtRow (first + shown - 1);
    }
    else
    {
        // Scrolled by 40.5 rows with 20.3 visible, the top is 86 and, with 21 rows shown, the
        // bottom is 66.
        top = transposeFollowRows (std::floor (127.0 - (double) g.scrollRows()));
        bottom = top - shown + 1;
    }
    const auto inside = [top, bottom] (int low, int high) { return low >= bottom && high <= top; };
    if (inside (newLow, newHigh))
        return false;
    if (inside (oldLow, oldHigh))
        return true;
    // Neither range fits the view, so only the leading edge counts. With 66..86 shown, moving
    // 60..70 up to 61..71 does not scroll, but moving 80..90 up to 81..91 does.
    return newHigh > oldHigh ? newHigh > top : newLow < bottom;
}
} // namespace glimmerkey::pianoroll
