/*
 * Turns a content size and a few flags into the window's rectangles, keeping no state between
 * calls. Heights are handed out first, to the top bar, the controls and the strip, and the video
 * gets what is left. Each row is then filled from the left by a cursor that shrinks boxes to zero
 * width once the row is full, so the order of the take calls decides which buttons survive in a
 * narrow window.
 */
#include "windows/video/window/VideoWindowLayout.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
/** Lays boxes out from the left of a row, each limited to the width that remains. */
struct RowCursor
{
    int x, right, y, height;

    juce::Rectangle<int> take (int width, int gap)
    {
        // Once x has reached right, further boxes come out zero wide at the right edge, not
        // negative.
        const int w = juce::jlimit (0, juce::jmax (0, right - x), width);
        juce::Rectangle<int> box (x, y, w, height);
        x = juce::jmin (right, x + w + gap);
        return box;
    }
    juce::Rectangle<int> rest() const { return { x, y, juce::jmax (0, right - x), height }; }
};
} // namespace

VideoWindowLayout VideoWindowLayout::compute (const Input& in)
{
    VideoWindowLayout l;
    const int W = juce::jmax (0, in.width), H = juce::jmax (0, in.height);
    const int T = juce::jmin (32, H);
    l.oneRow = W >= oneRowFrom;
    const int controlHeight = juce::jmin (l.oneRow ? 36 : 66, H - T);
    // A one-row window 100 px high gives 32 to the top bar, 36 to the controls, 32 of the wanted
    // 58 to the strip and nothing to the video.
    const int stripHeight = juce::jmin (58, H - T - controlHeight);
    l.topBar = { 0, 0, W, T };
    l.controls = { 0, H - controlHeight, W, controlHeight };
    l.strip = { 0, l.controls.getY() - stripHeight, W, stripHeight };
    l.video = { 0, T, W, juce::jmax (0, l.strip.getY() - T) };

    // Top bar.
    RowCursor top { 6, juce::jmax (6, W - 6), 3, juce::jmax (0, T - 6) };
    l.load = top.take (92, 8);
    if (in.showLocate)
        l.locate = top.take (78, 8);
    if (in.showUnload)
    {
        // This box is cut from the right end and shortens the row, so it must come before the
        // boxes that use the remaining width.
        const int w = juce::jmin (70, juce::jmax (0, top.right - top.x));
        l.unload = { top.right - w, top.y, w, top.height };
        top.right -= w;
    }
    if (in.showLoadRemembered)
    {
        const int remaining = top.right - top.x;
        // With 398 px remaining and a label 100.2 px wide, this is 101 + 22 = 123, below the cap
        // of 398 - 80 = 318.
        const int wanted = (int) std::ceil (in.loadRememberedTextWidth) + 22;
        l.loadRemembered = top.take (juce::jlimit (90, juce::jmax (90, remaining - 80), wanted), 8);
    }
    l.topText = top.rest();

    // Control area: the frame and marker buttons, then the alignment and window buttons, in one
    // row from 958 px wide (the readout last), else in two (the readout after MARK).
    const int c = l.controls.getY();
    auto frameButtons = [&l] (RowCursor& row) {
        l.stepBack = row.take (30, 4);
        l.stepForward = row.take (30, 10);
        l.mark = row.take (50, 10);
    };
    auto alignAndWindowButtons = [&l] (RowCursor& row, int lastGap) {
        l.alignEarlier = row.take (68, 4);
        l.alignLater = row.take (68, 10);
        l.anchor = row.take (132, 10);
        l.frameRate = row.take (76, 4);
        l.fit = row.take (40, 10);
        l.onTop = row.take (68, 4);
        l.mute = row.take (58, lastGap);
    };
    if (l.oneRow)
    {
        RowCursor row { 6, juce::jmax (6, W - 6), c + 2, juce::jmin (32, controlHeight) };
        frameButtons (row);
        alignAndWindowButtons (row, 10);
        l.readout = row.rest();
    }
    else
    {
        RowCursor first { 6, juce::jmax (6, W - 6), c + 5, juce::jlimit (0, 26, controlHeight - 5) };
        frameButtons (first);
        l.readout = first.rest();
        RowCursor second { 6, juce::jmax (6, W - 6), c + 35, juce::jlimit (0, 26, controlHeight - 35) };
        alignAndWindowButtons (second, 0);
    }
    // In two rows the width test fails below 266 px: margins, buttons and gaps take 146.
    if (l.readout.getWidth() < minReadoutWidth || l.readout.getHeight() <= 0)
        l.readout = {};
    return l;
}
} // namespace glimmerkey::windows
