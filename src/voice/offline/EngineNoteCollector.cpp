/*
 * Turns a stream of timed MIDI messages into finished notes, one open note at a time. Messages
 * gather in the open note at absolute sample times; closing it rescales them to 0..1 of its
 * length, which is known only then. Messages must arrive in time order, and `finish` comes last,
 * since it moves the collected notes out.
 */
#include "voice/offline/EngineNoteCollector.h"

#include <algorithm>

namespace glimmerkey::voice
{
// Zero or negative arguments fall back to defaults, which also keeps `beats` from dividing by
// zero.
EngineNoteCollector::EngineNoteCollector (double rate, double bpm, double range)
    : sampleRate (rate > 0.0 ? rate : 48000.0), tempo (bpm > 0.0 ? bpm : 120.0), bendRange (range > 0.0 ? range : 48.0)
{
}

void EngineNoteCollector::add (const juce::MidiMessage& m, int64_t at)
{
    if (m.getChannel() != 16)
        return;
    if (m.isPitchWheel())
    {
        // Remembered even between notes, because a bend sent ahead of a note-on becomes that
        // note's first point. With a range of 48, a wheel value of 12288 gives 24 semitones.
        currentBend = (m.getPitchWheelValue() - 8192) / 8192.0 * bendRange;
        if (open.note >= 0)
            open.bends.push_back ({ at, currentBend });
    }
    else if (m.isNoteOn())
    {
        // In a legato change the new note-on arrives before the old note-off. The old note ends
        // here, and its late note-off no longer matches the open note.
        close (at);
        open = {};
        open.note = m.getNoteNumber();
        open.velocity = m.getVelocity();
        open.start = at;
        open.bends.push_back ({ at, currentBend });
    }
    else if (m.isNoteOff())
    {
        if (m.getNoteNumber() == open.note)
            close (at);
    }
    else if (m.isChannelPressure() && open.note >= 0)
        open.pressure.push_back ({ at, m.getChannelPressureValue() / 127.0 });
    else if (m.isControllerOfType (74) && open.note >= 0)
        open.slide.push_back ({ at, m.getControllerValue() / 127.0 });
}

void EngineNoteCollector::close (int64_t at)
{
    if (open.note < 0)
        return;
    model::NoteData note;
    note.noteNumber = open.note;
    note.velocity = std::clamp (open.velocity, 1, 127);
    note.startBeat = beats (open.start);
    note.lengthBeats = std::max (beats (at) - note.startBeat, model::NoteData::minimumLength);
    // At least one sample, so a note closed at its own start does not divide by zero.
    const double span = (double) std::max<int64_t> (1, at - open.start);
    auto timeOf = [&] (int64_t t) { return std::clamp ((double) (t - open.start) / span, 0.0, 1.0); };

    for (const auto& b : open.bends)
    {
        model::PitchPoint p;
        p.time = timeOf (b.at);
        p.pitch = b.value;
        if (! note.pitchPoints.empty() && note.pitchPoints.back().time >= p.time)
            note.pitchPoints.back().pitch = p.pitch; // a later value at the same time wins
        else
            note.pitchPoints.push_back (p);
    }
    auto curve = [&] (const std::vector<Point>& source, std::vector<model::AutomationPoint>& target) {
        for (const auto& c : source)
        {
            model::AutomationPoint a;
            a.time = timeOf (c.at);
            a.value = std::clamp (c.value, 0.0, 1.0);
            if (! target.empty() && target.back().time >= a.time)
                target.back().value = a.value;
            else
                target.push_back (a);
        }
    };
    curve (open.pressure, note.pressurePoints);
    curve (open.slide, note.slidePoints);
    note.fillDefaultExpressionCurves();
    note.rawTake = true;
    notes.push_back (std::move (note));
    open = {};
}

std::vector<model::NoteData> EngineNoteCollector::finish (int64_t at)
{
    close (at);
    std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    return std::move (notes);
}
} // namespace glimmerkey::voice
