/*
 * Checks that an image's declared width and height can be read from the start of its data. The
 * helpers build that data in memory, by encoding a blank image with JUCE or from literal bytes;
 * the tests expect a size for whole headers and no value for broken ones.
 */
#include "pianoroll/paint/ImageHeaderSize.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using glimmerkey::pianoroll::imageHeaderSize;

namespace
{
juce::MemoryBlock encoded (juce::ImageFileFormat& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
        block.append (&v, 1); // little-endian: the low byte
    return block;
}
} // namespace

TEST (ImageHeaderSize, ReadsTheDeclaredSizeOfFilesTheLibraryWrites)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    // Width and height differ, so a swapped pair fails too.
    EXPECT_EQ (imageHeaderSize (encoded (png, 37, 19)), juce::Point<int> (37, 19));
    EXPECT_EQ (imageHeaderSize (encoded (jpeg, 50, 20)), juce::Point<int> (50, 20));
    // A GIF stores its size low byte first after the six-byte signature: 0x10, 0x27 is 0x2710, or
    // 10000.
    const auto gif = bytes ({ 'G', 'I', 'F', '8', '9', 'a', 0x10, 0x27, 0x20, 0x00 });
    EXPECT_EQ (imageHeaderSize (gif), juce::Point<int> (10000, 32));
}

TEST (ImageHeaderSize, RefusesCutShortAndMalformedHeaders)
{
    juce::PNGImageFormat png;
    auto cutPng = encoded (png, 8, 8);
    // Twenty bytes hold the PNG signature, the first chunk's length and type and the width, but
    // not the height.
    cutPng.setSize (20);

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
    };
    const Case cases[] = {
        { "empty", {} },
        { "png cut before its size", cutPng },
        { "gif cut short", bytes ({ 'G', 'I', 'F', '8', '9' }) },
        { "jpeg segment of length zero", bytes ({ 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "jpeg without a marker byte", bytes ({ 0xFF, 0xD8, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "text", bytes ({ 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!' }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (imageHeaderSize (c.data).has_value());
    }
}
