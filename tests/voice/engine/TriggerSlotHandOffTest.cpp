// The pad table crosses from the message thread (every pad edit republishes it) to the analysis
// thread, which decides every hit with it: a detection must use one whole table, however often the
// pads change under it, or a hit matched against one pad fires another pad's note.
#include "voice/engine/TriggerDetector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace glimmerkey::voice;

namespace
{
using Slots = std::array<TriggerSlot, TriggerDetector::maxSlots>;

/** One pad on the first slot: its shape, whether it can match at all, and its note. */
Slots padTable (int firstShapeBand, float floor, int note)
{
    Slots slots {};
    auto& pad = slots[0];
    pad.enabled = true;
    pad.shape.fill (0.0f);
    for (int i = firstShapeBand; i < firstShapeBand + 8; ++i)
        pad.shape[(size_t) i] = 0.25f;
    pad.similarityFloor = floor;
    pad.note = note;
    pad.velocityFromHit = false;
    pad.guardFrames = 1;
    return slots;
}
} // namespace

TEST (TriggerSlotHandOff, TwoPadEditsDuringOneHitStillEndTheNoteThatSounded)
{
    // The pads are edited twice while one hit is being fired (the edits land between the note-on
    // and the rest of the fire): the hit's note must still be the one that is ended.
    VoiceEngineSettings settings;
    settings.triggersActive.store (true);
    double hopMs = 2.67;
    std::vector<juce::MidiMessage> out;
    VoiceMidiSender midi (settings);
    TriggerDetector detector (settings, midi, hopMs);
    const auto other = padTable (0, 0.5f, 50);
    midi.setCallback ([&] (const juce::MidiMessage& m) {
        out.push_back (m);
        if (m.isNoteOn())
            for (int edit = 0; edit < 2; ++edit)
                detector.loadSlots (other, 1);
    });
    detector.loadSlots (padTable (0, 0.5f, 40), 1);

    TrackerFrame hit;
    hit.peak = 0.5f;
    for (size_t i = 0; i < 8; ++i)
        hit.timbre[i] = 0.25f;
    for (int f = 0; f < 3; ++f)
    {
        detector.detect (hit);
        detector.tick();
    }
    for (int f = 0; f < 12; ++f)
    {
        detector.detect (TrackerFrame {});
        detector.tick();
    }
    ASSERT_EQ (out.size(), 2u);
    EXPECT_TRUE (out[0].isNoteOn());
    EXPECT_EQ (out[0].getNoteNumber(), 40);
    EXPECT_TRUE (out[1].isNoteOff());
    EXPECT_EQ (out[1].getNoteNumber(), 40) << "the pad's note would hang";
    EXPECT_EQ (detector.hitLog[0].read().note, 40);
}

TEST (TriggerSlotHandOff, PadsReplacedWhileHitsAreDecidedNeverFireAMixOfTwoTables)
{
    VoiceEngineSettings settings;
    settings.triggersActive.store (true);
    std::vector<int> fired;
    VoiceMidiSender midi (settings);
    midi.setCallback ([&fired] (const juce::MidiMessage& m) {
        if (m.isNoteOn())
            fired.push_back (m.getNoteNumber());
    });
    double hopMs = 2.67;
    TriggerDetector detector (settings, midi, hopMs);

    // The hit's shape lies on the lower eight bands: table A's pad matches it and plays 40; table
    // B's pad has the other shape and a floor nothing reaches, so it never fires, and its note 50
    // can only sound from half of one table and half of the other.
    const auto matching = padTable (0, 0.5f, 40);
    const auto other = padTable (8, 2.0f, 50);
    detector.loadSlots (matching, 1);

    TrackerFrame hit;
    hit.peak = 0.5f;
    for (size_t i = 0; i < 8; ++i)
        hit.timbre[i] = 0.25f;
    const TrackerFrame quiet;

    // Edits come in pairs, back to back, as fast as the pads can be rebuilt, with a breath
    // between pairs so that the detector also gets to take whole tables.
    std::atomic<bool> done { false };
    std::thread padEdits ([&] {
        for (int n = 0; ! done.load (std::memory_order_relaxed); ++n)
        {
            detector.loadSlots (other, 1);
            detector.loadSlots (n % 2 == 0 ? other : matching, 1);
            // The breath: a writer that never pauses keeps every read of the detector's
            // (three tries a frame) inside a write, on two cores running side by side.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    int decisions = 0, belowFloor = 0, cycles = 0;
    uint32_t seen = detector.decision.version();
    // At least 3000 hits, and on until both tables have decided one: on a busy machine the edits'
    // thread may not run at all for a while.
    for (; cycles < 3000 || ((fired.empty() || belowFloor == 0) && cycles < 400000); ++cycles)
    {
        for (int f = 0; f < 4; ++f)
        {
            detector.detect (hit);
            detector.tick();
        }
        for (int f = 0; f < 4; ++f)
        {
            detector.detect (quiet);
            detector.tick();
        }
        if (const auto version = detector.decision.version(); version != seen)
        {
            seen = version;
            ++decisions;
            belowFloor += detector.decision.read().code == TriggerDetector::belowFloor ? 1 : 0;
        }
    }
    done.store (true);
    padEdits.join();

    int mixed = 0, matched = 0;
    for (int note : fired)
        (note == 40 ? matched : mixed) += 1;
    EXPECT_EQ (mixed, 0) << "a hit fired the note of a pad it did not match";
    EXPECT_EQ (decisions, cycles);
    // Both tables were in use while the hits came (the tables did change under the detector).
    EXPECT_GT (matched, 0);
    EXPECT_GT (belowFloor, 0);
}

TEST (TriggerSlotHandOff, ATableTakesEffectFromTheNextFrameAndAFireOutsideAFrameUsesTheNewest)
{
    VoiceEngineSettings settings;
    settings.triggersActive.store (true);
    std::vector<int> fired;
    VoiceMidiSender midi (settings);
    midi.setCallback ([&fired] (const juce::MidiMessage& m) {
        if (m.isNoteOn())
            fired.push_back (m.getNoteNumber());
    });
    double hopMs = 2.67;
    TriggerDetector detector (settings, midi, hopMs);

    detector.loadSlots (padTable (0, 0.5f, 40), 1);
    detector.loadSlots (padTable (0, 0.5f, 41), 1); // two edits before any frame: the last one counts
    TrackerFrame hit;
    hit.peak = 0.5f;
    for (size_t i = 0; i < 8; ++i)
        hit.timbre[i] = 0.25f;
    for (int f = 0; f < 4; ++f)
        detector.detect (hit);
    ASSERT_EQ (fired, std::vector<int> { 41 });

    detector.loadSlots (padTable (0, 0.5f, 42), 1);
    detector.fireTrigger (0);
    EXPECT_EQ (fired.back(), 42);
    detector.loadSlots (padTable (0, 0.5f, 43), 0); // no pads left: nothing to fire
    detector.fireTrigger (0);
    EXPECT_EQ (fired.size(), 2u);
}
