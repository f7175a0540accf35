// Stacked notes (a sketch pasted over itself) take voices and channels from one another: every
// note that goes out must end, on the channel and key it started on, after its own note-on.
#include "EngineTestSupport.h"

#include "processor/engine/MpeChannelAllocator.h"
#include "processor/engine/PlaybackId.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::EngineRig;
using glimmerkey::test::TestNotes;

namespace
{
/** Replays a synth's view of the output: how many notes sound on each channel and key, and every
    note-off that finds nothing sounding there (the note-off of a note whose note-on comes later,
    which then never ends). All notes off and all sound off clear their channel. */
struct ReplayedKeys
{
    void replay (const juce::MidiBuffer& midi, double blockStart)
    {
        for (const auto meta : midi)
        {
            const auto* d = meta.data;
            if (meta.numBytes < 3)
                continue;
            const int channel = d[0] & 0x0F, kind = d[0] & 0xF0, key = d[1];
            auto& count = sounding[(std::size_t) channel][(std::size_t) key];
            if (kind == 0x90 && d[2] > 0)
                ++count;
            else if (kind == 0x80 || kind == 0x90)
            {
                if (count == 0)
                    faults.push_back ("block at beat " + std::to_string (blockStart) + ", sample "
                                      + std::to_string (meta.samplePosition) + ": note-off of channel "
                                      + std::to_string (channel + 1) + " key " + std::to_string (key)
                                      + " with nothing sounding there");
                else
                    --count;
            }
            else if (kind == 0xB0 && (key == 120 || key == 123))
                sounding[(std::size_t) channel].fill (0);
        }
    }

    std::vector<std::string> stillSounding() const
    {
        std::vector<std::string> left;
        for (int channel = 0; channel < 16; ++channel)
            for (int key = 0; key < 128; ++key)
                if (const int n = sounding[(std::size_t) channel][(std::size_t) key]; n > 0)
                    left.push_back ("channel " + std::to_string (channel + 1) + " key " + std::to_string (key)
                                    + " x" + std::to_string (n));
        return left;
    }

    std::array<std::array<int, 128>, 16> sounding {};
    std::vector<std::string> faults;
};

/** Ten keys pasted over themselves: twenty notes of 0.5 beats on one start. */
std::vector<model::NoteData> pastedOver (double start)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 20; ++i)
    {
        auto n = test::makeNote (i + 1, 60 + i % 10, start, 0.5);
        n.pitchPoints = { test::pitchPoint (0.0, 0.0), test::pitchPoint (1.0, 0.5 + 0.1 * i) };
        notes.push_back (n);
    }
    return notes;
}

/** Sixteen notes stacked on a later place of the block listed ahead of six on an earlier one, as
    trigger lanes list their notes (lane by lane, not by start). */
std::vector<model::NoteData> laterStartsListedFirst()
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 16; ++i)
        notes.push_back (test::makeNote (i + 1, 48 + i, 1.2, 0.5));
    for (int i = 0; i < 6; ++i)
        notes.push_back (test::makeNote (17 + i, 72 + i, 1.1, 0.5));
    return notes;
}
} // namespace

TEST (StolenVoiceRelease, EveryStolenNoteEndsAfterItsOwnNoteOnAndNoneIsLeftSounding)
{
    struct Case
    {
        const char* name;
        int outputMode;     ///< 0 MPE, 1 pitch wheel (every note on channel 1)
        bool multiChannel;  ///< MPE remapped onto channels 1..8
        bool triggerViews;  ///< played as trigger-lane views, in list order
        std::vector<model::NoteData> sketch;
        double playFrom;    ///< the first block's start: past the notes' start is a chase
    };
    const Case cases[] = {
        { "MPE, stacked start inside a block", 0, false, false, pastedOver (1.05), 0.0 },
        { "MPE, stacked start on a block start", 0, false, false, pastedOver (1.0), 0.0 },
        { "MPE, chase into the stack", 0, false, false, pastedOver (1.0), 1.1 },
        { "multi-channel, stacked start inside a block", 0, true, false, pastedOver (1.05), 0.0 },
        { "multi-channel, stacked start on a block start", 0, true, false, pastedOver (1.0), 0.0 },
        { "multi-channel, chase into the stack", 0, true, false, pastedOver (1.0), 1.1 },
        { "pitch wheel, stacked start inside a block", 1, false, false, pastedOver (1.05), 0.0 },
        { "pitch wheel, stacked start on a block start", 1, false, false, pastedOver (1.0), 0.0 },
        { "pitch wheel, chase into the stack", 1, false, false, pastedOver (1.0), 1.1 },
        { "trigger lanes MPE, later starts listed first", 0, false, true, laterStartsListedFirst(), 0.0 },
        { "trigger lanes pitch wheel, later starts listed first", 1, false, true, laterStartsListedFirst(), 0.0 },
        { "trigger lanes MPE, chase into the stack", 0, false, true, pastedOver (1.0), 1.1 },
    };

    constexpr double blockBeats = 0.25;
    constexpr int blockSamples = 512;
    for (const auto& c : cases)
    {
        TestNotes notes (c.sketch);
        processor::ViewNoteSet views;
        views.reserve ((int) c.sketch.size());
        for (std::size_t i = 0; i < notes.notes.size(); ++i)
        {
            auto view = processor::PlaybackNote::of (notes.notes[i]);
            view.id = processor::PlaybackId::make (notes.notes[i].id, (int) i % 8, 0);
            views.add (view);
        }
        const processor::PlaybackNoteSet& played = c.triggerViews ? static_cast<const processor::PlaybackNoteSet&> (views)
                                                                  : notes.set;

        EngineRig rig;
        rig.engine.setOutputMode (c.outputMode);
        processor::MpeChannelAllocator allocator;
        allocator.setRange (1, 8);
        ReplayedKeys keys;
        // Well past the notes' end: whatever still sounds then never ends.
        for (double beat = c.playFrom; beat < 2.5; beat += blockBeats)
        {
            auto& midi = rig.block (played, beat, beat + blockBeats, blockSamples);
            if (c.multiChannel)
                allocator.remap (midi, played, rig.engine.mpeBendRange(), rig.engine);
            keys.replay (midi, beat);
        }

        EXPECT_EQ (keys.faults, std::vector<std::string> {}) << c.name;
        EXPECT_EQ (keys.stillSounding(), std::vector<std::string> {}) << c.name;
        EXPECT_EQ (rig.engine.activeVoiceCount(), 0) << c.name;
    }
}

// A note taken before it sounded takes back the expression it wrote with its note-on: left in the
// block, a later-listed bent note's bend reached its channel after the earlier flat note that took
// the voice had started, and that note, whose own values are sent only when they change, played
// at the other's pitch for its whole length.
TEST (StolenVoiceRelease, ANoteTakenBeforeItSoundedLeavesNoneOfItsExpressionOnTheChannel)
{
    std::vector<model::NoteData> sketch;
    for (int i = 0; i < 16; ++i)
    {
        auto n = test::makeNote (i + 1, 48 + i, 1.2, 0.5);
        n.pitchPoints = { test::pitchPoint (0.0, 1.0), test::pitchPoint (1.0, 1.0) };
        sketch.push_back (n);
    }
    for (int i = 0; i < 6; ++i)
        sketch.push_back (test::makeNote (17 + i, 72 + i, 1.1, 0.5));
    TestNotes notes (sketch);
    processor::ViewNoteSet views;
    views.reserve ((int) sketch.size());
    for (std::size_t i = 0; i < notes.notes.size(); ++i)
    {
        auto view = processor::PlaybackNote::of (notes.notes[i]);
        view.id = processor::PlaybackId::make (notes.notes[i].id, (int) i % 8, 0);
        views.add (view);
    }

    EngineRig rig;
    rig.engine.setOutputMode (0);
    std::array<int, 16> soundingKey {};
    soundingKey.fill (-1);
    std::vector<std::string> faults;
    for (double beat = 0.0; beat < 2.5; beat += 0.25)
        for (const auto meta : rig.block (views, beat, beat + 0.25, 512))
        {
            const auto* d = meta.data;
            const int channel = d[0] & 0x0F, kind = d[0] & 0xF0;
            if (kind == 0x90 && meta.numBytes == 3 && d[2] > 0)
                soundingKey[(std::size_t) channel] = d[1];
            else if (kind == 0x80 || kind == 0x90)
                soundingKey[(std::size_t) channel] = -1;
            else if (kind == 0xE0 && meta.numBytes == 3 && soundingKey[(std::size_t) channel] >= 72
                     && (d[1] | (d[2] << 7)) != 8192)
                faults.push_back ("beat " + std::to_string (beat) + ", sample " + std::to_string (meta.samplePosition)
                                  + ": a bend on channel " + std::to_string (channel + 1) + " while its flat key "
                                  + std::to_string (soundingKey[(std::size_t) channel]) + " sounds");
        }
    EXPECT_EQ (faults, std::vector<std::string> {});
}
