// The header's wordmark reads as the product's name: drawn at the header's size, the logo's
// word is ten letters apart from one another, with the arms and counters letters have (a row of
// solid blocks has none), tall enough to read at 100 % and twice as tall at 200 %.
#include "editor/paint/BrandLogo.h"

#include <gtest/gtest.h>

using glimmerkey::editor::BrandLogo;

namespace
{
/** The logo drawn as the header draws it at UI scale `s`: SVG units times 11 s / 193. */
juce::Image drawnLogo (float s)
{
    BrandLogo logo;
    auto* drawable = logo.get (juce::Colour (0xff22c55e), juce::Colours::white, juce::Colours::black);
    const float u = 11.0f * s / 193.0f;
    juce::Image image (juce::Image::ARGB, (int) std::ceil (2176.0f * u), (int) std::ceil (677.0f * u), true);
    if (drawable != nullptr)
    {
        juce::Graphics g (image);
        drawable->draw (g, 1.0f, juce::AffineTransform::scale (u));
    }
    return image;
}

bool inked (const juce::Image& image, int x, int y)
{
    const auto p = image.getPixelAt (x, y);
    return p.getAlpha() > 128 && p.getBrightness() > 0.8f && p.getSaturation() < 0.2f; // the white ink, not the green mark
}

struct Word
{
    int letters = 0;          ///< runs of inked columns
    int columnsWithGaps = 0;  ///< inked columns crossed by ink more than once (arms, counters)
    int inkedColumns = 0;
    int height = 0;           ///< rows that hold ink
};

Word readWord (const juce::Image& image, float s)
{
    const float u = 11.0f * s / 193.0f;
    const int left = (int) (520.0f * u), right = (int) std::ceil (2040.0f * u);
    Word w;
    bool inLetter = false;
    int top = image.getHeight(), bottom = -1;
    for (int x = left; x < right && x < image.getWidth(); ++x)
    {
        int runs = 0;
        bool previous = false;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const bool here = inked (image, x, y);
            runs += here && ! previous ? 1 : 0;
            previous = here;
            if (here)
            {
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
        }
        if (runs > 0)
        {
            ++w.inkedColumns;
            w.columnsWithGaps += runs > 1 ? 1 : 0;
        }
        if (runs > 0 && ! inLetter)
            ++w.letters;
        inLetter = runs > 0;
    }
    w.height = bottom >= top ? bottom - top + 1 : 0;
    return w;
}
} // namespace

TEST (BrandLogo, TheWordmarkIsTenLettersThatGrowWithTheScale)
{
    // Read at 200 %, where the letters stand clear apart.
    const auto twoHundred = readWord (drawnLogo (2.0f), 2.0f);
    EXPECT_EQ (twoHundred.letters, 10);
    EXPECT_GT (twoHundred.columnsWithGaps * 4, twoHundred.inkedColumns) << "the word is solid blocks, not letters";

    const auto hundred = readWord (drawnLogo (1.0f), 1.0f);
    EXPECT_GE (hundred.height, 9) << "letters too small to read at 100 %";
    EXPECT_NEAR ((double) twoHundred.height / hundred.height, 2.0, 0.25);
}
