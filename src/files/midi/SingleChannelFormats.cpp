#include "files/midi/SingleChannelFormats.h"

#include "files/midi/MidiExportEvents.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::files
{
void SingleChannelFormats::addNotesOnlyEvents (ExportTrack& track,
                                               const std::vector<MidiExportNote>& notes,
                                               const MidiExportOptions& options)
{
    MidiExportEvents events (track, options);
    for (const auto& n : notes)
    {
        events.noteOn (1, n.note->noteNumber, n.note->velocity, n.exportStart);
        events.noteOff (1, n.note->noteNumber, 0, n.exportStart + n.exportLength);
    }
}

void SingleChannelFormats::addNoteStepEvents (ExportTrack& track,
                                              const std::vector<MidiExportNote>& notes,
                                              const MidiExportOptions& options)
{
    MidiExportEvents events (track, options);
    for (const auto& n : notes)
    {
        const int velocity = juce::jlimit (1, 127, n.note->velocity);
        const double end = n.exportStart + n.exportLength;
        if (n.note->pitchPoints.empty())
        {
            const auto pitch = (int) std::llround (juce::jlimit (-1000.0, 1000.0, n.note->effectivePitch()));
            events.noteOn (1, pitch, velocity, n.exportStart);
            events.noteOff (1, pitch, 0, end);
            continue;
        }

        auto pitchAt = [&] (double b)
        {
            const double offset = juce::jlimit (-1000.0, 1000.0, MidiExportEvents::pitchOffsetAt (n, b));
            return juce::jlimit (0, 127, n.note->noteNumber + (int) std::lround (std::isfinite (offset) ? offset : 0.0));
        };

        int current = pitchAt (n.exportStart);
        double segmentStart = n.exportStart;
        // Steps counted, not accumulated, so a long note does not drift off the grid.
        for (long step = 1;; ++step)
        {
            const double b = n.exportStart + (double) step * options.ccLaneStep;
            if (b >= end)
                break;
            const int next = pitchAt (b);
            if (next != current)
            {
                events.noteOn (1, current, velocity, segmentStart);
                events.noteOff (1, current, 0, b);
                segmentStart = b;
            }
            current = next;
        }
        if (segmentStart < end)
        {
            events.noteOn (1, current, velocity, segmentStart);
            events.noteOff (1, current, 0, end);
        }
    }
}

void SingleChannelFormats::addBendLaneEvents (ExportTrack& track,
                                              const std::vector<MidiExportNote>& notes,
                                              const MidiExportOptions& options)
{
    MidiExportEvents events (track, options);
    events.rpnSetup (1, 0, options.bendRange, 0.0);
    events.pitchBend (1, 8192, 0.0);
    if (notes.empty())
        return;

    // Events of one tick keep the order they are added in: the note-offs first, then the wheel's
    // value for the notes sounding from that tick, then the note-ons, so a note that starts where
    // a bent note ends starts on its own bend, not on the last one's.
    double lo = notes.front().exportStart, hi = lo;
    for (const auto& n : notes)
    {
        events.noteOff (1, n.note->noteNumber, 0, n.exportStart + n.exportLength);
        lo = std::min (lo, n.exportStart);
        hi = std::max (hi, n.exportStart + n.exportLength);
    }

    // Besides the samples, the wheel is set on every drawn pitch point, so a bend reaches the
    // value it was drawn to even where no sample falls on it.
    std::vector<double> pointBeats;
    for (const auto& n : notes)
        events.addDrawnPointBeats (n, pointBeats);
    std::sort (pointBeats.begin(), pointBeats.end());
    size_t nextPoint = 0;

    // A sweep over the notes (sorted by start): the sounding ones are kept in list order, so the
    // choice among them is the same as a scan of the whole list, without its cost per step.
    std::vector<size_t> sounding;
    size_t nextToStart = 0;
    int last = 8192;
    for (long step = 0;; ++step)
    {
        double b = lo + (double) step * options.bendLaneStep;
        if (b >= hi)
        {
            if (nextPoint == pointBeats.size())
                break;
            b = pointBeats[nextPoint++];
        }
        else if (nextPoint < pointBeats.size() && pointBeats[nextPoint] < b)
        {
            b = pointBeats[nextPoint++];
            --step; // the grid's sample comes after the point's
        }
        while (nextToStart < notes.size() && notes[nextToStart].exportStart <= b)
            sounding.push_back (nextToStart++);
        sounding.erase (std::remove_if (sounding.begin(), sounding.end(),
                                        [&] (size_t i) { return b >= notes[i].exportStart + notes[i].exportLength; }),
                        sounding.end());

        const MidiExportNote* lead = nullptr;
        for (auto i : sounding)
        {
            const auto& candidate = notes[i];
            const bool candidateBends = ! candidate.note->pitchPoints.empty();
            const bool leadBends = lead != nullptr && ! lead->note->pitchPoints.empty();
            if (lead == nullptr || (candidateBends && ! leadBends)
                || (candidateBends == leadBends && candidate.exportStart >= lead->exportStart))
                lead = &candidate;
        }

        const int value = lead == nullptr
                              ? 8192
                              : MidiExportEvents::bendValue (events.bendOffsetAt (*lead, b), options.bendRange);
        if (value != last)
            events.pitchBend (1, value, b);
        last = value;
    }
    events.pitchBend (1, 8192, hi);
    for (const auto& n : notes)
        events.noteOn (1, n.note->noteNumber, n.note->velocity, n.exportStart);
}
} // namespace glimmerkey::files
