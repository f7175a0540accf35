// The pitch-wheel output path: every note on channel 1, one pitch wheel following a lead note.
#include "processor/engine/ExpressionControllers.h"
#include "processor/engine/MidiOut.h"
#include "processor/engine/PlaybackEngine.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{
// In 14-bit wheel steps: a note whose bend differs from the last one sent by this much or less
// gets a single bend message.
constexpr int glideThreshold = 85;
// A glide takes at most this many intermediate bends, one per sample.
constexpr int maxGlideSteps = 8;
} // namespace

// Two slots holding the same key count as two.
int PlaybackEngine::countHeldNotes() const noexcept
{
    int count = 0;
    for (const auto& held : heldNotes)
        count += held.active ? 1 : 0;
    return count;
}

// Takes the lowest free slot, or steals the note with the earliest start beat, the lower slot
// winning a tie. The returned slot is inactive but keeps its old key and times, so the caller must
// fill it.
int PlaybackEngine::allocateHeldSlot (BlockMidiList& midi, int sample) noexcept
{
    for (int i = 0; i < numHeldNotes; ++i)
        if (! heldNotes[(std::size_t) i].active)
            return i;

    int oldest = 0;
    for (int i = 1; i < numHeldNotes; ++i)
        if (heldNotes[(std::size_t) i].startBeat < heldNotes[(std::size_t) oldest].startBeat)
            oldest = i;
    // A note-on written at sample 100 of this block is withdrawn if its slot is taken at sample
    // 40. Taken at sample 200 it has already sounded, so it gets a note-off there. Slots from
    // earlier blocks have startSample -1 and also get the note-off.
    auto& stolen = heldNotes[(std::size_t) oldest];
    // Taken before it sounded (its note-on at or after `sample`, or not written yet in a
    // resync): the note-on is taken back, never answered by a note-off that would reach the
    // synth first and leave the key hanging, or cut another note of the same key on this channel.
    if (stolen.startSample >= 0 && stolen.startSample >= sample)
        midi.withdraw (stolen.noteOnEvent);
    else
        MidiOut::noteOff (midi, sample, 0, stolen.noteNumber, 0);
    stolen.active = false;
    stolen.noteId = PlaybackId::none;
    stolen.noteOnEvent = -1;
    return oldest;
}

// Returns a slot index, not a note index, or -1 when no held note is in the set. A note with pitch
// points beats one without; among equals the later start wins, then the higher id. With starts 0
// (points), 2 (no points) and 1 (points), the note at 1 leads.
int PlaybackEngine::pickLeadHeldNote (const PlaybackNoteSet& notes) const noexcept
{
    int lead = -1;
    bool leadHasPitch = false;
    double leadStart = 0.0;
    std::int64_t leadId = 0;
    for (int i = 0; i < numHeldNotes; ++i)
    {
        const auto& held = heldNotes[(std::size_t) i];
        if (! held.active)
            continue;
        const int index = notes.indexOf (held.noteId);
        if (index < 0)
            continue;
        const auto n = notes.at (index);
        const bool hasPitch = ! n.note->pitchPoints.empty();
        const bool better = lead < 0 || (hasPitch && ! leadHasPitch)
                         || (hasPitch == leadHasPitch
                             && (held.startBeat > leadStart || (held.startBeat == leadStart && held.noteId > leadId)));
        if (better)
        {
            lead = i;
            leadHasPitch = hasPitch;
            leadStart = held.startBeat;
            leadId = held.noteId;
        }
    }
    return lead;
}

// Sends without comparing to the last values, so a starting note has its controllers in place, and
// stores what it sent so the curve sampling can skip unchanged values. A kind that was not edited
// stays as the channel last had it, unless the note has LFOs: one LFO of whatever kind makes all
// three go out.
void PlaybackEngine::sendHeldExpression (BlockMidiList& midi, const PlaybackNote& n, double beat, int sample) noexcept
{
    const bool hasLfos = ! n.note->expressionLfos.empty();
    if (n.note->pressureEdited || hasLfos)
    {
        monoLastPressure = MidiOut::controllerValue (n.expressionAt (0, beat));
        MidiOut::pressure (midi, sample, 0, monoLastPressure);
    }
    if (n.note->slideEdited || hasLfos)
    {
        monoLastSlide = MidiOut::controllerValue (n.expressionAt (1, beat));
        MidiOut::controller (midi, sample, 0, ccSlide, monoLastSlide);
    }
    if (n.note->panEdited || hasLfos)
    {
        monoLastPan = MidiOut::controllerValue (n.expressionAt (2, beat));
        MidiOut::controller (midi, sample, 0, ccPan, monoLastPan);
    }
}

// Rebuilds the held slots from the notes sounding at `beat`. The order matters: releases and the
// lead note's bend and expression go to sample 0, the new note-ons to sample 1.
void PlaybackEngine::resyncHeldNotes (BlockMidiList& midi, const PlaybackNoteSet& notes, double beat) noexcept
{
    const int count = notes.size();
    // The matched flags cover the first chaseMatchLimit notes; a sounding note beyond them is
    // started anew below.
    const int matchable = std::min (count, chaseMatchLimit);
    std::array<bool, chaseMatchLimit> matched {};
    std::array<bool, numHeldNotes> slotMatched {};

    if (keepVoicesOnResync.load())
    {
        for (int i = 0; i < matchable; ++i)
        {
            const auto n = notes.at (i);
            if (! isPlayable (n) || ! (n.start <= beat && beat < n.end()))
                continue;
            for (int h = 0; h < numHeldNotes; ++h)
            {
                auto& held = heldNotes[(std::size_t) h];
                // Matching goes by key, not id, so a key sounds on even when its note now has
                // another id. Each slot serves one note: with two sounding notes on key 60 and one
                // slot holding 60, the first note claims the slot and the second gets a new one.
                if (! held.active || slotMatched[(std::size_t) h] || held.noteNumber != n.note->noteNumber)
                    continue;
                slotMatched[(std::size_t) h] = true;
                matched[(std::size_t) i] = true;
                held.noteId = n.id;
                held.startBeat = n.start;
                held.endBeat = n.end();
                break;
            }
        }
        // What no sounding note claimed is released before the new notes look for slots, so these
        // find the room free.
        for (int h = 0; h < numHeldNotes; ++h)
        {
            auto& held = heldNotes[(std::size_t) h];
            if (held.active && ! slotMatched[(std::size_t) h])
            {
                MidiOut::noteOff (midi, 0, 0, held.noteNumber, 0);
                held.active = false;
                held.noteId = PlaybackId::none;
            }
        }
    }
    else
    {
        releaseHeldNotes (midi);
    }

    // Indexed by slot, so when more than 16 notes sound, a stolen slot's velocity is simply
    // overwritten and one note-on goes out for its last taker.
    std::array<bool, numHeldNotes> newlyTaken {};
    std::array<int, numHeldNotes> newVelocity {};
    for (int i = 0; i < count; ++i)
    {
        if (i < matchable && matched[(std::size_t) i])
            continue;
        const auto n = notes.at (i);
        // The start is inclusive and the end exclusive: a note ending exactly at `beat` is not
        // started.
        if (! isPlayable (n) || ! (n.start <= beat && beat < n.end()))
            continue;

        const int h = allocateHeldSlot (midi, 0);
        auto& held = heldNotes[(std::size_t) h];
        held.active = true;
        held.noteId = n.id;
        held.noteNumber = n.note->noteNumber;
        held.startBeat = n.start;
        held.endBeat = n.end();
        // The sample its note-on will get. Being at or after sample 0, it also tells
        // allocateHeldSlot that this note has not sounded yet.
        held.startSample = 1;
        held.noteOnEvent = -1; // written below, once every sounding note has its slot
        newlyTaken[(std::size_t) h] = true;
        // At least 1, because a MIDI note-on with velocity 0 means note-off.
        newVelocity[(std::size_t) h] = std::clamp (n.note->velocity, 1, 127);
    }

    const int lead = pickLeadHeldNote (notes);
    if (lead >= 0)
    {
        // The lead's note was found in this same set by pickLeadHeldNote, so indexOf cannot give
        // -1 here.
        const auto n = notes.at (notes.indexOf (heldNotes[(std::size_t) lead].noteId));
        monoLastBend = MidiOut::bendValue (n.pitchAt (beat) + n.note->microPitch, monoBendRange);
        MidiOut::bend (midi, 0, 0, monoLastBend);
        sendHeldExpression (midi, n, beat, 0);
    }

    for (int h = 0; h < numHeldNotes; ++h)
        if (newlyTaken[(std::size_t) h] && heldNotes[(std::size_t) h].active)
            heldNotes[(std::size_t) h].noteOnEvent = writeNoteOn (midi, 1, 0, heldNotes[(std::size_t) h].noteNumber, newVelocity[(std::size_t) h]);
    activeVoices.store (countHeldNotes());
}

// True until the last slot with this key is freed, as several slots can hold the same key.
bool PlaybackEngine::holdsKeyOnChannelOne (int noteNumber) const noexcept
{
    for (const auto& held : heldNotes)
        if (held.active && held.noteNumber == noteNumber)
            return true;
    return false;
}

// The order of the passes matters: range messages, resync, note-offs, note-ons, then curve
// sampling. Ending notes first frees their slots, so a new note steals less often, and the curves
// follow the slots as the note-ons left them.
void PlaybackEngine::renderMonoBend (BlockMidiList& midi, const PlaybackNoteSet& notes, double startBeat,
                                     double endBeat, int numSamples) noexcept
{
    // Playback starting, or a block beginning more than 0.1 beat from where the last one ended,
    // counts as a jump: 4.0 followed by 0.0 does, 4.0 followed by 4.05 does not.
    bool jump = ! wasPlaying;
    if (lastBlockEndBeat >= 0.0 && std::fabs (startBeat - lastBlockEndBeat) > 0.1)
        jump = true;
    lastBlockEndBeat = endBeat;
    wasPlaying = true;

    // The bend range goes out ahead of the notes' bends, since the receiver scales a bend by it.
    if (! rangesSent || ! memberRangesSent)
    {
        MidiOut::bendRange (midi, 0, 0, (int) monoBendRange);
        MidiOut::bend (midi, 0, 0, 8192);
        rangesSent = memberRangesSent = true;
    }

    // The exchange stands first so that a pending request is consumed even when a jump forces the
    // resync anyway; otherwise the next block would resync again.
    if (resyncRequested.exchange (false) || jump)
        resyncHeldNotes (midi, notes, startBeat);

    const double span = endBeat - startBeat;
    const auto sampleAt = [&] (double beat)
    {
        // The negated test also catches a NaN span. Clamping happens before the cast, so a far-off
        // beat cannot overflow the int. For a block from 2.0 to 2.5 with 480 samples, beat 2.25
        // gives 240.
        if (! (span >= 0.0001))
            return 0;
        const double s = std::trunc ((beat - startBeat) / span * numSamples);
        return (int) std::clamp (s, 0.0, (double) std::max (numSamples - 1, 0));
    };

    // Note-off pass: on this path a note ends at its exact sample. Notes ended here are not
    // started again by the note-on pass below (a note picked up by the resync that ends inside
    // this block would otherwise sound twice).
    std::array<std::int64_t, numHeldNotes> endedHere;
    endedHere.fill (PlaybackId::none);
    // Asked once, ahead of the loop, so every slot sees the same answer.
    const bool hold = holdsForDrag();
    for (auto& held : heldNotes)
    {
        if (! held.active)
            continue;
        const int index = notes.indexOf (held.noteId);
        // Stays at the block start for a note that has left the set, or was changed and no longer
        // spans the play head, which puts its note-off at sample 0.
        double end = startBeat;
        int velocity = 0;
        if (index >= 0)
        {
            const auto n = notes.at (index);
            velocity = n.note->releaseVelocity;
            if (n.start == held.startBeat && n.end() == held.endBeat)
                end = n.end();
            else if ((n.start <= startBeat && startBeat < n.end()) || hold)
            {
                // A note the roll is dragging keeps sounding as it moves away from the play head,
                // as on the MPE path: not ended in this block even when its new end has passed.
                held.startBeat = n.start;
                held.endBeat = n.end();
                end = hold ? std::max (n.end(), endBeat) : n.end();
            }
        }
        // A note ending exactly at endBeat is left to the next block, where it ends at sample 0.
        if (end < endBeat)
        {
            MidiOut::noteOff (midi, sampleAt (end), 0, held.noteNumber, velocity);
            // Kept by slot index and copied before the slot's id is cleared.
            endedHere[(std::size_t) (&held - heldNotes.data())] = held.noteId;
            held.active = false;
            held.noteId = PlaybackId::none;
        }
    }
    activeVoices.store (countHeldNotes());

    // Note-on pass.
    const int starts = notes.notesStartingIn (startBeat, endBeat, startScratch.data(), maxStartsPerBlock);
    // The indices lie in startScratch, at most maxStartsPerBlock of them.
    for (int k = 0; k < starts; ++k)
    {
        const auto n = notes.at (startScratch[(std::size_t) k]);
        if (! isPlayable (n))
            continue;
        // A note starting exactly at startBeat may already have its slot from the resync above.
        bool held = false;
        for (const auto& slot : heldNotes)
            held = held || (slot.active && slot.noteId == n.id);
        for (const auto ended : endedHere)
            held = held || ended == n.id;
        if (held)
            continue;

        const int offset = sampleOffset (n.start, startBeat, endBeat, numSamples);
        const int h = allocateHeldSlot (midi, offset);
        // The wheel and expression must arrive before the note sounds, so they go one sample
        // ahead: offset 100 gives the note-on 100 and e 99, offset 0 gives 1 and 0. In a
        // one-sample block both fall on 0.
        const int noteOnSample = offset > 0 ? offset : std::min (1, numSamples - 1);
        const int e = offset > 0 ? offset - 1 : 0;

        auto& slot = heldNotes[(std::size_t) h];
        slot.active = true;
        slot.noteId = n.id;
        slot.noteNumber = n.note->noteNumber;
        slot.startBeat = n.start;
        slot.endBeat = n.end();
        slot.startSample = noteOnSample;

        const int target = MidiOut::bendValue (n.pitchAt (n.start) + n.note->microPitch, monoBendRange);
        // Leads the wheel to the target over the samples before e. From 8192 to 9192 with e = 3
        // there are 3 steps: 8442, 8692 and 8942 at samples 0 to 2, then the target itself at 3.
        if (std::abs (monoLastBend - target) > glideThreshold && e > 1)
        {
            const int steps = std::min (e, maxGlideSteps);
            const int first = e - steps;
            for (int i = 1; i <= steps; ++i)
            {
                const int value = monoLastBend + (int) std::trunc ((double) i / (steps + 1) * (target - monoLastBend));
                MidiOut::bend (midi, first + i - 1, 0, std::clamp (value, 0, 16383));
            }
        }
        monoLastBend = target;
        MidiOut::bend (midi, e, 0, target);
        sendHeldExpression (midi, n, n.start, e);
        slot.noteOnEvent = writeNoteOn (midi, std::max (noteOnSample, 0), 0, n.note->noteNumber, std::clamp (n.note->velocity, 1, 127));
        activeVoices.store (countHeldNotes());
    }

    // Curve sampling follows the lead note.
    if (span >= 0.0001)
    {
        int step = 1;
        const int points = curvePointCount (numSamples, step);
        // The second condition keeps each point inside the block, and with no samples the loop
        // body, which divides by numSamples, does not run.
        for (int k = 0; k < points && k * step < numSamples; ++k)
        {
            const int s = k * step;
            const double b = startBeat + (double) s / numSamples * span;
            const int lead = pickLeadHeldNote (notes);
            if (lead < 0)
                continue;
            const auto n = notes.at (notes.indexOf (heldNotes[(std::size_t) lead].noteId));

            const int bend = MidiOut::bendValue (n.pitchAt (b) + n.note->microPitch, monoBendRange);
            // From here on a message goes out just when its value differs from the last one sent.
            if (bend != monoLastBend)
                MidiOut::bend (midi, s, 0, monoLastBend = bend);

            const bool hasLfos = ! n.note->expressionLfos.empty();
            // emptyValue applies when a kind is flagged as edited but has no curve points and the
            // note has no LFOs.
            const auto heldValue = [&] (int kind, int emptyValue)
            { return n.expressionIsEmpty (kind) ? emptyValue : MidiOut::controllerValue (n.expressionAt (kind, b)); };

            if (n.note->pressureEdited || hasLfos)
            {
                const int value = heldValue (0, 127);
                if (value != monoLastPressure)
                    MidiOut::pressure (midi, s, 0, monoLastPressure = value);
            }
            if (n.note->slideEdited || hasLfos)
            {
                const int value = heldValue (1, 63);
                if (value != monoLastSlide)
                    MidiOut::controller (midi, s, 0, ccSlide, monoLastSlide = value);
            }
            if (n.note->panEdited || hasLfos)
            {
                const int value = heldValue (2, 63);
                if (value != monoLastPan)
                    MidiOut::controller (midi, s, 0, ccPan, monoLastPan = value);
            }
        }
    }

    // Sample positions and list indices hold for this block alone. Left in place, they would make
    // a steal in the next block withdraw an unrelated event instead of sending a note-off.
    for (auto& slot : heldNotes)
    {
        slot.startSample = -1;
        slot.noteOnEvent = -1;
    }
}
} // namespace glimmerkey::processor
