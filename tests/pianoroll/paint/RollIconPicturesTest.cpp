// The roll's key caps, pad discs, chevron and tab: drawn at their sizes, in their colours, each
// key cap with a symbol of its own, the chevron pointing right and the tab's arrow down.
#include "pianoroll/core/RollContext.h"
#include "pianoroll/paint/RollIconPictures.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace glimmerkey::pianoroll;

namespace
{
/** The mean colour of the pixels at least half opaque inside `area`, and their count. */
struct Coverage
{
    float r = 0, g = 0, b = 0;
    int count = 0;
};

Coverage coverageOf (const juce::Image& image, juce::Rectangle<int> area)
{
    Coverage c;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() >= 128)
            {
                c.r += p.getFloatRed(), c.g += p.getFloatGreen(), c.b += p.getFloatBlue();
                ++c.count;
            }
    if (c.count > 0)
        c.r /= (float) c.count, c.g /= (float) c.count, c.b /= (float) c.count;
    return c;
}

bool isGreen (const Coverage& c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; }

/** Light pixels (the symbol) as a bit pattern, to tell the caps apart. */
std::vector<bool> lightPixels (const juce::Image& image)
{
    std::vector<bool> bits;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bits.push_back (image.getPixelAt (x, y).getBrightness() > 0.7f && image.getPixelAt (x, y).getAlpha() > 128);
    return bits;
}
} // namespace

TEST (RollIconPictures, KeyCapsAreRaisedDarkOrPressedGreenEachWithItsOwnSymbol)
{
    glimmerkey::test::RollBench bench;
    const auto& icons = iconpictures::of (bench.roll().context());
    EXPECT_EQ (&icons, &iconpictures::of (bench.roll().context())) << "built once with the roll";
    std::vector<std::vector<bool>> symbols;
    for (int i = 0; i < RollIconPictures::keyCapCount; ++i)
    {
        SCOPED_TRACE (i);
        const auto& raised = icons.keyCap (i, false);
        const auto& pressed = icons.keyCap (i, true);
        EXPECT_EQ (raised.getBounds(), juce::Rectangle<int> (35, 34));
        EXPECT_EQ (pressed.getBounds(), juce::Rectangle<int> (35, 32));

        // The face around the symbol: a ring inside the edge, clear of the 18 px symbol square.
        const auto faceRing = [] (const juce::Image& key) { return coverageOf (key, { 3, 3, 5, key.getHeight() - 8 }); };
        const auto raisedFace = faceRing (raised), pressedFace = faceRing (pressed);
        EXPECT_GT (raisedFace.count, 0);
        EXPECT_LT (raisedFace.r + raisedFace.g + raisedFace.b, 0.75f) << "a dark key";
        EXPECT_FALSE (isGreen (raisedFace));
        EXPECT_TRUE (isGreen (pressedFace)) << "pressed keys are green";

        // The raised key shows a darker side below its face; the pressed one hardly any.
        const auto bottomBand = [] (const juce::Image& key) { return coverageOf (key, { 6, key.getHeight() - 4, 23, 3 }); };
        const auto middleBand = [] (const juce::Image& key) { return coverageOf (key, { 3, 4, 4, 8 }); };
        EXPECT_LT (bottomBand (raised).g, middleBand (raised).g);

        const auto bits = lightPixels (raised);
        EXPECT_GT (std::count (bits.begin(), bits.end(), true), 20) << "the symbol shows";
        for (const auto& other : symbols)
            EXPECT_NE (bits, other) << "every cap shows its own symbol";
        symbols.push_back (bits);
    }
    EXPECT_TRUE (icons.keyCap (-1, false).isNull());
    EXPECT_TRUE (icons.keyCap (RollIconPictures::keyCapCount, true).isNull());
}

TEST (RollIconPictures, PadDiscsAreRoundGlossyGreenAndTheLitOneBrighter)
{
    const RollIconPictures icons;
    for (const bool lit : { false, true })
    {
        SCOPED_TRACE (lit);
        const auto& disc = icons.padDisc (lit);
        EXPECT_EQ (disc.getBounds(), juce::Rectangle<int> (32, 32));
        EXPECT_EQ (disc.getPixelAt (1, 1).getAlpha(), 0) << "round: the corners stay clear";
        EXPECT_EQ (disc.getPixelAt (30, 30).getAlpha(), 0);
        EXPECT_EQ (disc.getPixelAt (16, 16).getAlpha(), 255);
        EXPECT_TRUE (isGreen (coverageOf (disc, { 8, 16, 16, 8 })));
        // The gloss: the upper middle is lighter than the lower.
        EXPECT_GT (disc.getPixelAt (16, 8).getBrightness(), disc.getPixelAt (16, 24).getBrightness() + 0.1f);
    }
    EXPECT_GT (icons.padDisc (true).getPixelAt (16, 20).getBrightness(), icons.padDisc (false).getPixelAt (16, 20).getBrightness() + 0.2f);
}

TEST (RollIconPictures, TheChevronPointsRightAndTheTabIsGreenWithADownArrow)
{
    const RollIconPictures icons;
    const auto& chevron = icons.chevron();
    EXPECT_EQ (chevron.getBounds(), juce::Rectangle<int> (32, 32));
    // Its tip is the rightmost part, at mid height; its two arms end further left, top and bottom.
    int tipRow = -1, rightmost = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 31; x > rightmost; --x)
            if (chevron.getPixelAt (x, y).getAlpha() >= 128)
            {
                rightmost = x, tipRow = y;
                break;
            }
    EXPECT_NEAR (tipRow, 16, 2);
    EXPECT_GT (rightmost, 20);
    EXPECT_EQ (coverageOf (chevron, { 20, 2, 12, 6 }).count, 0) << "nothing at the upper right";
    EXPECT_GT (coverageOf (chevron, { 8, 2, 6, 6 }).count, 0) << "the upper arm starts at the left";

    const auto& tab = icons.tab();
    EXPECT_EQ (tab.getBounds(), juce::Rectangle<int> (16, 13));
    EXPECT_TRUE (isGreen (coverageOf (tab, { 1, 10, 14, 2 })));
    // The arrow narrows downwards: count its dark pixels row by row.
    const auto darkInRow = [&tab] (int y) {
        int n = 0;
        for (int x = 3; x < 13; ++x)
            n += tab.getPixelAt (x, y).getBrightness() < 0.2f ? 1 : 0;
        return n;
    };
    EXPECT_GT (darkInRow (5), darkInRow (8));
    EXPECT_GT (darkInRow (8), 0);
}
