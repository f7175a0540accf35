/*
 * Works out where the SoundFont panel's changing parts lie and maps pointer positions back to
 * presets and scroll rows. compute() has to run first, because the thumb and row queries read the
 * preset count, visible rows and first row it stores. It also writes the clamped first row back
 * into the shared state.
 */
#include "views/instruments/soundfont/SoundFontPanelLayout.h"

#include "instruments/SoundFontControls.h"

#include <cmath>

namespace glimmerkey::views
{
SoundFontPanelLayout SoundFontPanelLayout::compute (const instruments::SoundFontControls* player, SoundFontPanelState& state)
{
    SoundFontPanelLayout l;
    for (int i = 0; i < 3; ++i)
    {
        l.tabs[(std::size_t) i] = { 644.0f + 90.0f * (float) i, 9.0f, 90.0f, 24.0f };
        l.bendStyles[(std::size_t) i] = { 586.0f + 94.0f * (float) i, 288.0f, 88.0f, 22.0f };
        const float cx = l.knobCentreX[(std::size_t) i], cy = knobTop + 22.0f;
        l.knobs[(std::size_t) i] = { cx - 24.0f, cy - 24.0f, 48.0f, 48.0f };
    }
    l.visibleRows = juce::jmax (1, (int) (l.list.getHeight() / rowHeight));
    if (player == nullptr)
        return l;
    if (player->getPitchMode() == 1)
        l.smoothnessTrack = { trackLeft, 227.0f, trackWidth, 6.0f };
    l.presetCount = player->isLoaded() ? player->presetCount() : 0;
    // Pulls a scroll position left over from a longer list back into range: with 30 presets and 23
    // visible rows the first row is at most 7.
    state.firstVisibleRow = juce::jlimit (0, juce::jmax (0, l.presetCount - l.visibleRows), state.firstVisibleRow);
    l.firstRow = state.firstVisibleRow;
    l.thumb = l.thumbFor (l.firstRow);
    return l;
}

juce::Rectangle<float> SoundFontPanelLayout::thumbFor (int first) const noexcept
{
    if (! hasScrollbar())
        return {};
    const float track = list.getHeight() - 8.0f;
    // With 100 presets and 23 visible rows the thumb is 23 * 516 / 100 = 118.7 units high; the
    // floor of 18 keeps it large enough to grab.
    const float h = juce::jmax (18.0f, (float) visibleRows * track / (float) presetCount);
    const float top = listTop + 4.0f + (float) first * (track - h) / (float) (presetCount - visibleRows);
    return { listRight - 7.0f, top, 4.0f, h };
}

int SoundFontPanelLayout::firstRowForThumbTop (float thumbTop) const noexcept
{
    if (! hasScrollbar())
        return firstRow;
    const float track = list.getHeight() - 8.0f;
    const float h = juce::jmax (18.0f, (float) visibleRows * track / (float) presetCount);
    const float f = juce::jlimit (0.0f, 1.0f, (thumbTop - listTop - 4.0f) / juce::jmax (1.0f, track - h));
    // Inverse of thumbFor: halfway down with 100 presets, 0.5 * 77 rounds to row 39.
    return juce::jlimit (0, presetCount - visibleRows, (int) std::lround (f * (float) (presetCount - visibleRows)));
}

int SoundFontPanelLayout::presetAt (juce::Point<float> p) const noexcept
{
    if (! list.contains (p) || presetCount <= 0)
        return -1;
    // The cast truncates toward zero, so the unit between the list's top and the first row still
    // counts as row 0.
    const int row = (int) ((p.y - firstRowTop) / rowHeight);
    return row >= 0 && firstRow + row < presetCount ? firstRow + row : -1;
}
} // namespace glimmerkey::views
