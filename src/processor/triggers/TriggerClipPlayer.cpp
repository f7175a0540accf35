/*
 * Turns a list of notes into MIDI note-ons and note-offs block by block, with a fixed set of
 * voices remembering what sounds between calls. Each block first matches the sounding voices to
 * the current list, then sends the note-offs that are due, then starts new notes and ends those
 * that are already over. The end of the previous block is kept to detect a jump in position, after
 * which notes are picked up in their middle.
 */
#include "processor/triggers/TriggerClipPlayer.h"

#include "processor/triggers/TriggerCueRules.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{
bool sameStart (double a, double b) noexcept { return std::abs (a - b) <= 1e-6; }
} // namespace

bool TriggerClipPlayer::hasSoundingNote() const noexcept
{
    return std::any_of (voices.begin(), voices.end(), [] (const Voice& v) { return v.active; });
}

void TriggerClipPlayer::reset() noexcept
{
    for (auto& v : voices)
        v = Voice {};
    running = false;
}

int TriggerClipPlayer::sampleOf (double beat) const noexcept
{
    if (blockLength <= 1e-12 || blockSamples <= 1)
        return 0;
    // In a block of 512 samples that starts at beat 2 and lasts 0.5 beats, beat 2.25 gives 0.25 /
    // 0.5 * 512 = 256. The clamp keeps events inside the block.
    const auto s = (int) ((beat - blockStart) / blockLength * blockSamples);
    return std::clamp (s, 0, blockSamples - 1);
}

void TriggerClipPlayer::noteOff (Voice& v, int sample, juce::MidiBuffer& midi) noexcept
{
    midi.addEvent (juce::MidiMessage::noteOff (clipChannel, v.note, (juce::uint8) 0), sample);
    v = Voice {};
}

void TriggerClipPlayer::play (bool active, double position, double lengthBeats, int numSamples,
                              const model::PublishedNoteList& notes, juce::MidiBuffer& midi) noexcept
{
    const int noteCount = (int) notes.size();

    if (! active)
    {
        for (auto& v : voices)
            if (v.active)
                noteOff (v, 0, midi);
        // The next active block then counts as a jump and picks up the notes that sound at its
        // start.
        running = false;
        return;
    }

    blockStart = position;
    blockLength = lengthBeats;
    blockSamples = numSamples;
    const double b0 = position, b1 = position + lengthBeats;

    // Small drift is not a jump: a block of 0.1 beats tolerates 0.15, one of 0.01 beats tolerates
    // 0.02.
    const bool jump = ! running || std::abs (b0 - lastBlockEnd) > std::max (1.5 * lengthBeats, 0.02);

    // Sounding voices follow their notes; a note that vanished or moved, or a jump, stops them.
    for (auto& v : voices)
    {
        if (! v.active)
            continue;
        v.startedThisBlock = false;
        const model::NoteData* match = nullptr;
        for (int i = 0; i < noteCount && match == nullptr; ++i)
            if (notes[(size_t) i].noteNumber == v.note && sameStart (notes[(size_t) i].startBeat, v.startBeat))
                match = &notes[(size_t) i];

        // A jump stops even a voice whose note still exists; if that note sounds at the new
        // position, it is started again below with a fresh offset.
        if (match == nullptr || jump)
            noteOff (v, 0, midi);
        else
            v.endBeat = TriggerCueRules::noteEnd (*match);
    }

    // An end exactly at b1 is left to the next block, which sends it at sample 0. An end that an
    // edit moved before b0 is sent at once.
    for (auto& v : voices)
        if (v.active && v.endBeat < b1)
            noteOff (v, sampleOf (std::max (b0, v.endBeat)), midi);

    // The notes to start, the earliest 16 by start (equal starts keep list order).
    std::array<int, numVoices> toStart {};
    int numToStart = 0;
    for (int i = 0; i < noteCount; ++i)
    {
        const auto& n = notes[(size_t) i];
        const auto end = TriggerCueRules::noteEnd (n);
        // The negated comparison also rejects an end that is not a number, and the range check
        // protects the index into offsets.
        if (! (end > n.startBeat) || n.noteNumber < 0 || n.noteNumber >= 128)
            continue;

        const bool alreadyPlaying = std::any_of (voices.begin(), voices.end(), [&n] (const Voice& v) {
            return v.active && v.note == n.noteNumber && sameStart (v.startBeat, n.startBeat);
        });
        if (alreadyPlaying)
            continue;

        const bool beginsInside = b0 <= n.startBeat && n.startBeat < b1;
        // Without a jump, a note that began before this block is not started late.
        const bool soundsAtStart = jump && n.startBeat <= b0 && b0 < end;
        if (! beginsInside && ! soundsAtStart)
            continue;

        // Stable insertion into the short list, which keeps only the earliest starts.
        int at = numToStart;
        while (at > 0 && notes[(size_t) toStart[(size_t) (at - 1)]].startBeat > n.startBeat)
            --at;
        // The list is full of notes that start no later, so this one is dropped.
        if (at >= numVoices)
            continue;
        const auto last = std::min (numToStart, numVoices - 1);
        for (int k = last; k > at; --k)
            toStart[(size_t) k] = toStart[(size_t) (k - 1)];
        toStart[(size_t) at] = i;
        numToStart = std::min (numToStart + 1, numVoices);
    }

    for (int s = 0; s < numToStart; ++s)
    {
        const auto& n = notes[(size_t) toStart[(size_t) s]];
        const auto from = std::max (b0, n.startBeat);

        // Notes started in this block that end before this one give their voices back first, so a
        // run of short notes can reuse them.
        for (auto& v : voices)
            if (v.active && v.startedThisBlock && v.endBeat <= from)
                noteOff (v, sampleOf (v.endBeat), midi);

        auto free = std::find_if (voices.begin(), voices.end(), [] (const Voice& v) { return ! v.active; });
        // With no voice free the new note is skipped; no sounding note is cut off for it.
        if (free == voices.end())
            continue;

        int sample;
        if (jump && n.startBeat < b0)
        {
            sample = 0;
            // A note from beat 4 entered at beat 5.5 stores 1.5, the part already passed.
            offsets[(size_t) n.noteNumber] = b0 - n.startBeat;
        }
        else
        {
            sample = sampleOf (n.startBeat);
            offsets[(size_t) n.noteNumber] = 0.0;
        }

        *free = { true, n.noteNumber, n.startBeat, TriggerCueRules::noteEnd (n), true };
        midi.addEvent (juce::MidiMessage::noteOn (clipChannel, n.noteNumber, (juce::uint8) std::clamp (n.velocity, 1, 127)), sample);
    }

    for (auto& v : voices)
        if (v.active && v.startedThisBlock && v.endBeat < b1)
            noteOff (v, sampleOf (std::max (b0, v.endBeat)), midi);

    lastBlockEnd = b1;
    running = true;
}
} // namespace glimmerkey::processor
