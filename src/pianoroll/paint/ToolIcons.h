#pragma once

#include "pianoroll/core/RollPaintContext.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct TransportStripLayout;
class ToolButtonPictures;

/** The roll's own tool icons: Pencil, Point, Select, Cut, Brush, Stamp and Perform, in the order
    of the header's tool buttons. Each is an outline drawn on a 24-unit grid and stroked 2 units
    wide with round caps and joints, so it stays crisp at every UI scale. Built once, with the roll. */
class ToolIconSet
{
public:
    static constexpr int count = 7;

    ToolIconSet();

    /** The outline of tool i on the 24-unit grid; an empty path for any other index. */
    const juce::Path& outline (int tool) const noexcept;

    /** Strokes icon i into the c x c square centred in `button`, in `colour`. */
    void draw (juce::Graphics& g, int tool, juce::Rectangle<float> button, float c, juce::Colour colour) const;

private:
    std::array<juce::Path, count> outlines;
    juce::Path none;
};

/** The icon size of tool button i: 16 s for Pencil and Stamp, 18 s for the others. */
float toolIconSize (int tool, float scale) noexcept;

/** Button i of the strip: (left + i (width + gap), top, width, height). */
juce::Rectangle<float> toolButtonBounds (const TransportStripLayout& strip, int tool) noexcept;

/** One tool button: the lit body of the current tool, or the theme's button well, then its icon. */
void drawToolButton (juce::Graphics& g, const prefs::ThemeStore& themes, juce::Rectangle<float> button, bool active,
                     const ToolIconSet* icons, int tool, float iconSize);

/** The seven tool buttons of the header's transport strip, the current tool's lit (the Camera
    tool has no button). Nothing while the strip has no buttons. With `pictures`, buttons that look
    as they did in an earlier paint are copied from there. */
juce::Rectangle<int> drawToolIcons (const RollPaintContext& context, const ToolIconSet& icons,
                                    ToolButtonPictures* pictures = nullptr);
} // namespace glimmerkey::pianoroll
