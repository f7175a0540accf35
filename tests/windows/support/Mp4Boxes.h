/*
 * Assembles small MP4 and Matroska files as byte vectors, from the inside out: a helper builds the
 * content, and box or element puts the header in front of it. Every function returns a new vector
 * and nothing is shared, so pieces can be combined in any order with cat. Sizes are taken from the
 * finished content unless a caller overrides them, which is how a test gets a header that
 * disagrees with its content.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerkey::test
{
/** Builds MP4 box trees (and Matroska element trees) in memory, for the container probe's tests
    and the fuzz seeds. */
namespace mp4
{
using Bytes = std::vector<std::uint8_t>;

// Big-endian, as both formats require: 0x01020304 is appended as 01 02 03 04.
inline void put32 (Bytes& b, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back ((std::uint8_t) (v >> s));
}
inline void put64 (Bytes& b, std::uint64_t v)
{
    put32 (b, (std::uint32_t) (v >> 32));
    put32 (b, (std::uint32_t) v);
}
inline Bytes cat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

/** A box with a 32-bit size (`sizeOverride` replaces the true size when not ~0). */
inline Bytes box (const std::string& type, const Bytes& content, std::uint64_t sizeOverride = ~0ull)
{
    Bytes b;
    // The size counts its own header of 8 bytes, so 4 bytes of content give 12 and an empty box
    // gives 8.
    put32 (b, sizeOverride != ~0ull ? (std::uint32_t) sizeOverride : (std::uint32_t) (content.size() + 8));
    // The type must have at least four characters; any after the fourth are ignored.
    b.insert (b.end(), type.begin(), type.begin() + 4);
    b.insert (b.end(), content.begin(), content.end());
    return b;
}
/** A box with the 64-bit size form. */
inline Bytes box64 (const std::string& type, const Bytes& content, std::uint64_t sizeOverride = ~0ull)
{
    Bytes b;
    // A 32-bit size of 1 announces that the real size follows the type as 64 bits, which makes the
    // header 16 bytes long.
    put32 (b, 1);
    b.insert (b.end(), type.begin(), type.begin() + 4);
    put64 (b, sizeOverride != ~0ull ? sizeOverride : content.size() + 16);
    b.insert (b.end(), content.begin(), content.end());
    return b;
}

inline Bytes hdlr (const std::string& handler)
{
    // Version, flags and a reserved word fill the first 8 bytes, then comes the handler type, and
    // zeros pad the fixed part to 24.
    Bytes c (8, 0);
    c.insert (c.end(), handler.begin(), handler.begin() + 4);
    c.resize (24, 0);
    return box ("hdlr", c);
}
inline Bytes mdhd (std::uint32_t timescale, int version = 0)
{
    Bytes c;
    c.push_back ((std::uint8_t) version);
    // Version 1 stores both times in 64 bits, so the timescale sits at 4 + 8 + 8 = 20 and not at 4
    // + 4 + 4 = 12. The wider duration likewise makes the tail 12 bytes and not 8.
    c.resize (version == 1 ? 20 : 12, 0);
    put32 (c, timescale);
    c.resize (c.size() + (version == 1 ? 12 : 8), 0);
    return box ("mdhd", c);
}
inline Bytes stts (std::uint32_t delta, std::uint32_t entries = 1)
{
    Bytes c (4, 0);
    // The count is written as given but at most one entry follows, so a count above 1 promises
    // more than the table holds. elst does the same.
    put32 (c, entries);
    if (entries > 0)
    {
        put32 (c, 100);
        put32 (c, delta);
    }
    return box ("stts", c);
}
inline Bytes elst (std::int64_t mediaTime, int version = 0, std::uint32_t entries = 1)
{
    Bytes c;
    c.push_back ((std::uint8_t) version);
    c.resize (4, 0);
    put32 (c, entries);
    if (entries > 0)
    {
        if (version == 1)
        {
            put64 (c, 1000);
            put64 (c, (std::uint64_t) mediaTime);
        }
        else
        {
            put32 (c, 1000);
            // A media time of -1, which marks an empty edit, becomes 0xFFFFFFFF here and eight FF
            // bytes in version 1.
            put32 (c, (std::uint32_t) mediaTime);
        }
        // The playback rate in 16.16 fixed point, so 1.0.
        put32 (c, 0x00010000);
    }
    return box ("elst", c);
}
/** A track: handler, media timescale, first sample delta, and an edit list when `mediaTime` is
    given (>= -1). */
inline Bytes trak (const std::string& handler, std::uint32_t timescale, std::uint32_t delta, std::int64_t mediaTime = -2)
{
    Bytes t;
    // The default of -2 leaves t empty, and cat then adds nothing, so the track has no edit list
    // at all.
    if (mediaTime >= -1)
        t = box ("edts", elst (mediaTime));
    const auto stbl = box ("stbl", stts (delta));
    const auto mdia = box ("mdia", cat ({ mdhd (timescale), hdlr (handler), box ("minf", stbl) }));
    return box ("trak", cat ({ t, mdia }));
}
inline Bytes ftyp()
{
    Bytes c { 'i', 's', 'o', 'm', 0, 0, 2, 0, 'i', 's', 'o', 'm', 'm', 'p', '4', '1' };
    return box ("ftyp", c);
}

//==============================================================================
// Matroska
inline Bytes ebmlId (std::uint32_t id)
{
    Bytes b;
    for (int s = 24; s >= 0; s -= 8)
        if ((id >> s) != 0 || s == 0)
            b.push_back ((std::uint8_t) (id >> s));
    return b;
}
inline Bytes element (std::uint32_t id, const Bytes& content, bool unknownSize = false)
{
    auto b = ebmlId (id);
    // All size bits set means the length is unknown; the content is still appended.
    if (unknownSize)
        b.insert (b.end(), { 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
    else
    {
        // An eight-byte size: the marker byte, then the size in seven bytes.
        b.push_back (0x01);
        for (int shift = 48; shift >= 0; shift -= 8)
            b.push_back ((std::uint8_t) ((std::uint64_t) content.size() >> shift));
    }
    b.insert (b.end(), content.begin(), content.end());
    return b;
}
inline Bytes uintElement (std::uint32_t id, std::uint64_t value)
{
    Bytes c;
    // All eight bytes are written, leading zeros included, so every number element has the same
    // content length.
    for (int s = 56; s >= 0; s -= 8)
        c.push_back ((std::uint8_t) (value >> s));
    return element (id, c);
}
/** A Matroska file with one track of `type` (1 video, 2 audio) and a default frame duration. */
inline Bytes matroska (std::initializer_list<std::pair<int, std::uint64_t>> tracks, bool unknownSegmentSize = false)
{
    Bytes entries;
    for (const auto& [type, duration] : tracks)
    {
        auto entry = cat ({ uintElement (0xD7, 1), uintElement (0x83, (std::uint64_t) type) });
        // A duration of 0 leaves the element out, which gives a track without a default duration.
        if (duration > 0)
            entry = cat ({ entry, uintElement (0x23E383, duration) });
        entries = cat ({ entries, element (0xAE, entry) });
    }
    const auto header = element (0x1A45DFA3, element (0x4282, Bytes { 'm', 'a', 't', 'r', 'o', 's', 'k', 'a' }));
    const auto info = element (0x1549A966, uintElement (0x2AD7B1, 1000000));
    const auto segment = element (0x18538067, cat ({ info, element (0x1654AE6B, entries) }), unknownSegmentSize);
    return cat ({ header, segment });
}
} // namespace mp4
} // namespace glimmerkey::test
