#include "files/midi/MidiExportEvents.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::files
{
namespace
{
int channelNibble (int channel) noexcept { return juce::jlimit (1, 16, channel); }
int dataByte (int value) noexcept { return juce::jlimit (0, 127, value); }

/** The tick an event is written at: the nearest whole one, never before the start. */
double wholeTick (double tick) noexcept
{
    return std::isfinite (tick) && tick > 0.0 ? (double) std::llround (std::min (tick, 9.0e15)) : 0.0;
}
} // namespace

void ExportTrack::add (const juce::MidiMessage& message, double tick)
{
    Timed e;
    e.tick = wholeTick (tick);
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();
    if (size >= 1 && size <= 3 && raw[0] >= 0x80 && raw[0] < 0xf0)
    {
        std::copy (raw, raw + size, e.bytes);
        e.size = (juce::uint8) size;
    }
    else
    {
        e.longMessage = (int) longOnes.size();
        longOnes.push_back (message);
    }
    events.push_back (e);
}

void ExportTrack::visitInTimeOrder (const std::function<void (const Timed*, size_t)>& visit) const
{
    // The formats append each note's events in time order, so the track is a chain of sorted runs
    // that overlap only where their notes do. Merging the runs as they open, through a heap of the
    // few that are open at once, gives exactly the order of a stable sort by time (ties by the
    // order of adding) in a fraction of its time: a stable sort of the 3 million events of a large
    // MPE export was the largest single cost of writing it.
    struct Run
    {
        size_t at, end;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < events.size();)
    {
        size_t j = i + 1;
        while (j < events.size() && ! (events[j].tick < events[j - 1].tick))
            ++j;
        runs.push_back ({ i, j });
        i = j;
    }
    if (runs.size() <= 1)
    {
        if (! events.empty())
            visit (events.data(), events.size());
        return;
    }

    // A run's key is its first unvisited event: (time, place in the track), unique and total.
    const auto precedes = [this] (const Run& a, const Run& b)
    {
        const double ta = events[a.at].tick, tb = events[b.at].tick;
        return ta < tb || (! (tb < ta) && a.at < b.at);
    };
    std::sort (runs.begin(), runs.end(), precedes);
    const auto later = [&precedes] (const Run& a, const Run& b) { return precedes (b, a); };

    std::vector<Run> open;
    size_t nextRun = 0, visited = 0;
    while (visited < events.size())
    {
        while (nextRun < runs.size() && (open.empty() || precedes (runs[nextRun], open.front())))
        {
            open.push_back (runs[nextRun++]);
            std::push_heap (open.begin(), open.end(), later);
        }
        std::pop_heap (open.begin(), open.end(), later);
        auto run = open.back();
        open.pop_back();
        // The run goes on while it stays ahead of every other open run and of the next to open.
        const size_t from = run.at;
        do
            ++run.at;
        while (run.at < run.end && (open.empty() || precedes (run, open.front()))
               && (nextRun == runs.size() || precedes (run, runs[nextRun])));
        visit (events.data() + from, run.at - from);
        visited += run.at - from;
        if (run.at < run.end)
        {
            open.push_back (run);
            std::push_heap (open.begin(), open.end(), later);
        }
    }
}

void ExportTrack::addChannelMessage (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, int size, double tick)
{
    Timed e;
    e.tick = wholeTick (tick);
    e.bytes[0] = status;
    e.bytes[1] = data1;
    e.bytes[2] = size > 2 ? data2 : juce::uint8 {};
    e.size = (juce::uint8) size;
    events.push_back (e);
}

void ExportTrack::sort()
{
    Events sorted;
    sorted.reserve (events.size());
    visitInTimeOrder ([&sorted] (const Timed* first, size_t count) { sorted.insert (sorted.end(), first, first + count); });
    events.swap (sorted);
}

MidiExportEvents::MidiExportEvents (ExportTrack& t, const MidiExportOptions& options) noexcept
    : track (t), ticksPerBeat ((double) options.ticksPerQuarterNote)
{
}

void MidiExportEvents::add (const juce::MidiMessage& message, double beat)
{
    track.add (message, ticksPerBeat * beat);
}

// The channel messages are the bytes juce::MidiMessage's factories make, written without
// building a message for each: a large export has millions of them.
void MidiExportEvents::noteOn (int channel, int noteNumber, int velocity, double beat)
{
    channelMessage (0x90, channel, dataByte (noteNumber), juce::jlimit (1, 127, velocity), beat);
}

void MidiExportEvents::noteOff (int channel, int noteNumber, int velocity, double beat)
{
    channelMessage (0x80, channel, dataByte (noteNumber), dataByte (velocity), beat);
}

void MidiExportEvents::pitchBend (int channel, int value, double beat)
{
    const int position = juce::jlimit (0, 16383, value);
    channelMessage (0xe0, channel, position & 127, (position >> 7) & 127, beat);
}

void MidiExportEvents::controller (int channel, int number, int value, double beat)
{
    channelMessage (0xb0, channel, dataByte (number), dataByte (value), beat);
}

void MidiExportEvents::channelPressure (int channel, int value, double beat)
{
    channelMessage (0xd0, channel, dataByte (value), -1, beat);
}

void MidiExportEvents::channelMessage (int type, int channel, int data1, int data2, double beat)
{
    track.addChannelMessage ((juce::uint8) (type | (channelNibble (channel) - 1)), (juce::uint8) data1,
                             data2 >= 0 ? (juce::uint8) data2 : juce::uint8 {}, data2 >= 0 ? 3 : 2, ticksPerBeat * beat);
}

void MidiExportEvents::rpnSetup (int channel, int rpn, int value, double beat)
{
    controller (channel, 101, 0, beat);
    controller (channel, 100, rpn & 0x7f, beat);
    controller (channel, 6, value, beat);
    controller (channel, 38, 0, beat);
    controller (channel, 101, 127, beat);
    controller (channel, 100, 127, beat);
}

int MidiExportEvents::bendValue (double semitones, int bendRange) noexcept
{
    const double divisor = bendRange >= 2 ? (double) bendRange : 1.0;
    double x = semitones / divisor * 8192.0;
    if (! std::isfinite (x))
        x = 0.0;
    // Clamped before rounding so the conversion to an integer is always defined.
    x = juce::jlimit (-9000.0, 9000.0, x);
    // The default rounding mode rounds halves to even.
    return juce::jlimit (0, 16383, (int) std::nearbyint (x) + 8192);
}

int MidiExportEvents::expressionValue (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    return juce::jlimit (0, 127, (int) juce::jlimit (-1.0, 128.0, value * 127.0));
}

double MidiExportEvents::pitchOffsetAt (const MidiExportNote& n, double exportBeat) noexcept
{
    return n.note->pitchAt (exportBeat - n.exportStart + n.note->startBeat) + n.note->microPitch;
}

namespace
{
/** Where the note's pitch point lies, in beats of the export. */
double exportBeatOf (const MidiExportNote& n, const model::PitchPoint& point) noexcept
{
    const auto& note = *n.note;
    const double origin = note.curveOriginBeat >= 0.0 ? note.curveOriginBeat : note.startBeat;
    return n.exportStart + (origin + point.time * note.lengthBeats - note.startBeat);
}
} // namespace

double MidiExportEvents::bendOffsetAt (const MidiExportNote& n, double exportBeat) const noexcept
{
    const double end = n.exportStart + n.exportLength;
    const double lastTick = end - 1.0 / ticksPerBeat;
    if (exportBeat >= lastTick && ! n.note->pitchPoints.empty())
    {
        const double drawnEnd = exportBeatOf (n, n.note->pitchPoints.back());
        if (drawnEnd >= lastTick && drawnEnd <= end + 1.0e-9)
            return pitchOffsetAt (n, drawnEnd);
    }
    return pitchOffsetAt (n, exportBeat);
}

void MidiExportEvents::addDrawnPointBeats (const MidiExportNote& n, std::vector<double>& beats) const
{
    const double end = n.exportStart + n.exportLength;
    const double lastTick = std::max (n.exportStart, end - 1.0 / ticksPerBeat);
    double previous = n.exportStart;
    for (const auto& point : n.note->pitchPoints)
    {
        const double beat = exportBeatOf (n, point);
        if (! std::isfinite (beat) || beat > end + 1.0e-9)
            break;
        const double at = std::min (beat, lastTick);
        if (at > previous)
            beats.push_back (previous = at);
    }
}

void addRpnSetup (ExportTrack& track, const MidiExportOptions& options, int channel, int rpn,
                  int value, double beat)
{
    MidiExportEvents (track, options).rpnSetup (channel, rpn, value, beat);
}
} // namespace glimmerkey::files
