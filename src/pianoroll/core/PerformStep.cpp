/*
 * Records a pitch performance while the transport plays and turns it into a note. On each tick
 * runPerformStep reads the playhead and the pointer's pitch, then starts a take, adds a sample or,
 * when the playhead has jumped back, hands the samples to finishPerformTake and begins the next
 * pass. Both work on the one take kept in the gesture state. Finishing may append an end sample
 * but does not empty the take, so whoever calls it decides what becomes of the samples.
 */
#include "pianoroll/core/PerformStep.h"

#include "pianoroll/core/LoopFlags.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteAnalysis.h"
#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int performChannel = 16;

double scaleSnapped (const RollContext& context, double pitch)
{
    const auto& state = context.state;
    const PitchGrid grid (state.grid, state.scale);
    if (! state.scale.highlight || ! state.scale.lock)
        return pitch;
    return grid.snapToScale ((int) juce::jlimit (0.0, 127.0, std::round (pitch)));
}

void sendLive (const RollContext& context, double pitch, double laneValue, int lane)
{
    auto* midi = processor::midiFacet (context.services.processor);
    auto* transport = processor::transportFacet (context.services.processor);
    const int note = context.state.gesture.perform.auditionNote;
    // The bend below is measured from the audition note, so without one there is nothing to bend.
    if (midi == nullptr || note < 0)
        return;
    const double units = bendUnitsPerSemitone (transport->pitchBendRange());
    // With a bend range of 2, a pitch 1.5 semitones above the audition note gives 8192 + 6144 =
    // 14336. Pitches beyond the range stay at the end of the wheel.
    const int bend = (int) juce::jlimit (0.0, 16383.0, 8192.0 + std::round (units * (pitch - note)));
    midi->postEditorMidi (juce::MidiMessage::pitchWheel (performChannel, bend));
    const int value = (int) juce::jlimit (0.0, 127.0, laneValue * 127.0);
    if (lane == 1)
        midi->postEditorMidi (juce::MidiMessage::channelPressureChange (performChannel, value));
    else if (lane == 2)
        midi->postEditorMidi (juce::MidiMessage::controllerEvent (performChannel, 74, value));
    else if (lane == 3)
        midi->postEditorMidi (juce::MidiMessage::controllerEvent (performChannel, 10, value));
}
} // namespace

int finishPerformTake (const RollContext& context, double endBeat, bool withExpression)
{
    auto& take = context.state.gesture.perform;
    auto* sequence = context.model.model();
    if (sequence == nullptr || take.samples.empty())
        return -1;
    // Holds the last pitch up to the end beat, so that the note reaches it. An end that is not
    // finite or not later than the last sample is ignored.
    if (std::isfinite (endBeat) && endBeat > take.samples.back().beat)
        take.samples.push_back ({ endBeat, take.samples.back().pitch, take.samples.back().value });
    const double start = take.samples.front().beat;
    const double span = take.samples.back().beat - start;
    // Written as a negated comparison so that a NaN span is refused as well. This also keeps the
    // divisions by span below from dividing by zero.
    if (take.samples.size() < 2 || ! (span > 0.05))
        return -1;

    double sum = 0.0;
    for (const auto& s : take.samples)
        sum += s.pitch;
    // The key is the plain mean of the samples and the curve holds offsets from it: pitches 60, 62
    // and 64 give key 62 with points at -2, 0 and +2.
    const int pitch = (int) juce::jlimit (0.0, 127.0, std::round (sum / (double) take.samples.size()));

    // The note, its curve and what vibrato detection makes of it are one undo step, published once.
    model::EditTransaction edit (*sequence);
    const int id = sequence->createNote (pitch, start, span);
    std::vector<model::PitchPoint> points;
    points.reserve (take.samples.size() + 1);
    for (const auto& s : take.samples)
    {
        model::PitchPoint p;
        p.time = juce::jlimit (0.0, 1.0, (s.beat - start) / span);
        p.pitch = s.pitch - pitch;
        points.push_back (p);
    }
    model::PitchPoint last;
    last.time = 1.0;
    last.pitch = take.samples.back().pitch - pitch;
    points.push_back (last);
    sequence->setPitchPoints (id, points);
    sequence->setNoteVelocity (id, 100);
    // The performed expression lane becomes the note's curve of that kind, sample for sample.
    if (withExpression && take.lane >= 1 && take.lane <= 3)
    {
        const auto add = [sequence, id, lane = take.lane] (double time, double value) {
            value = juce::jlimit (0.0, 1.0, value);
            if (lane == 1)
                sequence->addPressurePoint (id, time, value);
            else if (lane == 2)
                sequence->addSlidePoint (id, time, value);
            else
                sequence->addPanPoint (id, time, value);
        };
        for (const auto& s : take.samples)
            add (juce::jlimit (0.0, 1.0, (s.beat - start) / span), s.value);
        add (1.0, take.samples.back().value);
    }
    // The record-finishing step: steady vibrato becomes an LFO and the points are reduced as the
    // Perform options say.
    detectLfoOnNote (context, id, false, true);
    // The commit comes after the last change to the note, so that an exception on the way leaves
    // no half-built note. The roll's copy is read again only then.
    edit.commit();
    context.model.syncNotes();
    return id;
}

TickResult runPerformStep (const RollContext& context)
{
    auto& state = context.state;
    auto& take = state.gesture.perform;
    if (state.tool.tool != toolPerform || ! state.transport.playing.load())
        return {};

    const double beat = state.transport.playheadBeat.load();
    double pitch = context.hooks.pitchUnderPointer();

    if (take.startRequested)
    {
        // The request is used up even when the pointer gives no pitch; the take then does not
        // start later by itself.
        take.startRequested = false;
        if (std::isfinite (pitch))
        {
            const bool twelve = state.grid.edo < 2 || state.grid.edo == 12;
            if (twelve && ! context.host.currentModifiers().isCtrlDown())
                pitch = scaleSnapped (context, pitch);
            take.samples.assign (1, { beat, pitch, take.laneValue });
            take.recording = true;
        }
    }
    else if (take.recording && ! take.samples.empty())
    {
        // Only a jump back of more than half a beat counts as a wrap. After a sample at beat 8.0,
        // a playhead at 7.8 neither ends the take nor adds to it, since the last branch wants a
        // later beat.
        if (beat < take.samples.back().beat - 0.5)
        {
            // A loop wrap ends the take: one note per pass.
            finishPerformTake (context, loopflags::playbackEnd (state.time, context.model.notes()), false);
            // The new pass needs a first sample at once, because the recording branch runs only
            // with samples present; without a pointer pitch it carries on from the last one.
            const double first = std::isfinite (pitch) ? scaleSnapped (context, pitch) : take.samples.back().pitch;
            take.samples.assign (1, { beat, first, take.laneValue });
        }
        else if (std::isfinite (pitch))
        {
            const auto mods = context.host.currentModifiers();
            // Shift or the right button gives whole keys even with the scale lock off.
            if (mods.isShiftDown() || mods.isRightButtonDown())
                pitch = std::round (pitch);
            pitch = scaleSnapped (context, pitch);
            // Keeps sample times rising and at least 0.01 beat apart, which also limits how many
            // live MIDI messages go out.
            if (beat - take.samples.back().beat > 0.01)
            {
                take.samples.push_back ({ beat, pitch, take.laneValue });
                sendLive (context, pitch, take.laneValue, take.lane);
            }
        }
    }
    context.host.repaintRoll();
    return { true, true };
}
} // namespace glimmerkey::pianoroll
