/*
 * Checks that note bodies drawn from kept pictures look like the same layers drawn directly, and
 * that the store of pictures keeps to its budget. A typical test records a body into a
 * NoteBodyLayers, renders it once with drawDirect and several times through a NoteBodyPictures,
 * then compares the two images channel by channel. Order matters: beginFrame comes before a
 * frame's draws, and a body has to be drawn in two frames before it has a picture. The tests
 * therefore loop over two or more frames first and look at the result afterwards.
 */
#include "pianoroll/paint/NoteBodyPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace glimmerkey;

namespace
{
/** A bent body as the notes pass records one: shadow, gradient fill and a light band. */
void recordBentBody (pianoroll::NoteBodyLayers& layers, float x, float y, juce::Colour top = juce::Colour (0xe04f9cf0),
                     float bandHeight = 1.5f)
{
    // The outline runs from x to x + 44 with both long edges curved, so its anti-aliased borders
    // cross pixels at many different fractions. That makes a picture placed slightly wrong show up
    // in the comparison.
    juce::Path ribbon;
    ribbon.startNewSubPath (x, y + 6.0f);
    ribbon.quadraticTo (x + 20.0f, y - 4.0f, x + 44.0f, y + 3.0f);
    ribbon.lineTo (x + 44.0f, y + 11.0f);
    ribbon.quadraticTo (x + 20.0f, y + 4.0f, x, y + 13.0f);
    ribbon.closeSubPath();
    // Clearing first lets a test record into the same layers object again, as the scrolling test
    // does for the moved body.
    layers.clear();
    // The shadow's half-pixel offset pushes the body's extent to about x + 46.5 and y + 15.5, so a
    // picture sized from the ribbon alone would cut it off.
    layers.add (juce::FillType (juce::Colour (0x38000000)), ribbon, juce::AffineTransform::translation (2.5f, 2.5f));
    layers.add (juce::ColourGradient::vertical (top, y, juce::Colour (0xe01d4ed8), y + 14.0f), ribbon);
    // This overload hands back the new layer's shape by reference, and the band is added to it in
    // place.
    auto& band = layers.add (juce::FillType (juce::Colour (0x33ffffff)));
    band.addRectangle (x + 2.0f, y + 5.0f, 40.0f, bandHeight);
}

/** A frame of the roll's background with `paint` over it, at `scale` device pixels per pixel. */
juce::Image bodyFrame (float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, (int) (80 * scale), (int) (40 * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff1b1d24));
    // The scale is added after the background fill and before paint, so callers give positions in
    // roll pixels: at scale 2, x = 10 lands on device pixel 20.
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

/** The largest per-channel difference, and how many pixels differ at all. */
int worstBodyDifference (const juce::Image& a, const juce::Image& b, int& differing)
{
    int worst = 0;
    differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // Both images are read at a's coordinates, so they must be the same size, which holds
            // when both come from bodyFrame at one scale.
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // The channels are unsigned bytes but are promoted to int before the subtraction, so 3
            // - 5 gives -2 and std::abs makes it 2.
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            worst = juce::jmax (worst, d);
            differing += d > 0 ? 1 : 0;
        }
    return worst;
}
} // namespace

TEST (NoteBodyPictures, AKeptPictureShowsWhatADirectDrawShows)
{
    struct Case
    {
        float scale, x, y;
    };
    // The first case sits on whole device pixels and the others do not: 7.25 at scale 2 is device
    // x 14.5, and 20.1 at scale 1.5 is 30.15. A picture has to hold that fraction, not just the
    // shape.
    const Case cases[] = { { 1.0f, 10.0f, 12.0f }, { 1.0f, 13.37f, 9.81f }, { 2.0f, 7.25f, 10.6f }, { 1.5f, 20.1f, 14.45f } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.scale) + " at " + juce::String (k.x) + "," + juce::String (k.y));
        pianoroll::NoteBodyLayers layers;
        recordBentBody (layers, k.x, k.y);
        const auto direct = bodyFrame (k.scale, [&] (juce::Graphics& g) { layers.drawDirect (g); });

        // A new store for each case keeps size() a count of this one body.
        pianoroll::NoteBodyPictures pictures;
        juce::Image kept;
        // Frame 0 draws directly, frame 1 makes the picture and frame 2 draws from one that
        // already exists. The image left in kept after the loop is that last one.
        for (int frame = 0; frame < 3; ++frame)
        {
            pictures.beginFrame();
            kept = bodyFrame (k.scale, [&] (juce::Graphics& g) { pictures.draw (g, layers); });
            // A body seen for the first time is drawn directly; the second sight keeps a picture.
            EXPECT_EQ (pictures.size(), frame == 0 ? 0u : 1u);
        }
        int differing = 0;
        // Compositing the layers first rounds differently: by up to three levels, four at a
        // fractional scale. A picture put a pixel off would differ by far more along every edge.
        EXPECT_LE (worstBodyDifference (kept, direct, differing), k.scale == std::floor (k.scale) ? 3 : 4);
        // Limits how widely the small rounding differences may spread: at scale 1 the frame has
        // 3,200 pixels, so fewer than 320 may differ.
        EXPECT_LT (differing, kept.getWidth() * kept.getHeight() / 10);
    }
}

TEST (NoteBodyPictures, ABodyThatChangedIsNeverDrawnFromAnOldPicture)
{
    struct Case
    {
        const char* name;
        std::function<void (pianoroll::NoteBodyLayers&)> record;
    };
    // Each entry departs from the body at 10, 12 in one respect: place, colour, number of layers
    // or shape. The quarter pixel is not a whole device pixel at scale 1, so shifting the old
    // picture could not give the right edges.
    const Case cases[] = {
        { "moved by a quarter pixel", [] (auto& l) { recordBentBody (l, 10.25f, 12.0f); } },
        { "another fill colour", [] (auto& l) { recordBentBody (l, 10.0f, 12.0f, juce::Colour (0xe0f04f4f)); } },
        { "a layer more", [] (auto& l) { recordBentBody (l, 10.0f, 12.0f); l.add (juce::FillType (juce::Colours::white)).addEllipse (30.0f, 14.0f, 6.0f, 6.0f); } },
        { "a layer fewer", [] (auto& l) {
              // Records the full body and copies over layers 0 and 1, the shadow and the gradient
              // fill, which leaves out the light band.
              pianoroll::NoteBodyLayers full;
              recordBentBody (full, 10.0f, 12.0f);
              l.clear();
              l.add (full.fill (0), full.shape (0));
              l.add (full.fill (1), full.shape (1));
          } },
        { "a thicker band", [] (auto& l) { recordBentBody (l, 10.0f, 12.0f, juce::Colour (0xe04f9cf0), 2.5f); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pianoroll::NoteBodyPictures pictures;
        pianoroll::NoteBodyLayers before;
        recordBentBody (before, 10.0f, 12.0f);
        for (int frame = 0; frame < 3; ++frame)
        {
            pictures.beginFrame();
            bodyFrame (1.0f, [&] (juce::Graphics& g) { pictures.draw (g, before); });
        }
        // Stops here unless the old picture exists; without one, the comparison below would have
        // nothing stale to catch.
        ASSERT_EQ (pictures.size(), 1u);

        pianoroll::NoteBodyLayers after;
        c.record (after);
        pictures.beginFrame();
        const auto shown = bodyFrame (1.0f, [&] (juce::Graphics& g) { pictures.draw (g, after); });
        const auto expected = bodyFrame (1.0f, [&] (juce::Graphics& g) { after.drawDirect (g); });
        int differing = 0;
        // No rounding allowance is needed: the changed body is seen for the first time, so it is
        // drawn directly, just like the expected image.
        EXPECT_EQ (worstBodyDifference (shown, expected, differing), 0);
    }
}

TEST (NoteBodyPictures, ABodyAScrollingViewMovedByWholeDevicePixelsKeepsItsPictureAtItsNewPlace)
{
    struct Case
    {
        float scale, x, y, dx, dy; ///< the move in roll pixels: whole device pixels
    };
    // At scale 2 the move of -2.5, 4.5 roll pixels is -5, 9 device pixels. Adding the move in
    // floats can alter the last bits of the position, so a match has to bear tiny differences in
    // the fraction.
    const Case cases[] = { { 1.0f, 10.3f, 12.7f, 7.0f, -3.0f }, { 2.0f, 10.3f, 12.7f, -2.5f, 4.5f }, { 1.0f, 13.0f, 9.0f, 21.0f, 0.0f } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.scale) + " by " + juce::String (k.dx) + "," + juce::String (k.dy));
        pianoroll::NoteBodyPictures pictures;
        pianoroll::NoteBodyLayers layers;
        recordBentBody (layers, k.x, k.y);
        for (int frame = 0; frame < 2; ++frame)
        {
            pictures.beginFrame();
            bodyFrame (k.scale, [&] (juce::Graphics& g) { pictures.draw (g, layers); });
        }
        ASSERT_EQ (pictures.size(), 1u);

        // The body is recorded again at its new place instead of being drawn through a
        // translation, so the store has to recognise the shape by itself.
        recordBentBody (layers, k.x + k.dx, k.y + k.dy);
        const auto direct = bodyFrame (k.scale, [&] (juce::Graphics& g) { layers.drawDirect (g); });
        pictures.beginFrame();
        const auto kept = bodyFrame (k.scale, [&] (juce::Graphics& g) { pictures.draw (g, layers); });
        EXPECT_EQ (pictures.size(), 1u) << "drawn from the picture it had";
        int differing = 0;
        EXPECT_LE (worstBodyDifference (kept, direct, differing), 3) << "and put where the body now lies";
        EXPECT_LT (differing, kept.getWidth() * kept.getHeight() / 10);
    }
}

TEST (NoteBodyPictures, KeptPicturesStayWithinTheirPixelBudget)
{
    pianoroll::NoteBodyPictures pictures;
    juce::Image target (juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());
    juce::Graphics g (target);
    pianoroll::NoteBodyLayers layers;
    // The column i % 50 sets x and width, and the row i / 50 sets y and height, so no two bodies
    // share a size. Body 107 is column 7, row 2: 40.21 by 16.06 at 3.5, 0.5. At scale 2 the
    // furthest body starts at device 49, 39.5, so all of them reach into the 64 x 64 target.
    const auto body = [&] (int i) {
        layers.clear();
        // Every body a different shape (a body moved by whole pixels keeps its picture): 4,000
        // bodies of about 85 x 37 device pixels at scale 2, more than the budget.
        layers.add (juce::FillType (juce::Colours::orange))
            .addRectangle ((float) (i % 50) * 0.5f, (float) (i / 50) * 0.25f, 40.0f + (float) (i % 50) * 0.03f, 16.0f + (float) (i / 50) * 0.03f);
    };
    g.addTransform (juce::AffineTransform::scale (2.0f));
    std::int64_t peak = 0;
    // The first frame only makes the bodies known; pictures can be kept from the second on, and
    // the later frames press against a store that has already been filled.
    for (int frame = 0; frame < 4; ++frame)
    {
        pictures.beginFrame();
        for (int i = 0; i < 4000; ++i)
        {
            body (i);
            pictures.draw (g, layers);
        }
        peak = juce::jmax (peak, pictures.pixels());
    }
    EXPECT_GT (pictures.size(), 0u);
    EXPECT_LE (peak, pianoroll::NoteBodyPictures::maxPixels);

    // A body larger than a picture may be is always drawn directly.
    pictures.clear();
    layers.clear();
    // At scale 2 this is 2,000 x 800 device pixels, or 1.6 million for a single body.
    layers.add (juce::FillType (juce::Colours::orange)).addRectangle (0.0f, 0.0f, 1000.0f, 400.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        pictures.beginFrame();
        pictures.draw (g, layers);
    }
    EXPECT_EQ (pictures.size(), 0u);

    // Bodies no longer drawn are let go once the budget runs short.
    pictures.clear();
    for (int frame = 0; frame < 2; ++frame)
    {
        pictures.beginFrame();
        for (int i = 0; i < 4000; ++i)
        {
            body (i);
            pictures.draw (g, layers);
        }
    }
    const auto full = pictures.size();
    // Frames begin with nothing drawn in them, so every kept picture goes unused while the store
    // is still full from the loop above. The count has to fall, though not necessarily to zero.
    for (int frame = 0; frame < 10; ++frame)
        pictures.beginFrame();
    EXPECT_LT (pictures.size(), full);
}

TEST (NoteBodyPictures, TheFinishKeyIsPartOfWhatAPictureIsMatchedBy)
{
    // The shading bands are drawn by a finishing step that only runs without a matching picture:
    // bands of another depth over the same outline must not come from the old picture.
    pianoroll::NoteBodyPictures pictures;
    pianoroll::NoteBodyLayers layers;
    const auto paintWith = [&] (float depth) {
        recordBentBody (layers, 10.0f, 12.0f);
        // The recorded layers are the same for both depths, so the key is the one thing that tells
        // the two bodies apart.
        layers.setFinishKey ({ 0.0f, depth, 3.0f, 1.0f });
        return bodyFrame (1.0f, [&] (juce::Graphics& g) {
            pictures.draw (g, layers, [depth] (juce::Graphics& to) {
                to.setColour (depth > 1.0f ? juce::Colours::red : juce::Colours::white);
                to.fillRect (juce::Rectangle<float> (20.0f, 18.0f, 6.0f, 4.0f));
            });
        });
    };
    for (int frame = 0; frame < 3; ++frame)
    {
        pictures.beginFrame();
        // Pixel 22, 19 lies wholly inside the band, which spans 20 to 26 by 18 to 22, so its
        // colour comes out exact. Checking it in all three frames shows that the band is there
        // when drawn directly and also inside the kept picture.
        EXPECT_EQ (paintWith (1.0f).getPixelAt (22, 19), juce::Colours::white);
    }
    ASSERT_EQ (pictures.size(), 1u);
    pictures.beginFrame();
    EXPECT_EQ (paintWith (2.0f).getPixelAt (22, 19), juce::Colours::red);
}

TEST (NoteBodyPictures, ABodyCutToAClipIsCutTheSameWhenDrawnFromItsPicture)
{
    // The cut runs through the ribbon, so a picture made without it would show the rest.
    const juce::Rectangle<int> cuts[] = { { 0, 0, 30, 40 }, { 20, 14, 40, 8 } };
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE (cut.toString());
        pianoroll::NoteBodyLayers layers;
        recordBentBody (layers, 10.0f, 12.0f);
        const auto direct = bodyFrame (1.0f, [&] (juce::Graphics& g) {
            g.reduceClipRegion (cut);
            layers.drawDirect (g);
        });
        pianoroll::NoteBodyPictures pictures;
        juce::Image kept;
        for (int frame = 0; frame < 3; ++frame)
        {
            pictures.beginFrame();
            // The cut is handed to drawCut and no clip is set on g, unlike the direct drawing
            // above, so the trimming has to come from drawCut. The finishing step is empty because
            // these layers need none.
            kept = bodyFrame (1.0f, [&] (juce::Graphics& g) { pictures.drawCut (g, layers, cut, [] (juce::Graphics&) {}); });
        }
        EXPECT_EQ (pictures.size(), 1u);
        int differing = 0;
        EXPECT_LE (worstBodyDifference (kept, direct, differing), 3);
        EXPECT_LT (differing, kept.getWidth() * kept.getHeight() / 10);
    }
}
