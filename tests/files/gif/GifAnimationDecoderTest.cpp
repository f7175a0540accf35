/*
 * Checks the GIF decoder against files built in memory: delays, canvas composition, row order,
 * damaged bytes, the frame limit and random edits. The tests fill a GifBuilder with frames, turn
 * it into bytes, in some cases patch those bytes, and compare decoded pixels as ARGB. A decoded
 * frame is the whole canvas, so earlier frames show wherever a later one paints nothing. The patch
 * offsets hold only for the layout that GifBuilder writes.
 */
#include "GifBuilder.h"

#include "files/gif/GifAnimationDecoder.h"

#include <gtest/gtest.h>

#include <random>

using namespace glimmerkey;
using files::decodeGifAnimation;
using files::GifFrame;
using testsupport::GifBuilder;

namespace
{
constexpr std::uint32_t black = 0x000000, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;

std::vector<GifFrame> decode (const std::string& bytes)
{
    std::vector<GifFrame> frames;
    decodeGifAnimation (bytes.data(), bytes.size(), frames);
    return frames;
}

juce::uint32 argb (const GifFrame& frame, int x, int y)
{
    return frame.image.getPixelAt (x, y).getARGB();
}

// One frame filled with a single palette index. The builder reads w * h entries, so a test that
// replaces indices must keep that length.
GifBuilder::Frame solid (int left, int top, int w, int h, std::uint8_t index)
{
    GifBuilder::Frame f;
    f.left = left;
    f.top = top;
    f.width = w;
    f.height = h;
    f.indices.assign ((std::size_t) (w * h), index);
    return f;
}
} // namespace

TEST (GifAnimationDecoder, DelaysFollowTheGraphicControlRules)
{
    // Delays count hundredths of a second, so 5 becomes 50 ms. No delay (0) becomes 100 ms, and 1
    // is raised to 20 ms instead of giving 10.
    const std::pair<int, int> cases[] = { { 0, 100 }, { 1, 20 }, { 2, 20 }, { 5, 50 }, { 65535, 655350 } };
    for (const auto& [hundredths, ms] : cases)
    {
        SCOPED_TRACE (hundredths);
        EXPECT_EQ (files::gifDelayMs (hundredths), ms);
    }

    GifBuilder gif (2, 2, { black, red });
    gif.frames = { solid (0, 0, 2, 2, 1), solid (0, 0, 1, 1, 0) };
    gif.frames[0].delayHundredths = 5;
    // Without a control extension there is no delay to read, and the frame gets the same 100 ms as
    // a delay of 0.
    gif.frames[1].control = false;
    const auto frames = decode (gif.bytes());
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (frames[0].delayMs, 50);
    EXPECT_EQ (frames[1].delayMs, 100);
    EXPECT_EQ (frames[0].image.getWidth(), 2);
    EXPECT_EQ (argb (frames[0], 1, 1), 0xFFFF0000u);
}

TEST (GifAnimationDecoder, TransparencyAndDisposalShapeTheCanvas)
{
    // Background black; frame 1 paints all red; frame 2 paints a green pixel at (1,1) with the
    // rest transparent and is disposed to the background (2); frame 3 paints blue at (0,0) and
    // is disposed to the previous canvas (3); frame 4 paints nothing visible.
    GifBuilder gif (3, 3, { black, red, green, blue });
    auto f1 = solid (0, 0, 3, 3, 1);
    auto f2 = solid (0, 0, 2, 2, 0);
    // Indices run row by row, so the fourth entry is the pixel at (1,1). Index 0 is black in the
    // palette, and only the transparent setting keeps it from being painted.
    f2.indices = { 0, 0, 0, 2 };
    f2.transparent = 0;
    f2.disposal = 2;
    auto f3 = solid (0, 0, 1, 1, 3);
    f3.disposal = 3;
    // Its one pixel is transparent, so the last frame shows exactly the canvas left after frame 3
    // was disposed of.
    auto f4 = solid (2, 2, 1, 1, 0);
    f4.transparent = 0;
    gif.frames = { f1, f2, f3, f4 };

    const auto frames = decode (gif.bytes());
    ASSERT_EQ (frames.size(), 4u);
    // Frame 2 shows frame 1 through its transparent pixels.
    EXPECT_EQ (argb (frames[1], 0, 0), 0xFFFF0000u);
    EXPECT_EQ (argb (frames[1], 1, 1), 0xFF00FF00u);
    // Disposal 2 cleared only frame 2's 2x2 rectangle to transparent.
    EXPECT_EQ (argb (frames[2], 0, 0), 0xFF0000FFu);
    EXPECT_EQ (argb (frames[2], 1, 1), 0x00000000u);
    EXPECT_EQ (argb (frames[2], 2, 2), 0xFFFF0000u);
    // Disposal 3 brought back the canvas as it was before frame 3.
    EXPECT_EQ (argb (frames[3], 0, 0), 0x00000000u);
    EXPECT_EQ (argb (frames[3], 2, 2), 0xFFFF0000u);
}

TEST (GifAnimationDecoder, InterlacedRowsLandInDisplayOrder)
{
    // Entry i is the display row of stored row i. The passes take every 8th row from 0, every 8th
    // from 4, every 4th from 2 and every 2nd from 1, so 10 rows give 0 8, then 4, then 2 6, then
    // the odd ones.
    EXPECT_EQ (files::gifDisplayRows (5, true), (std::vector<int> { 0, 4, 2, 1, 3 }));
    EXPECT_EQ (files::gifDisplayRows (10, true), (std::vector<int> { 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 }));

    GifBuilder gif (1, 5, { black, red, green, blue, 0xFFFFFF });
    GifBuilder::Frame f = solid (0, 0, 1, 5, 0);
    f.interlaced = true;
    f.indices = { 0, 1, 2, 3, 4 }; // stored rows 0..4
    gif.frames = { f };
    const auto frames = decode (gif.bytes());
    ASSERT_EQ (frames.size(), 1u);
    // Stored rows 0 to 4 go to display rows 0, 4, 2, 1 and 3, so display row 1 gets stored row 3
    // (blue) and display row 4 gets stored row 1 (red).
    const juce::uint32 expected[] = { 0xFF000000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFFFFFFu, 0xFFFF0000u };
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ (argb (frames[0], 0, y), expected[y]) << "display row " << y;
}

TEST (GifAnimationDecoder, BadInputGivesNothingOrTheFramesBeforeTheFault)
{
    GifBuilder good (2, 2, { black, red });
    good.frames = { solid (0, 0, 2, 2, 1), solid (0, 0, 2, 2, 0) };
    const auto bytes = good.bytes();

    // Width and height follow the 6-byte signature, low byte first: 16385 is 0x4001 and is stored
    // as 01 40.
    auto withSize = [&] (int w, int h) {
        auto b = bytes;
        b[6] = (char) (w & 0xFF), b[7] = (char) (w >> 8), b[8] = (char) (h & 0xFF), b[9] = (char) (h >> 8);
        return b;
    };
    // The second image's minimum code size byte: the last image descriptor is 10 bytes long and
    // follows the second graphic control extension.
    const auto secondImage = bytes.rfind (std::string ("\x2c\x00\x00\x00\x00", 5));
    ASSERT_NE (secondImage, std::string::npos);
    auto badCodeSize = bytes;
    // Counted from the descriptor, offset 10 is the code size, 11 the length of the first data
    // block and 12 its first code byte.
    badCodeSize[secondImage + 10] = 12;
    auto tinyCodeSize = bytes;
    tinyCodeSize[secondImage + 10] = 1;
    auto badCodes = bytes;
    // The length byte at offset 11 stays, and so do the last two bytes, the block terminator and
    // the trailer. Only the codes are damaged, and the block structure still reads.
    for (std::size_t i = secondImage + 12; i + 2 < badCodes.size(); ++i)
        badCodes[i] = (char) 0xFF;

    // Twelve bytes end inside the 13-byte header, and 14 leave one byte of the 6-byte colour
    // table. The cut at secondImage + 13 keeps a single code byte of the second image.
    const struct
    {
        const char* label;
        std::string data;
        std::size_t frames;
    } cases[] = {
        { "empty", "", 0 },
        { "not a GIF", "PNG" + bytes.substr (3), 0 },
        { "12 bytes", bytes.substr (0, 12), 0 },
        { "width 16385", withSize (16385, 2), 0 },
        { "height 0", withSize (2, 0), 0 },
        { "canvas too large for the frame budget", withSize (16384, 16384), 0 },
        { "global table cut short", bytes.substr (0, 14), 0 },
        { "code size 12 in the second image", badCodeSize, 1 },
        { "code size 1 in the second image", tinyCodeSize, 1 },
        { "bad LZW codes in the second image", badCodes, 2 },
        { "cut in the middle of the second image", bytes.substr (0, secondImage + 13), 2 },
        { "intact", bytes, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        std::vector<GifFrame> frames;
        EXPECT_EQ (decodeGifAnimation (c.data.data(), c.data.size(), frames), c.frames > 0);
        EXPECT_LE (frames.size(), c.frames);
        // Cases listing 0 or 1 frames need exactly that number. Those listing 2 accept 1 as well,
        // so the decoder may keep or drop a second image that it could only partly read.
        EXPECT_GE (frames.size() + (c.frames > 1 ? 1 : 0), c.frames);
        if (! frames.empty())
        {
            EXPECT_EQ (argb (frames[0], 0, 0), 0xFFFF0000u);
        }
    }
}

TEST (GifAnimationDecoder, StrayBytesBetweenBlocksArePassedOver)
{
    GifBuilder gif (2, 2, { black, red, green });
    gif.frames = { solid (0, 0, 2, 2, 1), solid (0, 0, 2, 2, 2), solid (0, 0, 1, 1, 0) };
    auto bytes = gif.bytes();
    // Padding before the second frame's control extension (8 bytes before its image descriptor)
    // and before the trailer: every frame still decodes.
    const auto secondImage = bytes.find (std::string ("\x2c\x00\x00\x00\x00", 5), bytes.find ('\x2c') + 1);
    ASSERT_NE (secondImage, std::string::npos);
    // The explicit length is needed because the string holds zero bytes, where a plain C string
    // would end.
    bytes.insert (secondImage - 8, std::string ("\x00\x00\x07\xff", 4));
    bytes.insert (bytes.size() - 1, std::string ("\x00\x00", 2));

    const auto frames = decode (bytes);
    ASSERT_EQ (frames.size(), 3u);
    EXPECT_EQ (argb (frames[0], 1, 1), 0xFFFF0000u);
    EXPECT_EQ (argb (frames[1], 1, 1), 0xFF00FF00u);
    EXPECT_EQ (argb (frames[2], 0, 0), 0xFF000000u);
    EXPECT_EQ (argb (frames[2], 1, 1), 0xFF00FF00u);
}

TEST (GifAnimationDecoder, AFrameThatDoesNotDecodeLeavesTheFramesAfterIt)
{
    GifBuilder gif (2, 2, { black, red, green, blue });
    // The last frame paints only the top row, so the bottom row still shows what the damaged frame
    // left on the canvas.
    gif.frames = { solid (0, 0, 2, 2, 1), solid (0, 0, 2, 2, 2), solid (0, 0, 2, 1, 3) };
    auto bytes = gif.bytes();
    // The second image's codes, inside its first data block (after the descriptor and the code
    // size), become codes past the table: the block lengths stay as they were.
    const auto secondImage = bytes.find (std::string ("\x2c\x00\x00\x00\x00", 5), bytes.find ('\x2c') + 1);
    ASSERT_NE (secondImage, std::string::npos);
    const auto block = secondImage + 11;
    const auto length = (std::size_t) (unsigned char) bytes[block];
    ASSERT_GT (length, 0u);
    // With four colours the codes start 3 bits wide, so all ones reads as 7, while a fresh table
    // ends at 5 (four colours, clear and end).
    for (std::size_t i = 1; i <= length; ++i)
        bytes[block + i] = (char) 0xFF;

    const auto frames = decode (bytes);
    ASSERT_EQ (frames.size(), 3u);
    EXPECT_EQ (argb (frames[0], 1, 1), 0xFFFF0000u);
    // The damaged frame draws nothing it could not read: the first frame shows through.
    EXPECT_EQ (argb (frames[1], 1, 1), 0xFFFF0000u);
    EXPECT_EQ (argb (frames[2], 0, 0), 0xFF0000FFu);
    EXPECT_EQ (argb (frames[2], 1, 1), 0xFFFF0000u);
}

TEST (GifAnimationDecoder, HugeFrameCountsStopAtTheLimit)
{
    GifBuilder gif (1, 1, { black, red });
    // The count has to stay above maxFrames, or the limit would never be reached.
    gif.frames.assign (100000, solid (0, 0, 1, 1, 1));
    const auto frames = decode (gif.bytes());
    EXPECT_EQ ((int) frames.size(), files::GifLimits::maxFrames);
}

TEST (GifAnimationDecoder, SeededFuzzNeverCrashes)
{
    GifBuilder gif (4, 3, { black, red, green, blue });
    auto f = solid (0, 0, 4, 3, 2);
    f.interlaced = true;
    gif.frames = { solid (0, 0, 4, 3, 1), f, solid (1, 1, 2, 2, 3) };
    const auto seed = gif.bytes();

    std::mt19937 random (20261217);
    for (int round = 0; round < 400; ++round)
    {
        auto bytes = seed;
        const int edits = 1 + (int) (random() % 8);
        for (int e = 0; e < edits; ++e)
        {
            // The string must not be empty here, as a remainder by 0 is undefined; the refill at
            // the end of each edit ensures that.
            const auto at = random() % bytes.size();
            switch (random() % 3)
            {
                case 0: bytes[at] = (char) random(); break;
                case 1: bytes.erase (at, 1 + random() % 4); break;
                default: bytes.insert (at, 1 + random() % 4, (char) random()); break;
            }
            if (bytes.empty())
                bytes = "G";
        }
        std::vector<GifFrame> frames;
        decodeGifAnimation (bytes.data(), bytes.size(), frames);
        for (const auto& frame : frames)
            ASSERT_TRUE (frame.image.isValid());
    }
}
