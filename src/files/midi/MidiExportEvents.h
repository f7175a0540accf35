#pragma once

#include "files/midi/MidiExportOptions.h"
#include "platform/LargeBufferAllocator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::files
{
/** A track being assembled. The formats add events out of time order (a note's samples before
    the next note's start); they are appended here and sorted once, keeping the order of events
    at equal times. Times are held as whole ticks, the file's own resolution: events that land on
    one tick keep the order they were added in, so a note-off computed a hair after the next
    note-on at the same place (0.1 + 0.2 beats against 0.3) is still written first. Kept as plain values rather than a juce::MidiMessageSequence, which allocates
    every event on its own (see MidiTrackWriter). */
class ExportTrack
{
public:
    /** A channel message in three bytes, or a reference to a longer message. */
    struct Timed
    {
        double tick = 0.0;
        juce::uint8 bytes[3] {};
        juce::uint8 size = 0;
        int longMessage = -1; ///< index into longMessages(), -1 for a channel message

        bool isChannelMessage() const noexcept { return longMessage < 0; }
        int channel() const noexcept { return (bytes[0] & 0x0f) + 1; }
        int type() const noexcept { return bytes[0] & 0xf0; }
    };

    /** A large export holds millions of events: they live in huge-page-backed memory. */
    using Events = std::vector<Timed, platform::LargeBufferAllocator<Timed>>;

    void add (const juce::MidiMessage& message, double tick);
    /** A channel message of 2 or 3 bytes (the data bytes 0..127). */
    void addChannelMessage (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, int size, double tick);
    void reserve (size_t count) { events.reserve (count); }
    /** Sorts the events by time, keeping the order of equal times. */
    void sort();
    /** Hands the events to `visit` in the order sort() would leave them, a stretch of consecutive
        events at a time, without moving them. */
    void visitInTimeOrder (const std::function<void (const Timed* first, size_t count)>& visit) const;
    const Events& all() const noexcept { return events; }
    const std::vector<juce::MidiMessage>& longMessages() const noexcept { return longOnes; }
    size_t size() const noexcept { return events.size(); }

private:
    Events events;
    std::vector<juce::MidiMessage> longOnes;
};

/** The small event writers every export format shares. Times are beats; an event goes into the
    track at ticks-per-quarter-note x beat and keeps its place among events of the same time. */
class MidiExportEvents
{
public:
    MidiExportEvents (ExportTrack& track, const MidiExportOptions& options) noexcept;

    void add (const juce::MidiMessage& message, double beat);
    void noteOn (int channel, int noteNumber, int velocity, double beat);
    void noteOff (int channel, int noteNumber, int velocity, double beat);
    void pitchBend (int channel, int value, double beat);
    void controller (int channel, int number, int value, double beat);
    void channelPressure (int channel, int value, double beat);

    /** The RPN message group: 101 = 0, 100 = rpn, 6 = value, 38 = 0, then the null RPN. */
    void rpnSetup (int channel, int rpn, int value, double beat);

    /** The 14-bit bend of a pitch offset (semitones): offset / divisor x 8192 rounded half to even,
        centred on 8192 and clamped. The divisor is the bend range when it is 2 or more, else 1. */
    static int bendValue (double semitones, int bendRange) noexcept;
    /** A 0..1 expression value as 0..127, truncated. */
    static int expressionValue (double value) noexcept;
    /** The pitch offset of a note (curve plus micro pitch) at a beat of the export. */
    static double pitchOffsetAt (const MidiExportNote& note, double exportBeat) noexcept;

    /** The pitch offset a bend writes at an export beat: the curve's, except in the note's last
        tick, which holds the value of a point drawn there. Samples on a grid never reach a point
        on the note's end, and a value written at the end itself would follow the note-off. */
    double bendOffsetAt (const MidiExportNote& note, double exportBeat) const noexcept;
    /** The export beats where the note's drawn pitch points lie, in time order, for the bend to
        be written on them as drawn: a point on the note's end moves into its last tick; points on
        its start (written with the note-on) and points cut off by the export's range are left out. */
    void addDrawnPointBeats (const MidiExportNote& note, std::vector<double>& beats) const;

private:
    /** data2 < 0 makes a two-byte message. */
    void channelMessage (int type, int channel, int data1, int data2, double beat);

    ExportTrack& track;
    double ticksPerBeat;
};

/** `addRpnSetup`: the RPN group on one channel at a beat. */
void addRpnSetup (ExportTrack& track, const MidiExportOptions& options, int channel, int rpn,
                  int value, double beat);
} // namespace glimmerkey::files
