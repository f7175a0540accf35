/*
 * Feeds the frame-rate probe with MP4 and Matroska files built byte by byte in memory, then with
 * real paths on disk. The expected rate is the track's time scale divided by its sample delta, and
 * the offset is the edit list's media time divided by the same time scale. For a readable stream
 * without usable timing both results are 0, while a path that can't be read leaves the caller's
 * offset untouched. Malformed sizes and huge box counts must end the walk without hanging or
 * failing.
 */
#include "windows/support/Mp4Boxes.h"
#include "windows/video/media/VideoTimingProbe.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace glimmerkey;
using namespace glimmerkey::test::mp4;

namespace
{
struct ProbeCase
{
    const char* name;
    Bytes file;
    double fps;
    double offset;
};

// The stream refers to the caller's bytes without copying them (the false argument), so they must
// outlive the probe, which finishes before this returns.
double probeBytes (const Bytes& bytes, double* offset)
{
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    return windows::VideoTimingProbe::probe (stream, offset);
}

// Puts the track inside the given number of moov boxes. With four of them at depths 1 to 4, trak
// is at 5, mdia at 6, minf at 7 and stbl at 8; a fifth pushes stbl to 9, past the limit the cases
// check.
Bytes nestedTrack (int levels)
{
    auto inner = trak ("vide", 25, 1);
    for (int i = 0; i < levels; ++i)
        inner = box ("moov", inner);
    return inner;
}
} // namespace

TEST (VideoTimingProbe, ReadsFrameRateAndOffsetFromBoxTrees)
{
    // Here the edit list follows the media box, and in the next track it comes first. Its media
    // time is counted in the time scale from mdhd, so the division must work whichever of the two
    // is met first.
    const auto quickTimeTrack = [] {
        const auto stbl = box ("stbl", stts (1001));
        const auto mdia = box ("mdia", cat ({ mdhd (30000), hdlr ("vide"), box ("minf", stbl) }));
        return box ("trak", cat ({ mdia, box ("edts", elst (1001)) }));
    }();
    const auto v1Track = [] {
        const auto mdia = box ("mdia", cat ({ mdhd (90000, 1), hdlr ("vide"), box ("minf", box ("stbl", stts (3003))) }));
        return box ("trak", cat ({ box ("edts", elst (3003, 1)), mdia }));
    }();
    // The size field is written as 0, which means the box extends to the end of its parent. The
    // case adds a free box after moov to show that the track stops there.
    const auto sizeZeroTrack = box ("trak", box ("mdia", cat ({ mdhd (24000), hdlr ("vide"), box ("minf", box ("stbl", stts (1001))) })), 0);
    // One thousand moof and mdat pairs follow the moov, giving 2002 top-level boxes. The rate must
    // still come from the moov at the front: 12800 / 512 = 25.
    Bytes manyFragments = cat ({ ftyp(), box ("moov", trak ("vide", 12800, 512)) });
    for (int i = 0; i < 1000; ++i)
        manyFragments = cat ({ manyFragments, box ("moof", Bytes (16, 0)), box ("mdat", Bytes (32, 7)) });

    // The sound track in the second case would give 48000 / 1024 = 46.875 if its handler type were
    // ignored. An edit media time of 0xFFFFFFFF is -1 in 32 bits and marks an empty edit, so it
    // yields no offset. Matroska frame durations are in nanoseconds: 1e9 / 40000000 = 25.
    const ProbeCase cases[] = {
        { "QuickTime 29.97 with an edit list", cat ({ ftyp(), box ("moov", quickTimeTrack) }), 30000.0 / 1001.0, 1001.0 / 30000.0 },
        { "sound track first", cat ({ box ("moov", cat ({ trak ("soun", 48000, 1024, 2048), trak ("vide", 12800, 512, 1024) })) }),
          25.0, 1024.0 / 12800.0 },
        { "version-1 mdhd and elst", box ("moov", v1Track), 90000.0 / 3003.0, 3003.0 / 90000.0 },
        { "empty edit gives no offset", box ("moov", trak ("vide", 30, 1, 0xFFFFFFFFll)), 30.0, 0.0 },
        { "media time 0 gives no offset", box ("moov", trak ("vide", 30, 1, 0)), 30.0, 0.0 },
        { "size-0 box runs to the end of moov", cat ({ box ("moov", sizeZeroTrack), box ("free", Bytes (8, 0)) }), 24000.0 / 1001.0, 0.0 },
        { "64-bit sizes", box64 ("moov", trak ("vide", 60000, 1001)), 60000.0 / 1001.0, 0.0 },
        { "the sample table at depth 8 is read", nestedTrack (4), 25.0, 0.0 },
        { "at depth 9 it is not", nestedTrack (5), 0.0, 0.0 },
        { "no moov", cat ({ ftyp(), box ("mdat", Bytes (64, 1)) }), 0.0, 0.0 },
        { "video track without sample delta", box ("moov", trak ("vide", 30000, 0)), 0.0, 0.0 },
        { "fewer than 8 bytes", Bytes { 0, 0, 0, 7, 'm', 'o', 'o' }, 0.0, 0.0 },
        { "a fragmented file with moov first", manyFragments, 25.0, 0.0 },
        { "case matters", box ("MOOV", trak ("vide", 25, 1)), 0.0, 0.0 },
        { "Matroska 25 fps", matroska ({ { 1, 40000000 } }), 25.0, 0.0 },
        { "Matroska sound before picture", matroska ({ { 2, 0 }, { 1, 33366667 } }), 1.0e9 / 33366667.0, 0.0 },
        { "Matroska segment of unknown size", matroska ({ { 1, 20000000 } }, true), 50.0, 0.0 },
        { "Matroska without a frame duration", matroska ({ { 1, 0 } }), 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An impossible start value, so a probe that finds nothing must still write 0 to pass.
        double offset = -7.0;
        EXPECT_NEAR (probeBytes (c.file, &offset), c.fps, 1e-9);
        EXPECT_NEAR (offset, c.offset, 1e-12);
    }
}

TEST (VideoTimingProbe, BrokenSizesEndTheWalkQuietly)
{
    const auto good = box ("moov", trak ("vide", 25, 1));
    auto truncated = good;
    // The enclosing boxes still declare their old lengths, so their ends now lie 12 bytes past the
    // end of the data.
    truncated.resize (truncated.size() - 12);
    Bytes hugeBox;
    put32 (hugeBox, 1);
    for (char c : std::string ("moov"))
        hugeBox.push_back ((std::uint8_t) c);
    put64 (hugeBox, ~0ull); // claims more than any file holds: ends with its parent
    hugeBox = cat ({ hugeBox, trak ("vide", 25, 1) });
    // Stepping forward by a declared size of 4 would land inside the box's own 8-byte header, so
    // such a size can't be used to continue.
    const Bytes tooSmall = box ("moov", Bytes (4, 0), 4); // a size below its own header
    // The handler type sits at bytes 8 to 11 of the hdlr body, and this body ends after 8.
    const auto shortHandler = box ("moov", box ("trak", box ("mdia", cat ({ mdhd (25), box ("hdlr", Bytes (8, 0)), box ("minf", box ("stbl", stts (1))) }))));

    const ProbeCase cases[] = {
        { "truncated in the sample table", truncated, 0.0, 0.0 },
        { "a 64-bit size past every end", hugeBox, 25.0, 0.0 },
        { "a size smaller than its header", tooSmall, 0.0, 0.0 },
        { "a handler box too short for its type", shortHandler, 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double offset = -7.0;
        EXPECT_NEAR (probeBytes (c.file, &offset), c.fps, 1e-9);
        EXPECT_EQ (offset, 0.0);
    }
}

TEST (VideoTimingProbe, MillionsOfTinyBoxesDoNotHoldTheCaller)
{
    // The walk gives up after its budget of boxes: a file of nothing but empty boxes ends quickly.
    Bytes file;
    const auto empty = box ("free", {});
    file.reserve (300000 * empty.size() + 512);
    for (int i = 0; i < 300000; ++i)
        file.insert (file.end(), empty.begin(), empty.end());
    const auto moov = box ("moov", trak ("vide", 25, 1));
    // The same moov gives 25 fps elsewhere in these tests. A result of 0 here therefore shows that
    // the walk stopped before reaching it, not that it held no rate.
    file.insert (file.end(), moov.begin(), moov.end());
    double offset = 0.0;
    EXPECT_EQ (probeBytes (file, &offset), 0.0);
}

// The 3.5 has to survive each failed open. This differs from a stream that opens but holds no
// timing, where the offset is set to 0.
TEST (VideoTimingProbe, FilesThatCannotBeReadLeaveTheOffsetAlone)
{
    test::TempFolder folder;
    double offset = 3.5;
    EXPECT_EQ (windows::VideoTimingProbe::probe (folder / "missing.mp4", &offset), 0.0);
    EXPECT_EQ (offset, 3.5);

    // A named pipe would block the first read for ever: it is not opened.
    const auto pipe = folder / "pipe.mp4";
    // Asserted because the next check means nothing unless the pipe exists: a missing path returns
    // 0 as well.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (windows::VideoTimingProbe::probe (pipe, &offset), 0.0);
    EXPECT_EQ (offset, 3.5);

    const auto bytes = box ("moov", trak ("vide", 25, 1, 5));
    const auto file = folder / "clip.mp4";
    file.replaceWithData (bytes.data(), bytes.size());
    // A caller that needs just the rate may pass null for the offset.
    EXPECT_EQ (windows::probeMp4Timing (file, nullptr), 25.0);
    EXPECT_EQ (windows::probeMp4Timing (file, &offset), 25.0);
    EXPECT_DOUBLE_EQ (offset, 5.0 / 25.0);
}
