#include "files/midi/MidiFileLoader.h"

#include <cstring>

namespace glimmerkey::files
{
namespace
{
juce::uint32 bigEndian32 (const juce::uint8* p) noexcept
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
}

const char* const damaged = "The MIDI file is damaged: it is cut short or a track's length is wrong.";

/** The checks the library leaves out; an empty text when the structure is sound. */
juce::String structuralFault (const juce::uint8* d, size_t size)
{
    if (size < 14 || std::memcmp (d, "MThd", 4) != 0)
    {
        // A RIFF-wrapped file is left to the library, which looks for the header inside it.
        return size >= 4 && std::memcmp (d, "RIFF", 4) == 0 ? juce::String() : "This is not a MIDI file.";
    }
    const auto headerLength = bigEndian32 (d + 4);
    if (headerLength < 6 || headerLength > size - 8)
        return damaged;
    const int tracks = (d[10] << 8) | d[11];
    const int division = (d[12] << 8) | d[13];
    if (tracks == 0)
        return "The MIDI file has no tracks.";
    // The library counts tracks in a signed 16-bit number.
    if (tracks > 32767)
        return "The MIDI file has " + juce::String (tracks) + " tracks; at most 32767 can be read.";
    if ((division & 0x8000) == 0 ? division == 0 : (division & 0xff) == 0)
        return "The MIDI file's time division is 0, so its timing cannot be read.";

    size_t at = 8 + headerLength;
    for (int t = 0; t < tracks; ++t)
    {
        if (size - at < 8)
            return damaged;
        const bool isTrack = std::memcmp (d + at, "MTrk", 4) == 0;
        const auto length = bigEndian32 (d + at + 4);
        at += 8;
        if (length > size - at)
            return damaged;
        if (isTrack && length > 0)
        {
            // Skip the first delta time; the first event must carry its own status byte, since
            // running status never carries over from the track before.
            size_t i = at;
            const size_t end = at + length;
            while (i < end && i - at < 4 && (d[i] & 0x80) != 0)
                ++i;
            ++i;
            if (i < end && d[i] < 0x80)
                return "The MIDI file is damaged: track " + juce::String (t + 1)
                       + " starts without a status byte (running status cannot carry over between tracks).";
        }
        at += length;
    }
    if (at != size)
        return damaged;
    return {};
}

juce::Result readBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("The file could not be found.");
    if (file.getSize() > MidiFileLoader::maxFileBytes)
        return juce::Result::fail ("The file is too large to be a MIDI file.");
    if (! file.loadFileAsData (bytes))
        return juce::Result::fail ("The file could not be read.");
    return juce::Result::ok();
}

juce::Result checkStructure (const juce::MemoryBlock& bytes)
{
    if ((juce::int64) bytes.getSize() > MidiFileLoader::maxFileBytes)
        return juce::Result::fail ("The file is too large to be a MIDI file.");
    const auto fault = structuralFault (static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize());
    return fault.isNotEmpty() ? juce::Result::fail (fault) : juce::Result::ok();
}

const char* const unreadable = "This is not a MIDI file, or it is damaged.";
const char* const noTracks = "The MIDI file has no tracks.";
} // namespace

juce::Result MidiFileLoader::load (const juce::File& file, juce::MidiFile& result)
{
    juce::MemoryBlock bytes;
    const auto read = readBytes (file, bytes);
    return read.failed() ? read : load (bytes, result);
}

juce::Result MidiFileLoader::load (const juce::MemoryBlock& bytes, juce::MidiFile& result)
{
    result.clear();
    if (const auto checked = checkStructure (bytes); checked.failed())
        return checked;

    juce::MemoryInputStream in (bytes, false);
    if (! result.readFrom (in))
    {
        result.clear();
        return juce::Result::fail (unreadable);
    }
    if (result.getNumTracks() == 0)
        return juce::Result::fail (noTracks);
    return juce::Result::ok();
}

juce::Result MidiFileLoader::load (const juce::File& file, MidiFileTracks& result, int maxNoteOns)
{
    result.tracks.clear();
    result.overNoteLimit = false;
    juce::MemoryBlock bytes;
    if (const auto read = readBytes (file, bytes); read.failed())
        return read;
    return load (bytes, result, maxNoteOns);
}

juce::Result MidiFileLoader::load (const juce::MemoryBlock& bytes, MidiFileTracks& result, int maxNoteOns)
{
    result.tracks.clear();
    result.overNoteLimit = false;
    if (const auto checked = checkStructure (bytes); checked.failed())
        return checked;
    if (! MidiFileTracks::read (bytes, result, maxNoteOns))
    {
        result.tracks.clear();
        return juce::Result::fail (result.overNoteLimit ? "The MIDI file holds more than " + juce::String (maxNoteOns) + " notes."
                                                        : juce::String (unreadable));
    }
    if (result.tracks.empty())
        return juce::Result::fail (noTracks);
    return juce::Result::ok();
}

bool MidiFileLoader::hasZeroTempo (const MidiFileTracks& file)
{
    for (const auto& track : file.tracks)
        for (const auto& m : track)
            if (m.isTempoMetaEvent() && ! (m.getTempoSecondsPerQuarterNote() > 0.0))
                return true;
    return false;
}

bool MidiFileLoader::hasZeroTempo (const juce::MidiFile& file)
{
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* e : *file.getTrack (t))
            if (e->message.isTempoMetaEvent() && ! (e->message.getTempoSecondsPerQuarterNote() > 0.0))
                return true;
    return false;
}
} // namespace glimmerkey::files
