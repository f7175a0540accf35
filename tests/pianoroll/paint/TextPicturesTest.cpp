// A kept picture of a label is shown for every label whose record equals its own: a field the
// record leaves out would show an old label after that field changed.
#include "pianoroll/paint/TextPictures.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::pianoroll::TextDrawing;
using glimmerkey::pianoroll::TextPictures;

namespace
{
TextDrawing sampleLabel()
{
    return { "C4", glimmerkey::uikit::uiCondensedFontSemiBold (12.0f), juce::Colour (0xff555555),
             { 2.0f, 40.0f, 56.0f, 14.0f }, juce::Justification::centred, true, 0.55f };
}

int inkDifferences (const juce::Image& a, const juce::Image& b, int levels)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
            count += d > levels ? 1 : 0;
        }
    return count;
}
} // namespace

TEST (TextPictures, EveryFieldThatChangesTheInkChangesTheRecord)
{
    struct Case
    {
        const char* name;
        std::function<void (TextDrawing&)> change;
    };
    const Case cases[] = {
        { "text", [] (TextDrawing& t) { t.text = "C#4"; } },
        { "font height", [] (TextDrawing& t) { t.font = t.font.withHeight (t.font.getHeight() + 0.25f); } },
        { "typeface", [] (TextDrawing& t) { t.font = glimmerkey::uikit::uiFont (t.font.getHeight()); } },
        { "kerning", [] (TextDrawing& t) { t.font = t.font.withExtraKerningFactor (t.font.getExtraKerningFactor() + 0.05f); } },
        { "horizontal scale", [] (TextDrawing& t) { t.font = t.font.withHorizontalScale (0.9f); } },
        { "underline", [] (TextDrawing& t) { t.font.setUnderline (true); } },
        { "colour", [] (TextDrawing& t) { t.colour = t.colour.withAlpha (0.32f); } },
        { "box moved by part of a pixel", [] (TextDrawing& t) { t.box = t.box.translated (0.0f, 0.25f); } },
        { "box narrower", [] (TextDrawing& t) { t.box = t.box.withWidth (30.0f); } },
        { "justification", [] (TextDrawing& t) { t.justification = juce::Justification::centredLeft; } },
        { "plain instead of fitted", [] (TextDrawing& t) { t.fitted = false; } },
        { "squash limit", [] (TextDrawing& t) { t.minimumScale = 0.7f; } },
    };
    const auto base = sampleLabel();
    ASSERT_TRUE (base == sampleLabel());
    EXPECT_EQ (base.hash(), sampleLabel().hash());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto changed = sampleLabel();
        c.change (changed);
        EXPECT_FALSE (changed == base);
        EXPECT_NE (changed.hash(), base.hash());
    }
}

TEST (TextPictures, AKeptLabelShowsTheInkOfADirectDrawAtEveryScale)
{
    // Labels at fractional places, one too wide for its box (cut) and one squashed to fit.
    const TextDrawing labels[] = {
        sampleLabel(),
        { "G#3  7/4", glimmerkey::uikit::uiCondensedFontSemiBold (11.0f), juce::Colours::white.withAlpha (0.9f),
          { 2.0f, 61.5f, 40.0f, 11.0f }, juce::Justification::centred, true, 0.55f },
        { "1.3", glimmerkey::uikit::uiFont (9.0f), juce::Colour (0x8cf1f5f9), { 80.37f, 3.0f, 40.0f, 13.0f },
          juce::Justification::centred, false },
        { "128", glimmerkey::uikit::uiFontSemiBold (10.0f), juce::Colour (0xff0f172a), { 150.6f, 20.2f, 12.0f, 13.0f },
          juce::Justification::centred, false },
    };
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto paint = [&] (TextPictures* pictures) {
            juce::Image image (juce::Image::ARGB, (int) (200 * scale), (int) (90 * scale), true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (juce::Colour (0xff1e2430));
            for (const auto& label : labels)
            {
                if (pictures != nullptr)
                    pictures->draw (g, label);
                else
                    label.drawDirect (g);
            }
            return image;
        };
        TextPictures pictures;
        paint (&pictures); // seen once: drawn directly
        paint (&pictures); // kept
        ASSERT_EQ (pictures.size(), std::size (labels));
        const auto kept = paint (&pictures);
        const auto direct = paint (nullptr);
        // Composited ink rounds a level or two differently; a misplaced or cut picture would not.
        EXPECT_EQ (inkDifferences (kept, direct, 3), 0);
    }
}

TEST (TextPictures, ALabelMovedByWholeDevicePixelsKeepsItsPicture)
{
    // The ruler's numbers while the view scrolls: a plain label moved by whole device pixels is
    // copied from the picture it was kept in, with the ink a direct draw at its new place has; a
    // move by part of a pixel anti-aliases differently and makes a new one. Fitted text is laid
    // out in a box rounded to whole roll pixels: it is matched only where it was.
    const TextDrawing plain { "13", glimmerkey::uikit::uiFontSemiBold (10.0f), juce::Colour (0xff0f172a),
                              { 80.37f, 3.0f, 40.0f, 13.0f }, juce::Justification::centred, false };
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto paint = [&] (TextPictures* pictures, const TextDrawing& label) {
            juce::Image image (juce::Image::ARGB, (int) (200 * scale), (int) (30 * scale), true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (juce::Colour (0xfff1f5f9));
            if (pictures != nullptr)
                pictures->draw (g, label);
            else
                label.drawDirect (g);
            return image;
        };
        const auto movedBy = [] (TextDrawing label, float dx, float dy) {
            label.box.translate (dx, dy);
            return label;
        };
        TextPictures pictures;
        paint (&pictures, plain);
        paint (&pictures, plain);
        ASSERT_EQ (pictures.size(), 1u);
        for (const auto& move : { juce::Point<float> (3.0f, 0.0f), juce::Point<float> (-41.0f, 2.0f), { 57.0f / scale, -1.0f / scale } })
        {
            SCOPED_TRACE (move.toString());
            const auto there = movedBy (plain, move.x, move.y);
            paint (&pictures, there); // a new record would be kept from its second draw on
            const auto kept = paint (&pictures, there);
            EXPECT_EQ (pictures.size(), 1u);
            EXPECT_EQ (inkDifferences (kept, paint (nullptr, there), 3), 0);
        }
        const auto offPixel = movedBy (plain, 0.25f / scale, 0.0f);
        paint (&pictures, offPixel);
        paint (&pictures, offPixel);
        EXPECT_EQ (pictures.size(), 2u) << "a move by part of a pixel is another picture";

        auto fitted = sampleLabel();
        paint (&pictures, fitted);
        paint (&pictures, fitted);
        ASSERT_EQ (pictures.size(), 3u);
        const auto fittedThere = movedBy (fitted, 1.0f, 0.0f);
        paint (&pictures, fittedThere);
        paint (&pictures, fittedThere);
        EXPECT_EQ (pictures.size(), 4u) << "fitted text is kept where it was drawn only";
    }
}
