#pragma once

namespace glimmerkey::pianoroll
{
/** The row of transport buttons in the header: button size, gap, top-left corner and count. */
struct TransportStripLayout
{
    float buttonWidth = 0.0f, buttonHeight = 0.0f, gap = 0.0f, left = 0.0f, top = 0.0f;
    int count = 0;

    bool contains (float x, float y) const noexcept
    {
        return count > 0 && x >= left && x <= left + count * (buttonWidth + gap) - gap && y >= top
               && y <= top + buttonHeight;
    }
};
} // namespace glimmerkey::pianoroll
