/*
 * Places the header bar's controls and registers them as named targets. playbackBarBoxes works out
 * the boxes from the roll's width, the UI scale, the bar's height and the tool strip's left edge;
 * layoutPlaybackBar then adds them to the layout. The strip's position must already be in
 * layout.transport, since it decides whether the Space pill fits.
 */
#include "pianoroll/paint/PlaybackBarLayout.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TransportStripLayout.h"

namespace glimmerkey::pianoroll
{
PlaybackBarBoxes playbackBarBoxes (const RollGeometry& geometry, float hb, const TransportStripLayout& tools)
{
    PlaybackBarBoxes out;
    const float s = geometry.uiScale(), w = (float) geometry.width();
    const auto centred = [hb] (float x, float width, float height) {
        return juce::Rectangle<float> (x, (hb - height) * 0.5f, width, height);
    };

    out.gridSettings = centred (6.0f, 27.0f * s, 18.0f * s);
    // Widths follow the UI scale but the 6 and 2 pixel gaps do not: at scale 1, tuning spans 39 to
    // 56 and snapping 58 to 80.
    out.tuning = centred (6.0f + 27.0f * s + 6.0f, 17.0f * s, 24.0f * s);
    out.snapping = centred (out.tuning.getRight() + 2.0f, 22.0f * s, 24.0f * s);
    out.groove = centred (out.snapping.getRight() + 2.0f, 26.0f * s, 24.0f * s);
    out.scale = centred (out.groove.getRight() + 2.0f, 23.0f * s, 24.0f * s);

    // The playback group is centred, together with the Space group when that fits left of the
    // tool strip.
    const float labelWidth = playbackLabelWidth();
    // 196 is the sum of the scaled widths and gaps used below: 50 + 64 + 40 + 10 + 22 + 10. A
    // width changed there has to change here too.
    const float group = 196.0f * s + labelWidth;
    const float space = 126.0f * s + 25.0f;
    // Repeats x0 with the Space group counted in. At scale 1, width 1200 and a label 54 wide, the
    // groups run from 368.5 to 769.5, so the strip must start at 799.5 or later.
    const bool spaceShown = geometry.insidePluginHost()
                            && tools.left >= (w - (group + space)) * 0.5f - 31.0f * s + group + space + 30.0f;
    const float x0 = (w - group - (spaceShown ? space : 0.0f)) * 0.5f - 31.0f * s;

    out.playbackAuto = centred (x0 + labelWidth, 50.0f * s, 24.0f * s);
    out.playbackTrigger = centred (out.playbackAuto.getRight(), 64.0f * s, 24.0f * s);
    out.playbackOff = centred (out.playbackTrigger.getRight(), 40.0f * s, 24.0f * s);
    out.settings = centred (out.playbackOff.getRight() + 10.0f * s, 22.0f * s, 22.0f * s);
    if (spaceShown)
    {
        const float labelX = out.settings.getRight() + 10.0f * s + 21.0f;
        out.spaceToggle = centred (labelX + 64.0f * s, 62.0f * s, 24.0f * s);
    }
    return out;
}

void layoutPlaybackBar (const RollState& state, const RollGeometry& geometry, RollLayout& layout)
{
    if (geometry.width() <= 0)
        return;
    const auto b = playbackBarBoxes (geometry, (float) state.header.toolbarHeight, layout.transport);
    layout.addTarget ("gridSettingsButton", b.gridSettings);
    layout.addTarget ("tuningPill", b.tuning);
    layout.addTarget ("snappingPill", b.snapping);
    layout.addTarget ("groovePill", b.groove);
    layout.addTarget ("scalePill", b.scale);
    layout.addTarget ("playbackAuto", b.playbackAuto);
    layout.addTarget ("playbackTrigger", b.playbackTrigger);
    layout.addTarget ("playbackOff", b.playbackOff);
    layout.addTarget ("playbackSettings", b.settings);
    if (! b.spaceToggle.isEmpty())
        layout.addTarget ("spaceToggle", b.spaceToggle);
}
} // namespace glimmerkey::pianoroll
