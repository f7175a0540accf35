#pragma once

namespace glimmerkey::pianoroll
{
/** The fixed rows above the note grid and the key column left of it, in pixels. Recomputed when
    the UI scale or the navigation bar's placement changes (update). */
struct RollHeaderMetrics
{
    int keyboardWidth = 46;  ///< L: the note grid starts at this x
    int toolbarHeight = 40;
    int navStripHeight = 22; ///< 0 while the navigation bar is hidden or floating
    int rulerHeight = 26;
    int headerHeight = 88;   ///< T: the note grid starts at this y

    /** toolbar = trunc(40 s), ruler = trunc(26 s), navigation strip 22 (unscaled) when docked. */
    void update (float uiScale, bool navBarDocked) noexcept
    {
        toolbarHeight = (int) (40.0f * uiScale);
        rulerHeight = (int) (26.0f * uiScale);
        navStripHeight = navBarDocked ? 22 : 0;
        headerHeight = toolbarHeight + navStripHeight + rulerHeight;
    }
};
} // namespace glimmerkey::pianoroll
