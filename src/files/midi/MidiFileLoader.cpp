#include "files/midi/MidiFileLoader.h"

#include "platform/RegularFile.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace glimmerkey::files
{
namespace
{
juce::uint32 bigEndian32 (const juce::uint8* p) noexcept
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
}

const char* const damaged = "The MIDI file is damaged: it is cut short or a track's length is wrong.";

/** The checks the library leaves out; an empty text when the structure is sound. `tracks` gets
    where the header and each of the track chunks the header counts lie (start, length): a chunk of
    another kind is for other programs and is passed over, and what follows the last track (an
    editor's own chunks, a few bytes of padding) is not read. */
juce::String structuralFault (const juce::uint8* d, size_t size, std::vector<std::pair<size_t, size_t>>& chunks)
{
    chunks.clear();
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
    chunks.emplace_back (0, at);
    for (int t = 0; t < tracks;)
    {
        if (size - at < 8)
            return damaged;
        const bool isTrack = std::memcmp (d + at, "MTrk", 4) == 0;
        const auto length = bigEndian32 (d + at + 4);
        at += 8;
        if (length > size - at)
            return damaged;
        if (isTrack)
            chunks.emplace_back (at - 8, (size_t) length + 8);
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
        t += isTrack ? 1 : 0;
        at += length;
    }
    return {};
}

juce::Result readBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("The file could not be found.");
    if (! platform::isRegularFile (file))
        return juce::Result::fail ("The file is a pipe or a device, not a file that can be read.");
    if (file.getSize() > MidiFileLoader::maxFileBytes)
        return juce::Result::fail ("The file is too large to be a MIDI file.");
    if (! file.loadFileAsData (bytes))
        return juce::Result::fail ("The file could not be read.");
    return juce::Result::ok();
}

/** The structure checked; `tracksOnly`, when the file holds more than its header and tracks, gets a
    copy of just those, for the readers (which take every chunk for a track and refuse bytes after
    the last). */
juce::Result checkStructure (const juce::MemoryBlock& bytes, std::optional<juce::MemoryBlock>& tracksOnly)
{
    tracksOnly.reset();
    if ((juce::int64) bytes.getSize() > MidiFileLoader::maxFileBytes)
        return juce::Result::fail ("The file is too large to be a MIDI file.");
    std::vector<std::pair<size_t, size_t>> chunks;
    const auto* d = static_cast<const juce::uint8*> (bytes.getData());
    const auto fault = structuralFault (d, bytes.getSize(), chunks);
    if (fault.isNotEmpty())
        return juce::Result::fail (fault);
    size_t kept = 0;
    bool contiguous = true;
    for (const auto& [start, length] : chunks)
    {
        contiguous = contiguous && start == kept;
        kept += length;
    }
    if (! chunks.empty() && (! contiguous || kept != bytes.getSize()))
    {
        tracksOnly.emplace();
        for (const auto& [start, length] : chunks)
            tracksOnly->append (d + start, length);
    }
    return juce::Result::ok();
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
    std::optional<juce::MemoryBlock> tracksOnly;
    if (const auto checked = checkStructure (bytes, tracksOnly); checked.failed())
        return checked;

    juce::MemoryInputStream in (tracksOnly.has_value() ? *tracksOnly : bytes, false);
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
    std::optional<juce::MemoryBlock> tracksOnly;
    if (const auto checked = checkStructure (bytes, tracksOnly); checked.failed())
        return checked;
    if (! MidiFileTracks::read (tracksOnly.has_value() ? *tracksOnly : bytes, result, maxNoteOns))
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
