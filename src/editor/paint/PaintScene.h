#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
struct Theme;
}

namespace glimmerkey::editor
{
struct EditorContext;
class BrandLogo;

/** What one paint of the window's own chrome reads: the context, the theme of the moment and the
    sizes every pass shares. Made once per paint. */
struct PaintScene
{
    EditorContext& ctx;
    const prefs::Theme& theme;
    BrandLogo& logo;
    juce::Colour topBar;
    bool darkTopBar = true;
    float s = 1.0f;
    int hh = 48;   ///< the header band's height, int(48 s)
    int width = 0, height = 0;
};

/** One pass: draws and returns the rectangle it covered (empty when it drew nothing). */
using PaintPassFn = juce::Rectangle<int> (*) (juce::Graphics&, PaintScene&);

struct PaintPass
{
    const char* name;
    PaintPassFn draw;
};
} // namespace glimmerkey::editor
