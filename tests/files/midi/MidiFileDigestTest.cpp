#include "files/midi/MidiExportFile.h"
#include "files/notes/NotesFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The export's bytes and the import's notes are fixed: files written before must read and
// compare the same, and the speed work on both paths must not move a single byte. The digests
// were taken from the straightforward implementation these paths replaced.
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
    const std::uint64_t expected[] = {
        0xc144a866e539b28aull,
        0x7a14d1d8d146d306ull,
        0x2f133b71f8618f05ull,
        0x3c8e4aec52857fb9ull,
        0x214cfbe09a72f6dcull,
        0xc7cf6b8e3fbcd5aeull,
        0x9499136edf55cda8ull,
        0x9914fb3e94545cb8ull,
        0x547f1f36e51bb1f5ull,
        0xd0a48ca7eb217498ull,
        0xf4af090126209b63ull,
        0x9be0d51c2896231bull,
        0x3ffdec784a7facc3ull,
        0x0b5e8602846b8227ull,
        0x3a5b6e87d9812a27ull,
        0xb57184c2bc58af8dull,
        0x0007b06e05456666ull,
        0x59e52acbb8445000ull,
        0xe02fab36a96a58d2ull,
        0x49f12afc328d4433ull,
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
        { 0, false, 0x5342191b2e34252bull }, { 1, false, 0xabef51d634599de6ull }, { 2, false, 0x669f61038a316da8ull },
        { 3, false, 0x7d50b23c13f054caull }, { 3, true, 0xd5c34befe76f748aull },  { 4, false, 0x1a73ec0f847b908bull },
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
