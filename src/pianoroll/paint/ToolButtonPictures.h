#pragma once

#include "pianoroll/paint/KeptPictures.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::pianoroll
{
class ToolIconSet;

/** One tool button as it is drawn: its place, tool, whether it is lit, its icon's size and every
    theme colour the button is made of. The record a kept picture of the button is matched by. */
struct ToolButtonLook
{
    juce::Rectangle<float> button;
    int tool = 0;
    bool active = false;
    float iconSize = 0.0f;
    juce::uint32 buttonBg = 0, play = 0, edge = 0, highlight = 0;

    /** The look of tool button `tool` in `button` under the current theme. */
    static ToolButtonLook of (const prefs::ThemeStore& themes, juce::Rectangle<float> button, int tool, bool active,
                              float iconSize);

    bool operator== (const ToolButtonLook& other) const noexcept;
    std::uint64_t hash() const noexcept;
    juce::Rectangle<float> bounds() const noexcept;
};

/** Kept pictures of the header's tool buttons: their gradients, rounded outlines and stroked icons
    look the same on nearly every frame, and copying seven small pictures is far cheaper. */
class ToolButtonPictures : public KeptPictures<ToolButtonLook>
{
public:
    ToolButtonPictures() : KeptPictures (maxPixels) {}
    /** 256 K px, 1 MB: two looks of each of the seven buttons at scale 2 hold about 100 K px. */
    static constexpr std::int64_t maxPixels = 256 * 1024;
};
} // namespace glimmerkey::pianoroll
