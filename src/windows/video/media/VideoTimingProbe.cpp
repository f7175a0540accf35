/*
 * Finds a video's frame rate by walking the container's headers in a seekable stream. The first
 * four bytes choose between the element walk and the box walk, and both put their answer into one
 * Mp4WalkState handed down by reference. That state is also the stop signal: once frameRate is
 * positive, the loops end at each depth they are nested in. A track's fields are first gathered in
 * a record of its own and judged when the track's range has been walked, so their order inside the
 * track does not matter.
 */
#include "windows/video/media/VideoTimingProbe.h"

#include "windows/video/media/VideoFileChecks.h"

namespace glimmerkey::windows
{
namespace
{
// Bounds the recursion, and so the stack, on a file whose boxes nest without end. The walks test
// depth > maxDepth, so depths 0 to 8 are entered.
constexpr int maxDepth = 8;

/** Reads `count` bytes at `at` into `out`; bytes past the stream's end read as zero. */
void readAt (juce::InputStream& stream, std::uint64_t at, std::uint8_t* out, int count)
{
    // Zeroed first, so a failed seek or a short read leaves defined bytes and callers need no
    // error path.
    std::fill (out, out + count, (std::uint8_t) 0);
    if (stream.setPosition ((juce::int64) at))
        stream.read (out, count);
}

std::uint32_t bigEndian32 (const std::uint8_t* b)
{
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would
    // reach the sign bit. 00 00 75 30 gives 30000.
    return ((std::uint32_t) b[0] << 24) | ((std::uint32_t) b[1] << 16) | ((std::uint32_t) b[2] << 8) | (std::uint32_t) b[3];
}

std::uint64_t bigEndian64 (const std::uint8_t* b)
{
    // The high half must be 64 bits wide before it moves, as shifting a 32-bit value by 32 is
    // undefined.
    return ((std::uint64_t) bigEndian32 (b) << 32) | bigEndian32 (b + 4);
}

std::uint32_t read32 (juce::InputStream& stream, std::uint64_t at)
{
    std::uint8_t b[4];
    readAt (stream, at, b, 4);
    return bigEndian32 (b);
}

// Compares four raw bytes with no terminator, so `name` must have at least four characters.
bool isType (const std::uint8_t* type, const char* name)
{
    return std::memcmp (type, name, 4) == 0;
}

/** A field of `size` bytes at `offset` inside a box's content, which runs from `content` for
    `length` bytes: a box too short to hold it has none. */
bool fits (std::uint64_t length, std::uint64_t offset, std::uint64_t size)
{
    // Callers pass small constants, so the sum cannot wrap. A field of 4 bytes at offset 8 needs a
    // length of at least 12.
    return offset + size <= length;
}

// Copies the wanted field of one leaf box into the track's record. Other types are ignored, and a
// box too short for its field leaves the record's default, which the caller reads as not found.
// The content of these boxes opens with a version byte and three flag bytes, hence the offsets
// from 4 up.
void readTrackBox (juce::InputStream& stream, const std::uint8_t* type, std::uint64_t content, std::uint64_t length,
                   Mp4TrackRecord& track)
{
    if (isType (type, "hdlr"))
    {
        if (fits (length, 8, 4))
        {
            std::uint8_t handler[4];
            readAt (stream, content + 8, handler, 4);
            if (isType (handler, "vide"))
                track.isVideo = true;
        }
    }
    else if (isType (type, "mdhd"))
    {
        std::uint8_t version = 0;
        readAt (stream, content, &version, 1);
        // Two times precede the timescale: 64 bits each in version 1 (4 + 8 + 8 = 20), otherwise
        // 32 bits each (4 + 4 + 4 = 12).
        const std::uint64_t at = version == 1 ? 20 : 12;
        if (fits (length, at, 4))
            track.timescale = read32 (stream, content + at);
    }
    else if (isType (type, "stts"))
    {
        // The entry count at 4 must not be zero before the first entry is read: its sample count
        // is at 8, its delta at 12. Later entries are ignored, so a file of varying rate reports
        // the rate of its opening run.
        if (fits (length, 4, 4) && read32 (stream, content + 4) != 0 && fits (length, 12, 4))
            track.sampleDelta = read32 (stream, content + 12);
    }
    else if (isType (type, "elst"))
    {
        std::uint8_t version = 0;
        readAt (stream, content, &version, 1);
        if (! fits (length, 4, 4) || read32 (stream, content + 4) == 0)
            return;
        // The first entry begins at 8 with a duration, 64 bits in version 1, so the media time is
        // at 16 or at 12. The 32-bit form goes through a signed cast to keep 0xFFFFFFFF, an empty
        // edit, at -1 instead of 4294967295.
        if (version == 1)
        {
            if (fits (length, 16, 8))
            {
                std::uint8_t b[8];
                readAt (stream, content + 16, b, 8);
                track.mediaTime = (std::int64_t) bigEndian64 (b);
            }
        }
        else if (fits (length, 12, 4))
            track.mediaTime = (std::int64_t) (std::int32_t) read32 (stream, content + 12);
    }
}

//==============================================================================
// Matroska: elements of an ID (1 to 4 bytes, marker kept) and a size (1 to 8 bytes, marker
// dropped; all ones: unknown, to the end of the parent).
constexpr std::uint32_t idSegment = 0x18538067, idTracks = 0x1654AE6B, idTrackEntry = 0xAE,
                        idTrackType = 0x83, idDefaultDuration = 0x23E383, idCluster = 0x1F43B675;

/** Reads a variable-length number at `at`: its value and its length in bytes (0 when invalid). */
int readVint (juce::InputStream& stream, std::uint64_t at, int maxLength, bool keepMarker, std::uint64_t& value, bool& allOnes)
{
    std::uint8_t b[8];
    readAt (stream, at, b, 8);
    // The position of the first set bit gives the length: 0x1A (0001 1010) means 4 bytes, 0x81
    // means 1. A first byte of zero runs past maxLength and is invalid.
    int length = 1;
    while (length <= maxLength && (b[0] & (0x80 >> (length - 1))) == 0)
        ++length;
    if (length > maxLength)
        return 0;
    // IDs keep the marker bit, as the constants above do; sizes drop it, so 40 02 is a size of 2.
    value = keepMarker ? b[0] : (std::uint64_t) (b[0] & (0xFF >> length));
    allOnes = (b[0] & (0xFF >> length)) == (0xFF >> length);
    for (int i = 1; i < length; ++i)
    {
        value = (value << 8) | b[i];
        allOnes = allOnes && b[i] == 0xFF;
    }
    return length;
}

std::uint64_t readUnsigned (juce::InputStream& stream, std::uint64_t at, std::uint64_t length)
{
    // An empty or oversized field gives 0, which walkTrackEntry treats as not set.
    if (length == 0 || length > 8)
        return 0;
    std::uint8_t b[8];
    readAt (stream, at, b, (int) length);
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < length; ++i)
        value = (value << 8) | b[i];
    return value;
}

struct MatroskaTrack
{
    std::uint64_t type = 0, defaultDuration = 0;
};

/** Walks the elements of [start, end); calls `visit` with each element's ID, content start and
    content length (clamped to the range). Stops at an invalid header or when the budget ends. */
template <typename Visit>
void forEachElement (juce::InputStream& stream, std::uint64_t start, std::uint64_t end, Mp4WalkState& walk, Visit&& visit)
{
    std::uint64_t position = start;
    // The budget is shared with the walks nested inside `visit`, so it limits the file as a whole
    // and not one level.
    while (position < end && walk.frameRate <= 0.0 && walk.boxesLeft-- > 0)
    {
        std::uint64_t id = 0, size = 0;
        bool unused = false, unknownSize = false;
        const int idLength = readVint (stream, position, 4, true, id, unused);
        if (idLength == 0)
            return;
        const int sizeLength = readVint (stream, position + (std::uint64_t) idLength, 8, false, size, unknownSize);
        if (sizeLength == 0)
            return;
        const std::uint64_t content = position + (std::uint64_t) idLength + (std::uint64_t) sizeLength;
        // A header that crosses the end is refused here, which also keeps the unsigned subtraction
        // below from wrapping.
        if (content > end)
            return;
        const std::uint64_t room = end - content;
        const std::uint64_t length = unknownSize || size > room ? room : size;
        if (! visit ((std::uint32_t) id, content, length))
            return;
        // Both header parts are at least one byte long, so the position moves on even past an
        // empty element.
        position = content + length;
    }
}

void walkTrackEntry (juce::InputStream& stream, std::uint64_t start, std::uint64_t end, Mp4WalkState& walk)
{
    MatroskaTrack track;
    forEachElement (stream, start, end, walk, [&] (std::uint32_t id, std::uint64_t content, std::uint64_t length) {
        if (id == idTrackType)
            track.type = readUnsigned (stream, content, length);
        else if (id == idDefaultDuration)
            track.defaultDuration = readUnsigned (stream, content, length);
        return true;
    });
    // Judged after the walk, as the two elements may come in either order. Type 1 is video and the
    // duration is in nanoseconds per frame: 40000000 gives 25 fps.
    if (track.type == 1 && track.defaultDuration > 0)
        walk.frameRate = 1.0e9 / (double) track.defaultDuration;
}
} // namespace

//==============================================================================
double VideoTimingProbe::probe (const juce::File& file, double* timeOffset)
{
    // Checked before the stream is made, because merely opening a pipe can block.
    if (! isReadableRegularFile (file))
        return 0.0;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return 0.0;
    return probe (stream, timeOffset);
}

double VideoTimingProbe::probe (juce::InputStream& stream, double* timeOffset)
{
    const auto total = stream.getTotalLength();
    Mp4WalkState walk;
    double offset = 0.0;
    walk.timeOffset = &offset;
    // Fewer than 8 bytes cannot hold a box header; a stream of unknown length reports -1 and also
    // ends with a rate of 0.
    if (total >= 8)
    {
        // The ID of the EBML header that opens a Matroska file; anything else is tried as MP4.
        if (read32 (stream, 0) == 0x1A45DFA3)
            walkMatroska (stream, 0, (std::uint64_t) total, 0, walk);
        else
            walkMp4Atoms (stream, 0, (std::uint64_t) total, 0, walk, nullptr);
    }
    if (timeOffset != nullptr)
        *timeOffset = offset;
    return walk.frameRate;
}

void VideoTimingProbe::walkMp4Atoms (juce::InputStream& stream, std::uint64_t start, std::uint64_t end, int depth,
                                     Mp4WalkState& walk, Mp4TrackRecord* track)
{
    // The order matters: `end < start` is tested before the unsigned subtraction, which would
    // otherwise wrap to a huge range.
    if (depth > maxDepth || end < start || end - start < 8)
        return;
    std::uint64_t position = start;
    for (;;)
    {
        if (walk.frameRate > 0.0 || walk.boxesLeft-- <= 0)
            return;
        std::uint8_t header[8];
        readAt (stream, position, header, 8);
        const std::uint8_t* type = header + 4;
        std::uint64_t size = bigEndian32 (header);
        std::uint64_t headerLength = 8;
        // A size of 1 means that the real size follows the type as 64 bits, making the header 16
        // bytes long; a size of 0 means that the box runs to the end of its parent.
        if (size == 1)
        {
            std::uint8_t large[8];
            readAt (stream, position + 8, large, 8);
            size = bigEndian64 (large);
            headerLength = 16;
        }
        else if (size == 0)
            size = end - position;
        // A box cannot be smaller than its own header, so the sizes from here on mean nothing and
        // this level ends.
        if (size < headerLength)
            return;

        // Unsigned throughout: a box that claims more than its parent holds ends with the parent.
        const std::uint64_t room = end - position;
        const std::uint64_t boxEnd = size > room ? end : position + size;
        // Clamped for a 16-byte header that crosses the parent's end: the content is then empty
        // and the length stays at 0.
        const std::uint64_t content = std::min (position + headerLength, boxEnd);
        const std::uint64_t length = boxEnd - content;

        // These boxes only hold other boxes. The same `track` is passed down, so a leaf deep
        // inside "mdia" still fills the record of the "trak" around it; outside a track it is null
        // and leaves are skipped.
        if (isType (type, "moov") || isType (type, "mdia") || isType (type, "minf") || isType (type, "stbl")
            || isType (type, "edts"))
            walkMp4Atoms (stream, content, boxEnd, depth + 1, walk, track);
        else if (isType (type, "trak"))
        {
            Mp4TrackRecord fresh;
            walkMp4Atoms (stream, content, boxEnd, depth + 1, walk, &fresh);
            // Sound tracks and incomplete records fall through, and the walk goes on to the next
            // track. A timescale of 30000 with a delta of 1001 gives 29.97 fps, and a media time
            // of 2002 then gives an offset of 0.067 s.
            if (walk.frameRate <= 0.0 && fresh.isVideo && fresh.timescale != 0 && fresh.sampleDelta != 0)
            {
                walk.frameRate = (double) fresh.timescale / (double) fresh.sampleDelta;
                if (walk.timeOffset != nullptr && fresh.mediaTime > 0)
                    *walk.timeOffset = (double) fresh.mediaTime / (double) fresh.timescale;
            }
        }
        else if (track != nullptr)
            readTrackBox (stream, type, content, length, *track);

        if (boxEnd <= position)
            break;
        // The next header needs 8 bytes; this also keeps `end - position` in range on the next
        // pass.
        if (end - boxEnd < 8)
            return;
        position = boxEnd;
    }
}

void VideoTimingProbe::walkMatroska (juce::InputStream& stream, std::uint64_t start, std::uint64_t end, int depth,
                                     Mp4WalkState& walk)
{
    if (depth > maxDepth)
        return;
    // Returning false ends only the loop over this range; the parent's loop goes on behind it.
    forEachElement (stream, start, end, walk, [&] (std::uint32_t id, std::uint64_t content, std::uint64_t length) {
        if (id == idSegment || id == idTracks)
            walkMatroska (stream, content, content + length, depth + 1, walk);
        else if (id == idTrackEntry)
            walkTrackEntry (stream, content, content + length, walk);
        // The tracks come before the first cluster; what follows is picture and sound data.
        return id != idCluster;
    });
}
} // namespace glimmerkey::windows
