/*
 * Places the link panel near the upper right corner, moved by the user's offset and clamped, then
 * sets its parts from the clamped corner so that they move together.
 */
#include "pianoroll/link/LinkPanelLayout.h"

#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/core/RollGeometry.h"

namespace glimmerkey::pianoroll
{
LinkPanelLayout linkPanelLayout (const RollGeometry& geometry, int listed, juce::Point<float> offset, bool editing)
{
    LinkPanelLayout l;
    // Three listed instances give 60 * 2 + 96 = 216.
    const float H = listed <= 1 ? 136.0f : 60.0f * (float) (listed - 1) + 96.0f;
    const float headerBottom = geometry.noteGridArea().getY();
    float x = (float) geometry.width() - 300.0f - 16.0f - 52.0f * geometry.uiScale() + offset.x;
    float y = headerBottom + 8.0f + offset.y;
    const float hostRight = (float) panelHostArea (geometry).getRight();
    // The inner jmax keeps the limit from going negative: in an area narrower than 300 the panel
    // sits at 0.
    x = x < 0.0f ? 0.0f : juce::jmin (x, juce::jmax (0.0f, hostRight - 300.0f));
    y = y < headerBottom ? headerBottom : juce::jmin (y, juce::jmax (headerBottom, (float) geometry.height() - H));
    l.panel = { x, y, 300.0f, H };
    l.close = { x + 262.0f, y + 12.0f, 24.0f, 22.0f };
    l.titleBand = { x, y, 300.0f, 40.0f };
    l.ownRow = { x + 10.0f, y + 44.0f, 280.0f, 32.0f };
    // Otherwise the rectangle stays empty and takes no press.
    if (editing && listed > 1)
        l.ownEye = { x + 16.0f, y + 48.0f, 18.0f, 18.0f };
    return l;
}
} // namespace glimmerkey::pianoroll
