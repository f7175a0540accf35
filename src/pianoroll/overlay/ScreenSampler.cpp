// The X headers come with JUCE's own X11 symbol table, which this file needs: JUCE loads libX11
// at run time, so the grab goes through its symbols rather than a link of our own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "pianoroll/overlay/ScreenSampler.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** The 8-bit value of a channel from its mask in a true-colour pixel. */
juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1ul) == 0)
        ++shift;
    const unsigned long bits = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return (juce::uint8) (bits == 0 ? 0 : (value * 255ul + bits / 2) / bits);
}
} // namespace

bool sampleX11Screen (juce::Point<int> p, juce::Colour& colour)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return false;
    auto* display = windowSystem->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const int screen = x->xDefaultScreen (display);
    // A grab outside the root window is an X protocol error: refuse such points first.
    if (p.x < 0 || p.y < 0 || p.x >= x->xDisplayWidth (display, screen) || p.y >= x->xDisplayHeight (display, screen))
        return false;
    auto* image = x->xGetImage (display, x->xDefaultRootWindow (display), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long pixel = XGetPixel (image, 0, 0);
    colour = juce::Colour (channelOf (pixel, image->red_mask), channelOf (pixel, image->green_mask),
                           channelOf (pixel, image->blue_mask), (juce::uint8) 255);
    const bool trueColour = image->red_mask != 0 && image->green_mask != 0 && image->blue_mask != 0;
    x->xDestroyImage (image);
    return trueColour;
}

ScreenSampler pictureSampler (const juce::Image& screen)
{
    return [screen] (juce::Point<int> p, juce::Colour& colour) {
        if (! screen.isValid() || ! screen.getBounds().contains (p))
            return false;
        colour = screen.getPixelAt (p.x, p.y).withAlpha ((juce::uint8) 255);
        return true;
    };
}
} // namespace glimmerkey::pianoroll
