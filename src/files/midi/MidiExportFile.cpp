/*
 * Turns notes and controller lanes into the bytes of a MIDI file and writes them to disk. Options
 * are first forced into usable ranges, then the notes are filtered, shifted to the start of the
 * export and sorted. One of five format writers appends their events to a shared track, and the
 * lane events follow because they may need the channels that writer used. The track is then
 * written whole, or split into one track per channel. The collected notes are pointers, so the
 * lists behind them must stay alive and unchanged until the format writer has run.
 */
#include "files/midi/MidiExportFile.h"

#include "files/midi/MidiExportEvents.h"
#include "files/midi/PerNoteChannelFormats.h"
#include "files/midi/MidiTrackWriter.h"
#include "files/midi/SingleChannelFormats.h"
#include "model/NoteExpansion.h"
#include "platform/AtomicFileWriter.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::files
{
namespace
{
/** The largest tick a file holds: every delta time must fit a 4-byte variable-length number. */
constexpr double maxTicks = (double) 0x0fffffff;

// The step is a divisor in the size estimate and the advance of the lane loop, so zero or a
// negative step would keep that loop from ending. NaN and infinity also take the fallback.
double stepOr (double step, double fallback) noexcept
{
    return std::isfinite (step) && step >= 1.0e-4 ? step : fallback;
}
} // namespace

MidiExportOptions MidiExportFile::sanitised (MidiExportOptions o) noexcept
{
    const MidiExportOptions defaults;
    o.format = juce::jlimit (0, 4, o.format);
    o.bendRange = juce::jlimit (0, 127, o.bendRange);
    o.ticksPerQuarterNote = juce::jlimit (24, 960, o.ticksPerQuarterNote);
    o.ccLaneStep = stepOr (o.ccLaneStep, defaults.ccLaneStep);
    o.bendLaneStep = stepOr (o.bendLaneStep, defaults.bendLaneStep);
    o.noteExpressionStep = stepOr (o.noteExpressionStep, defaults.noteExpressionStep);
    // Only a tempo that is not finite is replaced here; render() clamps the rest to 20..999.
    if (! std::isfinite (o.tempo))
        o.tempo = defaults.tempo;
    // One bad bound resets both, so a finite bound is not paired with an unusable one.
    if (! std::isfinite (o.rangeStart) || ! std::isfinite (o.rangeEnd))
        o.rangeStart = o.rangeEnd = -1.0;
    return o;
}

juce::String MidiExportFile::formatName (int format)
{
    // The order must match the format numbers 0..4. A number outside takes the nearest name: 7
    // gives "Multi-channel".
    static const char* const names[] = { "Notes only", "Note steps", "Bend lane", "MPE", "Multi-channel" };
    return names[juce::jlimit (0, 4, format)];
}

// The result points into `notes`, or into `expanded` when a note is chopped. The caller must keep
// both unchanged while it uses the result.
std::vector<MidiExportNote> MidiExportFile::collectMidiExportNotes (const std::vector<model::NoteData>& notes,
                                                                    const MidiExportOptions& options,
                                                                    std::vector<model::NoteData>& expanded)
{
    // The last beat whose tick still fits: at 960 ticks per quarter note, 268435455 / 960 is about
    // 279620 beats.
    const double lastBeat = maxTicks / (double) juce::jmax (1, options.ticksPerQuarterNote);
    const bool ranged = options.hasRange();
    std::vector<MidiExportNote> result;
    // Only chopped notes need copies: the others are read where they are.
    const bool chopped = model::containsChoppedNotes (notes);
    expanded = chopped ? model::expandNotesForExport (notes) : std::vector<model::NoteData>();
    const auto& played = chopped ? expanded : notes;
    result.reserve (played.size());
    for (const auto& note : played)
    {
        // Written as a negated comparison so that a NaN length is rejected along with zero and
        // negative ones.
        if (note.ghosted || ! (note.lengthBeats > 0.0) || ! std::isfinite (note.startBeat)
            || ! std::isfinite (note.lengthBeats))
            continue;
        MidiExportNote n;
        if (ranged)
        {
            // The start alone decides whether a note belongs to the range. For a range of 4..8, a
            // note at 3.5 lasting 2 beats is left out, while one at 7 lasting 3 is exported at
            // beat 3 with its length cut to 1.
            if (note.startBeat < options.rangeStart || note.startBeat >= options.rangeEnd)
                continue;
            n.exportStart = note.startBeat - options.rangeStart;
            n.exportLength = std::min (options.rangeEnd, note.startBeat + note.lengthBeats) - note.startBeat;
        }
        else
        {
            n.exportStart = note.startBeat;
            n.exportLength = note.lengthBeats;
        }
        // A note reaching past the last tick is dropped whole, not shortened.
        if (n.exportStart < 0.0 || n.exportStart + n.exportLength > lastBeat)
            continue;
        n.note = &note;
        result.push_back (std::move (n));
    }
    const auto earlier = [] (const MidiExportNote& a, const MidiExportNote& b) { return a.exportStart < b.exportStart; };
    // Stable, so notes starting together keep their order from the source list.
    std::stable_sort (result.begin(), result.end(), earlier);
    return result;
}

// Samples each lane at a fixed step between its first and last points and writes an event only
// when the rounded value changes. The points must be in time order, since the first and last give
// the lane's extent.
void MidiExportFile::addControllerLaneEvents (ExportTrack& track,
                                              const std::vector<model::CCAutomationLane>& lanes,
                                              const MidiExportOptions& options, const std::vector<int>& usedChannels)
{
    MidiExportEvents events (track, options);
    const bool ranged = options.hasRange();
    const double lastBeat = maxTicks / (double) juce::jmax (1, options.ticksPerQuarterNote);
    for (const auto& lane : lanes)
    {
        // Controller -1 is pitch bend, -2 is channel pressure and 0..127 are ordinary controllers.
        if (lane.controller < -2 || lane.controller > 127 || lane.points.empty())
            continue;
        double first = lane.points.front().time, last = lane.points.back().time;
        if (ranged)
        {
            first = std::max (first, options.rangeStart);
            last = std::min (last, options.rangeEnd);
        }
        const double offset = ranged ? options.rangeStart : 0.0;
        // After clipping, first > last means that the lane lies wholly outside the range.
        if (! std::isfinite (first) || ! std::isfinite (last) || first > last || first - offset < 0.0
            || last - offset > lastBeat)
            continue;

        std::vector<int> channels;
        // A lane's own channel wins, with numbers above 16 becoming 16. Without one, an ordinary
        // controller in the multi-channel format goes to every used channel; bend and pressure
        // lanes go to channel 1.
        if (lane.channel >= 1)
            channels = { std::min (lane.channel, 16) };
        else if (lane.controller >= 0 && options.format == MidiExportOptions::multiChannel)
            channels = usedChannels;
        if (channels.empty())
            channels = { 1 };

        const bool bend = lane.controller == -1;
        int previous = -1;
        for (long step = 0;; ++step)
        {
            // Multiplying the step count avoids the rounding error that repeated addition would
            // build up; the small tolerance below keeps a sample that lands on the last point.
            const double b = first + (double) step * options.ccLaneStep;
            if (b > last + 1.0e-9)
                break;
            double x = lane.valueAt (b);
            if (! std::isfinite (x))
                x = 0.0;
            x = juce::jlimit (0.0, 1.0, x);
            // Adding 0.5 before truncating rounds to nearest: 0.5 becomes 8192 for a bend, its
            // centre, and 64 for a controller.
            const int value = bend ? juce::jlimit (0, 16383, (int) (x * 16383.0 + 0.5))
                                   : juce::jlimit (0, 127, (int) (x * 127.0 + 0.5));
            // `previous` starts at -1, which no value can equal, so the first sample is always
            // written.
            if (value == previous)
                continue;
            previous = value;
            for (auto c : channels)
            {
                if (bend)
                    events.pitchBend (c, value, b - offset);
                else if (lane.controller == -2)
                    events.channelPressure (c, value, b - offset);
                else
                    events.controller (c, lane.controller, value, b - offset);
            }
        }
    }
}

// Gives an empty block when no note survives the filter, even if the lanes have points.
juce::MemoryBlock MidiExportFile::render (const std::vector<model::NoteData>& notes,
                                          const std::vector<model::CCAutomationLane>& lanes,
                                          const MidiExportOptions& rawOptions)
{
    const auto options = sanitised (rawOptions);
    std::vector<model::NoteData> expanded;
    auto exported = collectMidiExportNotes (notes, options, expanded);
    if (exported.empty())
        return {};

    // Room for every note's events up front: growing a list of millions of events is the largest
    // cost of a big export otherwise.
    double expected = 64.0;
    // An estimate only: a 4-beat note at a step of 0.25 counts 8 + 5 x 16 = 88 events. The cap
    // below bounds the memory reserved, not the number of events.
    for (const auto& n : exported)
        expected += 8.0 + 5.0 * n.exportLength / options.noteExpressionStep;
    ExportTrack events;
    events.reserve ((size_t) std::min (expected, 5.0e7));
    const double tempo = juce::jlimit (20.0, 999.0, options.tempo);
    // Microseconds per quarter note: 120 gives 500000, and the slowest tempo, 20, gives 3000000,
    // which fits the event's three bytes. Added first, so it stays ahead of other events at tick
    // 0.
    events.add (juce::MidiMessage::tempoMetaEvent ((int) std::llround (60000000.0 / tempo)), 0.0);
    events.add (juce::MidiMessage::timeSignatureMetaEvent (juce::jlimit (1, 255, options.timeSigNumerator),
                                                           juce::jlimit (1, 128, options.timeSigDenominator)),
                0.0);
    if (options.trackName.isNotEmpty())
        events.add (juce::MidiMessage::textMetaEvent (3, options.trackName), 0.0);

    std::vector<int> used { 1 };
    switch (options.format)
    {
        case MidiExportOptions::notesOnly: SingleChannelFormats::addNotesOnlyEvents (events, exported, options); break;
        case MidiExportOptions::noteSteps: SingleChannelFormats::addNoteStepEvents (events, exported, options); break;
        case MidiExportOptions::bendLane: SingleChannelFormats::addBendLaneEvents (events, exported, options); break;
        case MidiExportOptions::mpe: used = PerNoteChannelFormats::addMpeEvents (events, exported, options); break;
        default: used = PerNoteChannelFormats::addMultiChannelEvents (events, exported, options); break;
    }
    // Added after the notes, so at an equal tick a lane event follows the note events.
    addControllerLaneEvents (events, lanes, options, used);
    if (! options.oneTrackPerChannel)
        return MidiTrackWriter::write (events, options.ticksPerQuarterNote);

    // The split copies events in list order, so sorting here is what puts every channel track in
    // time order.
    events.sort();
    std::vector<ExportTrack::Events> tracks;

    // One track per channel: the first holds the meta events, each channel track opens with its
    // name, ahead of the channel's own events at time 0.
    ExportTrack names;
    for (int c = 1; c <= 16; ++c)
        names.add (juce::MidiMessage::textMetaEvent (3, "Ch " + juce::String (c)), 0.0);
    // A copy, because the channel names are appended to it while the indices already held by the
    // events must stay valid.
    auto longMessages = events.longMessages();
    ExportTrack::Events metaTrack;
    ExportTrack::Events channelTracks[16];
    for (const auto& e : events.all())
    {
        if (! e.isChannelMessage())
        {
            metaTrack.push_back (e);
            continue;
        }
        auto& channelTrack = channelTracks[e.channel() - 1];
        if (channelTrack.empty())
        {
            auto name = names.all()[(size_t) e.channel() - 1];
            // The name's index refers to the `names` list, so it is redirected to the slot its
            // message is about to take: with 3 messages held, it becomes 3.
            name.longMessage = (int) longMessages.size();
            longMessages.push_back (names.longMessages()[(size_t) e.channel() - 1]);
            channelTrack.push_back (name);
        }
        channelTrack.push_back (e);
    }
    // The meta track goes first even when channel 1 has events; channels without events get no
    // track.
    tracks.push_back (std::move (metaTrack));
    for (auto& channelTrack : channelTracks)
        if (! channelTrack.empty())
            tracks.push_back (std::move (channelTrack));
    return MidiTrackWriter::write (tracks, longMessages, options.ticksPerQuarterNote);
}

// False means either that there was nothing to export, in which case the target is not touched, or
// that writing failed.
bool MidiExportFile::write (const juce::File& target, const std::vector<model::NoteData>& notes,
                            const std::vector<model::CCAutomationLane>& lanes, const MidiExportOptions& options)
{
    const auto bytes = render (notes, lanes, options);
    if (bytes.isEmpty())
        return false;
    return platform::AtomicFileWriter::writeBytes (target, bytes.getData(), bytes.getSize());
}
} // namespace glimmerkey::files
