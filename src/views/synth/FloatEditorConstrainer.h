#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The size rule of a floating window around a hosted editor that has a rule of its own: the
    window's limits first, then the editor's rule on the area below the toolbar, keeping the edge
    opposite to the one dragged. Its first three corrections are logged. */
class FloatEditorConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** The hosted editor's own rule (not owned; null: the window's limits only). */
    juce::ComponentBoundsConstrainer* editorConstrainer = nullptr;
    /** The toolbar's height in pixels (the floating host's at the current scale); none when unset. */
    std::function<int()> toolbarHeight;
    /** Where the corrections are logged (the load breadcrumb log in the product). */
    std::function<void (const juce::String&)> log;
    int logCount = 0;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool stretchingTop, bool stretchingLeft, bool stretchingBottom, bool stretchingRight) override;
};
