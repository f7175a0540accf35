/*
 * Holds two direct picture copies, one by visible spans and one for opaque pictures, to the exact
 * pixels of JUCE's own image draw. A shared frame builder sets up background, origin, scale and
 * clip, then hands the graphics and a placement to a callback, so the reference and the copy
 * differ only in the call under test. Where a copy must decline, the frame is compared with one
 * that nothing was drawn on. The last test repeats both copies through a renderer that wraps
 * JUCE's software one.
 */
#include "pianoroll/paint/PictureBlit.h"
#include "uikit/ShapeBoxRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace glimmerkey;

namespace
{
/** A kept-picture-like drawing: a translucent curved ribbon with empty corners and empty rows,
    and an opaque dot, so spans start and end mid-row and some rows hold nothing. */
juce::Image blitPicture()
{
    // The image is cleared to transparent, so whatever the shapes miss has alpha 0. The software
    // image type keeps the drawing in JUCE's software renderer on every platform.
    juce::Image picture (juce::Image::ARGB, 48, 30, true, juce::SoftwareImageType());
    juce::Graphics g (picture);
    juce::Path ribbon;
    // The ribbon's upper edge climbs no higher than about y 5.3 and its lower edge ends at y 19,
    // so the first five rows are empty too, and the columns left of x 2 and right of x 45 stay
    // clear.
    ribbon.startNewSubPath (2.0f, 12.0f);
    ribbon.quadraticTo (20.0f, 1.0f, 45.0f, 8.0f);
    ribbon.lineTo (45.0f, 14.0f);
    ribbon.quadraticTo (20.0f, 8.0f, 2.0f, 19.0f);
    ribbon.closeSubPath();
    // Alpha falls from 0xe0 at the top to 0x80 at y 20, so the ribbon's pixels have to be blended
    // with what is under them; a plain overwrite would give other colours.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xe04f9cf0), 0.0f, juce::Colour (0x801d4ed8), 20.0f));
    g.fillPath (ribbon);
    g.setColour (juce::Colours::orange);
    g.fillEllipse (30.0f, 22.0f, 5.5f, 5.5f); // rows 20..21 and 28..29 stay empty
    return picture;
}

struct BlitContext
{
    const char* name;
    juce::Image::PixelFormat format;
    float scale;                        ///< the context's device pixels per pixel
    juce::Point<int> origin;            ///< setOrigin before drawing
    juce::Rectangle<int> clip;          ///< reduceClipRegion (empty: none)
    juce::Rectangle<int> excluded;      ///< excludeClipRegion (empty: none): a clip of several rectangles
    juce::Point<float> place;           ///< where the picture's corner goes, in device pixels
};

/** A frame with a patterned background and the picture drawn over it by `draw`. */
juce::Image blitFrame (const BlitContext& c, const std::function<void (juce::Graphics&, const juce::AffineTransform&)>& draw)
{
    juce::Image frame (c.format, 90, 60, true, juce::SoftwareImageType());
    juce::Graphics g (frame);
    for (int y = 0; y < 60; y += 6)
        for (int x = 0; x < 90; x += 6)
        {
            // Every 6 px square gets a colour of its own from its position, so wrong blending or a
            // shifted picture shows up in the comparison. The largest values are 84 * 2 = 168 and
            // 54 * 3 = 162, which fit in a byte.
            g.setColour (juce::Colour ((juce::uint8) (x * 2), (juce::uint8) (y * 3), (juce::uint8) 90, (juce::uint8) 255));
            g.fillRect (x, y, 6, 6);
        }
    g.setOrigin (c.origin);
    g.addTransform (juce::AffineTransform::scale (c.scale));
    // Both clips are set after the origin and the scale and are read in that space: { 5, 3, 30, 20
    // } at scale 2 covers device columns 10 to 69 and rows 6 to 45.
    if (! c.clip.isEmpty())
        g.reduceClipRegion (c.clip);
    if (! c.excluded.isEmpty())
        g.excludeClipRegion (c.excluded);
    const float inv = 1.0f / c.scale;
    // An image is drawn with the opacity of the current fill, so it is set to an opaque colour
    // here; a callback may still lower it.
    g.setColour (juce::Colours::black);
    // The inverse scale cancels the context's own, so the picture lands at its full size. At scale
    // 2 and place (21, 11) it is halved and moved to (10.5, 5.5), which the context doubles back
    // to (21, 11). An origin set above is added on top: place (20, 10) with origin (7, -3) ends at
    // (27, 7).
    draw (g, juce::AffineTransform::scale (inv).translated (c.place.x * inv, c.place.y * inv));
    return frame;
}

// Compares exactly, with no tolerance. The loops run over the first image's size, so both images
// must be equally large.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return differing;
}
} // namespace

TEST (PictureBlit, LeavesEveryPixelAsJucesOwnImageDrawDoes)
{
    const auto picture = blitPicture();
    // Spans are counted in the picture's own rows and columns, so one set serves every placement
    // and clip below.
    const auto spans = pianoroll::PictureSpans::of (picture);
    const BlitContext cases[] = {
        { "inside, ARGB frame", juce::Image::ARGB, 1.0f, {}, {}, {}, { 20.0f, 10.0f } },
        { "inside, RGB frame", juce::Image::RGB, 1.0f, {}, {}, {}, { 20.0f, 10.0f } },
        { "over the top-left edge", juce::Image::ARGB, 1.0f, {}, {}, {}, { -17.0f, -9.0f } },
        { "over the bottom-right edge", juce::Image::RGB, 1.0f, {}, {}, {}, { 70.0f, 45.0f } },
        { "wholly outside", juce::Image::ARGB, 1.0f, {}, {}, {}, { 95.0f, 10.0f } },
        { "moved origin", juce::Image::ARGB, 1.0f, { 7, -3 }, {}, {}, { 20.0f, 10.0f } },
        { "clipped to a rectangle", juce::Image::ARGB, 1.0f, {}, { 25, 12, 20, 9 }, {}, { 20.0f, 10.0f } },
        { "clip of several rectangles", juce::Image::RGB, 1.0f, {}, {}, { 30, 14, 12, 6 }, { 20.0f, 10.0f } },
        { "double-scale context", juce::Image::ARGB, 2.0f, {}, { 5, 3, 30, 20 }, {}, { 21.0f, 11.0f } },
        { "a fraction off whole pixels", juce::Image::ARGB, 1.0f, {}, {}, {}, { 20.04f, 10.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto expected = blitFrame (c, [&] (juce::Graphics& g, const juce::AffineTransform& placement) {
            g.drawImageTransformed (picture, placement);
        });
        const auto blitted = blitFrame (c, [&] (juce::Graphics& g, const juce::AffineTransform& placement) {
            // True means the draw was dealt with, not that pixels changed: the picture placed at x
            // 95 lies past the 90 px frame and must still be accepted. So must the offset of 0.04
            // px, with the pixels JUCE gives it.
            EXPECT_TRUE (pianoroll::blitPictureSpans (g, picture, spans, placement));
        });
        EXPECT_EQ (differingPixels (expected, blitted), 0);
    }
}

TEST (PictureBlit, DeclinesWhatItCannotCopyExactlyAndDrawsNothing)
{
    const auto picture = blitPicture();
    const auto spans = pianoroll::PictureSpans::of (picture);
    const BlitContext plain { "plain", juce::Image::ARGB, 1.0f, {}, {}, {}, { 20.0f, 10.0f } };
    // The background alone, with a callback that draws nothing: what a declined attempt has to
    // leave behind.
    const auto untouched = blitFrame (plain, [] (juce::Graphics&, const juce::AffineTransform&) {});

    struct Case
    {
        const char* name;
        std::function<bool (juce::Graphics&, const juce::AffineTransform&)> attempt;
    };
    const Case cases[] = {
        { "half a pixel off", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             // The placement moves from x 20 to x 20.5, where no picture column falls on a single
             // frame column.
             return pianoroll::blitPictureSpans (g, picture, spans, t.translated (0.5f, 0.0f)); } },
        { "scaled", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             // Scaling acts on the whole placement: the picture grows by half and its corner moves
             // from (20, 10) to (30, 15).
             return pianoroll::blitPictureSpans (g, picture, spans, t.scaled (1.5f)); } },
        { "translucent colour", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             g.setOpacity (0.5f);
             return pianoroll::blitPictureSpans (g, picture, spans, t); } },
        { "clipped to a path", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             juce::Path disc;
             // The disc lies over the place the picture would take, so anything drawn despite the
             // clip's curved edge would show in the comparison.
             disc.addEllipse (20.0f, 10.0f, 30.0f, 20.0f);
             g.reduceClipRegion (disc);
             return pianoroll::blitPictureSpans (g, picture, spans, t); } },
        { "spans of another picture", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             // Ten rows of spans are offered for a picture of thirty rows.
             const juce::Image other (juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
             return pianoroll::blitPictureSpans (g, picture, pianoroll::PictureSpans::of (other), t); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto frame = blitFrame (plain, [&] (juce::Graphics& g, const juce::AffineTransform& placement) {
            EXPECT_FALSE (c.attempt (g, placement));
        });
        // A refusal has to come before the first pixel: a caller that then fell back on an
        // ordinary draw would blend the part already drawn twice.
        EXPECT_EQ (differingPixels (untouched, frame), 0);
    }
}

TEST (PictureBlit, SpansCoverEveryVisiblePixelAndSkipEmptyRows)
{
    const auto picture = blitPicture();
    const auto spans = pianoroll::PictureSpans::of (picture);
    // One entry for each picture row; the loop below indexes by row, so a wrong size must stop the
    // test here.
    ASSERT_EQ ((int) spans.begin.size(), picture.getHeight());
    int emptyRows = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        // A span runs from b up to but not including e; a row with b >= e holds nothing.
        const int b = spans.begin[(size_t) y], e = spans.end[(size_t) y];
        emptyRows += b >= e ? 1 : 0;
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() != 0)
            {
                EXPECT_TRUE (x >= b && x < e) << x << "," << y;
            }
        if (b < e)
        {
            // Both ends must sit on visible pixels. Without this, spans as wide as the whole
            // picture would pass the coverage check above.
            EXPECT_NE (picture.getPixelAt (b, y).getAlpha(), 0);
            EXPECT_NE (picture.getPixelAt (e - 1, y).getAlpha(), 0);
        }
    }
    EXPECT_GE (emptyRows, 2);
}

namespace
{
/** An opaque picture as the grid keeps one: a backdrop with translucent stripes and a soft disc
    over it, in the given format. */
juce::Image opaquePicture (juce::Image::PixelFormat format)
{
    // The image is not cleared on creation; the opaque fill below covers every pixel before the
    // translucent shapes are blended in, so the result stays opaque.
    juce::Image picture (format, 40, 26, false, juce::SoftwareImageType());
    juce::Graphics g (picture);
    g.setColour (juce::Colour (0xff20242c));
    g.fillAll();
    for (int x = 1; x < 40; x += 5)
    {
        // The hue turns with x, so no two stripes look alike. Each starts 0.3 px into a column and
        // is 1.4 px wide: the first runs from 1.3 to 2.7 and covers 0.7 of columns 1 and 2, which
        // gives soft edges.
        g.setColour (juce::Colour (0x60f0c040).withRotatedHue ((float) x / 40.0f));
        g.fillRect (juce::Rectangle<float> ((float) x + 0.3f, 0.0f, 1.4f, 26.0f));
    }
    g.setColour (juce::Colour (0x9040a0ff));
    g.fillEllipse (8.5f, 5.2f, 17.0f, 13.0f);
    return picture;
}
} // namespace

TEST (PictureBlit, AnOpaquePictureIsCopiedAsJucesOwnImageDrawLeavesIt)
{
    struct Case
    {
        BlitContext context;
        juce::Rectangle<int> area; ///< the part of the picture copied
    };
    const Case cases[] = {
        { { "whole, ARGB frame", juce::Image::ARGB, 1.0f, {}, {}, {}, { 20.0f, 10.0f } }, { 0, 0, 40, 26 } },
        { { "whole, RGB frame", juce::Image::RGB, 1.0f, {}, {}, {}, { 20.0f, 10.0f } }, { 0, 0, 40, 26 } },
        { { "a part, moved origin", juce::Image::ARGB, 1.0f, { 7, -3 }, {}, {}, { 20.0f, 10.0f } }, { 5, 4, 21, 13 } },
        { { "a part reaching past the picture", juce::Image::RGB, 1.0f, {}, {}, {}, { 3.0f, 30.0f } }, { 30, 10, 30, 30 } },
        { { "over the top-left edge", juce::Image::ARGB, 1.0f, {}, {}, {}, { -17.0f, -9.0f } }, { 0, 0, 40, 26 } },
        { { "over the bottom-right edge", juce::Image::RGB, 1.0f, {}, {}, {}, { 70.0f, 45.0f } }, { 0, 0, 40, 26 } },
        { { "wholly outside", juce::Image::ARGB, 1.0f, {}, {}, {}, { 95.0f, 10.0f } }, { 0, 0, 40, 26 } },
        { { "clipped to a rectangle", juce::Image::ARGB, 1.0f, {}, { 25, 12, 20, 9 }, {}, { 20.0f, 10.0f } }, { 0, 0, 40, 26 } },
        { { "clip of several rectangles", juce::Image::RGB, 1.0f, {}, {}, { 30, 14, 12, 6 }, { 20.0f, 10.0f } }, { 2, 2, 30, 20 } },
        { { "double-scale context", juce::Image::ARGB, 2.0f, {}, { 5, 3, 30, 20 }, {}, { 21.0f, 11.0f } }, { 0, 0, 40, 26 } },
        { { "a fraction off whole pixels", juce::Image::ARGB, 1.0f, {}, {}, {}, { 20.04f, 10.0f } }, { 0, 0, 40, 26 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.context.name);
        // The picture is made in the frame's format for each case, since a copy between formats is
        // declined.
        const auto picture = opaquePicture (c.context.format);
        const auto expected = blitFrame (c.context, [&] (juce::Graphics& g, const juce::AffineTransform& placement) {
            // The reference is cut to the picture first: { 30, 10, 30, 30 } on a 40 by 26 picture
            // leaves { 30, 10, 10, 16 }. The clipped image starts at its own corner, so the
            // translation by (30, 10) puts it back where it lay before the placement is applied.
            const auto part = c.area.getIntersection (picture.getBounds());
            g.drawImageTransformed (picture.getClippedImage (part),
                                    juce::AffineTransform::translation ((float) part.getX(), (float) part.getY()).followedBy (placement));
        });
        const auto copied = blitFrame (c.context, [&] (juce::Graphics& g, const juce::AffineTransform& placement) {
            // The area is passed uncut, so limiting it to the picture's bounds is left to the
            // copy.
            EXPECT_TRUE (pianoroll::copyOpaquePicture (g, picture, c.area, placement));
        });
        EXPECT_EQ (differingPixels (expected, copied), 0);
    }
}

TEST (PictureBlit, DeclinesAnOpaqueCopyItCannotMakeExactlyAndDrawsNothing)
{
    const BlitContext plain { "plain", juce::Image::ARGB, 1.0f, {}, {}, {}, { 20.0f, 10.0f } };
    const auto untouched = blitFrame (plain, [] (juce::Graphics&, const juce::AffineTransform&) {});
    // The plain frame is ARGB, so the RGB picture serves the format case alone and the other cases
    // use the ARGB one, which leaves a single reason to decline in each.
    const auto argb = opaquePicture (juce::Image::ARGB), rgb = opaquePicture (juce::Image::RGB);
    struct Case
    {
        const char* name;
        std::function<bool (juce::Graphics&, const juce::AffineTransform&)> attempt;
    };
    const Case cases[] = {
        { "another format than the frame's", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             return pianoroll::copyOpaquePicture (g, rgb, rgb.getBounds(), t); } },
        { "half a pixel off", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             return pianoroll::copyOpaquePicture (g, argb, argb.getBounds(), t.translated (0.5f, 0.0f)); } },
        { "scaled", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             return pianoroll::copyOpaquePicture (g, argb, argb.getBounds(), t.scaled (1.5f)); } },
        { "translucent colour", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             g.setOpacity (0.5f);
             return pianoroll::copyOpaquePicture (g, argb, argb.getBounds(), t); } },
        { "clipped to a path", [&] (juce::Graphics& g, const juce::AffineTransform& t) {
             juce::Path disc;
             disc.addEllipse (20.0f, 10.0f, 30.0f, 20.0f);
             g.reduceClipRegion (disc);
             return pianoroll::copyOpaquePicture (g, argb, argb.getBounds(), t); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto frame = blitFrame (plain, [&] (juce::Graphics& g, const juce::AffineTransform& placement) {
            EXPECT_FALSE (c.attempt (g, placement));
        });
        EXPECT_EQ (differingPixels (untouched, frame), 0);
    }
    // What a picture kept for copying is made in: the format of the frame drawn into.
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        juce::Image frame (format, 8, 8, true, juce::SoftwareImageType());
        juce::Graphics g (frame);
        // The format can be asked before anything is drawn, so a picture can be made to match
        // first.
        EXPECT_EQ (pianoroll::targetFormatOf (g), format);
    }
}

TEST (PictureBlit, AWindowsRendererStillTakesTheBlitAndTheCopy)
{
    // A window paints through the kit's renderer over JUCE's: the kept pictures are copied there
    // as in an image's own paint, pixel for pixel.
    const auto picture = blitPicture();
    const auto spans = pianoroll::PictureSpans::of (picture);
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        SCOPED_TRACE (format == juce::Image::ARGB ? "ARGB frame" : "RGB frame");
        const auto opaque = opaquePicture (format);
        // The opaque picture goes 30 right and 25 down from here, to (50, 35). There it covers
        // part of the orange dot, so both frames must draw the two pictures in the same order, and
        // its last row falls off the 60 px frame.
        const auto placement = juce::AffineTransform::translation (20.0f, 10.0f);
        juce::Image expected (format, 90, 60, true, juce::SoftwareImageType());
        {
            juce::Graphics g (expected);
            g.drawImageTransformed (picture, placement);
            g.drawImageTransformed (opaque, placement.translated (30.0f, 25.0f));
        }
        juce::Image window (format, 90, 60, true, juce::SoftwareImageType());
        {
            // The wrapper takes ownership of the software renderer, which draws into the window
            // image. The graphics refers to the wrapper and is declared after it, so it goes first
            // when the block ends, before the pixels are compared.
            uikit::ShapeBoxRenderer renderer (std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (window));
            juce::Graphics g (renderer);
            // The format has to be found through the wrapper, which is not itself JUCE's software
            // renderer.
            EXPECT_EQ (pianoroll::targetFormatOf (g), format);
            EXPECT_TRUE (pianoroll::blitPictureSpans (g, picture, spans, placement));
            EXPECT_TRUE (pianoroll::copyOpaquePicture (g, opaque, opaque.getBounds(), placement.translated (30.0f, 25.0f)));
        }
        EXPECT_EQ (differingPixels (expected, window), 0);
    }
}
