/*
 * Turns the gap between a floating editor and the area hosting it into a new window size, and
 * limits how often that happens. The caller owns the state, resets it through startDetach and
 * passes it to each follow call with fresh sizes; applying the returned size is up to the caller.
 */
#include "views/synth/SizeFollow.h"

#include <cstdlib>

namespace size_follow
{
void startDetach (SizeFollowState& state)
{
    state.breadcrumbBudget = 12;
    state.count = 0;
    state.pausedUntil = 0;
}

std::optional<juce::Point<int>> follow (SizeFollowState& state, const Sizes& s, std::uint32_t now,
                                        const std::function<void (const juce::String&)>& log)
{
    const int dw = s.editorWidth - s.hostWidth;
    // The host area includes the toolbar: an 800x600 editor with a 32 px toolbar in a 700x500 area
    // gives dw 100 and dh 132.
    const int dh = s.editorHeight + s.toolbarHeight - s.hostHeight;
    if (std::abs (dw) <= 4 && std::abs (dh) <= 4)
        return std::nullopt;

    if (now - state.windowStart > 1000)
    {
        state.windowStart = now;
        state.count = 0;
    }
    const auto sizes = "editor " + juce::String (s.editorWidth) + "x" + juce::String (s.editorHeight) + ", area "
                       + juce::String (s.hostWidth) + "x" + juce::String (s.hostHeight - s.toolbarHeight);
    if (now < state.pausedUntil)
        return std::nullopt;

    // Calls within the dead band or a pause have returned by now, so the 21st resize in one
    // counting period trips the pause. The 2 s pause outlasts the 1 s period, so the count starts
    // from zero again afterwards.
    ++state.count;
    if (state.count > 20)
    {
        state.pausedUntil = now + 2000;
        if (log)
            log ("float hug STORM: more than 20 window follows in a second (" + sizes
                 + ") - paused 2s. The window's size rule and the plugin's disagree; see FloatEditorConstrainer.");
        return std::nullopt;
    }
    const juce::Point<int> size { juce::jmax (s.minWindowWidth, s.windowWidth + dw), juce::jmax (120, s.windowHeight + dh) };
    if (state.breadcrumbBudget > 0 && log)
    {
        log ("float hug: " + sizes + " -> window " + juce::String (size.x) + "x" + juce::String (size.y));
        if (--state.breadcrumbBudget == 0)
            log ("float: breadcrumb budget for this detach spent");
    }
    return size;
}
} // namespace size_follow
