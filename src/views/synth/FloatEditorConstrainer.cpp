/*
 * Corrects a proposed window size in two passes: the inherited window limits first, then the
 * hosted editor's own rule on the area below the toolbar.
 */
#include "views/synth/FloatEditorConstrainer.h"

void FloatEditorConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                          const juce::Rectangle<int>& limits, bool top, bool left, bool bottom, bool right)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, top, left, bottom, right);
    if (editorConstrainer == nullptr)
        return;
    const int t = toolbarHeight ? toolbarHeight() : 0;
    // With a toolbar of 32, a 400x332 window is offered to the editor as 400x300; an answer of
    // 400x200 makes the window 400x232.
    juce::Rectangle<int> inner (0, 0, bounds.getWidth(), juce::jmax (1, bounds.getHeight() - t));
    const juce::Rectangle<int> previousInner (0, 0, previous.getWidth(), juce::jmax (1, previous.getHeight() - t));
    editorConstrainer->checkBounds (inner, previousInner, limits, top, left, bottom, right);
    const int w = juce::jmax (1, inner.getWidth());
    const int h = juce::jmax (1, inner.getHeight()) + t;
    if (w == bounds.getWidth() && h == bounds.getHeight())
        return;
    // A drag at the top holds the bottom edge: y 100 with height 332 cut to 232 gives y 200. Left
    // works alike.
    const int y = top ? bounds.getY() + bounds.getHeight() - h : bounds.getY();
    const int x = left ? bounds.getX() + bounds.getWidth() - w : bounds.getX();
    if (logCount < 3)
    {
        ++logCount;
        if (log)
            log ("float constrainer: window " + juce::String (bounds.getWidth()) + "x" + juce::String (bounds.getHeight()) + " -> "
                 + juce::String (w) + "x" + juce::String (h) + " (plugin size rule, toolbar " + juce::String (t) + ")");
    }
    bounds = { x, y, w, h };
}
