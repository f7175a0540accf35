#include "uikit/ShadowPictures.h"

#include <algorithm>

namespace glimmerkey::uikit
{
void ShadowPictures::draw (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                           juce::Point<int> offset)
{
    if (radius <= 0)
        return;
    // The area juce::DropShadow::drawForPath blurs. Its blur depends on where the clip cuts that
    // area, so only whole shadows are kept; a clipped one (a partial repaint) is drawn directly.
    const auto whole = (shape.getBounds().getSmallestIntegerContainer() + offset).expanded (radius + 1);
    const auto area = whole.getIntersection (g.getClipBounds().expanded (radius + 1));
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;
    if (area != whole)
    {
        juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
        return;
    }

    ++uses;
    auto found = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) {
        return e.area == area && e.radius == radius && e.offset == offset && e.shape == shape;
    });
    if (found == entries.end())
    {
        // JUCE's own shadow drawn once, in white, into a mask exactly the size of its area.
        juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics mg (mask);
            mg.setOrigin (-area.getPosition());
            juce::DropShadow (juce::Colours::white, radius, offset).drawForPath (mg, shape);
        }
        if (entries.size() >= maxEntries)
            entries.erase (std::min_element (entries.begin(), entries.end(),
                                             [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
        entries.push_back ({ shape, area, radius, offset, std::move (mask), 0 });
        found = entries.end() - 1;
    }
    found->lastUse = uses;
    g.setColour (colour);
    g.drawImageAt (found->mask, area.getX(), area.getY(), true);
}
} // namespace glimmerkey::uikit
