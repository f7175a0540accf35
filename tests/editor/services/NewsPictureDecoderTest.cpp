#include "editor/services/NewsPictureDecoder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

namespace
{
juce::MemoryBlock encoded (juce::ImageFileFormat& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}
} // namespace

TEST (NewsPictureDecoder, DecodesSmallPicturesOfTheThreeFormats)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    for (auto* format : std::initializer_list<juce::ImageFileFormat*> { &png, &jpeg })
    {
        SCOPED_TRACE (format->getFormatName().toStdString());
        const auto bytes = encoded (*format, 48, 20);
        int w = 0, h = 0;
        EXPECT_TRUE (readPictureHeaderSize (static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize(), w, h));
        EXPECT_EQ (w, 48);
        EXPECT_EQ (h, 20);
        const auto image = decodeNewsPicture (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 48);
        const auto colour = image.getPixelAt (10, 10);
        EXPECT_NEAR (colour.getRed(), 255, 4);
        EXPECT_NEAR (colour.getGreen(), 165, 4);
        EXPECT_NEAR (colour.getBlue(), 0, 4);
        EXPECT_EQ (colour.getAlpha(), 255);
    }
    // JUCE writes no GIFs: the smallest one there is, 1 x 1.
    const juce::uint8 oneDot[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                                   0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };
    EXPECT_TRUE (decodeNewsPicture (oneDot, sizeof (oneDot)).isValid());
}

TEST (NewsPictureDecoder, RefusesWhatIsTooBigCutOrNotAPicture)
{
    juce::PNGImageFormat png;
    auto huge = encoded (png, 8, 8);
    // The same small file announcing 30000 x 30000 pixels (gigabytes once decoded).
    auto* header = static_cast<juce::uint8*> (huge.getData());
    for (int offset : { 16, 20 })
    {
        header[offset] = 0;
        header[offset + 1] = 0;
        header[offset + 2] = 0x75;
        header[offset + 3] = 0x30;
    }
    const auto small = encoded (png, 8, 8);
    juce::MemoryBlock tooLong (small);
    tooLong.setSize (2 * 1024 * 1024 + 1, true);

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "announces 30000 x 30000", huge },
        { "cut after the header", juce::MemoryBlock (small.getData(), 30) },
        { "cut inside the signature", juce::MemoryBlock (small.getData(), 5) },
        { "larger than 2 MiB", tooLong },
        { "text", juce::MemoryBlock ("<html>not found</html>", 22) },
        { "empty", juce::MemoryBlock() },
        { "a JPEG start without a frame", juce::MemoryBlock ("\xff\xd8\xff\xe0\x00\x02\xff\xd9", 8) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (decodeNewsPicture (c.bytes.getData(), c.bytes.getSize()).isValid());
    }
}

TEST (NewsPictureDecoder, DamagedDataNeverTakesTheProcessDown)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    for (auto* format : std::initializer_list<juce::ImageFileFormat*> { &png, &jpeg })
    {
        SCOPED_TRACE (format->getFormatName().toStdString());
        const auto whole = encoded (*format, 64, 64);
        for (size_t cut = 8; cut < whole.getSize(); cut += 7)
            decodeNewsPicture (whole.getData(), cut); // a cut file: no picture, or what arrived
        for (size_t at = 20; at < whole.getSize(); at += 13)
        {
            juce::MemoryBlock flipped (whole);
            static_cast<juce::uint8*> (flipped.getData())[at] ^= 0x5a;
            decodeNewsPicture (flipped.getData(), flipped.getSize());
        }
    }
    const auto whole = encoded (png, 64, 64);
    EXPECT_FALSE (decodeNewsPicture (whole.getData(), whole.getSize() - 20).isValid()); // the data stops short
}
