#pragma once

#include "editor/layout/EditorLayout.h"

namespace glimmerkey::editor
{
struct EditorContext;

/** The window's layout step (the editor's resized): gathers the sizes, flags and measured text
    widths, computes the layout with the pure layout functions and places every view from it. */
class LayoutStep
{
public:
    explicit LayoutStep (EditorContext& context) : ctx (context) {}

    void run();

    /** What the pure layout gets, from the window's current state. */
    HeaderInput headerInput() const;
    BodyInput bodyInput() const;

private:
    void placeHeader (const HeaderLayout& header);
    void placeBody (const BodyLayout& body);
    void placeHeaderScope (const HeaderLayout& header);
    void placeAddedViews (juce::Rectangle<int> body);
    void fillWithOverlays();

    EditorContext& ctx;
    int lastHeaderMargin = -1;
};
} // namespace glimmerkey::editor
