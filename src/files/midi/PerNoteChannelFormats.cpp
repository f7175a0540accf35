/*
 * Turns notes into channel messages on an export track, either as an MPE zone or spread over a
 * chosen range of channels. Both layouts walk the same sorted list of note starts and ends, pick a
 * channel at each start and free it at the matching end. The choice is stored in the note's
 * `channel`, which the note-off reads back, so a start has to be handled before its end; the sort
 * keys guarantee that. A note's whole expression stream is added at its start, so events reach the
 * track out of time order.
 */
#include "files/midi/PerNoteChannelFormats.h"

#include "files/midi/MidiExportEvents.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace glimmerkey::files
{
namespace
{
/** The events of one note on its channel: at the note-on its starting expression and the note,
    then the expression samples wherever a value changes. */
void writeNoteOn (MidiExportEvents& events, const MidiExportNote& n, const MidiExportOptions& options)
{
    const int channel = n.channel;
    const double s = n.exportStart;
    const auto& note = *n.note;
    // Export time and the note's own time can differ: for a note with `startBeat` 8 exported at
    // beat 0, export beat 0.5 reads the curves at beat 8.5.
    auto beatInNote = [&] (double b) { return b - s + note.startBeat; };
    struct Kind
    {
        bool included;
        int controller; // -1 = channel pressure
        int kind;       // 0 pressure, 1 slide, 2 pan
    };
    const Kind kinds[] = { { options.includeSlide, 74, 1 }, { options.includePressure, -1, 0 }, { options.includePan, 10, 2 } };
    auto write = [&] (const Kind& k, int value, double b)
    {
        if (k.controller < 0)
            events.channelPressure (channel, value, b);
        else
            events.controller (channel, k.controller, value, b);
    };
    auto valueOf = [&] (const Kind& k, double b)
    { return MidiExportEvents::expressionValue (note.expressionAt (k.kind, beatInNote (b))); };

    // Bend and expression are added ahead of the note-on at the same beat, so the note begins with
    // its own values and not with those the previous note left on the channel.
    events.pitchBend (channel, MidiExportEvents::bendValue (MidiExportEvents::pitchOffsetAt (n, s), options.bendRange), s);
    for (const auto& k : kinds)
        if (k.included)
            write (k, valueOf (k, s), s);
    events.noteOn (channel, note.noteNumber, note.velocity, s);

    // The first sample writes every kind, even a value equal to the one at the note-on.
    int previousBend = -1;
    // Indexed by position in `kinds`, not by `Kind::kind`: slide, pressure, pan.
    int previous[3] = { -1, -1, -1 };
    const double end = s + n.exportLength;
    auto bendAt = [&] (double b) { return MidiExportEvents::bendValue (events.bendOffsetAt (n, b), options.bendRange); };

    // Between the samples, the bend is also written on each drawn point, so a bend reaches the
    // value it was drawn to even where no sample falls on it.
    std::vector<double> pointBeats;
    events.addDrawnPointBeats (n, pointBeats);
    size_t nextPoint = 0;
    int lastWrittenBend = bendAt (s);
    // Writes the drawn points up to but not including `limit`. A point exactly on a sample is left
    // to that sample; the next call then finds its bend already written and adds nothing. The
    // cursor only moves forward, so the beats must be ascending.
    auto writePointsBefore = [&] (double limit)
    {
        for (; nextPoint < pointBeats.size() && pointBeats[nextPoint] < limit; ++nextPoint)
        {
            const double b = pointBeats[nextPoint];
            const int bend = bendAt (b);
            if (bend != lastWrittenBend)
                events.pitchBend (channel, bend, b);
            lastWrittenBend = bend;
            // Left at -1 until the first sample has run, so that sample writes its bend even if a
            // point before it already wrote the same value.
            if (previousBend >= 0)
                previousBend = bend;
        }
    };

    // Samples lie strictly inside the note: start 4, length 1 and step 0.25 give 4.25, 4.5 and
    // 4.75. Multiplying by the step count keeps rounding errors from adding up over a long note.
    // The step must be above 0 for the loop to end.
    for (long step = 1;; ++step)
    {
        const double b = s + (double) step * options.noteExpressionStep;
        if (b >= end)
            break;
        writePointsBefore (b);
        const int bend = bendAt (b);
        if (bend != previousBend)
            events.pitchBend (channel, bend, b);
        previousBend = lastWrittenBend = bend;
        for (int i = 0; i < 3; ++i)
        {
            if (! kinds[i].included)
                continue;
            const int value = valueOf (kinds[i], b);
            if (value != previous[i])
                write (kinds[i], value, b);
            previous[i] = value;
        }
    }
    // Catches the points between the last sample and the end, and all points of a note too short
    // for any sample.
    writePointsBefore (end);
}

void writeNoteOff (MidiExportEvents& events, const MidiExportNote& n)
{
    const double end = n.exportStart + n.exportLength;
    events.noteOff (n.channel, n.note->noteNumber, juce::jlimit (0, 127, n.note->releaseVelocity), end);
    // 8192 is the centre of the 14-bit bend range, so the channel is left unbent.
    events.pitchBend (n.channel, 8192, end);
}
} // namespace

std::vector<PerNoteChannelFormats::NoteEvent> PerNoteChannelFormats::sortedNoteEvents (
    const std::vector<MidiExportNote>& notes, int ticksPerQuarterNote)
{
    // Within one tick: 0, the end of a note that started before it; 1, a start; 2, the end of a
    // note that also starts on this tick.
    struct Keyed
    {
        long long tick;
        int rank;
        NoteEvent event;
    };
    std::vector<Keyed> keyed;
    keyed.reserve (notes.size() * 2);
    const double ticksPerBeat = (double) juce::jmax (1, ticksPerQuarterNote);
    auto tickOf = [ticksPerBeat] (double beat)
    {
        const double t = beat * ticksPerBeat;
        // Negative and non-finite beats land on tick 0, and the cap keeps the rounded value within
        // `long long`.
        return std::isfinite (t) && t > 0.0 ? std::llround (std::min (t, 9.0e15)) : 0LL;
    };
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto on = tickOf (notes[i].exportStart);
        const auto off = std::max (on, tickOf (notes[i].exportStart + notes[i].exportLength));
        keyed.push_back ({ on, 1, { true, i } });
        // At 480 ticks per beat, a note over beats 0 to 1 ends on tick 480 with rank 0, ahead of a
        // note starting there with rank 1, which can then take the freed channel. A note that
        // rounds to no length gets rank 2, so its end still follows its start.
        keyed.push_back ({ off, off == on ? 2 : 0, { false, i } });
    }
    std::sort (keyed.begin(), keyed.end(),
               [] (const Keyed& a, const Keyed& b)
               {
                   if (a.tick != b.tick)
                       return a.tick < b.tick;
                   if (a.rank != b.rank)
                       return a.rank < b.rank;
                   // `std::sort` is not stable; the index makes the order of equal ticks and ranks
                   // fixed, so repeated calls with the same notes agree.
                   return a.event.index < b.event.index;
               });
    std::vector<NoteEvent> result;
    result.reserve (keyed.size());
    for (const auto& k : keyed)
        result.push_back (k.event);
    return result;
}

std::vector<int> PerNoteChannelFormats::addMpeEvents (ExportTrack& track,
                                                      std::vector<MidiExportNote>& notes,
                                                      const MidiExportOptions& options)
{
    MidiExportEvents events (track, options);
    events.rpnSetup (1, 6, 15, 0.0); // MPE configuration: a lower zone of 15 member channels
    events.rpnSetup (1, 0, 2, 0.0);  // the master channel bends 2 semitones
    for (int channel = 2; channel <= 16; ++channel)
        events.rpnSetup (channel, 0, options.bendRange, 0.0);

    bool busy[15] {};
    int pointer = 0;
    std::set<int> used;
    for (const auto& e : sortedNoteEvents (notes, options.ticksPerQuarterNote))
    {
        auto& n = notes[e.index];
        if (! e.on)
        {
            writeNoteOff (events, n);
            busy[n.channel - 2] = false;
            continue;
        }
        int slot = -1;
        // The search starts after the channel used last, so a channel just freed rests while
        // others are free: after notes on 2, 3 and 4, the next one goes to 5 even if 2 has ended.
        for (int i = 0; i < 15 && slot < 0; ++i)
            if (! busy[(pointer + i) % 15])
                slot = (pointer + i) % 15;
        if (slot < 0)
            slot = pointer; // every member channel sounds: share the one at the pointer
        busy[slot] = true;
        pointer = (slot + 1) % 15;
        n.channel = slot + 2;
        used.insert (n.channel);
        writeNoteOn (events, n, options);
    }
    // Ascending and without duplicates; holds the channels that carry notes, not master channel 1.
    return { used.begin(), used.end() };
}

// The two channels may come in either order: 10 and 3 give `low` 3, `high` 10 and `count` 8. After
// the clamping `count` is at least 1, so the modulo in `choose` never divides by 0.
PerNoteChannelFormats::MultiChannelState::MultiChannelState (const MidiExportOptions& options) noexcept
    : low (juce::jlimit (1, 16, std::min (options.firstChannel, options.lastChannel))),
      high (juce::jlimit (1, 16, std::max (options.firstChannel, options.lastChannel))),
      count (high - low + 1)
{
}

int PerNoteChannelFormats::MultiChannelState::choose (const model::NoteData& note) noexcept
{
    int channel = -1;
    // A note's own channel wins even outside `low`..`high` or when already in use. It does not
    // move the counter, but it is counted in `uses`, so the rotation avoids it.
    if (note.outputChannel >= 1 && note.outputChannel <= 16)
        channel = note.outputChannel;
    for (int j = 0; j < count && channel < 0; ++j)
    {
        // With `low` 3, `count` 4 and `counter` 2 the order tried is 5, 6, 3, 4. If 5 is taken and
        // 6 is free, 6 is chosen and the counter becomes 0, so the next search starts at 3.
        const int c = low + (counter + j) % count;
        if (uses[c] == 0)
        {
            channel = c;
            counter = (counter + j + 1) % count;
        }
    }
    if (channel < 0)
    {
        channel = low + counter % count;
        counter = (counter + 1) % count;
    }
    // A count and not a flag: a channel shared by several notes is free again only after each has
    // been released.
    ++uses[channel];
    return channel;
}

void PerNoteChannelFormats::MultiChannelState::release (int channel) noexcept
{
    if (channel >= 1 && channel <= 16 && uses[channel] > 0)
        --uses[channel];
}

std::vector<int> PerNoteChannelFormats::addMultiChannelEvents (ExportTrack& track,
                                                               std::vector<MidiExportNote>& notes,
                                                               const MidiExportOptions& options)
{
    // First pass: only the channel choice, for the set of channels that need a bend range.
    std::set<int> used;
    {
        MultiChannelState state (options);
        for (const auto& e : sortedNoteEvents (notes, options.ticksPerQuarterNote))
        {
            if (e.on)
                used.insert (notes[e.index].channel = state.choose (*notes[e.index].note));
            else
                state.release (notes[e.index].channel);
        }
    }
    for (auto channel : used)
        addRpnSetup (track, options, channel, 0, options.bendRange, 0.0);

    // Both passes walk the same order, so they choose the same channels.
    MultiChannelState state (options);
    // Starts from a fresh state, as the first pass did; a state already advanced could choose
    // channels that got no bend range above.
    addChannelNoteEvents (track, notes, options, state);
    return { used.begin(), used.end() };
}

// Writes no bend range setup of its own. The caller's `state` keeps its rotation afterwards, so a
// further call with it continues from the channel after the last one picked.
void PerNoteChannelFormats::addChannelNoteEvents (ExportTrack& track,
                                                  std::vector<MidiExportNote>& notes,
                                                  const MidiExportOptions& options, MultiChannelState& state)
{
    MidiExportEvents events (track, options);
    for (const auto& e : sortedNoteEvents (notes, options.ticksPerQuarterNote))
    {
        auto& n = notes[e.index];
        if (e.on)
        {
            n.channel = state.choose (*n.note);
            writeNoteOn (events, n, options);
        }
        else
        {
            state.release (n.channel);
            writeNoteOff (events, n);
        }
    }
}
} // namespace glimmerkey::files
