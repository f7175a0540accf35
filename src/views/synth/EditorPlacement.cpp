/*
 * Keeps a docked editor's frame offset across calls: place decides whether to centre, hold or just
 * clamp it, by comparing the current sizes with those stored at the last centring. The offset is
 * the frame's corner, so the result adds 5 and 32 to reach the editor.
 */
#include "views/synth/EditorPlacement.h"

namespace editor_placement
{
void clamp (EditorPlacementState& state, int a, int b, int ew, int eh)
{
    auto& o = state.editorOffset;
    const int f = a - ew - 10;
    // A frame wider than the area may slide left until its right edge meets the area's: a = 800
    // and ew = 1000 allow -210..0.
    o.x = ew + 10 < a ? juce::jlimit (0, f, o.x) : juce::jlimit (f, 0, o.x);
    // A frame that is too tall is pinned to the top, keeping its title bar in view.
    o.y = b >= eh + 37 ? juce::jlimit (0, b - eh - 37, o.y) : 0;
}

juce::Rectangle<int> place (EditorPlacementState& state, const Input& in)
{
    const int a = in.viewWidth - in.reservedRight;
    const int b = in.viewHeight - in.reservedBottom;
    // A size the editor does not know yet counts as the whole view.
    const int ew = in.editorWidth > 0 ? in.editorWidth : in.viewWidth;
    const int eh = in.editorHeight > 0 ? in.editorHeight : in.viewHeight;
    const int cw = in.editorWidth > 0 ? in.editorWidth : a;
    const int ch = in.editorHeight > 0 ? in.editorHeight : b;

    if (in.hasEditor && a >= 100 && b >= 100)
    {
        const bool sameEditor = cw == state.lastEditorWidth && ch == state.lastEditorHeight;
        const bool sameArea = a == state.lastAvailableWidth && b == state.lastAvailableHeight;
        const auto centre = [&] {
            state.placed = true;
            state.lastAvailableWidth = a;
            state.lastAvailableHeight = b;
            state.lastEditorWidth = cw;
            state.lastEditorHeight = ch;
            state.editorOffset.x = juce::jmax (0, (a - cw - 10) / 2);
            const int y = (b - ch - 37) / 2;
            // Prefers a 6 px top margin, though the clamp may reduce it: b = 500 and eh = 460 end
            // at 3.
            state.editorOffset.y = y >= 7 ? y : 6;
            clamp (state, a, b, ew, eh);
        };
        if (! state.placed)
            centre();
        else if (! in.titleDragging && sameEditor && ! sameArea && in.mouseDown)
        {
            // A live window resize leaves the editor where it is until the button goes up.
        }
        else if (state.userMovedEditor || (sameEditor && sameArea))
            clamp (state, a, b, ew, eh);
        else
            centre();
    }
    return { state.editorOffset.x + 5, state.editorOffset.y + 32, ew, eh };
}
} // namespace editor_placement
