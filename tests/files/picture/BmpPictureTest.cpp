// Windows bitmaps through the guarded picture reader: each row layout decodes to the colours it
// holds, the right way up, and every damaged or unsupported layout is refused with a reason.

#include "files/picture/BmpBuilder.h"
#include "files/picture/PictureReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using glimmerkey::files::readPicture;
using glimmerkey::testsupport::BmpSpec;

namespace
{
/** One expected pixel of a decoded picture. */
struct Expected
{
    int x, y;
    // Alpha is in the top byte and the colour is not premultiplied.
    juce::uint32 argb;
};

// Packs 0xRRGGBB colours as 24-bit pixels, blue first: red 0xff0000 becomes 00 00 ff. The top byte
// is dropped, and the builder adds the row padding.
std::vector<std::uint8_t> bgr (std::initializer_list<juce::uint32> colours)
{
    std::vector<std::uint8_t> row;
    for (const auto c : colours)
    {
        row.push_back ((std::uint8_t) c);
        row.push_back ((std::uint8_t) (c >> 8));
        row.push_back ((std::uint8_t) (c >> 16));
    }
    return row;
}

// Writes whole 32-bit pixels low byte first, keeping the fourth byte: 0x80ff0000 becomes 00 00 ff
// 80.
std::vector<std::uint8_t> le32 (std::initializer_list<juce::uint32> values)
{
    std::vector<std::uint8_t> row;
    for (const auto v : values)
        for (int i = 0; i < 4; ++i)
            row.push_back ((std::uint8_t) (v >> (8 * i)));
    return row;
}
} // namespace

TEST (BmpPicture, EachRowLayoutDecodesToItsColoursTheRightWayUp)
{
    struct Case
    {
        const char* name;
        BmpSpec spec;
        std::vector<Expected> pixels;
    };
    const juce::uint32 red = 0xff0000, green = 0x00ff00, blue = 0x0000ff, white = 0xffffff;
    std::vector<Case> cases;
    {
        // Bottom-up: the first row in the file is the picture's last; 3 x 3 bytes pad to 12.
        BmpSpec s;
        s.width = 3;
        s.height = 2;
        s.rows = { bgr ({ red, green, blue }), bgr ({ white, 0, red }) };
        cases.push_back ({ "24 bits, bottom-up", s, { { 0, 1, 0xffff0000 }, { 2, 1, 0xff0000ff }, { 0, 0, 0xffffffff }, { 1, 0, 0xff000000 } } });
        // The earlier case holds its own copy of the spec, so changing s here gives a second file
        // with the same pixels behind the short header.
        s.infoSize = 12;
        cases.push_back ({ "24 bits, core header", s, { { 0, 1, 0xffff0000 }, { 2, 0, 0xffff0000 } } });
    }
    {
        // Top-down with an alpha mask: half-transparent red.
        BmpSpec s;
        // At 108 bytes the header has room for the masks, including the alpha one.
        s.infoSize = 108;
        s.width = 2;
        // With a negative height the first row in the file is y 0, the reverse of the case above.
        s.height = -2;
        s.bits = 32;
        // Compression 3 means that the masks say which bits belong to each colour.
        s.compression = 3;
        s.masks = { 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000 };
        s.rows = { le32 ({ 0x80ff0000, 0xff00ff00 }), le32 ({ 0xff0000ff, 0x00ffffff }) };
        cases.push_back ({ "32 bits, top-down, alpha mask", s, { { 0, 0, 0x80ff0000 }, { 1, 0, 0xff00ff00 }, { 0, 1, 0xff0000ff }, { 1, 1, 0x00000000 } } });
    }
    {
        // BGRX: the fourth byte is no alpha.
        BmpSpec s;
        s.width = 1;
        s.height = 1;
        s.bits = 32;
        // The fourth byte is 0 here, yet the pixel must come out opaque; read as alpha it would
        // vanish.
        s.rows = { le32 ({ 0x0000ff00 }) };
        cases.push_back ({ "32 bits, no alpha", s, { { 0, 0, 0xff00ff00 } } });
    }
    {
        // 5-6-5 masks after a 40-byte header.
        BmpSpec s;
        s.width = 2;
        s.height = 1;
        s.bits = 16;
        s.compression = 3;
        s.masks = { 0xf800, 0x07e0, 0x001f };
        // Two 16-bit pixels, low byte first: 0xf800 fills the red mask and 0x07e0 the green one.
        s.rows = { { 0x00, 0xf8, 0xe0, 0x07 } };
        cases.push_back ({ "16 bits, 5-6-5", s, { { 0, 0, 0xffff0000 }, { 1, 0, 0xff00ff00 } } });
        // The default 5-5-5: 0x7c00 is red.
        BmpSpec d;
        d.width = 1;
        d.height = 1;
        d.bits = 16;
        // No masks are given and compression stays 0, so the reader has to assume the layout. All
        // five red bits are set, which must scale to a full 255.
        d.rows = { { 0x00, 0x7c } };
        cases.push_back ({ "16 bits, 5-5-5", d, { { 0, 0, 0xffff0000 } } });
    }
    {
        // Palettes: a short palette of two colours.
        BmpSpec s;
        s.width = 3;
        s.height = 1;
        s.bits = 8;
        // Without this count an 8-bit file would promise 256 palette entries, and the reader would
        // look for them where the pixels are.
        s.coloursUsed = 2;
        s.palette = { green, blue };
        s.rows = { { 1, 0, 1 } };
        cases.push_back ({ "8 bits, two colours", s, { { 0, 0, 0xff0000ff }, { 1, 0, 0xff00ff00 }, { 2, 0, 0xff0000ff } } });
        BmpSpec four;
        four.width = 3;
        four.height = 1;
        four.bits = 4;
        // coloursUsed stays 0, so all 16 entries that four bits can address must be present.
        four.palette = std::vector<std::uint32_t> (16, 0);
        four.palette[2] = red;
        four.palette[15] = white;
        // The high half of a byte is the left pixel: 0x2f gives entries 2 and 15. Of 0x20 the 2 is
        // the third pixel, and the low half lies past the width.
        four.rows = { { 0x2f, 0x20 } };
        cases.push_back ({ "4 bits", four, { { 0, 0, 0xffff0000 }, { 1, 0, 0xffffffff }, { 2, 0, 0xffff0000 } } });
        BmpSpec one;
        one.width = 9;
        one.height = 1;
        one.bits = 1;
        one.palette = { 0, white };
        // The top bit is the leftmost pixel. 0x81 sets pixels 0 and 7, and the ninth pixel is the
        // top bit of the second byte, so a reader that stops after one byte fails here.
        one.rows = { { 0x81, 0x80 } };
        cases.push_back ({ "1 bit", one, { { 0, 0, 0xffffffff }, { 1, 0, 0xff000000 }, { 7, 0, 0xffffffff }, { 8, 0, 0xffffffff } } });
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = c.spec.bytes();
        const auto read = readPicture (bytes.data(), bytes.size());
        // A failed decode ends the whole test, because the pixel checks need an image.
        ASSERT_TRUE (read.ok()) << read.problem;
        EXPECT_EQ (read.image.getWidth(), c.spec.width);
        EXPECT_EQ (read.image.getHeight(), std::abs (c.spec.height));
        for (const auto& p : c.pixels)
        {
            const auto got = read.image.getPixelAt (p.x, p.y);
            const juce::Colour want (p.argb);
            SCOPED_TRACE ("pixel " + juce::String (p.x) + "," + juce::String (p.y) + " " + got.toDisplayString (true));
            // The small tolerances allow for rounding when colours are stored premultiplied by
            // alpha and when narrow channels are widened to eight bits.
            EXPECT_NEAR (got.getAlpha(), want.getAlpha(), 2);
            // A fully transparent pixel keeps no colour once premultiplied, so 0x00ffffff is
            // compared by alpha alone.
            if (want.getAlpha() > 0)
            {
                EXPECT_NEAR (got.getRed(), want.getRed(), 3);
                EXPECT_NEAR (got.getGreen(), want.getGreen(), 3);
                EXPECT_NEAR (got.getBlue(), want.getBlue(), 3);
            }
        }
    }
}

TEST (BmpPicture, DamagedOrUnsupportedBitmapsAreRefusedWithAReason)
{
    BmpSpec plain;
    plain.width = 4;
    plain.height = 4;
    // Four pixels of three bytes make 12, so no row needs padding. The file is 54 bytes of headers
    // plus 48 of pixels, 102 in all, and its last byte belongs to a pixel.
    plain.rows = std::vector<std::vector<std::uint8_t>> (4, bgr ({ 1, 2, 3, 4 }));
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    };
    std::vector<Case> cases;
    auto cut = plain.bytes();
    // Dropping a single byte leaves the last row incomplete.
    cut.resize (cut.size() - 1);
    cases.push_back ({ "a row cut short", cut, "damaged or cut short" });
    auto rle = plain;
    rle.bits = 8;
    rle.compression = 1;
    cases.push_back ({ "RLE", rle.bytes(), "damaged or cut short" });
    auto noPalette = plain;
    noPalette.bits = 8;
    // With the rows gone the file ends after its 54 header bytes, while eight bits a pixel and no
    // colour count call for 256 entries of four bytes.
    noPalette.rows.clear();
    auto shortPalette = noPalette.bytes();
    cases.push_back ({ "a palette past the end", shortPalette, "damaged or cut short" });
    BmpSpec pastPalette;
    pastPalette.width = 3;
    pastPalette.height = 1;
    pastPalette.bits = 8;
    pastPalette.coloursUsed = 2;
    pastPalette.palette = { 0x00ff00, 0x0000ff };
    // Headers, palette and row length all agree here. Index 7 of a two-colour palette is the
    // fault, so it shows up when the pixels are looked up.
    pastPalette.rows = { { 1, 0, 7 } };
    cases.push_back ({ "a pixel past its palette", pastPalette.bytes(), "damaged" });
    auto empty = plain;
    empty.width = 0;
    cases.push_back ({ "no width", empty.bytes(), "damaged or cut short" });
    auto planes = plain;
    planes.planes = 3;
    cases.push_back ({ "three planes", planes.bytes(), "damaged or cut short" });
    auto oddBits = plain;
    oddBits.bits = 7;
    cases.push_back ({ "seven bits a pixel", oddBits.bytes(), "damaged or cut short" });
    auto zeroMask = plain;
    zeroMask.bits = 32;
    zeroMask.compression = 3;
    // The green mask has no bits, so there is no shift or range to scale green by.
    zeroMask.masks = { 0xff0000, 0, 0xff };
    cases.push_back ({ "a colour mask of nothing", zeroMask.bytes(), "damaged or cut short" });
    // 8000 x 8000 of one bit a pixel fits in 8 MB: the size cap, not the bytes, refuses it.
    BmpSpec huge;
    huge.width = 8000;
    huge.height = 8000;
    huge.bits = 1;
    huge.palette = { 0, 0xffffff };
    auto hugeBytes = huge.bytes();
    // A row of 8000 bits is 1000 bytes, already a multiple of four, so 8000 rows need exactly
    // these 8,000,000 bytes.
    hugeBytes.resize (hugeBytes.size() + (size_t) 1000 * 8000);
    cases.push_back ({ "8000 x 8000", hugeBytes, "too large (8000 x 8000 pixels)" });
    // A height of -2^31 has no positive size.
    auto negative = plain.bytes();
    // The height sits at bytes 22 to 25: 14 of file header, then four each for header size and
    // width. Low byte first, 00 00 00 80 is -2^31, whose negation does not fit in 32 bits.
    negative[22] = negative[23] = negative[24] = 0;
    negative[25] = 0x80;
    cases.push_back ({ "height -2^31", negative, "damaged or cut short" });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = readPicture (c.bytes.data(), c.bytes.size());
        EXPECT_FALSE (read.ok());
        // Matching a fragment of the message ties each case to its kind of refusal, not merely to
        // a failure.
        EXPECT_TRUE (read.problem.contains (c.problem)) << read.problem;
    }
    // Every prefix of a good bitmap: refused or decoded, never read past its end (ASan).
    const auto whole = plain.bytes();
    // The loop stops one short of the full size, so every length from 0 to 101 lacks at least one
    // pixel byte and must be refused.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE (readPicture (whole.data(), n).ok()) << n;
}
