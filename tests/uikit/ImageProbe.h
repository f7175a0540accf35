#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::test
{
/** Reading back what was painted into an image. */
struct ImageProbe
{
    /** The smallest rectangle holding every pixel whose alpha is above `minAlpha`. */
    static juce::Rectangle<int> paintedBounds (const juce::Image& image, int minAlpha = 0)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > minAlpha)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }

    /** How many pixels in the area are within `tolerance` of `colour` on every channel. */
    static int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour, tolerance))
                    ++count;
        return count;
    }

    /** The longest horizontal run of `colour` in row y between x0 and x1. */
    static int longestRun (const juce::Image& image, int y, int x0, int x1, juce::Colour colour, int tolerance = 2)
    {
        int best = 0, run = 0;
        for (int x = juce::jmax (0, x0); x < juce::jmin (x1, image.getWidth()); ++x)
        {
            run = near (image.getPixelAt (x, y), colour, tolerance) ? run + 1 : 0;
            best = juce::jmax (best, run);
        }
        return best;
    }

    static bool near (juce::Colour a, juce::Colour b, int tolerance = 8)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    static juce::Image blank (int w, int h, juce::Colour fill = juce::Colours::transparentBlack)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        if (! fill.isTransparent())
            image.clear (image.getBounds(), fill);
        return image;
    }
};
} // namespace glimmerkey::test
