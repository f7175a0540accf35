/*
 * Describes how a tool button looks, so that a kept picture of it can be found again. of() fills
 * the record from the button's place and the theme, operator== and hash() go over its fields, and
 * bounds() gives the area the drawing covers. Whatever changes the drawing must be in all of the
 * first three, or a stale picture could match.
 */
#include "pianoroll/paint/ToolButtonPictures.h"

#include "prefs/ThemeStore.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
ToolButtonLook ToolButtonLook::of (const prefs::ThemeStore& themes, juce::Rectangle<float> button, int tool,
                                   bool active, float iconSize)
{
    // The same colours drawToolButton asks the theme for, with the same defaults.
    ToolButtonLook look;
    look.button = button;
    look.tool = tool;
    look.active = active;
    look.iconSize = iconSize;
    look.buttonBg = themes.currentTheme().buttonBg;
    look.play = themes.playColour().getARGB();
    look.edge = themes.buttonEdge (juce::Colour (0xff050810)).getARGB();
    look.highlight = themes.buttonHighlight (juce::Colour (0xff475569)).getARGB();
    return look;
}

bool ToolButtonLook::operator== (const ToolButtonLook& o) const noexcept
{
    return button == o.button && tool == o.tool && active == o.active && iconSize == o.iconSize
           && buttonBg == o.buttonBg && play == o.play && edge == o.edge && highlight == o.highlight;
}

std::uint64_t ToolButtonLook::hash() const noexcept
{
    auto h = pictureFloatBits (button.getX()) | (pictureFloatBits (button.getY()) << 32);
    h = mixPictureHash (h, pictureFloatBits (button.getWidth()) | (pictureFloatBits (button.getHeight()) << 32));
    // The inner cast keeps a negative tool in the low half: -1 becomes 0xffffffff and leaves the
    // active bit alone.
    h = mixPictureHash (h, (std::uint64_t) (std::uint32_t) tool | ((std::uint64_t) active << 32));
    h = mixPictureHash (h, pictureFloatBits (iconSize) | ((std::uint64_t) buttonBg << 32));
    h = mixPictureHash (h, (std::uint64_t) play | ((std::uint64_t) edge << 32));
    return mixPictureHash (h, highlight);
}

juce::Rectangle<float> ToolButtonLook::bounds() const noexcept
{
    // The outline's stroke reaches past the button; an icon larger than a small button, with its
    // round caps, past that.
    const float icon = iconSize * (1.0f + 1.0f / 6.0f);
    // An icon of 18 gives a square of 21, 1.5 more on each side.
    return button.getUnion (button.withSizeKeepingCentre (icon, icon)).expanded (1.0f);
}
} // namespace glimmerkey::pianoroll
