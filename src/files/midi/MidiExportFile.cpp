#include "files/midi/MidiExportFile.h"

#include "files/midi/MidiExportEvents.h"
#include "files/midi/PerNoteChannelFormats.h"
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
    if (! std::isfinite (o.tempo))
        o.tempo = defaults.tempo;
    if (! std::isfinite (o.rangeStart) || ! std::isfinite (o.rangeEnd))
        o.rangeStart = o.rangeEnd = -1.0;
    return o;
}

juce::String MidiExportFile::formatName (int format)
{
    static const char* const names[] = { "Notes only", "Note steps", "Bend lane", "MPE", "Multi-channel" };
    return names[juce::jlimit (0, 4, format)];
}

std::vector<MidiExportNote> MidiExportFile::collectMidiExportNotes (const std::vector<model::NoteData>& notes,
                                                                    const MidiExportOptions& options)
{
    const double lastBeat = maxTicks / (double) juce::jmax (1, options.ticksPerQuarterNote);
    const bool ranged = options.hasRange();
    std::vector<MidiExportNote> result;
    for (const auto& note : model::expandNotesForExport (notes))
    {
        if (note.ghosted || ! (note.lengthBeats > 0.0) || ! std::isfinite (note.startBeat)
            || ! std::isfinite (note.lengthBeats))
            continue;
        MidiExportNote n;
        if (ranged)
        {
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
        if (n.exportStart < 0.0 || n.exportStart + n.exportLength > lastBeat)
            continue;
        n.note = note;
        result.push_back (std::move (n));
    }
    std::stable_sort (result.begin(), result.end(),
                      [] (const MidiExportNote& a, const MidiExportNote& b) { return a.exportStart < b.exportStart; });
    return result;
}

void MidiExportFile::addControllerLaneEvents (juce::MidiMessageSequence& track,
                                              const std::vector<model::CCAutomationLane>& lanes,
                                              const MidiExportOptions& options, const std::vector<int>& usedChannels)
{
    MidiExportEvents events (track, options);
    const bool ranged = options.hasRange();
    const double lastBeat = maxTicks / (double) juce::jmax (1, options.ticksPerQuarterNote);
    for (const auto& lane : lanes)
    {
        if (lane.controller < -2 || lane.controller > 127 || lane.points.empty())
            continue;
        double first = lane.points.front().time, last = lane.points.back().time;
        if (ranged)
        {
            first = std::max (first, options.rangeStart);
            last = std::min (last, options.rangeEnd);
        }
        const double offset = ranged ? options.rangeStart : 0.0;
        if (! std::isfinite (first) || ! std::isfinite (last) || first > last || first - offset < 0.0
            || last - offset > lastBeat)
            continue;

        std::vector<int> channels;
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
            const double b = first + (double) step * options.ccLaneStep;
            if (b > last + 1.0e-9)
                break;
            double x = lane.valueAt (b);
            if (! std::isfinite (x))
                x = 0.0;
            x = juce::jlimit (0.0, 1.0, x);
            const int value = bend ? juce::jlimit (0, 16383, (int) (x * 16383.0 + 0.5))
                                   : juce::jlimit (0, 127, (int) (x * 127.0 + 0.5));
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

juce::MidiFile MidiExportFile::build (const std::vector<model::NoteData>& notes,
                                      const std::vector<model::CCAutomationLane>& lanes,
                                      const MidiExportOptions& rawOptions)
{
    const auto options = sanitised (rawOptions);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (options.ticksPerQuarterNote);
    auto exported = collectMidiExportNotes (notes, options);
    if (exported.empty())
        return file;

    juce::MidiMessageSequence track;
    const double tempo = juce::jlimit (20.0, 999.0, options.tempo);
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::llround (60000000.0 / tempo)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (juce::jlimit (1, 255, options.timeSigNumerator),
                                                               juce::jlimit (1, 128, options.timeSigDenominator)),
                    0.0);
    if (options.trackName.isNotEmpty())
        track.addEvent (juce::MidiMessage::textMetaEvent (3, options.trackName), 0.0);

    std::vector<int> used { 1 };
    switch (options.format)
    {
        case MidiExportOptions::notesOnly: SingleChannelFormats::addNotesOnlyEvents (track, exported, options); break;
        case MidiExportOptions::noteSteps: SingleChannelFormats::addNoteStepEvents (track, exported, options); break;
        case MidiExportOptions::bendLane: SingleChannelFormats::addBendLaneEvents (track, exported, options); break;
        case MidiExportOptions::mpe: used = PerNoteChannelFormats::addMpeEvents (track, exported, options); break;
        default: used = PerNoteChannelFormats::addMultiChannelEvents (track, exported, options); break;
    }
    addControllerLaneEvents (track, lanes, options, used);
    track.sort();
    track.updateMatchedPairs();

    if (! options.oneTrackPerChannel)
    {
        file.addTrack (track);
        return file;
    }

    juce::MidiMessageSequence metaTrack;
    juce::MidiMessageSequence channelTracks[16];
    for (const auto* event : track)
    {
        const auto& m = event->message;
        if (m.isMetaEvent())
            metaTrack.addEvent (m);
        else if (m.getChannel() >= 1)
        {
            auto& channelTrack = channelTracks[m.getChannel() - 1];
            // The name opens the track, ahead of the channel's own events at time 0.
            if (channelTrack.getNumEvents() == 0)
                channelTrack.addEvent (juce::MidiMessage::textMetaEvent (3, "Ch " + juce::String (m.getChannel())), 0.0);
            channelTrack.addEvent (m);
        }
    }
    metaTrack.sort();
    file.addTrack (metaTrack);
    for (int c = 0; c < 16; ++c)
    {
        auto& channelTrack = channelTracks[c];
        if (channelTrack.getNumEvents() == 0)
            continue;
        channelTrack.sort();
        channelTrack.updateMatchedPairs();
        file.addTrack (channelTrack);
    }
    return file;
}

bool MidiExportFile::write (const juce::File& target, const std::vector<model::NoteData>& notes,
                            const std::vector<model::CCAutomationLane>& lanes, const MidiExportOptions& options)
{
    const auto file = build (notes, lanes, options);
    if (file.getNumTracks() == 0)
        return false;
    juce::MemoryOutputStream bytes;
    if (! file.writeTo (bytes, 1))
        return false;
    return platform::AtomicFileWriter::writeBytes (target, bytes.getData(), bytes.getDataSize());
}
} // namespace glimmerkey::files
