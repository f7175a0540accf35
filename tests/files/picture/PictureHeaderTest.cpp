/*
 * Feeds byte blocks to scanPictureHeader and checks the format, sizes and frame count it reports,
 * or that it marks the block as not valid. Whole pictures come from JUCE's writers and GifBuilder,
 * while odd and broken ones are cut from those, spelled out byte by byte or taken from the hostile
 * set. They reach the scanner through one of the two headerOf overloads, and the tests share no
 * state.
 */
#include "files/gif/GifBuilder.h"
#include "files/picture/HostilePictures.h"
#include "files/picture/PictureHeader.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

using glimmerkey::files::PictureFormat;
using glimmerkey::files::PictureHeader;
using glimmerkey::testsupport::GifBuilder;
namespace hostile = glimmerkey::test::hostile;

namespace
{
juce::MemoryBlock headerPicture (juce::ImageFileFormat& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

// Each int gives one byte, so a value above 255 would lose its upper bits: 300 has to be written
// as 0x2c, 1.
juce::MemoryBlock headerBytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
        block.append (&v, 1); // little-endian: the low byte
    return block;
}

PictureHeader headerOf (const juce::MemoryBlock& block)
{
    return glimmerkey::files::scanPictureHeader (static_cast<const std::uint8_t*> (block.getData()), block.getSize());
}

// The length comes from size(), not from a search for a zero, because a GIF held in a string has
// zero bytes inside it.
PictureHeader headerOf (const std::string& text)
{
    return glimmerkey::files::scanPictureHeader (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

/** A JPEG the library writes with `insert` placed right after its SOI marker. */
juce::MemoryBlock jpegWithAfterStart (int width, int height, const juce::MemoryBlock& insert)
{
    juce::JPEGImageFormat jpeg;
    const auto whole = headerPicture (jpeg, width, height);
    // The first two bytes are the start marker FF D8, which has to stay in front. JPEG segments
    // state their own length and no position in the file, so moving the rest back by the size of
    // insert leaves it readable.
    juce::MemoryBlock out (whole.getData(), 2);
    out.append (insert.getData(), insert.getSize());
    out.append (static_cast<const char*> (whole.getData()) + 2, whole.getSize() - 2);
    return out;
}
} // namespace

TEST (PictureHeader, ReadsTheDeclaredSizeOfFilesTheLibrariesWrite)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto p = headerOf (headerPicture (png, 37, 19));
    EXPECT_TRUE (p.valid);
    EXPECT_EQ (p.format, PictureFormat::png);
    EXPECT_EQ (juce::Point<int> (p.width, p.height), juce::Point<int> (37, 19));
    const auto j = headerOf (headerPicture (jpeg, 50, 20));
    EXPECT_TRUE (j.valid);
    EXPECT_EQ (j.format, PictureFormat::jpeg);
    EXPECT_EQ (juce::Point<int> (j.width, j.height), juce::Point<int> (50, 20));
    EXPECT_GE (j.frames, 1) << "one scan at least";

    // 10000 is 0x2710, stored as 0x10 0x27, so reading just one byte of the width would give 16 or
    // 39.
    GifBuilder gif (10000, 32, { 0x000000, 0xffffff });
    gif.frames.push_back ({ 0, 0, 2, 2, { 0, 1, 1, 0 } });
    gif.frames.push_back ({ 3, 4, 5, 3, std::vector<std::uint8_t> (15, 1) });
    const auto g = headerOf (gif.bytes());
    EXPECT_TRUE (g.valid);
    EXPECT_EQ (g.format, PictureFormat::gif);
    EXPECT_EQ (juce::Point<int> (g.width, g.height), juce::Point<int> (10000, 32));
    EXPECT_EQ (g.frames, 2);
}

TEST (PictureHeader, EveryFrameAndSegmentTheDecoderReadsCounts)
{
    // Markers a decoder skips ahead of the frame: the size is still the real frame's.
    const auto restartThenGarbage = jpegWithAfterStart (30, 12, headerBytes ({ 0xFF, 0xD0, 0x01, 0x2D, 0x00, 0x17 }));
    // FF may be repeated as fill before a marker, so the first four bytes are one TEM marker (01),
    // which has no length. FF 00 is a stuffed zero and no marker at all.
    const auto fillAndTem = jpegWithAfterStart (30, 12, headerBytes ({ 0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0x00 }));

    // A later GIF frame larger than the screen and than the first frame (an encoder would not
    // write it, so the bytes are laid out here).
    const auto gif = headerBytes ({ 'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, //
                              0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0,                            //
                              0x21, 0xfe, 3, 'h', 'i', '!', 0,                                               //
                              0x2c, 0, 0, 0, 0, 0x2c, 1, 2, 0, 0, 2, 2, 0x44, 1, 0, 0x3b });

    // For the wide GIF the largest values come from different rectangles: width 300 from the
    // second frame (0x2c, 1), height 4 from the screen. largestPixels is the area of one
    // rectangle, 300 x 2 = 600, and not 300 x 4 = 1200.
    struct Case
    {
        const char* name;
        PictureHeader header;
        int width, height, largestWidth, largestHeight;
        std::int64_t largestPixels;
    };
    const Case cases[] = {
        { "jpeg behind a restart marker and skipped bytes", headerOf (restartThenGarbage), 30, 12, 30, 12, 360 },
        { "jpeg behind fill bytes, TEM and a stuffed zero", headerOf (fillAndTem), 30, 12, 30, 12, 360 },
        { "gif: a frame wider than the screen", headerOf (gif), 4, 4, 300, 4, 600 },
        { "hostile gif: the frame descriptor, not the 1 x 1 screen", headerOf (hostile::block (hostile::gifHugeFrame)), 1, 1, 65535, 65535, 65535LL * 65535 },
        { "hostile gif of 8000 x 8000", headerOf (hostile::block (hostile::gif8000)), 1, 1, 8000, 8000, 64000000 },
        { "hostile jpeg: the real frame, not the decoy after its end", headerOf (hostile::block (hostile::jpegDecoy)), 65500, 65500, 65500, 65500, 65500LL * 65500 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (c.header.valid);
        EXPECT_EQ (juce::Point<int> (c.header.width, c.header.height), juce::Point<int> (c.width, c.height));
        EXPECT_EQ (juce::Point<int> (c.header.largestWidth, c.header.largestHeight), juce::Point<int> (c.largestWidth, c.largestHeight));
        EXPECT_EQ (c.header.largestPixels, c.largestPixels);
    }
}

TEST (PictureHeader, RefusesCutShortAndMalformedHeaders)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    auto cutPng = headerPicture (png, 8, 8);
    // A PNG has 8 bytes of signature, 8 of chunk length and type, then four each for width and
    // height. Twenty bytes keep the width and lose the height.
    cutPng.setSize (20);
    auto badSignature = headerPicture (png, 8, 8);
    static_cast<juce::uint8*> (badSignature.getData())[5] = 0;
    // The inserted segment is a well-formed frame header of 1 x 1 with one component (length 11 =
    // 2 + 1 + 2 + 2 + 1 + 3), so the file's own frame becomes the second.
    const auto twoFrames = jpegWithAfterStart (8, 8, headerBytes ({ 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00 }));
    const auto jpegWhole = headerPicture (jpeg, 16, 16);
    juce::MemoryBlock jpegBeforeScan (jpegWhole.getData(), 30);

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
    };
    // A JPEG segment's length counts its own two bytes, so zero is impossible. The GIF without a
    // frame goes from its 13 bytes of header straight to the trailer 0x3b.
    const Case cases[] = {
        { "empty", {} },
        { "png cut before its size", cutPng },
        { "png with a broken signature", badSignature },
        { "hostile 24-byte png", hostile::block (hostile::png24) },
        { "hostile 24-byte jpeg: a frame and no scan", hostile::block (hostile::jpeg24) },
        { "gif cut short", headerBytes ({ 'G', 'I', 'F', '8', '9' }) },
        { "gif without a frame", headerBytes ({ 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3b }) },
        { "jpeg segment of length zero", headerBytes ({ 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "jpeg without a marker byte", headerBytes ({ 0xFF, 0xD8, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "jpeg with two frames", twoFrames },
        { "jpeg cut before its scan", jpegBeforeScan },
        { "text", headerBytes ({ 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!' }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (headerOf (c.data).valid);
    }
}
