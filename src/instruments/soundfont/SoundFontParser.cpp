/*
 * Reads a chunked SoundFont 2 stream once from front to back, filling the hydra tables and the
 * 16-bit sample pool. parse() checks the outer header and walks the top-level chunks, handing a
 * "pdta" list to readHydra(), which decodes through readTable(), and an "sdta" list to
 * readSampleData(). The stream is only read or skipped forward, so each walker counts the bytes
 * its enclosing chunk has left and tries to leave the stream where the next header starts. A
 * missing table is noticed only at the end, when parse() looks at the flags set along the way.
 */
#include "instruments/soundfont/SoundFontParser.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::instruments
{
namespace
{
uint16_t u16 (const uint8_t* p) noexcept { return (uint16_t) (p[0] | (p[1] << 8)); }
// Each byte is widened before its shift: p[3] promoted to int and shifted by 24 would overflow
// from 128 up. The bytes 44 AC 00 00 give 44100.
uint32_t u32 (const uint8_t* p) noexcept
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

void copyName (std::array<char, 20>& name, const uint8_t* p) noexcept
{
    std::memcpy (name.data(), p, name.size());
    // A name that fills all 20 bytes has no terminator in the file; its last character gives way
    // to one here.
    name.back() = 0;
}

/** Decodes `count` records of `size` bytes each with `decode`. */
template <typename Record, typename Decode>
std::vector<Record> decodeRecords (const std::vector<uint8_t>& bytes, std::size_t size, Decode decode)
{
    // The division would drop a partial record at the end, so readTable() admits only whole
    // multiples of the record size.
    std::vector<Record> records (bytes.size() / size);
    for (std::size_t i = 0; i < records.size(); ++i)
        decode (records[i], bytes.data() + i * size);
    return records;
}
} // namespace

// The identifier has no terminator, so exactly four bytes are compared and `name` must have at
// least four characters.
bool SoundFontParser::ChunkHeader::is (const char* name) const noexcept { return std::memcmp (id, name, 4) == 0; }

SoundFontParser::SoundFontParser (SoundFontEngine::Stream& source, int64_t streamLength)
    : stream (source), length (streamLength)
{
}

bool SoundFontParser::readBytes (void* destination, int64_t bytes)
{
    auto* out = static_cast<uint8_t*> (destination);
    while (bytes > 0)
    {
        const int64_t got = stream.read (out, bytes);
        // A stream may deliver less than asked, and the loop then goes on with the rest. Zero or
        // less fails the read, and a count above the request is refused before it could carry
        // `out` past the destination.
        if (got <= 0 || got > bytes)
            return false;
        out += got;
        bytes -= got;
    }
    return true;
}

bool SoundFontParser::skip (int64_t bytes) { return bytes <= 0 || stream.skip (bytes); }

bool SoundFontParser::readFourCC (char (&out)[4]) { return readBytes (out, 4); }

// False has two meanings, told apart by header.read: the 8 bytes could not be read, or they were
// and the identifier begins outside 0x21..0x79. In the second case the stream already stands
// behind the header, which skipRestOfList() relies on.
bool SoundFontParser::readHeader (ChunkHeader& header)
{
    uint8_t raw[8];
    header.read = false;
    if (! readBytes (raw, 8))
        return false;
    header.read = true;
    std::memcpy (header.id, raw, 4);
    header.size = u32 (raw + 4);
    const auto first = (uint8_t) header.id[0];
    return first >= 0x21 && first <= 0x79;
}

// A 5-byte chunk moves the stream by 6. `remaining` belongs to the caller's walk and drops only
// when the pad byte was really skipped.
void SoundFontParser::skipPadding (uint32_t size, int64_t& remaining)
{
    // Chunks start on even offsets: an odd-sized chunk is followed by a pad byte.
    if ((size & 1) != 0 && remaining > 0 && skip (1))
        --remaining;
}

bool SoundFontParser::parse()
{
    ChunkHeader top;
    if (! readHeader (top))
        return false;
    int64_t remaining = top.size;
    if (top.is ("RIFF") || top.is ("LIST"))
    {
        char form[4];
        if (top.size < 4 || ! readFourCC (form) || std::memcmp (form, "sfbk", 4) != 0)
            return false;
        remaining -= 4;
        // The declared size is cut to what the stream can hold after the 12 bytes read so far: a
        // size of 1000 in a 500-byte stream leaves 488, not 996. A negative length means unknown
        // and skips the cut.
        if (length >= 0)
            remaining = std::min (remaining, length - 12);
    }
    else if (top.is ("sfbk"))
    {
        if (length >= 0)
            remaining = std::min (remaining, length - 8);
    }
    else
    {
        return false;
    }

    // Fewer than 8 bytes cannot hold a header. Leaving this loop early is no failure by itself:
    // the tables and samples gathered so far still decide the result.
    while (remaining > 7)
    {
        ChunkHeader chunk;
        if (! readHeader (chunk))
            break;
        remaining -= 8;
        if ((int64_t) chunk.size > remaining || chunk.is ("RIFF"))
            break;
        remaining -= chunk.size;
        if (chunk.is ("LIST"))
        {
            char type[4];
            if (chunk.size < 4 || ! readFourCC (type))
                break;
            const int64_t body = (int64_t) chunk.size - 4;
            if (std::memcmp (type, "pdta", 4) == 0)
                readHydra (body);
            else if (std::memcmp (type, "sdta", 4) == 0)
                readSampleData (body);
            else if (! skip (body))
                break;
        }
        else if (! skip (chunk.size))
        {
            break;
        }
        skipPadding (chunk.size, remaining);
    }
    return hydra.complete() && haveSamples;
}

void SoundFontParser::skipRestOfList (const ChunkHeader& refused, int64_t left)
{
    // `left` still counts the refused header's 8 bytes, so callers pass the size from before
    // subtracting them: with 100 left, 92 are skipped. After a short read the position is unknown
    // and nothing is skipped.
    if (refused.read)
        skip (left - 8);
}

void SoundFontParser::readHydra (int64_t size)
{
    while (size > 7)
    {
        ChunkHeader chunk;
        if (! readHeader (chunk))
        {
            skipRestOfList (chunk, size);
            return;
        }
        size -= 8;
        if ((int64_t) chunk.size > size)
        {
            // A chunk that claims more than the list holds ends the scan, but the list's remainder
            // is passed over so that parse() can go on behind it.
            skip (size);
            return;
        }
        size -= chunk.size;
        if (! readTable (chunk))
            return;
        skipPadding (chunk.size, size);
    }
    skip (size);
}

bool SoundFontParser::readTable (const ChunkHeader& chunk)
{
    struct Table
    {
        const char* id;
        std::size_t recordSize;
    };
    static constexpr Table tables[] = { { "phdr", 38 }, { "pbag", 4 }, { "pmod", 10 }, { "pgen", 4 }, { "inst", 22 },
                                        { "ibag", 4 },  { "imod", 10 }, { "igen", 4 }, { "shdr", 46 } };
    const Table* table = nullptr;
    for (const auto& t : tables)
        if (chunk.is (t.id))
            table = &t;
    // A table whose size is not a multiple of its record is passed over like an unknown chunk, and
    // the scan goes on. Its flag is not set, so parse() returns false unless a good table of that
    // kind is read too.
    if (table == nullptr || chunk.size % table->recordSize != 0)
        return skip (chunk.size);

    std::vector<uint8_t> bytes (chunk.size);
    if (! readBytes (bytes.data(), chunk.size))
        return false;

    using H = SoundFontHydra;
    if (chunk.is ("pmod") || chunk.is ("imod"))
    {
        const bool preset = chunk.is ("pmod");
        (preset ? hydra.presetModulators : hydra.instrumentModulators) = decodeRecords<H::Modulator> (bytes, 10, [] (H::Modulator& m, const uint8_t* p) {
            m.source = u16 (p);
            m.destination = u16 (p + 2);
            m.amount = (int16_t) u16 (p + 4);
            m.amountSource = u16 (p + 6);
            m.transform = u16 (p + 8);
        });
        (preset ? hydra.hasPresetModulators : hydra.hasInstrumentModulators) = true;
        return true;
    }

    const auto decodeBag = [] (H::Bag& b, const uint8_t* p) {
        b.generatorIndex = u16 (p);
        b.modulatorIndex = u16 (p + 2);
    };
    const auto decodeGenerator = [] (H::Generator& g, const uint8_t* p) {
        g.operation = u16 (p);
        g.amount = u16 (p + 2);
    };

    if (chunk.is ("phdr"))
    {
        // A preset table without even its terminal record leaves the file unusable.
        if (bytes.empty())
            return true;
        hydra.presetHeaders = decodeRecords<H::PresetHeader> (bytes, 38, [] (H::PresetHeader& h, const uint8_t* p) {
            copyName (h.name, p);
            h.preset = u16 (p + 20);
            h.bank = u16 (p + 22);
            h.bagIndex = u16 (p + 24);
        });
        hydra.hasPhdr = true;
    }
    else if (chunk.is ("pbag"))
    {
        hydra.presetBags = decodeRecords<H::Bag> (bytes, 4, decodeBag);
        hydra.hasPbag = true;
    }
    else if (chunk.is ("pgen"))
    {
        hydra.presetGenerators = decodeRecords<H::Generator> (bytes, 4, decodeGenerator);
        hydra.hasPgen = true;
    }
    else if (chunk.is ("inst"))
    {
        hydra.instruments = decodeRecords<H::Instrument> (bytes, 22, [] (H::Instrument& i, const uint8_t* p) {
            copyName (i.name, p);
            i.bagIndex = u16 (p + 20);
        });
        hydra.hasInst = true;
    }
    else if (chunk.is ("ibag"))
    {
        hydra.instrumentBags = decodeRecords<H::Bag> (bytes, 4, decodeBag);
        hydra.hasIbag = true;
    }
    else if (chunk.is ("igen"))
    {
        hydra.instrumentGenerators = decodeRecords<H::Generator> (bytes, 4, decodeGenerator);
        hydra.hasIgen = true;
    }
    else if (chunk.is ("shdr"))
    {
        hydra.sampleHeaders = decodeRecords<H::SampleHeader> (bytes, 46, [] (H::SampleHeader& s, const uint8_t* p) {
            copyName (s.name, p);
            s.start = u32 (p + 20);
            s.end = u32 (p + 24);
            s.startLoop = u32 (p + 28);
            s.endLoop = u32 (p + 32);
            s.sampleRate = u32 (p + 36);
            s.originalPitch = p[40];
            s.pitchCorrection = (int8_t) p[41];
        });
        hydra.hasShdr = true;
    }
    return true;
}

void SoundFontParser::readSampleData (int64_t size)
{
    while (size > 7)
    {
        ChunkHeader chunk;
        if (! readHeader (chunk))
        {
            skipRestOfList (chunk, size);
            return;
        }
        size -= 8;
        if ((int64_t) chunk.size > size)
        {
            skip (size);
            return;
        }
        size -= chunk.size;
        // The first "smpl" chunk read in full fills the pool; later ones are skipped like any
        // other chunk.
        if (chunk.is ("smpl") && ! haveSamples && chunk.size >= 2)
        {
            samples.resize (chunk.size / 2);
            if (! readBytes (samples.data(), (int64_t) samples.size() * 2))
            {
                samples.clear();
                return;
            }
            // The file is little-endian: read straight into the pool, swapped only on a
            // big-endian machine.
            const uint16_t probe = 1;
            if (*reinterpret_cast<const uint8_t*> (&probe) != 1)
                for (auto& s : samples)
                    s = (int16_t) (((uint16_t) s >> 8) | ((uint16_t) s << 8));
            haveSamples = true;
            // With an odd size the last byte forms no sample: of 5 bytes, 4 become two samples,
            // the fifth is skipped here and the pad byte by skipPadding().
            if (! skip (chunk.size & 1))
                return;
        }
        else if (! skip (chunk.size))
        {
            return;
        }
        skipPadding (chunk.size, size);
    }
    skip (size);
}
} // namespace glimmerkey::instruments
