/*
 * Works out the rectangle, in the roll's own pixels, that side panels may use.
 */
#include "pianoroll/core/PanelHostArea.h"

#include "pianoroll/core/RollGeometry.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
juce::Rectangle<int> panelHostArea (const RollGeometry& geometry) noexcept
{
    const int header = geometry.headerHeight();
    // Rounded up so that panels stay clear of a fractional bar: at scale 1.1, 57.2 becomes 58.
    const int navigationBar = (int) std::ceil (52.0f * geometry.uiScale());
    int w = geometry.width() - navigationBar, h = geometry.height() - header;
    if (w < 2)
        w = 1;
    if (h < 2)
        h = 1;
    return { 0, header, w, h };
}
} // namespace glimmerkey::pianoroll
