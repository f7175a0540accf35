#include "SmfBytes.h"
#include "files/midi/MidiFileTracks.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
namespace
{
/** The messages of every track as "time:bytes" lines. */
juce::String describe (const std::vector<std::vector<juce::MidiMessage>>& tracks)
{
    juce::String text;
    for (const auto& track : tracks)
    {
        text << "track\n";
        for (const auto& m : track)
            text << juce::String (m.getTimeStamp(), 12) << ":" << juce::String::toHexString (m.getRawData(), m.getRawDataSize()) << "\n";
    }
    return text;
}

/** What the library's reader makes of the bytes (its tracks, in seconds), or "refused". */
juce::String libraryReading (const juce::MemoryBlock& bytes)
{
    juce::MidiFile file;
    juce::MemoryInputStream in (bytes, false);
    if (! file.readFrom (in))
        return "refused";
    file.convertTimestampTicksToSeconds();
    std::vector<std::vector<juce::MidiMessage>> tracks;
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        tracks.emplace_back();
        for (const auto* e : *file.getTrack (t))
            tracks.back().push_back (e->message);
    }
    return describe (tracks);
}

juce::String ownReading (const juce::MemoryBlock& bytes)
{
    files::MidiFileTracks tracks;
    return files::MidiFileTracks::read (bytes, tracks) ? describe (tracks.tracks) : "refused";
}

std::vector<juce::uint8> riffWrapped (const std::vector<juce::uint8>& smf)
{
    std::vector<juce::uint8> out { 'R', 'I', 'F', 'F' };
    const auto size = SmfBytes::bigEndian ((juce::uint32) smf.size() + 12, 4);
    out.insert (out.end(), size.rbegin(), size.rend());
    for (auto c : { 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a' })
        out.push_back ((juce::uint8) c);
    const auto dataSize = SmfBytes::bigEndian ((juce::uint32) smf.size(), 4);
    out.insert (out.end(), dataSize.rbegin(), dataSize.rend());
    out.insert (out.end(), smf.begin(), smf.end());
    return out;
}
} // namespace

TEST (MidiFileTracks, ReadsEveryFileAsTheLibraryDoes)
{
    // Tempo changes in two tracks with a time signature at the same tick, running status, a
    // note-on of velocity 0, a note that starts again before it ends, a note-off and note-on at
    // one tick written in the wrong order, SysEx and text events.
    const std::vector<juce::uint8> conductor {
        0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,             // 120 bpm
        0x00, 0xff, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,       // 3/4
        0x83, 0x60, 0xff, 0x51, 0x03, 0x03, 0xd0, 0x90,       // at 480: 240 bpm
        0x83, 0x60, 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, // at 960: 4/4
        0x00, 0xff, 0x2f, 0x00 };
    const std::vector<juce::uint8> notes {
        0x00, 0xf0, 0x03, 0x7e, 0x09, 0xf7,                   // SysEx
        0x00, 0xff, 0x03, 0x04, 'L', 'e', 'a', 'd',           // track name
        0x00, 0x91, 60, 100, 0x10, 62, 90,                    // running status
        0x81, 0x00, 0x91, 60, 80,                             // 60 again before its note-off
        0x20, 0xe1, 0x00, 0x50, 0x10, 0xd1, 0x40,             // bend, pressure
        0x81, 0x00, 0x91, 62, 0,                              // velocity 0 ends 62
        0x00, 0x91, 64, 70, 0x00, 0x81, 64, 0,                // on then off at one tick
        0x40, 0x81, 60, 0, 0x00, 0x81, 60, 0,
        0x83, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40,       // a tempo in a later track
        0x10, 0x91, 67, 100, 0x90, 0x00, 0x81, 67, 0x40,
        0x00, 0xff, 0x2f, 0x00 };
    SmfBytes two;
    two.header (2).track (conductor).track (notes);
    SmfBytes smpte;
    smpte.header (1, 0xe728).track (notes);
    SmfBytes typeZeroTwoTracks;
    typeZeroTwoTracks.header (2, 480, 0).track (notes).track (notes);
    SmfBytes foreignChunk;
    foreignChunk.header (2).append ({ 'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2 }).track (notes);
    SmfBytes cutShort;
    cutShort.header (2).track (conductor).track (notes, 40);
    SmfBytes trailing;
    trailing.header (1).track (notes).append ({ 0, 0 });
    SmfBytes riff;
    riff.bytes = riffWrapped (two.bytes);

    const std::pair<const char*, const SmfBytes*> cases[] = {
        { "two tracks", &two },
        { "SMPTE time", &smpte },
        { "type 0 with two tracks", &typeZeroTwoTracks },
        { "a chunk of another kind", &foreignChunk },
        { "a track cut short", &cutShort },
        { "bytes after the last track", &trailing },
        { "RIFF wrapper", &riff },
    };
    for (const auto& [name, file] : cases)
    {
        SCOPED_TRACE (name);
        const auto expected = libraryReading (file->block());
        EXPECT_EQ (ownReading (file->block()), expected);
    }
    EXPECT_NE (libraryReading (two.block()), "refused") << "the main case must be read";
    const auto read = libraryReading (two.block());
    int offs60 = 0;
    for (auto at = read.indexOf (":81 3c 00"); at >= 0; at = read.indexOf (at + 1, ":81 3c 00"))
        ++offs60;
    EXPECT_EQ (offs60, 3) << "the two written note-offs of 60, and one added before its repeat";
}
} // namespace glimmerkey::test
