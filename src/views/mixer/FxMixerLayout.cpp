/*
 * Stacks the mixer's rows at fixed scaled heights from the top, pins the right-hand controls to
 * the width, and lets the strip count push only the master section down.
 */
#include "views/mixer/FxMixerLayout.h"

FxMixerLayout FxMixerLayout::compute (float w, float s, int visible)
{
    FxMixerLayout l;
    l.scale = s;
    l.visibleStrips = visible;
    l.margin = 12.0f * s;
    l.automationHeadingY = 36.0f * s;
    l.titleBar = { 0.0f, 0.0f, w, 30.0f * s };
    l.closeButtonArea = { w - 30.0f * s, 5.0f * s, 20.0f * s, 20.0f * s };
    l.automationRowArea = { 12.0f * s, 52.0f * s, w - 24.0f * s, 26.0f * s };
    l.midiGenArea = { 12.0f * s, 90.0f * s, w - 24.0f * s, 26.0f * s };
    l.midiGenRemoveArea = { w - 34.0f * s, 95.0f * s, 16.0f * s, 16.0f * s };
    l.midiGenBypassArea = { w - 74.0f * s, 94.0f * s, 34.0f * s, 18.0f * s };
    l.instrumentStripArea = { 12.0f * s, 122.0f * s, w - 24.0f * s, 30.0f * s };
    // Ends at w - 86 (scaled), 4 units short of the gain readout the painter puts left of the
    // knob. The clamp stops a narrow width from giving a negative size.
    l.instrumentNameArea = { 12.0f * s, 122.0f * s, juce::jmax (0.0f, w - 98.0f * s), 30.0f * s };
    l.instrumentKnobArea = { w - 36.0f * s, 128.0f * s, 18.0f * s, 18.0f * s };
    for (int i = 0; i < 4; ++i)
    {
        const auto k = (size_t) i;
        if (i >= visible)
        {
            l.stripAreas[k] = l.removeAreas[k] = l.gainFaderAreas[k] = l.mixKnobAreas[k] = {};
            continue;
        }
        // Strips are 38 high on a pitch of 44, leaving gaps of 6: at scale 1 slot 2 starts at 172
        // + 88 = 260.
        const float y = 172.0f * s + 44.0f * s * (float) i;
        l.stripAreas[k] = { 12.0f * s, y, w - 24.0f * s, 38.0f * s };
        l.removeAreas[k] = { w - 34.0f * s, y + 11.0f * s, 16.0f * s, 16.0f * s };
        l.gainFaderAreas[k] = { w - 98.0f * s, y + 12.0f * s, 54.0f * s, 7.0f * s };
        l.mixKnobAreas[k] = { w - 136.0f * s, y + 4.0f * s, 24.0f * s, 24.0f * s };
    }
    // One visible strip at scale 1 gives 172 + 44 + 4 = 220.
    l.masterTop = 172.0f * s + 44.0f * s * (float) visible + 4.0f * s;
    l.masterFaderArea = { 74.0f * s, l.masterTop + 12.0f * s, w - 86.0f * s, 22.0f * s };
    l.meterArea = { 12.0f * s, l.masterTop + 44.0f * s, w - 24.0f * s, 24.0f * s };
    return l;
}
