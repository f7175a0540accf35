/*
 * Runs pictures through readPicture and readPictureFile and checks that they give either an image
 * or a problem text saying why not. JUCE's writers and GifBuilder make whole pictures, which the
 * tests then damage at known offsets, cut short or squeeze with tighter PictureLimits. readBlock
 * passes a block on, with default limits unless the caller gives its own. Where a certain reason
 * is expected, a fragment of the problem text is compared, so a refusal for another reason fails
 * the test.
 */
#include "files/gif/GifBuilder.h"
#include "files/picture/HostilePictures.h"
#include "files/picture/PictureReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using glimmerkey::files::PictureLimits;
using glimmerkey::files::readPicture;
using glimmerkey::testsupport::GifBuilder;
namespace hostile = glimmerkey::test::hostile;

namespace
{
juce::MemoryBlock writtenPicture (juce::ImageFileFormat& format, int width, int height, juce::Colour colour = juce::Colours::orange)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

glimmerkey::files::PictureRead readBlock (const juce::MemoryBlock& block, const PictureLimits& limits = {})
{
    return readPicture (block.getData(), block.getSize(), limits);
}

/** Where the first marker `marker` of a JPEG starts (its 0xFF). */
size_t jpegMarker (const juce::MemoryBlock& block, int marker)
{
    const auto* d = static_cast<const juce::uint8*> (block.getData());
    // The search starts behind the start marker and stops one byte early so that d[i + 1] stays
    // inside the block. It compares raw bytes and doesn't walk the segments, so an equal pair
    // inside a segment's data would match too.
    for (size_t i = 2; i + 1 < block.getSize(); ++i)
        if (d[i] == 0xff && d[i + 1] == marker)
            return i;
    // Since the search starts at 2, zero cannot be a hit and stands for not found; the caller has
    // to check it before adding an offset.
    return 0;
}
} // namespace

TEST (PictureReader, DecodesEachFormatAtItsSizeAndColours)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    for (auto* format : std::initializer_list<juce::ImageFileFormat*> { &png, &jpeg })
    {
        SCOPED_TRACE (format->getFormatName().toStdString());
        const auto picture = readBlock (writtenPicture (*format, 48, 20));
        ASSERT_TRUE (picture.ok()) << picture.problem;
        EXPECT_TRUE (picture.problem.isEmpty());
        EXPECT_EQ (picture.image.getBounds(), juce::Rectangle<int> (48, 20));
        const auto colour = picture.image.getPixelAt (10, 10);
        EXPECT_NEAR (colour.getRed(), 255, 4);
        EXPECT_NEAR (colour.getGreen(), 165, 4);
        EXPECT_NEAR (colour.getBlue(), 0, 4);
        EXPECT_EQ (colour.getAlpha(), 255);
    }

    // An animation shows its first frame.
    GifBuilder gif (3, 2, { 0x000000, 0x00ff00, 0x0000ff });
    // Frame one is filled with palette index 1 (green) and frame two with index 2 (blue), so an
    // opaque green pixel shows that the first was taken.
    gif.frames.push_back ({ 0, 0, 3, 2, std::vector<std::uint8_t> (6, 1) });
    gif.frames.push_back ({ 0, 0, 3, 2, std::vector<std::uint8_t> (6, 2) });
    const auto bytes = gif.bytes();
    const auto picture = readPicture (bytes.data(), bytes.size());
    ASSERT_TRUE (picture.ok()) << picture.problem;
    EXPECT_EQ (picture.image.getBounds(), juce::Rectangle<int> (3, 2));
    EXPECT_EQ (picture.image.getPixelAt (2, 1), juce::Colour (0xff00ff00));
}

TEST (PictureReader, HostilePicturesAreRefusedWithTheReason)
{
    juce::JPEGImageFormat jpeg;
    juce::PNGImageFormat png;
    // libjpeg's own errors: impossible sampling factors in an otherwise whole file.
    auto badSampling = writtenPicture (jpeg, 16, 16);
    const auto frame = jpegMarker (badSampling, 0xc0);
    ASSERT_GT (frame, 0u);
    // From its 0xFF the frame header holds marker 2, length 2, precision 1, height 2, width 2,
    // component count 1 and component id 1: 11 bytes. The next byte holds the sampling factors,
    // and 0xff asks for 15 x 15 where JPEG allows 1 to 4.
    static_cast<juce::uint8*> (badSampling.getData())[frame + 11] = 0xff;
    // libpng's own errors: the picture data damaged behind an intact header.
    auto badData = writtenPicture (png, 16, 16);
    // The first 41 bytes are the signature (8), the IHDR chunk (25) and the next chunk's length
    // and type (8). The last 16 are the data's checksum (4) and the IEND chunk (12). Both ends
    // stay intact.
    for (size_t i = 41; i < badData.getSize() - 16; ++i)
        static_cast<juce::uint8*> (badData.getData())[i] ^= 0x5a;
    // More scans than a progressive picture needs: each one is a pass over the whole picture.
    auto manyScans = writtenPicture (jpeg, 8, 8);
    manyScans.setSize (manyScans.getSize() - 2); // without its end marker
    // A whole scan header of one component over coefficients 0 to 63, with no picture data behind
    // it. With 101 of them after the file's own scan the count is 102.
    const juce::uint8 scan[] = { 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00 };
    for (int i = 0; i < 101; ++i)
        manyScans.append (scan, sizeof (scan));

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* problem;
    };
    const Case cases[] = {
        { "24-byte png (crashed libpng's warning)", hostile::block (hostile::png24), "damaged or cut short" },
        { "24-byte jpeg (crashed libjpeg)", hostile::block (hostile::jpeg24), "damaged or cut short" },
        { "gif frame of 65535 x 65535 on a 1 x 1 screen", hostile::block (hostile::gifHugeFrame), "too large (65535 x 65535 pixels)" },
        { "gif frame of 8000 x 8000", hostile::block (hostile::gif8000), "too large (8000 x 8000 pixels)" },
        { "jpeg of 65500 x 65500 behind a restart marker", hostile::block (hostile::jpegDecoy), "too large (65500 x 65500 pixels)" },
        { "jpeg libjpeg refuses", badSampling, "could not be decoded" },
        { "png libpng refuses", badData, "could not be decoded" },
        { "jpeg of 102 scans", manyScans, "more than 100 scans" },
        { "text", juce::MemoryBlock ("<html>not found</html>", 22), "not a PNG, JPEG, GIF or BMP" },
        { "empty", {}, "empty" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto picture = readBlock (c.bytes);
        EXPECT_FALSE (picture.ok());
        EXPECT_TRUE (picture.problem.contains (c.problem)) << picture.problem;
    }
}

TEST (PictureReader, TheCallersLimitsHold)
{
    juce::PNGImageFormat png;
    const auto wide = writtenPicture (png, 300, 10);
    PictureLimits narrow;
    // The limits are set one below what the 300 x 10 picture needs: 299 for the side, 2999 for its
    // 3000 pixels and one byte less than its size. The read with default limits further down shows
    // that the picture itself is accepted.
    narrow.maxSide = 299;
    EXPECT_TRUE (readBlock (wide, narrow).problem.contains ("up to 299 x 299 pixels"));
    PictureLimits few;
    few.maxPixels = 2999;
    EXPECT_FALSE (readBlock (wide, few).ok());
    PictureLimits small;
    small.maxBytes = (juce::int64) wide.getSize() - 1;
    EXPECT_TRUE (readBlock (wide, small).problem.contains ("larger than"));
    EXPECT_TRUE (readBlock (wide).ok());

    glimmerkey::test::TempFolder folder;
    const auto file = folder / "wide.png";
    ASSERT_TRUE (file.replaceWithData (wide.getData(), wide.getSize()));
    EXPECT_TRUE (glimmerkey::files::readPictureFile (file).ok());
    EXPECT_TRUE (glimmerkey::files::readPictureFile (file, small).problem.contains ("larger than"));
    EXPECT_TRUE (glimmerkey::files::readPictureFile (folder / "missing.png").problem.contains ("not found"));
}

TEST (PictureReader, DamagedDataNeverTakesTheProcessDown)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    GifBuilder gif (9, 7, { 0x000000, 0xffffff, 0xff0000, 0x00ff00 });
    gif.frames.push_back ({ 0, 0, 9, 7, std::vector<std::uint8_t> (63, 1) });
    gif.frames.push_back ({ 2, 1, 4, 4, std::vector<std::uint8_t> (16, 3), true, true, 3, 0, 2 });
    const auto gifBytes = gif.bytes();
    const juce::MemoryBlock files[] = { writtenPicture (png, 40, 30), writtenPicture (jpeg, 40, 30), juce::MemoryBlock (gifBytes.data(), gifBytes.size()) };
    for (const auto& whole : files)
    {
        for (size_t cut = 1; cut < whole.getSize(); cut += 3)
        {
            const auto picture = readPicture (whole.getData(), cut); // a cut file: refused, or what arrived
            EXPECT_TRUE (picture.ok() || picture.problem.isNotEmpty());
            if (picture.ok())
            {
                // 40 is the widest of the three pictures; the GIF is 9 wide. The loop below has no
                // such check, since a flipped bit in the header can change the stated width.
                EXPECT_LE (picture.image.getWidth(), 40);
            }
        }
        // Every byte is hit three ways: lowest bit, highest bit, all bits. The damage goes into a
        // fresh copy, so exactly one byte differs in each read.
        for (size_t at = 0; at < whole.getSize(); ++at)
            for (juce::uint8 flip : { 0x01, 0x80, 0xff })
            {
                juce::MemoryBlock damaged (whole);
                static_cast<juce::uint8*> (damaged.getData())[at] ^= flip;
                const auto picture = readBlock (damaged);
                EXPECT_TRUE (picture.ok() || picture.problem.isNotEmpty());
            }
    }
}
