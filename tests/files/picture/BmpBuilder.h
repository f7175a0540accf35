/*
 * Turns a plain description of a bitmap into the bytes of a BMP file: file header, info header,
 * colour masks, palette, then pixel rows. The fields are written as they are given, without
 * checking that they agree, so a test can describe a damaged file as easily as a good one. The
 * pixel offset is known once everything before the rows is written, so it is filled in afterwards.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace glimmerkey::testsupport
{
/** Writes a Windows bitmap in memory as a writer lays it out, for the picture reader's tests and
    the fuzz seeds: rows in file order, unpadded (the builder pads them). */
struct BmpSpec
{
    std::uint32_t infoSize = 40;
    // A negative height marks rows stored top-down; the cast to unsigned in bytes() keeps its
    // two's complement bits.
    std::int32_t width = 0, height = 0;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;   ///< red, green, blue (, alpha)
    std::vector<std::uint32_t> palette; ///< 0xRRGGBB
    // Written independently of palette.size(); 0 means the full palette for the bit depth.
    std::uint32_t coloursUsed = 0;
    std::vector<std::vector<std::uint8_t>> rows;
    std::uint16_t planes = 1;

    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> b;
        // Values go out low byte first by shifting, so the result does not depend on the machine's
        // byte order.
        const auto u16 = [&b] (std::uint32_t v) { b.push_back ((std::uint8_t) v); b.push_back ((std::uint8_t) (v >> 8)); };
        const auto u32 = [&u16] (std::uint32_t v) { u16 (v & 0xffff); u16 (v >> 16); };
        b.push_back ('B');
        b.push_back ('M');
        u32 (0); // file size, unread
        u32 (0);
        u32 (0); // pixel offset, set below
        u32 (infoSize);
        // The 12-byte core header holds 16-bit sizes and has no compression or colour count.
        if (infoSize == 12)
        {
            u16 ((std::uint32_t) width);
            u16 ((std::uint32_t) height);
            u16 (planes);
            u16 (bits);
        }
        else
        {
            u32 ((std::uint32_t) width);
            u32 ((std::uint32_t) height);
            u16 (planes);
            u16 (bits);
            u32 (compression);
            for (int i = 0; i < 3; ++i)
                u32 (0);
            u32 (coloursUsed);
            u32 (0);
            if (infoSize > 40)
            {
                // Larger headers contain the masks themselves, with 0 for those not given; after a
                // 40-byte header they follow it instead.
                for (std::size_t i = 0; i < 4; ++i)
                    u32 (i < masks.size() ? masks[i] : 0u);
                while (b.size() < 14 + infoSize)
                    b.push_back (0);
            }
            else
                for (const auto m : masks)
                    u32 (m);
        }
        for (const auto c : palette)
        {
            b.push_back ((std::uint8_t) c);
            b.push_back ((std::uint8_t) (c >> 8));
            b.push_back ((std::uint8_t) (c >> 16));
            // Core palettes take three bytes per colour, later ones four.
            if (infoSize != 12)
                b.push_back (0);
        }
        const auto offset = (std::uint32_t) b.size();
        for (int i = 0; i < 4; ++i)
            b[10 + (std::size_t) i] = (std::uint8_t) (offset >> (8 * i));
        // Each row is copied, so padding leaves the spec unchanged: 9 bytes become 12.
        for (auto row : rows)
        {
            while (row.size() % 4 != 0)
                row.push_back (0);
            b.insert (b.end(), row.begin(), row.end());
        }
        return b;
    }
};
} // namespace glimmerkey::testsupport
