/*
 * Checks the shared drawing kit by its output: font metrics and glyph outlines, icons, tab and
 * diamond paths, cards and captions. Most tests draw into a blank memory image and sample pixels
 * at places worked out from the geometry, while paths are tested directly with bounds and hit
 * tests. The UI scale and the selected skin are shared state that the kit reads at the time of the
 * call, so a test sets them before it makes a font or draws.
 */
#include "ImageProbe.h"
#include "prefs/PrefsTestFixture.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "support/ReviewPicture.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::test
{
using namespace prefs;
using namespace uikit;

// Adds a clean theme store to the preferences fixture, because the store is one instance for the
// whole process.
class UiStyleKitTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        // Without this, a skin selected by one test, such as the card test's index 4, would still
        // colour the next one.
        ThemeStore::instance().resetForTesting();
    }
};

// Compares what loaded with what the build embedded, so a build without some fonts still passes as
// long as it reports them as not loaded.
TEST_F (UiStyleKitTest, EveryEmbeddedFontLoads)
{
    const auto embedded = embeddedFontFiles();

    const auto status = embeddedFontStatus();
    const std::pair<const char*, bool> faces[] = {
        { "JuraMedium", status.juraMedium },     { "JuraSemiBold", status.juraSemiBold },
        { "JuraBold", status.juraBold },         { "SairaSemiCondensedRegular", status.sairaRegular },
        { "SairaSemiCondensedSemiBold", status.sairaSemiBold }, { "SairaSemiCondensedBold", status.sairaBold },
    };
    for (const auto& [stem, loaded] : faces)
    {
        SCOPED_TRACE (stem);
        // Either file format counts as embedded, since the status speaks of the face and not of
        // its file.
        const bool wasEmbedded = embedded.contains (juce::String (stem) + ".otf") || embedded.contains (juce::String (stem) + ".ttf");
        EXPECT_EQ (loaded, wasEmbedded);
    }
    if (status.juraMedium)
    {
        EXPECT_EQ (juraTypeface()->getName(), "Jura");
    }
    if (status.sairaRegular)
    {
        EXPECT_TRUE (uiCondensedFont (12).getTypefaceName().startsWith ("Saira")) << uiCondensedFont (12).getTypefaceName();
    }
}

TEST_F (UiStyleKitTest, FontsFollowTheUiScaleAndAlwaysDraw)
{
    // Set before any font is made, as the sizes below already include it: 12 x 1.5 = 18.
    store().uiScale = 150;
    EXPECT_FLOAT_EQ (uiFont (12).getHeight(), 18.0f);
    // The condensed face is enlarged by a further 1.14: 12 x 1.5 x 1.14 = 20.52.
    EXPECT_NEAR (uiCondensedFont (12).getHeight(), 20.52f, 1.0e-4f);
    EXPECT_FLOAT_EQ (uiFontBold (10).getExtraKerningFactor(), 0.01f);

    for (const auto& font : { uiFont (12), uiFontSemiBold (12), uiFontBold (12), uiCondensedFont (12),
                              uiCondensedFontSemiBold (12), uiCondensedFontBold (12) })
    {
        SCOPED_TRACE (font.getTypefaceName() + " " + font.getTypefaceStyle());
        // A width alone could come from a font that draws nothing, so the text is also painted and
        // its ink measured below.
        EXPECT_GT (font.getStringWidthFloat ("Mix"), 5.0f);
        auto image = ImageProbe::blank (80, 30);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Mix", image.getBounds(), juce::Justification::centred);
        EXPECT_GT (ImageProbe::paintedBounds (image, 64).getWidth(), 5);
    }
}

TEST_F (UiStyleKitTest, ArrowsTicksAndSignsAreDrawnNotBoxed)
{
    // The UI's labels use "→", "▾", "✓", "✕", "⚠" and "♫", and the Tune preview's headings "─";
    // the embedded faces lack them and borrow them, so each draws its own shape and not the face's
    // empty box.
    const auto outline = [] (const juce::Font& font, juce::juce_wchar c) {
        // The outline is turned into text so that two glyphs can be compared by shape.
        juce::Path path;
        font.getTypefacePtr()->getOutlineForGlyph ((int) c, path);
        return path.toString();
    };
    for (const auto& font : { uiFont (12), uiFontSemiBold (12), uiFontBold (12), uiCondensedFont (12) })
    {
        SCOPED_TRACE (font.getTypefaceName() + " " + font.getTypefaceStyle());
        // This is a private-use code point that ordinary fonts leave unassigned, so its outline
        // stands for the face's missing-glyph box.
        const auto box = outline (font, (juce::juce_wchar) 0x10fffd);
        for (const juce::juce_wchar c : { 0x2192, 0x2500, 0x25be, 0x2713, 0x2715, 0x26a0, 0x266b, 0x266d })
        {
            SCOPED_TRACE ((int) c);
            EXPECT_NE (outline (font, c), box);
            EXPECT_GT (font.getStringWidthFloat (juce::String::charToString (c)), 2.0f);
        }
        // Guards against a borrowed font taking over the whole face: a letter and an arrow must
        // still differ.
        EXPECT_NE (outline (font, 'A'), outline (font, 0x2192)); // the face's own letters stay its own
    }
}

TEST_F (UiStyleKitTest, IconsSitOnACentredGridSquare)
{
    // Empty, incomplete and meaningless path data must all draw nothing rather than fail.
    for (const auto* empty : { "", "M4 4", "nonsense" })
    {
        SCOPED_TRACE (empty);
        auto image = ImageProbe::blank (48, 24);
        juce::Graphics g (image);
        drawSvgPathIcon (g, empty, image.getBounds().toFloat(), juce::Colours::white, 2.0f);
        EXPECT_TRUE (ImageProbe::paintedBounds (image).isEmpty());
    }

    // The 24-unit grid fits the 24 pixel height at scale 1 and is centred in the 48 pixel width,
    // which shifts x by 12. The caps and half the stroke then widen the line by 1 on each side.
    auto image = ImageProbe::blank (48, 24);
    {
        juce::Graphics g (image);
        drawSvgPathIcon (g, "M2 12 L22 12", image.getBounds().toFloat(), juce::Colours::white, 2.0f);
    }
    // Grid x 2..22 lands at 14..34 with round caps one unit wide.
    EXPECT_EQ (ImageProbe::paintedBounds (image, 128), juce::Rectangle<int>::leftTopRightBottom (13, 11, 35, 13));
}

TEST_F (UiStyleKitTest, CloseIconAndLinkGlyph)
{
    auto plain = ImageProbe::blank (30, 30);
    {
        juce::Graphics g (plain);
        drawCloseIcon (g, { 0, 0, 30, 30 }, false);
    }
    // The strokes cross at the centre, so this pixel is fully covered and shows the icon's colour.
    EXPECT_TRUE (ImageProbe::near (plain.getPixelAt (15, 15), juce::Colour (0xff7c8aa0), 12));
    EXPECT_EQ (plain.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_TRUE (juce::Rectangle<int> (6, 6, 18, 18).contains (ImageProbe::paintedBounds (plain)));

    auto highlighted = ImageProbe::blank (30, 30);
    {
        juce::Graphics g (highlighted);
        drawCloseIcon (g, { 0, 0, 30, 30 }, true);
    }
    EXPECT_TRUE (ImageProbe::near (highlighted.getPixelAt (15, 15), juce::Colours::white, 12));
    // Sampled left of the cross, which stays within x 6 to 24, so only the faint highlight behind
    // it is seen: alpha 24 of 255.
    EXPECT_NEAR (highlighted.getPixelAt (3, 15).getAlpha(), 0x18, 2);

    auto link = ImageProbe::blank (48, 48);
    {
        juce::Graphics g (link);
        // The 24-unit glyph fills 48 pixels, so each grid unit is two pixels and pixel (24, 24) is
        // grid point (12, 12).
        drawLinkGlyph (g, { 0, 0, 48, 48 }, juce::Colours::green);
    }
    EXPECT_TRUE (ImageProbe::near (link.getPixelAt (24, 24), juce::Colours::green, 12)); // the bar
    EXPECT_EQ (link.getPixelAt (24, 14).getAlpha(), 0);                                   // between the brackets
    const auto bounds = ImageProbe::paintedBounds (link, 128);
    EXPECT_NEAR (bounds.getX(), 2, 1);   // grid x 2 minus half the stroke, doubled
    EXPECT_NEAR (bounds.getRight(), 46, 1);
    // The path itself stays in grid units; scaling happens only when it is drawn.
    EXPECT_EQ (linkGlyphPath().getBounds(), juce::Rectangle<float> (2.0f, 7.0f, 20.0f, 10.0f));
}

TEST_F (UiStyleKitTest, TabAndDiamondShapes)
{
    // Here 4 is the corner radius and 7 the length of the cuts. The right edge is at 110, so (109,
    // 11) is 1 + 1 = 2 from the corner and cut away, while (104, 12) is 6 + 2 = 8 and kept.
    const auto tab = roundedTabPath ({ 10, 10, 100, 40 }, 4, 7);
    EXPECT_EQ (tab.getBounds(), juce::Rectangle<float> (10, 10, 100, 40));
    EXPECT_TRUE (tab.contains (60, 30));
    EXPECT_FALSE (tab.contains (109, 11));  // top-right cut
    EXPECT_FALSE (tab.contains (11, 49));   // bottom-left cut
    EXPECT_TRUE (tab.contains (104, 12));   // top-right cut leaves this in
    // The rounding is centred on (14, 14); this point is about 5.2 from it, beyond the radius of
    // 4.
    EXPECT_FALSE (tab.contains (10.3f, 10.3f)); // top-left rounded

    const auto star = diamondPath ({ 50, 50 }, 10);
    EXPECT_NEAR (star.getBounds().getX(), 40.0f, 1.0e-4f);
    EXPECT_NEAR (star.getBounds().getBottom(), 60.0f, 1.0e-4f);
    EXPECT_TRUE (star.contains (50, 41));
    // Along the diagonal this point is about 5.7 from the centre, inside the notch's 6.2; the next
    // one is about 7.1.
    EXPECT_TRUE (star.contains (54, 46));   // just inside the notch at 0.62 r
    EXPECT_FALSE (star.contains (55, 45));  // beyond it
}

TEST_F (UiStyleKitTest, CardsAndInsetBoxes)
{
    ThemeStore::instance().setCurrentIndex (4); // Ember: orange accent
    auto image = ImageProbe::blank (100, 60);
    juce::Rectangle<float> box (0, 0, 100, 60);
    {
        juce::Graphics g (image);
        drawCard (g, box, true, false, ThemeStore::instance().accent());
    }
    // The box is passed by reference and comes back shrunk by half a pixel on each side, which
    // puts a thin outline on pixel centres. Each draw therefore needs its own box.
    EXPECT_EQ (box, juce::Rectangle<float> (0.5f, 0.5f, 99.0f, 59.0f));
    EXPECT_TRUE (ImageProbe::near (image.getPixelAt (0, 30), ThemeStore::instance().accent(), 40));
    // Two samples, near the top and near the bottom, show that the fill darkens downwards.
    EXPECT_TRUE (ImageProbe::near (image.getPixelAt (50, 4), juce::Colour (0xff0f0f14), 3));
    EXPECT_TRUE (ImageProbe::near (image.getPixelAt (50, 56), juce::Colour (0xff0a0a10), 3));

    // Given no colour, the accented outline takes the selected skin's accent.
    auto unspecified = ImageProbe::blank (100, 60);
    {
        juce::Graphics g (unspecified);
        juce::Rectangle<float> plainBox (0, 0, 100, 60);
        // A default-constructed colour is fully transparent, which the kit reads as no colour
        // given.
        drawCard (g, plainBox, true, false, juce::Colour());
    }
    EXPECT_TRUE (ImageProbe::near (unspecified.getPixelAt (0, 30), ThemeStore::instance().accent(), 40))
        << unspecified.getPixelAt (0, 30).toDisplayString (true);
    glimmerkey::test::writeReviewPicture (unspecified, "card-accent-from-skin.png");

    auto raised = ImageProbe::blank (100, 60);
    juce::Rectangle<float> raisedBox (0, 0, 100, 60);
    {
        juce::Graphics g (raised);
        drawCard (g, raisedBox, false, true, juce::Colours::red);
    }
    EXPECT_TRUE (ImageProbe::near (raised.getPixelAt (50, 4), juce::Colour (0xff141420), 3));
    // Red was passed but the card is not accented, so the colour must not appear anywhere.
    EXPECT_EQ (ImageProbe::countColour (raised, raised.getBounds(), juce::Colours::red, 60), 0);

    auto inset = ImageProbe::blank (40, 40);
    {
        juce::Graphics g (inset);
        drawInsetBox (g, { 0, 0, 40, 40 }, juce::Colours::transparentBlack);
    }
    // The fill is opaque and flat, so the centre can be matched exactly even with a transparent
    // outline colour.
    EXPECT_EQ (inset.getPixelAt (20, 20), juce::Colour (0xff07070c));
}

TEST_F (UiStyleKitTest, Captions)
{
    // Spaces go between the letters only, with none after the last one.
    EXPECT_EQ (spacedCaptionText ("Mix"), "M I X");
    EXPECT_EQ (spacedCaptionText (""), "");

    const juce::Colour rule (0xff1c1c26);
    auto image = ImageProbe::blank (200, 20, juce::Colours::black);
    {
        juce::Graphics g (image);
        drawSpacedCaption (g, { 0, 0, 200, 20 }, "Mix", 1.0f);
    }
    // The rule runs along the middle row to the right edge; over 15 of the last 20 pixels must
    // have its colour.
    EXPECT_GT (ImageProbe::countColour (image, { 180, 10, 20, 1 }, rule, 2), 15);
    const auto textWidth = uiFontSemiBold (9).getStringWidthFloat ("M I X");
    // Looks through the text and most of the 8 pixel gap after it: no run of 3 rule pixels may
    // start there, so the rule does not strike through the letters.
    EXPECT_LT (ImageProbe::longestRun (image, 10, 0, (int) textWidth + 7, rule), 3);
    EXPECT_GT (ImageProbe::countColour (image, { 0, 0, (int) textWidth + 2, 20 }, juce::Colour (0xff555568), 40), 3);

    // The caption leaves no useful space in 30 pixels, so the rule has to be left out.
    auto narrow = ImageProbe::blank (30, 20, juce::Colours::black);
    {
        juce::Graphics g (narrow);
        drawSpacedCaption (g, { 0, 0, 30, 20 }, "Mix", 1.0f);
    }
    EXPECT_LT (ImageProbe::longestRun (narrow, 10, 0, 30, rule), 3);

    auto centred = ImageProbe::blank (200, 20, juce::Colours::black);
    {
        juce::Graphics g (centred);
        drawCentredCaption (g, { 0, 0, 200, 20 }, "Mix", 1.0f);
    }
    EXPECT_GT (ImageProbe::countColour (centred, { 0, 10, 20, 1 }, rule, 2), 15);
    EXPECT_GT (ImageProbe::countColour (centred, { 180, 10, 20, 1 }, rule, 2), 15);
    // The centred text occupies these columns, so the rules on both sides must stop short of them.
    EXPECT_LT (ImageProbe::longestRun (centred, 10, 85, 115, rule), 3);
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
// The UI scale reaches a caption once, through the kit: its letters and its gaps grow together,
// and a caller's size factor multiplies on top of it (a caller that passed the UI scale as the
// factor would see its caption at the scale squared, as the pictures below show).
TEST_F (UiStyleKitTest, CaptionsTakeTheUiScaleOnceForTheirLettersAndTheirGaps)
{
    const juce::Colour rule (0xff1c1c26);
    // The scale stays as this call leaves it, so code that measures a font afterwards must set its
    // own scale first.
    const auto spaced = [&] (int percent, float factor) {
        store().uiScale = percent;
        auto image = ImageProbe::blank (400, 60, juce::Colours::black);
        juce::Graphics g (image);
        drawSpacedCaption (g, { 0, 0, 400, 60 }, "Mix", factor);
        return image;
    };
    // The rule's brightest channel is 0x26, below the 0x30 limit, so the box encloses the letters
    // alone. It is empty when nothing was drawn.
    const auto inkBox = [&] (const juce::Image& image) {
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) > 0x30) // brighter than the rule
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
        return box;
    };
    // Returns the first column where four rule pixels follow each other on the middle row, or -1
    // without a rule. Four in a row keep a stray antialiased letter pixel from counting.
    const auto ruleStart = [&] (const juce::Image& image) {
        for (int x = 0; x < image.getWidth(); ++x)
            if (ImageProbe::longestRun (image, 30, x, x + 4, rule) == 4)
                return x;
        return -1;
    };
    const auto at100 = spaced (100, 1.0f), at200 = spaced (200, 1.0f);
    // The tolerance is wide because letters this small are only a few pixels high, and one pixel
    // of rounding shifts the ratio noticeably.
    EXPECT_NEAR ((double) inkBox (at200).getHeight() / inkBox (at100).getHeight(), 2.0, 0.35);
    EXPECT_NEAR ((double) inkBox (at200).getWidth() / inkBox (at100).getWidth(), 2.0, 0.25);
    // The last picture left the scale at 200 %, which would double the measured width.
    store().uiScale = 100;
    const float width100 = uiFontSemiBold (9).getStringWidthFloat ("M I X");
    EXPECT_NEAR (ruleStart (at100), width100 + 8.0f, 1.5f);
    EXPECT_NEAR (ruleStart (at200), 2.0f * width100 + 16.0f, 2.5f) << "the gap before the rule grows with the letters";
    // A factor of 2 at 100 % draws what 200 % draws: one product, no second scale.
    const auto doubled = spaced (100, 2.0f);
    // Compared exactly, since 1 x 2 and 2 x 1 give the same size and so the same pixels.
    EXPECT_EQ (inkBox (doubled), inkBox (at200));
    EXPECT_EQ (ruleStart (doubled), ruleStart (at200));
    // A factor that is no number draws the caption at its own size.
    EXPECT_EQ (inkBox (spaced (100, std::nanf (""))), inkBox (at100));

    const auto centred = [&] (int percent) {
        store().uiScale = percent;
        auto image = ImageProbe::blank (400, 60, juce::Colours::black);
        juce::Graphics g (image);
        drawCentredCaption (g, { 0, 0, 400, 60 }, "Mix", 1.0f);
        return image;
    };
    const auto c100 = centred (100), c200 = centred (200);
    // Walks left from the first letter to the nearest rule pixel and returns the distance. Without
    // a rule it stops at column 0, giving the whole left margin.
    const auto gapBeside = [&] (const juce::Image& image) {
        const auto text = inkBox (image);
        int x = text.getX() - 1;
        while (x > 0 && ! ImageProbe::near (image.getPixelAt (x, 30), rule, 2))
            --x;
        return text.getX() - x;
    };
    EXPECT_NEAR ((double) inkBox (c200).getHeight() / inkBox (c100).getHeight(), 2.0, 0.35);
    // Both gaps are counted in whole pixels and the first is doubled, so an error of one pixel
    // there counts twice; 3 allows for that.
    EXPECT_NEAR (gapBeside (c200), 2.0 * gapBeside (c100), 3.0) << "the gaps beside the text grow with it";
}
} // namespace glimmerkey::test
