#include "files/midi/MidiFileTracks.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace glimmerkey::files
{
namespace
{
/** A big-endian number of 2 or 4 bytes, if that many remain. */
template <typename Number>
std::optional<Number> readNumber (const juce::uint8*& d, size_t& remaining) noexcept
{
    if (remaining < sizeof (Number))
        return std::nullopt;
    Number v;
    if constexpr (sizeof (Number) == 4)
        v = juce::ByteOrder::bigEndianInt (d);
    else
        v = juce::ByteOrder::bigEndianShort (d);
    d += sizeof (Number);
    remaining -= sizeof (Number);
    return v;
}

bool isTag (std::uint32_t value, const char* tag) noexcept
{
    return value == juce::ByteOrder::bigEndianInt (tag);
}

/** One track's events in file order, timestamps in ticks (the library's track reader). */
std::vector<juce::MidiMessage> readTrack (const juce::uint8* data, int size)
{
    std::vector<juce::MidiMessage> result;
    result.reserve ((size_t) size / 3);
    double time = 0;
    juce::uint8 lastStatusByte = 0;
    while (size > 0)
    {
        const auto delay = juce::MidiMessage::readVariableLengthValue (data, size);
        if (! delay.isValid())
            break;
        data += delay.bytesUsed;
        size -= delay.bytesUsed;
        time += delay.value;
        if (size <= 0)
            break;
        int used = 0;
        juce::MidiMessage message (data, size, used, lastStatusByte, time);
        if (used <= 0)
            break;
        size -= used;
        data += used;
        const auto first = *message.getRawData();
        if ((first & 0xf0) != 0xf0)
            lastStatusByte = first;
        result.push_back (std::move (message));
    }
    return result;
}

/** The library's pairing of note-ons with note-offs: a note-on that sounds again before any
    note-off gets a note-off (velocity 0) at the time of the repeat, just before it. */
void addMissingNoteOffs (std::vector<juce::MidiMessage>& track)
{
    // A note-off goes in front of the next event of the same key when that is a note-on. Each
    // note-on is the target of one insertion at most, and an inserted note-off is never the
    // next event of another note-on's key, so the insertions are found first and made at once.
    std::vector<size_t> before;
    const size_t size = track.size();
    for (size_t i = 0; i < size; ++i)
    {
        const auto& m1 = track[i];
        if (! m1.isNoteOn())
            continue;
        const auto note = m1.getNoteNumber();
        const auto channel = m1.getChannel();
        for (size_t j = i + 1; j < size; ++j)
        {
            const auto& m = track[j];
            if (m.getNoteNumber() != note || m.getChannel() != channel)
                continue;
            if (m.isNoteOn())
                before.push_back (j);
            if (m.isNoteOff() || m.isNoteOn())
                break;
        }
    }
    if (before.empty())
        return;
    std::sort (before.begin(), before.end());
    std::vector<juce::MidiMessage> result;
    result.reserve (size + before.size());
    size_t next = 0;
    for (size_t j = 0; j < size; ++j)
    {
        if (next < before.size() && before[next] == j)
        {
            const auto& m = track[j];
            result.push_back (juce::MidiMessage::noteOff (m.getChannel(), m.getNoteNumber()).withTimeStamp (m.getTimeStamp()));
            ++next;
        }
        result.push_back (std::move (track[j]));
    }
    track.swap (result);
}

/** The library's tick-to-second conversion over its list of tempo and time-signature events. */
double ticksToSeconds (double time, const std::vector<juce::MidiMessage>& tempoEvents, int timeFormat)
{
    if (timeFormat < 0)
        return time / (-(timeFormat >> 8) * (timeFormat & 0xff));

    double lastTime = 0, correctedTime = 0;
    const auto tickLen = 1.0 / (timeFormat & 0x7fff);
    auto secsPerTick = 0.5 * tickLen;
    const auto numEvents = tempoEvents.size();
    for (size_t i = 0; i < numEvents; ++i)
    {
        const auto& m = tempoEvents[i];
        const auto eventTime = m.getTimeStamp();
        if (eventTime >= time)
            break;
        correctedTime += (eventTime - lastTime) * secsPerTick;
        lastTime = eventTime;
        if (m.isTempoMetaEvent())
            secsPerTick = tickLen * m.getTempoSecondsPerQuarterNote();
        while (i + 1 < numEvents)
        {
            const auto& m2 = tempoEvents[i + 1];
            if (m2.getTimeStamp() != eventTime)
                break;
            if (m2.isTempoMetaEvent())
                secsPerTick = tickLen * m2.getTempoSecondsPerQuarterNote();
            ++i;
        }
    }
    return correctedTime + (time - lastTime) * secsPerTick;
}

/** Adds a message after the last one at or before its time, as the library's sequences do. */
void insertInTimeOrder (std::vector<juce::MidiMessage>& list, const juce::MidiMessage& m)
{
    auto i = list.size();
    while (i > 0 && list[i - 1].getTimeStamp() > m.getTimeStamp())
        --i;
    list.insert (list.begin() + (std::ptrdiff_t) i, m);
}
} // namespace

bool MidiFileTracks::read (const juce::MemoryBlock& bytes, MidiFileTracks& result)
{
    result.tracks.clear();
    auto remaining = bytes.getSize();
    auto d = static_cast<const juce::uint8*> (bytes.getData());

    // The header, as the library reads it (a RIFF wrapper is looked through).
    auto tag = readNumber<std::uint32_t> (d, remaining);
    if (! tag)
        return false;
    if (! isTag (*tag, "MThd"))
    {
        bool found = false;
        if (isTag (*tag, "RIFF"))
            for (int i = 0; i < 8 && ! found; ++i)
            {
                tag = readNumber<std::uint32_t> (d, remaining);
                if (! tag)
                    return false;
                found = isTag (*tag, "MThd");
            }
        if (! found)
            return false;
    }
    const auto headerBytes = readNumber<std::uint32_t> (d, remaining);
    if (! headerBytes || *headerBytes > remaining)
        return false;
    const auto fileType = readNumber<std::uint16_t> (d, remaining);
    if (! fileType || *fileType > 2)
        return false;
    const auto numTracks = readNumber<std::uint16_t> (d, remaining);
    if (! numTracks || (*fileType == 0 && *numTracks != 1))
        return false;
    const auto timeFormat = readNumber<std::uint16_t> (d, remaining);
    if (! timeFormat)
        return false;
    const int format = (short) *timeFormat;

    for (int t = 0; t < (short) *numTracks; ++t)
    {
        const auto chunkType = readNumber<std::uint32_t> (d, remaining);
        if (! chunkType)
            return false;
        const auto chunkSize = readNumber<std::uint32_t> (d, remaining);
        if (! chunkSize || remaining < *chunkSize)
            return false;
        if (isTag (*chunkType, "MTrk"))
        {
            auto track = readTrack (d, (int) *chunkSize);
            // Note-offs before note-ons of the same time: the library's order, same algorithm.
            std::stable_sort (track.begin(), track.end(),
                              [] (const juce::MidiMessage& a, const juce::MidiMessage& b)
                              {
                                  const auto t1 = a.getTimeStamp(), t2 = b.getTimeStamp();
                                  if (t1 < t2)
                                      return true;
                                  if (t2 < t1)
                                      return false;
                                  return a.isNoteOff() && b.isNoteOn();
                              });
            addMissingNoteOffs (track);
            result.tracks.push_back (std::move (track));
        }
        remaining -= *chunkSize;
        d += *chunkSize;
    }
    if (remaining != 0)
    {
        result.tracks.clear();
        return false;
    }

    if (format != 0)
    {
        std::vector<juce::MidiMessage> tempoEvents;
        for (const auto& track : result.tracks)
            for (const auto& m : track)
                if (m.isTempoMetaEvent())
                    insertInTimeOrder (tempoEvents, m);
        for (const auto& track : result.tracks)
            for (const auto& m : track)
                if (m.isTimeSignatureMetaEvent())
                    insertInTimeOrder (tempoEvents, m);
        for (auto& track : result.tracks)
            for (auto& m : track)
                m.setTimeStamp (ticksToSeconds (m.getTimeStamp(), tempoEvents, format));
    }
    return true;
}
} // namespace glimmerkey::files
