#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::editor
{
/** The product logo of the header: an SVG held in the program, re-tinted to the theme. It is
    rebuilt only when one of its three colours changes. */
class BrandLogo
{
public:
    /** The logo's anchor (its left middle) and width in the SVG's own units. */
    static constexpr float anchorX = 144.0f, anchorY = 338.5f, width = 1888.0f;

    /** The logo in these colours: `accent` for the mark, `ink` for the wordmark (white on a dark
        header, black on a light one) and `backdrop` where the header shows through. Null only when
        the SVG cannot be read. */
    juce::Drawable* get (juce::Colour accent, juce::Colour ink, juce::Colour backdrop);

    /** How many times the logo was built (a theme change rebuilds it once). */
    int buildCount() const noexcept { return builds; }

private:
    std::unique_ptr<juce::Drawable> drawable;
    juce::Colour cachedAccent, cachedInk, cachedBackdrop;
    int builds = 0;
};
} // namespace glimmerkey::editor
