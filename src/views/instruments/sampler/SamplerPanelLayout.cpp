/*
 * Computes the rectangles that depend on the font, the sampler or the view, and answers hit tests
 * against the control table. Painting and input share the result, so a layout must be recomputed
 * after the view or the zone changes for markers to be hit where they are drawn.
 */
#include "views/instruments/sampler/SamplerPanelLayout.h"

#include "instruments/BuiltInSamplerControls.h"
#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"

namespace glimmerkey::views
{
SamplerPanelLayout SamplerPanelLayout::compute (const instruments::BuiltInSamplerControls* sampler, const SamplerPanelState& state)
{
    SamplerPanelLayout l;
    for (int i = 0; i < 3; ++i)
        l.tabs[(std::size_t) i] = { 644.0f + 90.0f * (float) i, 9.0f, 90.0f, 24.0f };
    const float titleWidth = scaleFontForUi (uikit::uiCondensedFontSemiBold (11.5f)).getStringWidthFloat ("FILTER");
    // The box follows the measured title, so it moves with the font.
    const float boxX = 505.0f + titleWidth + 10.0f;
    l.filterBox = { boxX, 239.5f, 13.0f, 13.0f };
    l.filterToggle = { boxX - 4.0f, 235.5f, 21.0f, 21.0f };
    l.controlsLive = sampler != nullptr && ! state.fileDragOver;
    // Leaving here keeps the markers empty, and an empty rectangle contains no point.
    if (! l.controlsLive)
        return l;
    if (const auto zone = sampler->currentZone(); zone != nullptr && zone->length > 0 && zone->left != nullptr)
        l.markers = SampleWaveformView::markers (*zone, l.waveform, state);
    return l;
}

int SamplerPanelLayout::controlAt (juce::Point<float> p, bool knobs) const
{
    if (! controlsLive)
        return -1;
    for (const auto& c : SamplerControls::table())
        if (c.knob == knobs && c.box.contains (p))
            return c.id;
    return -1;
}
} // namespace glimmerkey::views
