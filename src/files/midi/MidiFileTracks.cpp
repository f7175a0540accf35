#include "files/midi/MidiFileTracks.h"

#include <algorithm>
#include <array>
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

/** One track's events in file order, timestamps in ticks (the library's track reader). Each
    note-on takes one from `noteOnsLeft`; the reading stops when none are left for the next. */
std::vector<juce::MidiMessage> readTrack (const juce::uint8* data, int size, int& noteOnsLeft, bool& overLimit)
{
    std::vector<juce::MidiMessage> result;
    // Sized for the common case (a few bytes an event) only up to a point: a large track of a
    // file that is refused half-way should not have asked for its whole size up front.
    result.reserve (std::min ((size_t) size / 3, (size_t) 1 << 16));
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
        if (message.isNoteOn() && --noteOnsLeft < 0)
        {
            overLimit = true;
            return {};
        }
        result.push_back (std::move (message));
    }
    return result;
}

/** The library's pairing of note-ons with note-offs: a note-on that sounds again before any
    note-off gets a note-off (velocity 0) at the time of the repeat, just before it. */
void addMissingNoteOffs (std::vector<juce::MidiMessage>& track)
{
    // A note-off goes in front of the next note event of the same key when that is a note-on.
    // One walk keeps, per channel and key, whether a note-on still waits for its next note event:
    // scanning ahead from every note-on took a track of unanswered note-ons quadratic time. Each
    // note-on is the target of one insertion at most, and an inserted note-off is never the next
    // event of another note-on's key, so the insertions are found first and made at once.
    std::vector<size_t> before;
    const size_t size = track.size();
    std::array<std::array<bool, 256>, 17> waiting {}; // a damaged file's data bytes may pass 127
    for (size_t j = 0; j < size; ++j)
    {
        const auto& m = track[j];
        const bool on = m.isNoteOn();
        if (! on && ! m.isNoteOff())
            continue;
        auto& key = waiting[(size_t) m.getChannel()][(size_t) m.getNoteNumber()];
        if (key && on)
            before.push_back (j);
        key = on;
    }
    if (before.empty())
        return;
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

/** The library's tick-to-second conversion over its list of tempo and time-signature events,
    made once: the library walks the whole list again for every message, which a file of many
    tempo changes turns quadratic. Events of one time form one step; a time converts from the last
    step before it with the same arithmetic, in the same order, so the seconds are the same. */
class TempoMap
{
public:
    TempoMap (const std::vector<juce::MidiMessage>& tempoEvents, int timeFormat) : format (timeFormat)
    {
        if (format < 0)
            return;
        tickLength = 1.0 / (format & 0x7fff);
        double lastTime = 0, correctedTime = 0;
        auto secsPerTick = 0.5 * tickLength;
        for (size_t i = 0; i < tempoEvents.size(); ++i)
        {
            const auto eventTime = tempoEvents[i].getTimeStamp();
            correctedTime += (eventTime - lastTime) * secsPerTick;
            lastTime = eventTime;
            for (; i < tempoEvents.size() && tempoEvents[i].getTimeStamp() == eventTime; ++i)
                if (tempoEvents[i].isTempoMetaEvent())
                    secsPerTick = tickLength * tempoEvents[i].getTempoSecondsPerQuarterNote();
            --i;
            steps.push_back ({ eventTime, correctedTime, secsPerTick });
        }
    }

    /** Seconds at `time` ticks; times that never go back (a sorted track) walk the steps once. */
    class Cursor
    {
    public:
        explicit Cursor (const TempoMap& m) : map (m) {}

        double seconds (double time)
        {
            if (map.format < 0)
                return time / (-(map.format >> 8) * (map.format & 0xff));
            const auto& steps = map.steps;
            if (next > 0 && ! (steps[next - 1].time < time)) // earlier than the last time: search again
                next = (size_t) (std::lower_bound (steps.begin(), steps.end(), time,
                                                   [] (const Step& s, double t) { return s.time < t; })
                                 - steps.begin());
            while (next < steps.size() && steps[next].time < time)
                ++next;
            if (next == 0)
                return time * (0.5 * map.tickLength); // the library's order of operations
            const auto& s = steps[next - 1];
            return s.seconds + (time - s.time) * s.secsPerTick;
        }

    private:
        const TempoMap& map;
        size_t next = 0;
    };

private:
    struct Step
    {
        double time, seconds, secsPerTick;
    };
    int format;
    double tickLength = 0.0;
    std::vector<Step> steps;
};

/** The events of `tracks` that `take` accepts, in the order the library's sequence keeps them:
    by time, and in arrival order at equal times (it adds each after the last one at or before its
    time; a stable sort gives the same order without the insertions' quadratic cost). */
template <typename Take>
void appendInTimeOrder (std::vector<juce::MidiMessage>& list, const std::vector<std::vector<juce::MidiMessage>>& tracks, Take&& take)
{
    const auto from = list.size();
    for (const auto& track : tracks)
        for (const auto& m : track)
            if (take (m))
                list.push_back (m);
    std::stable_sort (list.begin() + (std::ptrdiff_t) from, list.end(),
                      [] (const juce::MidiMessage& a, const juce::MidiMessage& b) { return a.getTimeStamp() < b.getTimeStamp(); });
    std::inplace_merge (list.begin(), list.begin() + (std::ptrdiff_t) from, list.end(),
                        [] (const juce::MidiMessage& a, const juce::MidiMessage& b) { return a.getTimeStamp() < b.getTimeStamp(); });
}
} // namespace

bool MidiFileTracks::read (const juce::MemoryBlock& bytes, MidiFileTracks& result, int maxNoteOns)
{
    result.tracks.clear();
    result.overNoteLimit = false;
    int noteOnsLeft = std::max (0, maxNoteOns);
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
            auto track = readTrack (d, (int) *chunkSize, noteOnsLeft, result.overNoteLimit);
            if (result.overNoteLimit)
            {
                result.tracks.clear();
                return false;
            }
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
        appendInTimeOrder (tempoEvents, result.tracks, [] (const juce::MidiMessage& m) { return m.isTempoMetaEvent(); });
        appendInTimeOrder (tempoEvents, result.tracks, [] (const juce::MidiMessage& m) { return m.isTimeSignatureMetaEvent(); });
        const TempoMap map (tempoEvents, format);
        for (auto& track : result.tracks)
        {
            TempoMap::Cursor cursor (map);
            for (auto& m : track)
                m.setTimeStamp (cursor.seconds (m.getTimeStamp()));
        }
    }
    return true;
}
} // namespace glimmerkey::files
