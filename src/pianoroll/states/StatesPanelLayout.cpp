/*
 * Computes the states panel's rectangles from the roll geometry, the number of states and whether
 * the help box is open. It works downwards from the panel's top, each row placed from the one
 * before, with sizes multiplied by the UI scale. The height is fixed before the rows are laid out,
 * so its constants must agree with the steps further down.
 */
#include "pianoroll/states/StatesPanelLayout.h"

#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/core/RollGeometry.h"

namespace glimmerkey::pianoroll
{
StatesPanelLayout statesPanelLayout (const RollGeometry& geometry, int stateCount, bool dawHelpOpen)
{
    StatesPanelLayout l;
    const float s = geometry.uiScale();
    const int n = juce::jmax (0, stateCount);
    const float slot = 28.0f * s;
    l.slot = slot;
    const float width = 300.0f * s;
    // 74 is the distance from the panel's top to the rows, and 28 holds the footer with its gaps.
    // Three states with the help closed give 84 + 74 + 28 = 186 before scaling.
    const float height = ((float) juce::jmax (n, 1) * 28.0f + (dawHelpOpen ? 78.0f : 0.0f) + 74.0f + 28.0f) * s;

    const auto host = panelHostArea (geometry);
    const float x = (float) host.getRight() - width - 8.0f * s;
    const float gridTop = geometry.noteGridArea().getY();
    // The panel sits just above the status strip, but the grid's top wins: a panel too tall for
    // the space extends downwards instead.
    const float y = juce::jmax (gridTop + 8.0f * s, geometry.statusStripY() - height - 10.0f * s);
    l.panel = { x, y, width, height };

    const float x0 = x + 12.0f * s, W = juce::jmax (0.0f, width - 24.0f * s);
    l.x0 = x0;
    l.contentWidth = W;

    // Header row: close at the right, "+ LOG" before a gap, the clock and the title at the left.
    const float hy = y + 10.0f * s, hh = 18.0f * s;
    l.header = { x0, hy, W, hh };
    const float closeW = juce::jmin (W, 18.0f * s);
    l.close = { x0 + W - closeW, hy, closeW, hh };
    const float beforeClose = juce::jmax (0.0f, W - closeW - 6.0f * s);
    const float logW = juce::jmin (beforeClose, 64.0f * s);
    l.log = { x0 + beforeClose - logW, hy, logW, hh };
    l.clock = { x0, hy, 16.0f * s, hh };
    l.title = { x0 + 21.0f * s, hy, juce::jmax (0.0f, l.log.getX() - (x0 + 21.0f * s)), hh };

    l.status = { x0, hy + hh + 4.0f * s, W, 14.0f * s };

    // DAW row: the label, three timing pills, the "?" cell at the right.
    const float dy = l.status.getBottom() + 6.0f * s, dh = 16.0f * s;
    const float labelW = juce::jmin (W, 70.0f * s);
    l.dawLabel = { x0, dy, labelW, dh };
    const float afterLabel = W - labelW;
    const float cell = juce::jmin (afterLabel, 16.0f * s);
    l.helpCell = { x0 + W - cell, dy, cell, dh };
    l.helpButton = juce::Rectangle<float> (14.0f * s, 14.0f * s).withCentre (l.helpCell.getCentre());
    const float remaining = afterLabel - cell;
    // At scale 1, 190 remain after the label and the help cell; less 4, that makes three cells of
    // 62 with pills 60 wide.
    const float p = (remaining - juce::jmin (remaining, 4.0f * s)) / 3.0f;
    for (int i = 0; i < 3; ++i)
        l.pills[(size_t) i] = { x0 + labelW + (float) i * p + 1.0f * s, dy, juce::jmax (p - 2.0f * s, 0.0f), dh };

    float top = dy + dh + 6.0f * s;
    if (dawHelpOpen)
    {
        l.helpBox = { x0, top, W, 72.0f * s };
        // Must match the 78 in the height above: a box of 72 and a gap of 6.
        top += 78.0f * s;
    }
    l.rowsTop = top;
    l.rowsBottom = top + slot * (float) n;
    l.railX = x0 + juce::jmin (W, 10.0f * s) * 0.5f;
    for (int i = 0; i < n; ++i)
        l.rows.push_back ({ x0 + 12.0f * s, top + slot * (float) i + 2.0f * s, juce::jmax (0.0f, W - 12.0f * s), 24.0f * s });
    if (n == 0)
        l.emptyBox = { x0, top + 2.0f * s, W, 24.0f * s };
    // An empty list still takes one slot, which leaves room for the empty box above the footer.
    l.footer = { x0, top + slot * (float) juce::jmax (n, 1) + 6.0f * s, W, 12.0f * s };
    return l;
}
} // namespace glimmerkey::pianoroll
