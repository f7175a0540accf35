// The image overlay as a user meets it: a picture file imported (PNG, JPEG, GIF, BMP, an animated
// GIF playing its frames) or refused with
// a message (broken, not a picture, far too large), and the IMAGE panel's sliders, lock and
// Clear Image button.
#include "files/gif/GifBuilder.h"
#include "files/picture/BmpBuilder.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/overlay/ImageOverlayPanel.h"
#include "pianoroll/support/RollBench.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::ImageOverlayPanelBoxes;

namespace imageoverlaypanel
{
// Colours alternate along rows and columns: (0, 0) is navy, (1, 0) and (0, 1) are orange.
juce::Image checkerboard (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, ((x + y) % 2) != 0 ? juce::Colours::orange : juce::Colours::navy);
    return image;
}

// Encodes `image` with the given format and hands the file back, so a call can sit inside a table
// of cases. The stream is destroyed, and so flushed, before the caller gets the file.
juce::File writeImage (const juce::File& file, juce::ImageFileFormat& format, const juce::Image& image)
{
    // A juce::FileOutputStream on an existing file starts at its end, so old bytes would stay in
    // front of the new picture.
    file.deleteFile();
    juce::FileOutputStream out (file);
    format.writeImageToStream (image, out);
    return file;
}

/** A 1 x 1 GIF89a: one red pixel. */
const unsigned char onePixelGif[] = { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
                                      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b };

// The CRC-32 that a PNG chunk carries, worked out bit by bit without a table. A decoder may reject
// a chunk whose sum is wrong, and then the huge picture would be refused for damage rather than
// for its size.
std::uint32_t crc32 (const juce::MemoryBlock& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        crc ^= (std::uint8_t) bytes[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes one PNG chunk: length, type, data, checksum. `type` must have at least four characters.
// Empty data is fine: IEND comes out as twelve bytes, with a length of 0.
void appendChunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& data)
{
    // The length counts the data alone, while the checksum covers the type as well, which is why
    // the two are joined in `typed` first.
    out.writeIntBigEndian ((int) data.getSize());
    juce::MemoryBlock typed (type, 4);
    typed.append (data.getData(), data.getSize());
    out.write (typed.getData(), typed.getSize());
    out.writeIntBigEndian ((int) crc32 (typed));
}

/** A PNG that declares 20,000 x 20,000 pixels (with a token of data): decoding it would take 1.6 GB. */
juce::File writeHugePng (const juce::File& file)
{
    juce::MemoryOutputStream out;
    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    out.write (signature, sizeof (signature));
    juce::MemoryOutputStream header;
    header.writeIntBigEndian (20000);
    header.writeIntBigEndian (20000);
    // Eight bits a channel, RGBA, then the default compression, filter and no interlace. With the
    // two sizes this makes the 13 bytes an IHDR must have, and at 4 bytes a pixel 20,000 x 20,000
    // comes to 1.6 GB.
    const unsigned char rest[] = { 8, 6, 0, 0, 0 };
    header.write (rest, sizeof (rest));
    appendChunk (out, "IHDR", header.getMemoryBlock());
    // The length is passed explicitly because the data holds zero bytes, at which a C string would
    // end.
    appendChunk (out, "IDAT", juce::MemoryBlock ("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    appendChunk (out, "IEND", {});
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** A bottom-up 24-bit bitmap of one colour. */
juce::File writeBmp (const juce::File& file, int w, int h, juce::Colour colour)
{
    testsupport::BmpSpec bmp;
    bmp.width = w;
    bmp.height = h;
    // A 24-bit bitmap stores blue first, so the channels go in reversed; in RGB order a red
    // picture would load as blue.
    const std::vector<std::uint8_t> pixel { colour.getBlue(), colour.getGreen(), colour.getRed() };
    std::vector<std::uint8_t> row;
    for (int x = 0; x < w; ++x)
        row.insert (row.end(), pixel.begin(), pixel.end());
    // Every row is the same, so these pictures can't show whether rows are read bottom-up or
    // top-down.
    bmp.rows.assign ((size_t) h, row);
    const auto bytes = bmp.bytes();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// The fixture drives the overlay through a 1000 x 600 roll and reads the same state the overlay
// code changes. Members are destroyed in reverse order, so the bench goes before the folder that
// holds its picture files.
struct ImageOverlay : ::testing::Test
{
    test::TempFolder folder;
    test::RollBench bench { { 1000, 600 } };

    const pianoroll::RollContext& context() { return bench.roll().context(); }
    pianoroll::ImageOverlayPanelState& panel()
    {
        return context().registries.folderStates.get<pianoroll::ImageOverlayPanelState>();
    }
    pianoroll::ImageOverlay& image() { return bench.state().overlays.image; }
    // Laid out afresh on each call from the current state, with an empty scan panel rectangle.
    // Boxes kept from an earlier call don't follow later changes.
    ImageOverlayPanelBoxes boxes()
    {
        return pianoroll::imageoverlay::layOut (bench.state(), panel(), bench.geometry(), {});
    }
    bool load (const juce::File& file) { return pianoroll::imageoverlay::loadPicture (context(), file); }
    // A failed ASSERT_TRUE here leaves only this helper: the failure is recorded, but the calling
    // test runs on.
    void loadGood()
    {
        juce::PNGImageFormat png;
        ASSERT_TRUE (load (writeImage (folder / "good.png", png, checkerboard (40, 30))));
    }
    /** Presses and releases at a part's point at `fraction` of its width. */
    void pressPart (int part, float fraction)
    {
        // The first and last whole pixels inside the part stand for its ends.
        const auto r = boxes().parts[(size_t) part];
        // The right edge lies outside the part, hence the 1 taken off. A part from 10.4 to 148.4
        // gives first 11 and last 148; a fraction of 0.5 is then 79.5, cut to pixel 79.
        const float first = std::ceil (r.getX()), last = std::ceil (r.getRight()) - 1.0f;
        bench.pressAt ({ (int) (first + fraction * (last - first)), (int) r.getCentreY() });
        bench.release();
    }
};

TEST_F (ImageOverlay, PngJpegAndGifLoadAndShowThePanel)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto gif = folder / "pixel.gif";
    gif.replaceWithData (onePixelGif, sizeof (onePixelGif));
    const struct
    {
        juce::File file;
        int width, height;
    } cases[] = { { writeImage (folder / "a.png", png, checkerboard (40, 30)), 40, 30 },
                  { writeImage (folder / "b.JPG", jpeg, checkerboard (64, 48)), 64, 48 },
                  { gif, 1, 1 },
                  { writeBmp (folder / "d.bmp", 5, 3, juce::Colours::red), 5, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        // Starting each case without a picture means that the checks below see this load's result,
        // not what the case before left behind.
        pianoroll::imageoverlay::clearPicture (context());
        ASSERT_TRUE (load (c.file));
        EXPECT_TRUE (image().shown);
        EXPECT_EQ (image().picture.getWidth(), c.width);
        EXPECT_EQ (image().picture.getHeight(), c.height);
        EXPECT_TRUE (panel().open);
        EXPECT_FALSE (boxes().bounds.isEmpty());
    }
    // The GIF's one pixel and the bitmap are red.
    EXPECT_EQ (image().picture.getPixelAt (0, 0).withAlpha ((juce::uint8) 255), juce::Colour (0xffff0000));
}

// Each refused file fails in a different way: a PNG signature followed by text, plain text named
// .gif, no bytes at all, a huge declared size, and a file that was never written.
TEST_F (ImageOverlay, BrokenNonPictureAndHugeFilesAreRefusedWithAMessageAndKeepTheCurrentPicture)
{
    loadGood();
    // juce::Image compares by shared pixel data, not by pixel values, so the `==` below holds only
    // if the very same image is still in place, not an equal copy.
    const auto kept = image().picture;
    const auto broken = folder / "broken.png";
    const char brokenBytes[] = "\x89PNG\r\n\x1a\n this is where the chunks should be";
    // The -1 leaves out the literal's terminating zero.
    broken.replaceWithData (brokenBytes, sizeof (brokenBytes) - 1);
    const auto text = folder / "notes.gif";
    text.replaceWithText ("plain words, no picture");
    const auto empty = folder / "empty.jpg";
    empty.create();
    const juce::File cases[] = { broken, text, empty, writeHugePng (folder / "huge.png"), folder / "missing.png" };
    for (const auto& file : cases)
    {
        SCOPED_TRACE (file.getFileName());
        bench.clock().ms += 10000; // the earlier toast has gone
        EXPECT_FALSE (load (file));
        EXPECT_TRUE (bench.toast().isNotEmpty());
        EXPECT_TRUE (image().shown);
        EXPECT_TRUE (image().picture == kept);
    }
}

// The cases run in order on one picture and values carry over: once scaleW has been pressed at its
// right end, the scaleH case expects a width scale of 10. A beat of -1 or a row of -100 means that
// the case doesn't check that value.
TEST_F (ImageOverlay, SlidersSetTheirValuesFromEndToEnd)
{
    loadGood();
    const int beats = bench.geometry().contentBeats();
    const struct
    {
        int part;
        float fraction;
        float opacity, scaleW, scaleH;
        double beat, row;
    } cases[] = {
        { ImageOverlayPanelBoxes::opacity, 0.0f, 0.0f, 1.0f, 1.0f, -1.0, -100.0 },
        { ImageOverlayPanelBoxes::opacity, 1.0f, 1.0f, 1.0f, 1.0f, -1.0, -100.0 },
        { ImageOverlayPanelBoxes::positionX, 1.0f, 1.0f, 1.0f, 1.0f, (double) beats, -100.0 },
        { ImageOverlayPanelBoxes::positionY, 0.0f, 1.0f, 1.0f, 1.0f, -1.0, -20.0 },
        { ImageOverlayPanelBoxes::positionY, 1.0f, 1.0f, 1.0f, 1.0f, -1.0, 147.0 },
        { ImageOverlayPanelBoxes::scaleW, 0.0f, 1.0f, 0.1f, 1.0f, -1.0, -100.0 },
        { ImageOverlayPanelBoxes::scaleW, 1.0f, 1.0f, 10.0f, 1.0f, -1.0, -100.0 },
        { ImageOverlayPanelBoxes::scaleH, 0.0f, 1.0f, 10.0f, 0.1f, -1.0, -100.0 },
    };
    for (const auto& c : cases)
    {
        // The trace number is the part times ten plus the end pressed, so 31 is part 3 at its
        // right end.
        SCOPED_TRACE (c.part * 10 + (int) c.fraction);
        pressPart (c.part, c.fraction);
        // A pixel of a 138-pixel track is 1/138 of the range.
        EXPECT_NEAR (image().opacity, c.opacity, 0.01);
        // The scale runs from 0.1 to 10, so one pixel of the track is 9.9 / 138, about 0.072; the
        // tolerance allows just over that.
        EXPECT_NEAR (image().scaleX, c.scaleW, 0.08);
        EXPECT_NEAR (image().scaleY, c.scaleH, 0.08);
        // One pixel is about 0.7 % of the timeline, inside the 1 % allowed.
        if (c.beat >= 0.0)
        {
            EXPECT_NEAR (image().anchorBeat, c.beat, 0.01 * c.beat + 1e-3);
        }
        // Rows run from -20 to 147: 167 / 138 is about 1.21 rows a pixel, hence 1.3.
        if (c.row > -100.0)
        {
            EXPECT_NEAR (image().anchorRow, c.row, 1.3);
        }
    }
    // A slider follows the drag that started on it, even past its ends.
    const auto track = boxes().parts[ImageOverlayPanelBoxes::opacity];
    bench.pressAt ({ (int) track.getX() + 2, (int) track.getCentreY() });
    // 200 pixels past the right end and 80 below the track's middle: the drag must still move this
    // slider, and its value must stop at 1.
    bench.dragToPoint ({ (int) track.getRight() + 200, (int) track.getCentreY() + 80 });
    EXPECT_FLOAT_EQ (image().opacity, 1.0f);
    bench.release();
    // -1 stands for no slider being dragged; a value left here after the release would keep the
    // drag alive.
    EXPECT_EQ (panel().draggedSlider, -1);
}

// The two scales are first set far apart, the width near 5 and the height at 0.1, so that the
// direction of the copy shows when the lock goes on.
TEST_F (ImageOverlay, TheLockCopiesTheWidthScaleIntoTheHeightAndKeepsThemTogether)
{
    loadGood();
    pressPart (ImageOverlayPanelBoxes::scaleW, 0.5f);
    pressPart (ImageOverlayPanelBoxes::scaleH, 0.0f);
    const float w = image().scaleX;
    EXPECT_NEAR (image().scaleY, 0.1f, 1e-4); // the left end
    pressPart (ImageOverlayPanelBoxes::lock, 0.5f);
    EXPECT_TRUE (panel().locked);
    EXPECT_FLOAT_EQ (image().scaleY, w); // never the other way
    // While locked, the link works both ways: dragging the height takes the width with it,
    // although switching the lock on copied only width to height.
    pressPart (ImageOverlayPanelBoxes::scaleH, 1.0f);
    EXPECT_GT (image().scaleY, 9.9f);
    EXPECT_FLOAT_EQ (image().scaleX, image().scaleY);
    pressPart (ImageOverlayPanelBoxes::lock, 0.5f);
    EXPECT_FALSE (panel().locked);
    // Unlocking changes neither scale, so the height is still near 10 here, and it must stay there
    // while the width goes down to 0.1.
    const float h = image().scaleY;
    pressPart (ImageOverlayPanelBoxes::scaleW, 0.0f);
    EXPECT_NEAR (image().scaleX, 0.1f, 1e-4);
    EXPECT_FLOAT_EQ (image().scaleY, h);
}

TEST_F (ImageOverlay, ClearImageHidesThePanelAndTheNextPressReachesTheRoll)
{
    loadGood();
    const auto clear = boxes().parts[ImageOverlayPanelBoxes::clear];
    // The point is taken before the press, because clearing empties the layout and there would be
    // no button left to measure.
    const auto at = clear.getCentre().toInt();
    bench.pressAt (at);
    bench.release();
    EXPECT_FALSE (image().shown);
    EXPECT_FALSE (image().picture.isValid());
    EXPECT_FALSE (panel().open);
    EXPECT_TRUE (boxes().bounds.isEmpty());
    pianoroll::RollPress again { (float) at.x, (float) at.y, juce::ModifierKeys::leftButtonModifier, 1 };
    // False means that the overlay didn't take the press, so the roll may use it. The same point
    // on the open panel was the Clear Image button.
    EXPECT_FALSE (pianoroll::imageoverlay::press (context(), again));
}

// The values are written straight into the state, not through the sliders, so they can lie beyond
// a slider's range. The last argument of `sliderFraction` is the timeline's length in beats.
TEST_F (ImageOverlay, TheLabelsAndKnobsShowTheTrueValues)
{
    loadGood();
    auto& state = bench.state();
    image().anchorRow = -5.7;
    // The label drops the fraction towards zero; rounding or flooring -5.7 would give -6.
    EXPECT_EQ (pianoroll::imageoverlay::sliderValueText (state, 2), "-5");
    image().anchorRow = -20.0;
    EXPECT_FLOAT_EQ (pianoroll::imageoverlay::sliderFraction (state, 2, 64), 0.0f);
    image().anchorRow = 147.0;
    EXPECT_FLOAT_EQ (pianoroll::imageoverlay::sliderFraction (state, 2, 64), 1.0f);
    image().scaleX = 1.0f;
    // (1 - 0.1) / (10 - 0.1) = 0.0909: the knob's place is linear in the scale, so a scale of 1
    // sits near the left end.
    EXPECT_NEAR (pianoroll::imageoverlay::sliderFraction (state, 3, 64), 0.0909f, 1e-4);
    image().scaleX = 12.0f;
    // 12 is beyond the slider's maximum of 10, and the knob is held at the end rather than drawn
    // off the track.
    EXPECT_FLOAT_EQ (pianoroll::imageoverlay::sliderFraction (state, 3, 64), 1.0f);
    image().anchorBeat = 100.0; // beyond a 64-beat timeline: the label says so, the knob stays at the end
    EXPECT_EQ (pianoroll::imageoverlay::sliderValueText (state, 1), "100.0b");
    EXPECT_FLOAT_EQ (pianoroll::imageoverlay::sliderFraction (state, 1, 64), 1.0f);
}

TEST_F (ImageOverlay, ThePanelSitsAtTheGridsRightEdgeAndMovesBelowTheScanPanel)
{
    loadGood();
    const auto grid = bench.geometry().noteGridArea();
    auto b = boxes();
    EXPECT_FLOAT_EQ (b.bounds.getRight(), grid.getRight() - 8.0f);
    EXPECT_FLOAT_EQ (b.bounds.getCentreY(), grid.getCentreY());
    for (const auto& part : b.parts)
        EXPECT_TRUE (b.bounds.contains (part));
    const juce::Rectangle<float> scan (600.0f, 100.0f, 200.0f, 420.0f);
    b = pianoroll::imageoverlay::layOut (bench.state(), panel(), bench.geometry(), scan);
    // The scan panel ends at 100 + 420 = 520, so this panel starts at 528 in a roll 600 high. It
    // isn't pushed back up to fit, as that would lay it over the scan panel.
    EXPECT_FLOAT_EQ (b.bounds.getY(), scan.getBottom() + 8.0f); // even past the grid's bottom

    // What the panel draws lies inside its bounds: the render differs from one without it only there.
    image().opacity = 0.0f; // the picture itself draws nothing
    panel().open = false;
    bench.roll().repaint();
    // Two renders with nothing changed between them: a pixel counts as the panel's only if it is
    // equal in both and differs once the panel is open.
    const auto without = bench.render();
    const auto again = bench.render(); // what changes from frame to frame on its own is not the panel's
    panel().open = true;
    const auto with = bench.render();
    // Laid out again because `b` still holds the place below the scan panel. The two extra pixels
    // count the smoothed edge as inside.
    const auto inside = boxes().bounds.getSmallestIntegerContainer().expanded (2);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < with.getHeight(); ++y)
        for (int x = 0; x < with.getWidth(); ++x)
            if (with.getPixelAt (x, y) != without.getPixelAt (x, y) && again.getPixelAt (x, y) == without.getPixelAt (x, y))
                ++(inside.contains (x, y) ? changedInside : changedOutside);
    // Without this lower bound, a panel that drew nothing would pass the check for changes
    // outside.
    EXPECT_GT (changedInside, 1000);
    EXPECT_EQ (changedOutside, 0);
    // Runs only after the check above has failed, to name the first stray pixel. Setting the count
    // to 0 ends the outer loop, and the break ends the inner one.
    for (int y = 0; y < with.getHeight() && changedOutside > 0; ++y)
        for (int x = 0; x < with.getWidth(); ++x)
            if (with.getPixelAt (x, y) != without.getPixelAt (x, y) && again.getPixelAt (x, y) == without.getPixelAt (x, y) && ! inside.contains (x, y))
            {
                ADD_FAILURE() << x << "," << y << " bounds " << inside.toString();
                changedOutside = 0;
                break;
            }
}

TEST_F (ImageOverlay, AnAnimatedGifPlaysItsFramesEachForItsOwnTime)
{
    // Three frames: red for 50 ms, green for the default 100 ms (no delay given), blue for 200 ms.
    testsupport::GifBuilder gif (2, 1, { 0xff0000, 0x00ff00, 0x0000ff, 0x000000 });
    // The pixel list holds palette indices and the last number is the delay in hundredths of a
    // second, so 5 is 50 ms.
    gif.frames.push_back ({ 0, 0, 2, 1, { 0, 0 }, false, true, 5 });
    gif.frames.push_back ({ 0, 0, 2, 1, { 1, 1 }, false, true, 0 });
    gif.frames.push_back ({ 0, 0, 2, 1, { 2, 2 }, false, true, 20 });
    const auto bytes = gif.bytes();
    const auto file = folder / "moving.gif";
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    ASSERT_TRUE (load (file));
    // Reads the current picture at each call, since playing replaces what is shown. Alpha is
    // forced to full so that only the colour is compared.
    const auto shown = [this] { return image().picture.getPixelAt (1, 0).withAlpha ((juce::uint8) 255); };
    const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff);
    EXPECT_EQ (shown(), red) << "the first frame shows at once";

    // The bench's tick is 33 ms: red gives way after two ticks, green after three more, blue
    // after six more, then the animation starts again.
    const juce::Colour expected[] = { red, green, green, green, blue, blue, blue, blue, blue, blue, red };
    // The frames end at 50, 150 and 350 ms, and the first ticks past these are at 66, 165 and 363
    // ms. Time left over carries into the next frame: if green's 100 ms counted from the tick at
    // 66, it would still show at 165.
    int i = 0;
    for (const auto colour : expected)
    {
        bench.tick();
        EXPECT_EQ (shown(), colour) << "after tick " << ++i;
    }
    EXPECT_TRUE (bench.roll().registries().timerSteps.isBound ("imageOverlayAnimation"));

    // A still picture loaded over it stops the animation; so does clearing it.
    loadGood();
    const auto still = image().picture;
    // Ten ticks are 330 ms, longer than any one frame, so an animation still running would have
    // replaced the picture.
    bench.tick (10);
    EXPECT_TRUE (image().picture == still);
    ASSERT_TRUE (load (file));
    pianoroll::imageoverlay::clearPicture (context());
    bench.tick (10);
    // A leftover animation step would have put a frame back after the clear.
    EXPECT_FALSE (image().picture.isValid());
}
} // namespace imageoverlaypanel
