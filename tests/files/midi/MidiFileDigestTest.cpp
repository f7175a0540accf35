#include "files/midi/MidiExportFile.h"
#include "files/notes/NotesFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The export's bytes and the import's notes are fixed: files written before must read and
// compare the same, and the speed work on both paths must not move a single byte. The digests
// were taken from the straightforward implementation these paths replaced, and again when events
// that land on one tick began to keep the order the formats write them in (before, a hair of
// floating-point difference could put a note's start ahead of the end of the note before it),
// and when the bend formats began to write the bend on every drawn pitch point as well, so a
// bend reaches the value it was drawn to.
namespace glimmerkey::test
{
namespace
{
inline std::uint64_t fnv (const void* data, size_t size, std::uint64_t h = 1469598103934665603ull)
{
    const auto* p = static_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

/** Overlapping notes with bent, handled pitch curves, expression curves, micro pitch, a ghost,
    a chopped note and notes given out of order. */
std::vector<model::NoteData> sketch()
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 240; ++i)
    {
        model::NoteData n;
        n.noteNumber = 36 + (i * 7) % 50;
        n.startBeat = (i % 3 == 2 ? 240 - i : i) * 0.3 + (i % 5) * 0.013;
        n.lengthBeats = 0.2 + (i % 7) * 0.35;
        n.velocity = 20 + i % 100;
        n.releaseVelocity = 10 + i % 90;
        n.microPitch = (i % 4) * 0.07;
        n.ghosted = i % 41 == 40;
        if (i % 3 != 0)
            for (int p = 0; p < 5; ++p)
            {
                model::PitchPoint point;
                point.time = p / 4.0;
                point.pitch = std::sin (p * 1.7 + i) * (1 + i % 5);
                point.handleOutX = (i % 2) * 0.04;
                point.handleOutY = (i % 2) * 0.5;
                point.handleInX = -(i % 2) * 0.03;
                point.handleInY = (i % 4 == 1) * 0.2;
                n.pitchPoints.push_back (point);
            }
        for (auto* curve : { &n.pressurePoints, &n.slidePoints, &n.panPoints })
            if ((i + (int) (curve - &n.pressurePoints)) % 4 != 3)
                for (int p = 0; p < 4; ++p)
                {
                    model::AutomationPoint a;
                    a.time = p / 3.0;
                    a.value = 0.5 + 0.45 * std::sin (p * 1.3 + i);
                    curve->push_back (a);
                }
        if (i % 37 == 5)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.3, 0.55, 1.0 };
            n.chop.rangeStart = 0.1;
            n.chop.rangeEnd = 0.9;
        }
        notes.push_back (std::move (n));
    }
    return notes;
}

std::vector<model::CCAutomationLane> lanes()
{
    std::vector<model::CCAutomationLane> result;
    const int controllers[] = { -1, -2, 11, 74 };
    for (int k = 0; k < 4; ++k)
    {
        model::CCAutomationLane lane;
        lane.controller = controllers[k];
        lane.channel = k == 2 ? 0 : 1 + k;
        for (int p = 0; p < 12; ++p)
        {
            model::AutomationPoint a;
            a.time = p * 6.0 + k;
            a.value = 0.5 + 0.4 * std::sin (p + k);
            lane.points.push_back (a);
        }
        result.push_back (lane);
    }
    return result;
}

/** The digest of every export format, with one track and one per channel, whole and ranged. */
std::vector<std::uint64_t> exportDigests()
{
    const auto notes = sketch();
    const auto cc = lanes();
    std::vector<std::uint64_t> digests;
    for (int format = 0; format <= 4; ++format)
        for (int split = 0; split < 2; ++split)
            for (int ranged = 0; ranged < 2; ++ranged)
            {
                files::MidiExportOptions o;
                o.format = format;
                o.oneTrackPerChannel = split != 0;
                if (ranged != 0)
                {
                    o.rangeStart = 10.0;
                    o.rangeEnd = 40.0;
                }
                const auto bytes = files::MidiExportFile::render (notes, cc, o);
                digests.push_back (fnv (bytes.getData(), bytes.getSize()));
            }
    return digests;
}

std::uint64_t notesDigest (const std::vector<model::NoteData>& notes)
{
    std::uint64_t h = fnv (nullptr, 0);
    const auto mix = [&h] (double v) { h = fnv (&v, sizeof v, h); };
    for (const auto& n : notes)
    {
        for (double v : { (double) n.noteNumber, n.startBeat, n.lengthBeats, (double) n.velocity,
                          (double) n.pressureEdited, (double) n.slideEdited })
            mix (v);
        for (const auto& p : n.pitchPoints)
            for (double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
                mix (v);
        for (const auto* curve : { &n.pressurePoints, &n.slidePoints, &n.panPoints })
        {
            mix (-1.0);
            for (const auto& p : *curve)
                for (double v : { p.time, p.value })
                    mix (v);
        }
    }
    return h;
}
} // namespace

TEST (MidiFileDigests, EveryExportFormatWritesTheSameBytes)
{
    // Format 2 (the bend lane) sets the wheel before a note starts at a tick where another ends,
    // after that note's end: its bytes differ from the writer's before that (the events of one
    // tick in another order, MidiExportTest.BendLaneSetsTheWheelBeforeANoteStartsWhereABentNoteEnds).
    const std::uint64_t expected[] = {
        0x352ab0e7abbdca3dull,
        0x7a14d1d8d146d306ull,
        0xd12f4725002c4887ull,
        0x3c8e4aec52857fb9ull,
        0xc310b761fcb2e0f7ull,
        0xbcde9d6756418c6eull,
        0x5198b81d435b4920ull,
        0x589848e0afd69481ull,
        0xec759ce6bd95ba96ull,
        0x0ec04757c15a16d1ull,
        0x10a748f2f53e1b27ull,
        0x830352ba1658e794ull,
        0xa7519f845ff41905ull,
        0x4c668aa2c044924bull,
        0xea23751acc95397aull,
        0xd3c38a92243ff426ull,
        0x8760b6d8a114145bull,
        0x5e359393b4664cb5ull,
        0x433f7d1f9177ead5ull,
        0xfeeb2ff3631c756full,
    };
    const auto digests = exportDigests();
    ASSERT_EQ (digests.size(), std::size (expected));
    for (size_t i = 0; i < digests.size(); ++i)
    {
        SCOPED_TRACE ("format " + std::to_string (i / 4) + (i % 4 >= 2 ? ", a track per channel" : ", one track")
                      + (i % 2 != 0 ? ", ranged" : ""));
        EXPECT_EQ (digests[i], expected[i]);
    }
}

TEST (MidiFileDigests, ImportReadsTheSameNotesFromEachFormat)
{
    struct Case
    {
        int format;
        bool split;
        std::uint64_t digest;
    };
    const Case cases[] = {
        { 0, false, 0x705471b948d11a7dull }, { 1, false, 0xa4ce8e4333f12e1aull }, { 2, false, 0xa5f29dd4cb2e89ecull },
        { 3, false, 0x080950b253e8115cull }, { 3, true, 0xcf129a62ed567dd0ull },  { 4, false, 0xf579066c62533394ull },
    };
    const auto notes = sketch();
    const auto cc = lanes();
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("format " + std::to_string (c.format) + (c.split ? ", a track per channel" : ""));
        files::MidiExportOptions o;
        o.format = c.format;
        o.oneTrackPerChannel = c.split;
        const auto bytes = files::MidiExportFile::render (notes, cc, o);
        const auto file = folder / ("digest" + juce::String (c.format) + (c.split ? "s" : "") + ".mid");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto read = files::NotesFileReader::read (file);
        EXPECT_TRUE (read.error.isEmpty()) << read.error;
        EXPECT_EQ (notesDigest (read.notes), c.digest);
    }
}
} // namespace glimmerkey::test
