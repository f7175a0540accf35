/*
 * Checks how PlayheadPicture loads, refuses, tints, scales and keeps a playhead image, with PNG
 * and SVG content built in memory or taken from fixture bytes. The builders give pictures a known
 * aspect, so aspect() tells a test which picture is held at that moment. Refusal checks load a
 * good picture first, then expect a failed load to return false and leave that picture in place.
 * The colour and render tests draw into a juce::Image and read back pixels or render counters.
 */
#include "files/picture/HostilePictures.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "platform/AppFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using glimmerkey::pianoroll::PlayheadPicture;

namespace
{
// Encodes one flat colour as PNG bytes in memory, so a test can pad the bytes or write them under
// a name of its choice.
juce::MemoryBlock pngOf (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// The size text goes into the opening tag as raw attributes, so it must be complete, such as
// width="30" height="10". The rectangle fills the whole shape, which makes any inner pixel show
// the fill; the default currentColor is the fill that a tint replaces.
juce::String svgOf (const char* size, const char* fill = "currentColor")
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + size + "><rect x=\"0\" y=\"0\" width=\"100%\" "
           + "height=\"100%\" fill=\"" + fill + "\"/></svg>";
}

/** Draws the picture into the middle of a transparent 64 x 64 image and returns its centre. */
juce::Colour drawnCentre (PlayheadPicture& picture, bool tint)
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    {
        // The inner scope ends the Graphics before the pixel is read, so drawing still held by the
        // context has reached the image.
        juce::Graphics g (image);
        picture.draw (g, { 16.0f, 16.0f, 32.0f, 32.0f }, tint, juce::Colours::red, 1.0f);
    }
    return image.getPixelAt (32, 32);
}
} // namespace

TEST (PlayheadPicture, FilesUpTo10MiBAreReadAndLargerOnesRefused)
{
    glimmerkey::test::TempFolder folder;
    auto bytes = pngOf (4, 2, juce::Colours::blue);
    // The true argument zeroes the added bytes, giving a valid PNG followed by padding up to
    // exactly the limit.
    bytes.setSize ((size_t) PlayheadPicture::maxFileBytes, true); // readers stop at the picture's end
    const auto exact = folder / "exact.png";
    ASSERT_TRUE (exact.replaceWithData (bytes.getData(), bytes.getSize()));
    // One byte more with the same picture in front, so size is the only reason left for a refusal.
    bytes.setSize ((size_t) PlayheadPicture::maxFileBytes + 1, true);
    const auto over = folder / "over.png";
    ASSERT_TRUE (over.replaceWithData (bytes.getData(), bytes.getSize()));

    PlayheadPicture picture;
    ASSERT_TRUE (picture.loadFromFile (exact));
    EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);
    EXPECT_FALSE (picture.loadFromFile (over));
    EXPECT_FALSE (picture.loadFromFile (folder.get())) << "a folder";
    // An empty juce::File names nothing on disk and must fail like an unreadable one.
    EXPECT_FALSE (picture.loadFromFile ({}));
    ASSERT_TRUE ((folder / "broken.png").replaceWithText ("not a picture"));
    EXPECT_FALSE (picture.loadFromFile (folder / "broken.png"));
    EXPECT_TRUE (picture.hasPicture()) << "a refused file keeps the picture";
    EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);
}

TEST (PlayheadPicture, TheExtensionDecidesBetweenSvgAndRaster)
{
    glimmerkey::test::TempFolder folder;
    PlayheadPicture picture;

    // The upper-case extension shows that the match ignores case: 30 / 10 gives the aspect 3.
    const auto svg = folder / "SHAPE.SVG";
    ASSERT_TRUE (svg.replaceWithText (svgOf ("width=\"30\" height=\"10\"")));
    ASSERT_TRUE (picture.loadFromFile (svg));
    EXPECT_FLOAT_EQ (picture.aspect(), 3.0f);

    // The only dot is in the folder's name: no extension, so the bytes are read as a raster.
    const auto dotted = folder.get().getChildFile ("pictures.svg");
    ASSERT_TRUE (dotted.createDirectory());
    const auto raster = dotted.getChildFile ("marker");
    const auto png = pngOf (5, 10, juce::Colours::green);
    ASSERT_TRUE (raster.replaceWithData (png.getData(), png.getSize()));
    // Searching the whole path for the last dot would find the folder's .svg and send PNG bytes to
    // the SVG reader. Read as a raster, 5 / 10 gives 0.5.
    ASSERT_TRUE (picture.loadFromFile (raster));
    EXPECT_FLOAT_EQ (picture.aspect(), 0.5f);
}

TEST (PlayheadPicture, CurrentColourShapesTakeTheTintAndAreBlackWithout)
{
    PlayheadPicture picture;
    ASSERT_TRUE (picture.loadSvgText (svgOf ("width=\"10\" height=\"10\"")));
    EXPECT_EQ (drawnCentre (picture, true), juce::Colours::red);
    EXPECT_EQ (drawnCentre (picture, false), juce::Colour (0xff000000));

    // A shape of no width is refused and the previous picture stays.
    EXPECT_FALSE (picture.loadSvgText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"10\">"
                                       "<rect x=\"0\" y=\"0\" width=\"0\" height=\"10\"/></svg>"));
    // Text that breaks off inside the opening tag is not complete XML.
    EXPECT_FALSE (picture.loadSvgText ("<svg"));
    EXPECT_TRUE (picture.hasPicture());
    EXPECT_EQ (drawnCentre (picture, true), juce::Colours::red);
}

TEST (PlayheadPicture, RendersAreSizedByTheTargetAndTheLastTwoAreKept)
{
    PlayheadPicture picture;
    ASSERT_TRUE (picture.loadSvgText (svgOf ("width=\"16\" height=\"32\"")));
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    const auto drawAt = [&] (float w, float h) { picture.draw (g, { 0.0f, 0.0f, w, h }, true, juce::Colours::white, 1.0f); };

    drawAt (20.0f, 40.0f); // key 80
    // The render has twice the target's size here: 20 x 40 becomes 40 x 80.
    EXPECT_EQ (picture.lastRenderSize(), juce::Point<int> (40, 80));

    // Two alternating sizes render once each, then only draw; a third size evicts one of them.
    const int start = picture.renderCount();
    for (int i = 0; i < 3; ++i)
    {
        drawAt (20.0f, 40.0f);
        drawAt (10.0f, 20.0f);
    }
    // The 20 x 40 render existed before start was read, so the six draws add just the one for 10 x
    // 20.
    EXPECT_EQ (picture.renderCount(), start + 1);
    drawAt (30.0f, 60.0f);
    const int three = picture.renderCount();
    for (int i = 0; i < 2; ++i)
    {
        drawAt (20.0f, 40.0f);
        drawAt (10.0f, 20.0f);
        drawAt (30.0f, 60.0f);
    }
    // Three sizes in rotation with room for two miss each time, because the size needed next is
    // the one just dropped: 2 rounds x 3 draws = 6 renders.
    EXPECT_EQ (picture.renderCount(), three + 6);

    // A raster picture is never enlarged: 30 x 30 drawn 100 x 100 uses the picture itself.
    glimmerkey::test::TempFolder folder;
    const auto png = pngOf (30, 30, juce::Colours::yellow);
    ASSERT_TRUE ((folder / "small.png").replaceWithData (png.getData(), png.getSize()));
    ASSERT_TRUE (picture.loadFromFile (folder / "small.png"));
    drawAt (100.0f, 100.0f);
    EXPECT_EQ (picture.lastRenderSize(), juce::Point<int> (30, 30));
    // The point lies outside 30 x 30, so the small picture was stretched when drawn. It is white
    // though the PNG is yellow, because the tint replaces a raster's colour too.
    EXPECT_EQ (image.getPixelAt (90, 90), juce::Colours::white) << "stretched over the whole target";
}

TEST (PlayheadPicture, TheSettingsNameAPictureInItsFolderOnly)
{
    glimmerkey::test::TempFolder root;
    // The root is redirected before the picture folder is asked for, so the files below are
    // written under the temporary folder.
    glimmerkey::platform::AppFolders::overrideRootForTesting (root.get());
    const auto folder = PlayheadPicture::pictureFolder();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("star.svg").replaceWithText (svgOf ("width=\"20\" height=\"10\"")));
    // This picture has aspect 1 and star.svg has 2, so loading it by mistake would show in
    // aspect().
    ASSERT_TRUE (folder.getParentDirectory().getChildFile ("outside.svg").replaceWithText (svgOf ("width=\"10\" height=\"10\"")));

    PlayheadPicture picture;
    EXPECT_TRUE (picture.loadNamed ("star.svg"));
    EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);
    // A full path is accepted as long as it leads into the picture folder.
    EXPECT_TRUE (picture.loadNamed (folder.getChildFile ("star.svg").getFullPathName()));
    // One step up, an absolute path elsewhere, and a detour that goes down one level and up two:
    // each ends outside the folder.
    for (const char* name : { "../outside.svg", "/etc/passwd", "sub/../../outside.svg" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (picture.loadNamed (name));
        EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);
    }
    // An empty name counts as success and clears the picture, unlike a refused name, which keeps
    // it.
    EXPECT_TRUE (picture.loadNamed (""));
    EXPECT_FALSE (picture.hasPicture()) << "no name: the standard playhead";
    // The override is static and outlives this test, so it is taken back before the temporary
    // folder goes.
    glimmerkey::platform::AppFolders::overrideRootForTesting ({});
}

TEST (PlayheadPicture, HostileFilesAreRefusedWithTheReasonAndKeepThePicture)
{
    namespace hostile = glimmerkey::test::hostile;
    glimmerkey::test::TempFolder folder;
    PlayheadPicture picture;
    const auto good = folder / "good.png";
    const auto png = pngOf (6, 3, juce::Colours::blue);
    ASSERT_TRUE (good.replaceWithData (png.getData(), png.getSize()));

    // The file name matters for its extension, which picks the reader; problem is a fragment
    // expected somewhere in the message, not the whole text.
    struct Case
    {
        const char* file;
        juce::MemoryBlock bytes;
        const char* problem;
    };
    const Case cases[] = {
        { "picture-24b.png", hostile::block (hostile::png24), "damaged or cut short" },
        { "picture-24b.jpg", hostile::block (hostile::jpeg24), "damaged or cut short" },
        { "picture-huge-frame.gif", hostile::block (hostile::gifHugeFrame), "too large" },
        { "picture-8000.gif", hostile::block (hostile::gif8000), "too large" },
        { "picture-decoy-size.jpg", hostile::block (hostile::jpegDecoy), "too large" },
        { "picture-clip-path.svg", juce::MemoryBlock (hostile::svgClipPath, std::strlen (hostile::svgClipPath)), "clip paths" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // Reloading the good 6 x 3 picture resets each round: the aspect is 2 again and the
        // problem text is empty, so a message found below belongs to this case.
        ASSERT_TRUE (picture.loadFromFile (good));
        EXPECT_TRUE (picture.problem().isEmpty());
        const auto file = folder / c.file;
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        EXPECT_FALSE (picture.loadFromFile (file));
        EXPECT_TRUE (picture.problem().contains (c.problem)) << picture.problem();
        EXPECT_TRUE (picture.hasPicture()) << "the previous picture stays";
        EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);
    }
}
