#include "pianoroll/core/TransportStripLayout.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
int TransportStripLayout::buttonAt (float x, float y) const noexcept
{
    if (count <= 0 || y < top || y > top + buttonHeight || x < left)
        return -1;
    const float pitch = buttonWidth + gap;
    if (! (pitch > 0.0f))
        return -1;
    const int i = (int) std::floor ((x - left) / pitch);
    if (i >= count || x > left + (float) i * pitch + buttonWidth)
        return -1;
    return i;
}

TransportStripLayout computeTransportStripLayout (const TransportStripInputs& in) noexcept
{
    const float s = std::isfinite (in.scale) && in.scale > 0.0f ? in.scale : 1.0f;
    const float w = in.width;
    const float group = 196.0f * s + in.labelWidth;
    const float gaps = 6.0f * 5.0f;

    // The buttons take what is left right of the centred playback group.
    const float fit = (w - 6.0f - gaps - ((w - group) * 0.5f - 31.0f * s + group + 30.0f)) / 7.0f;
    float buttonWidth = fit < 26.0f * s ? 26.0f * s : juce::jmin (fit, 36.0f * s);

    if (in.hosted)
    {
        // Under a host the "Space:" group sits beside the playback group; the buttons narrow to
        // leave it room, but never below 26 s and never into the left cluster.
        const float space = 126.0f * s + 25.0f;
        const float gx = (w - (space + group)) * 0.5f - 31.0f * s;
        const float room = w - 6.0f - gaps - (gx + group + space + 30.0f);
        if (buttonWidth * 7.0f > room)
        {
            const float narrower = (room - 1.0f) / 7.0f;
            if (narrower >= 26.0f * s && gx >= 10.0f * s + in.leftClusterEnd)
                buttonWidth = narrower;
        }
    }

    TransportStripLayout layout;
    layout.buttonWidth = buttonWidth;
    layout.buttonHeight = 24.0f * s;
    layout.gap = 5.0f;
    layout.left = w - 6.0f - 7.0f * buttonWidth - gaps;
    layout.top = (in.headerBarHeight - 24.0f * s) * 0.5f;
    layout.count = 7;
    return layout;
}

float playbackLabelWidth()
{
    return uikit::uiFontSemiBold (15.0f).getStringWidthFloat ("Playback:") + 8.0f;
}
} // namespace glimmerkey::pianoroll
